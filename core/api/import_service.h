#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/error_code.h"
#include "api/fallible.h"

namespace KestrinCore {

class EntityManager;
class Note;
class Section;
class Uuid;
enum class NoteDestination : int32_t;

// Hears how an import or export advances; implemented by the program.
class ImportListener {
 public:
  // After each note copied, with the number copied so far.
  virtual void NotesCopied(int32_t count) = 0;
  // During the final pass, after each copied note, with the running count from 1.
  virtual void NotesProcessed(int32_t count) = 0;
  // Once, when a service operation has succeeded.
  virtual void ImportFinished() = 0;

 protected:
  ~ImportListener() = default;
};

// Copies content from another open notebook into this one. A null source gives
// InvalidArgument; the Fallible results are new objects that the caller destroys.
class ImportService {
 public:
  virtual ErrorCode ImportEntities(EntityManager* source, ImportListener* listener) = 0;
  virtual Fallible<Section>* ImportSection(EntityManager* source, const Uuid& sectionId,
                                           ImportListener* listener) = 0;
  virtual Fallible<Note>* ImportBranches(EntityManager* source, const Uuid& sectionId,
                                         const List<Uuid*>& noteIds, Note* target,
                                         NoteDestination destination, ImportListener* listener) = 0;
  virtual Fallible<Note>* ImportNotes(EntityManager* source, const Uuid& sectionId,
                                      const List<Uuid*>& noteIds, Note* target,
                                      NoteDestination destination, ImportListener* listener) = 0;
  virtual ~ImportService() = default;
};

}  // namespace KestrinCore
