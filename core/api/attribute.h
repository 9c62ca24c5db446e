// The definition of a typed note field. Every note value is keyed by an attribute id.
#pragma once

#include <cstdint>

#include "api/attribute_type.h"
#include "api/entity.h"
#include "api/value.h"

namespace KestrinCore {

class String;

// 0 for the built-in attributes, 1 for those a user made.
enum class Origin : int32_t { BuiltIn = 0, User = 1 };

// Getters hand out the attribute's own objects; callers clone what they keep.
class Attribute : public Entity {
 public:
  void Destroy() override = 0;
  ~Attribute() override = default;
  // Equal definitions: type, value type, flags, title and category.
  virtual bool Equals(const Attribute& other) const = 0;
  // A new attribute under a new random id; the caller owns it.
  virtual Attribute* CloneWithNewId() const = 0;
  virtual Origin GetOrigin() const = 0;
  virtual AttributeType GetType() const = 0;
  virtual ValueType GetValueType() const = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsEditable() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  virtual const String& GetCategory() const = 0;
  virtual void SetCategory(const String& category) = 0;
  // A null value when there is no default.
  virtual const Value& GetDefaultValue() const = 0;
  virtual void SetDefaultValue(const Value& value) = 0;
};

}  // namespace KestrinCore
