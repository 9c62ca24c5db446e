// How the entity manager's loaded objects learn ids changed behind the unit of work: the
// notebook row found or made when a notebook opens, and the ids the randomizer rewrites.
#pragma once

namespace KestrinCore {

class Uuid;

class EntityIdSetter {
 public:
  virtual void SetNotebookId(const Uuid& id) = 0;
  // Moves a cached outline to the new section id; nothing when none is cached.
  virtual void ChangeOutlineId(const Uuid& oldId, const Uuid& newId) = 0;

 protected:
  ~EntityIdSetter() = default;
};

}  // namespace KestrinCore
