#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class SectionGroup;
class String;
class Uuid;

class SectionGroupRepository : public Repository {
 public:
  virtual void Add(SectionGroup* group) = 0;
  virtual void Remove(SectionGroup* group) = 0;
  virtual SectionGroup* Find(const Uuid& id) = 0;
  // A new list ordered by title that borrows its groups.
  virtual DestroyableList<SectionGroup*>* GetChildren(const Uuid& parentId) = 0;
  virtual int32_t CountChildren(const Uuid& parentId) = 0;
  virtual bool IsTitleUnique(const String& title, const Uuid& parentId) = 0;
  virtual String* MakeUniqueTitle(const String& title, const Uuid& parentId) = 0;
};

}  // namespace KestrinCore
