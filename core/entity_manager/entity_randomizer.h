// Gives one open notebook new random ids for its notebook row and its user content, so that it
// shares no id of user content with another file made from the same data. Built-in entities
// keep their fixed ids. Rows are re-keyed in place through each mapper; the cascading foreign
// keys carry the change to every row that refers to them, and the note markup, which names
// entities by id, is rewritten afterwards with the randomizer as resolver.
#pragma once

#include "api/entity_resolver.h"
#include "storage/entity_id_maps.h"

namespace KestrinCore {

class EntityIdSetter;
class EntityManager;
class Notebook;
class UnitOfWork;

class EntityRandomizer : public EntityResolver {
 public:
  // None is owned.
  EntityRandomizer(EntityManager* entityManager, EntityIdSetter* idSetter, UnitOfWork* unitOfWork);
  ~EntityRandomizer();
  EntityRandomizer(const EntityRandomizer&) = delete;
  EntityRandomizer& operator=(const EntityRandomizer&) = delete;

  // Works on the rows directly, behind the unit of work, inside the caller's transaction: the
  // entities loaded before keep their old ids until the caller clears the caches. Statement
  // failures (a constraint violation among them) pass as exceptions; without a note service the
  // markup cannot be rewritten, and nothing starts (InvalidOperationException).
  void RandomizeNotebook(Notebook* notebook);

  // The new id of a re-keyed entity, else the id itself; clone groups keep theirs.
  const Uuid& ResolveAttributeId(const Uuid& id) override;
  const Uuid& ResolveCloneGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormId(const Uuid& id) override;
  const Uuid& ResolveFormattingRuleId(const Uuid& id) override;
  const Uuid& ResolveNoteId(const Uuid& id) override;
  const Uuid& ResolvePerspectiveId(const Uuid& id) override;
  const Uuid& ResolveResourceId(const Uuid& id) override;
  const Uuid& ResolveSectionGroupId(const Uuid& id) override;
  const Uuid& ResolveSectionId(const Uuid& id) override;
  const Uuid& ResolveTagId(const Uuid& id) override;

 private:
  // Gives the row a random id and records the pair; answers the new id.
  const Uuid& ReKey(IdMapKind kind, const Uuid& oldId);
  void ReKeyGroup(const Uuid& groupId);
  void ReKeySectionPerspectives(const Uuid& sectionId);
  void RewriteNoteContent();
  const Uuid& Translate(IdMapKind kind, const Uuid& id) const;

  EntityManager* entityManager_;
  EntityIdSetter* idSetter_;
  UnitOfWork* unitOfWork_;
  EntityIdMaps maps_;
};

}  // namespace KestrinCore
