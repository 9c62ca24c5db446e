// One copy run within a notebook: copies notes or branches to a destination and remembers the
// copies, so that the references in their content can be pointed at the resources the run
// duplicated.
#pragma once

#include "api/fallible.h"
#include "api/note_destination.h"
#include "base/release_policy.h"
#include "base/vector_list.h"
#include "notes/note_copier.h"

namespace KestrinCore {

class EntityManager;
class EntityResolver;
class Note;
class OutlineService;
class ResourceService;
class Uuid;

// Borrows everything it is given; the resource service is the one the run copies through (null:
// no resource is copied). Exceptions pass; copies made before one stay.
class LocalBranchCopier : public NoteCopierEventListener {
 public:
  LocalBranchCopier(EntityManager& entityManager, OutlineService& outlines,
                    ResourceService* resources)
      : entityManager_(entityManager), outlines_(outlines), resources_(resources) {}

  // The copy of the note (with its descendants for WithDescendants), first made as the last
  // top-level note of the target's section and then moved to the destination. A new result in
  // state Success holding the copy.
  Fallible<Note>* Copy(Note& note, Note& target, NoteDestination destination, CopyDepth depth);
  // Copies the listed notes so that their copies stand at the destination in the list's order,
  // and answers the copy of the first. The first id that names no note stops the run with
  // NoteNotFound; an empty list answers no note.
  Fallible<Note>* CopyList(const List<Uuid*>& ids, Note& target, NoteDestination destination,
                           CopyDepth depth);
  // Points the references in every copy's content through the resolver and indexes the copy
  // again; copies that went meanwhile are skipped.
  void ReplaceReferences(EntityResolver& resolver);

  void OnNoteCopied(const Uuid& sourceNoteId, const Uuid& copyId) override;

 private:
  EntityManager& entityManager_;
  OutlineService& outlines_;
  ResourceService* resources_;
  VectorList<Uuid*, DestroyReleasePolicy> copies_;
};

}  // namespace KestrinCore
