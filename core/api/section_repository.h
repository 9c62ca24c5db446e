/*
 * Declares the interface through which a notebook's sections are stored, found, counted and
 * ordered inside their groups; implementations supply all behaviour.
 */
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class Section;
class String;
class Uuid;

class SectionRepository : public Repository {
 public:
  // A section from CreateSection is the caller's only until this call; do not destroy it
  // afterwards.
  virtual void Add(Section* section) = 0;
  virtual void Remove(Section* section) = 0;
  virtual Section* Find(const Uuid& id) = 0;
  // Takes no group, whereas the title checks below work per group, so a title alone may fit
  // several sections.
  virtual Section* FindByTitle(const String& title) = 0;
  // New lists ordered by position that borrow their sections.
  virtual DestroyableList<Section*>* GetAll() = 0;
  virtual DestroyableList<Section*>* GetSectionsOfGroup(const Uuid& sectionGroupId) = 0;
  virtual uint32_t CountSectionsOfGroup(const Uuid& sectionGroupId) = 0;
  virtual bool IsTitleUnique(const String& title, const Uuid& sectionGroupId) = 0;
  virtual String* MakeUniqueTitle(const String& title, const Uuid& sectionGroupId) = 0;
  virtual void MoveAfter(Section* section, Section* sibling) = 0;
  virtual void MoveBefore(Section* section, Section* sibling) = 0;
  virtual uint32_t GetIndexInGroup(Section* section) = 0;
  virtual uint32_t GetPosition(Section* section) = 0;
  // Unsigned, so a negative result cannot signal an empty group.
  virtual uint32_t GetMaxPosition(const Uuid& sectionGroupId) = 0;
};

}  // namespace KestrinCore
