// The note tree of one section. The entity manager owns each outline and hands it out by
// section id; callers never destroy it. Notes that an outline creates are registered as new
// with the note repository and belong to the unit of work; places are written at the next
// commit.
#pragma once

#include "api/entity_manager.h"
#include "api/export.h"

namespace KestrinCore {

class Note;
class Uuid;

class Outline {
 public:
  virtual EntityManager* GetEntityManager() = 0;
  virtual const Uuid& GetSectionId() const = 0;
  // The root note, which stands for the section's top level; owned by the outline.
  virtual Note* GetRoot() = 0;
  virtual Note* AddTopLevelNote() = 0;
  virtual Note* AddFirstChild(Note* parent) = 0;
  virtual Note* AddLastChild(Note* parent) = 0;
  virtual Note* AddBefore(Note* sibling) = 0;
  virtual Note* AddAfter(Note* sibling) = 0;
  virtual void MoveBefore(Note* note, Note* sibling) = 0;
  virtual void MoveAfter(Note* note, Note* sibling) = 0;
  virtual void MoveToFirstChild(Note* note, Note* parent) = 0;
  virtual void MoveToLastChild(Note* note, Note* parent) = 0;
  virtual ~Outline() = default;
};

}  // namespace KestrinCore

extern "C" {

// The built-in note templates that the outline (that of the Templates section) lacks, made as
// its last top-level notes, and the values older templates lack; pending changes of the unit
// of work. Nothing for a null outline; failures are logged.
KESTRIN_CORE_API void CreateMissingDefaultNoteTemplates(KestrinCore::Outline* outline);
KESTRIN_CORE_API void AddMissingDefaultNoteTemplateValues(KestrinCore::Outline* outline);
}
