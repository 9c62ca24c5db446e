#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class Attribute;
class String;
class Uuid;

// Query operations first write the pending attribute changes.
class AttributeRepository : public Repository {
 public:
  virtual void Add(Attribute* attribute) = 0;
  virtual void Remove(Attribute* attribute) = 0;
  virtual Attribute* Find(const Uuid& id) = 0;
  virtual Attribute* FindByTitle(const String& title) = 0;
  virtual Attribute* FindByTypeAndTitle(int32_t attributeType, const String& title) = 0;
  // New lists that borrow their attributes.
  virtual DestroyableList<Attribute*>* GetAll() = 0;
  virtual DestroyableList<Attribute*>* GetByOrigin(int32_t origin) = 0;
  virtual DestroyableList<Attribute*>* GetVisible() = 0;
  virtual DestroyableList<Attribute*>* GetVisibleSorted(int32_t order) = 0;
  virtual DestroyableList<Attribute*>* GetByCategory(const String& category) = 0;
  // A new list that owns its texts.
  virtual DestroyableList<String*>* GetCategories() = 0;
  // A complete notebook has 44 attributes of origin 0, the built-in ones: 31 system and 13
  // virtual attributes.
  virtual int32_t CountByOrigin(int32_t origin) = 0;
  // The title, or the first incremented form of it that no attribute has; the caller owns it.
  virtual String* MakeUniqueTitle(const String& title) = 0;
};

}  // namespace KestrinCore
