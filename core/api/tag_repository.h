#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class String;
class Tag;
class Uuid;
// A borrowed entity with a figure about it.
template <class E, class V>
struct EntityValuePair {
  E entity;
  V value;
  bool operator==(const EntityValuePair&) const = default;
};

class TagRepository : public Repository {
 public:
  virtual void Add(Tag* tag) = 0;
  virtual void Remove(Tag* tag) = 0;
  virtual Tag* Find(const Uuid& id) = 0;
  virtual Tag* FindByName(const String& name) = 0;
  // New lists that borrow their tags.
  virtual DestroyableList<Tag*>* GetAll() = 0;
  virtual DestroyableList<Tag*>* FindAllByName(const String& name) = 0;
  // Order 1: by descending count, then name; any other value: by name.
  virtual DestroyableList<EntityValuePair<Tag*, uint32_t>>* GetAllWithNoteCounts(int32_t order) = 0;
  virtual uint32_t GetCount() = 0;
  virtual uint32_t GetChildCount(const Uuid& parentId) = 0;
};

}  // namespace KestrinCore
