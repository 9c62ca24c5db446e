#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/export.h"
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

// Adds each of the four system groups of the notebook that the repository does not find;
// groups that exist are left as they are. Nothing for a null repository; flushes nothing.
KESTRIN_CORE_API void CreateMissingDefaultSectionGroups(SectionGroupRepository* repository,
                                                        const Uuid& notebookId);

}  // namespace KestrinCore
