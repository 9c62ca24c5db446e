/*
 * Stores text styles, finds them by id, name or identifier, and counts them by origin or base
 * style.
 */
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class String;
class TextStyle;
class Uuid;

class TextStyleRepository : public Repository {
 public:
  virtual void Add(TextStyle* style) = 0;
  virtual void Remove(TextStyle* style) = 0;
  virtual TextStyle* Find(const Uuid& id) = 0;
  virtual TextStyle* FindByName(const String& name) = 0;
  // Renaming a style leaves its identifier alone, so markup that uses the identifier as a class
  // name still leads to the style.
  virtual TextStyle* FindByIdentifier(const String& identifier) = 0;
  // A new list that borrows its styles.
  virtual DestroyableList<TextStyle*>* GetAll() = 0;
  // Origin as its number: 0 for built-in styles, 1 for user styles.
  virtual int32_t CountByOrigin(int32_t origin) = 0;
  virtual int32_t CountByBaseStyle(const Uuid& styleId) = 0;
  virtual String* CreateUniqueName(const String& name) = 0;
  virtual String* CreateUniqueIdentifier(const String& identifier) = 0;
};

}  // namespace KestrinCore
