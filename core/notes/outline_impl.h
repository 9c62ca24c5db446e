// The outline of one section: creates notes at their places in the section's tree and moves
// notes within it. The outline picks the parent and a wanted position; the note mapper turns the
// wanted position into a free one when the note is written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include <Poco/UUID.h>

#include "api/note_destination.h"
#include "api/outline.h"
#include "base/poco_uuid.h"
#include "notes/note_impl.h"
#include "storage/identity_map.h"

namespace KestrinCore {

// The entity manager owns the outline and is borrowed by it; through it the outline reaches
// the note repository, whose exceptions pass unchanged. The sibling operations need a sibling
// with a parent: given the root, they raise InvalidArgumentException.
class OutlineImpl : public Outline {
 public:
  OutlineImpl(EntityManager* entityManager, const Uuid& sectionId);

  EntityManager* GetEntityManager() override { return entityManager_; }
  const Uuid& GetSectionId() const override { return sectionId_; }
  Note* GetRoot() override { return &root_; }
  Note* AddTopLevelNote() override;
  Note* AddFirstChild(Note* parent) override;
  Note* AddLastChild(Note* parent) override;
  Note* AddBefore(Note* sibling) override;
  Note* AddAfter(Note* sibling) override;
  void MoveBefore(Note* note, Note* sibling) override;
  void MoveAfter(Note* note, Note* sibling) override;
  void MoveToFirstChild(Note* note, Note* parent) override;
  void MoveToLastChild(Note* note, Note* parent) override;

  // A new last child of the parent (the null id: the top level) with a random id.
  Note* AppendChild(const Uuid& parentId);
  // A new last child of the parent with the given id.
  Note* AppendChildWithId(const Note& parent, const Uuid& id);

  // The entity manager gives a section a new id.
  void SetSectionId(const Uuid& sectionId) { sectionId_ = PocoUuid(sectionId); }

 private:
  NoteRepository& Notes() const;
  // Registers a new note under the parent with the wanted position.
  NoteImpl* Register(NoteImpl* note, uint64_t wanted);
  Note* AppendChildWithId(const Uuid& parentId, const Uuid& id);
  uint64_t FirstChildPosition(const Uuid& parentId) const;
  uint64_t LastChildPosition(const Uuid& parentId) const;
  const Note& ParentOf(const Note& sibling) const;
  // Refuses a note or parent of another section and a parent inside the note's own branch.
  void Place(Note& note, const Note& parent, uint64_t wanted);
  bool IsInThisSection(const Note& note) const;
  // The position the note mapper will give a note appended under the parent, from the notes
  // this outline made there since the last write; nullopt when only the repository knows.
  std::optional<uint64_t> RememberedLastPosition(const Poco::UUID& parentId);
  // Records the new note as made with the wanted position (0 for a note that is no child).
  void RememberMade(const NoteImpl& note, const Poco::UUID& parentId, uint64_t wanted);

  // The last note this outline made under a parent and where the mapper will write it; while
  // that note waits to be written, nothing else placed a sibling after it, so an append needs
  // neither a write of the pending notes nor a query. An entry stays valid while its note is
  // new in the unit of work: a write, a rollback or the note's removal ends that, and any
  // placing other than an append forgets them all.
  struct MadeChild {
    Poco::UUID lastId;
    uint64_t position = 0;
  };
  EntityManager* entityManager_;
  PocoUuid sectionId_;
  RootNoteImpl root_;
  std::unordered_map<Poco::UUID, MadeChild, PocoUuidHash> made_;
};

// A new note at the destination relative to the target, through the outline; an unknown
// destination counts as the last child.
Note* AddAtDestination(Outline& outline, Note& target, NoteDestination destination);

}  // namespace KestrinCore
