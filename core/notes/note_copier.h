// Copies runs of notes, given as a pre-order walk of tree items, so that the copies take the
// same tree shape at a place beside or under a target note. The sources may live in another
// notebook: they are read through the entity manager the copier was built with, and the copies
// are made through the target's own outline.
#pragma once

#include "api/collections.h"
#include "api/note_destination.h"

namespace KestrinCore {

class EntityManager;
class EntityResolver;
class Note;
class ResourceService;
class TreeItem;
class Uuid;

class NoteCopierEventListener {
 public:
  virtual void OnNoteCopied(const Uuid& sourceNoteId, const Uuid& copyId) = 0;

 protected:
  ~NoteCopierEventListener() = default;
};

// Owns nothing it is given. Values are copied with the resolver translating their ids and the
// resource service copying their resources.
class NoteCopier {
 public:
  NoteCopier(EntityManager* sourceManager, ResourceService* resources, EntityResolver& resolver)
      : sourceManager_(sourceManager), resources_(resources), resolver_(resolver) {}

  // Null switches notification off.
  void SetEventListener(NoteCopierEventListener* listener) { listener_ = listener; }

  // Copies the items (NoteOnly: the first one alone) and answers the first copy, or null when
  // there is no item. The walk must be pre-order; an item at the first item's depth, or above
  // it, starts a new branch, and the branches keep their order at every destination. Under the
  // root note (the section's top level) branches always go last. The copies are registered as
  // new notes of the target's notebook; an exception leaves those made before it there.
  Note* CopyNotes(Enumerator<const TreeItem*>& items, Note* target, NoteDestination destination,
                  CopyDepth depth) const;

 private:
  EntityManager* sourceManager_;
  ResourceService* resources_;
  EntityResolver& resolver_;
  NoteCopierEventListener* listener_ = nullptr;
};

}  // namespace KestrinCore
