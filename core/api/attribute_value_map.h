// The attribute values of one note: at most one value per attribute id. The map owns copies of
// what it is given and tells its listener (the note) about every effective change.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/destroyable.h"
#include "api/export.h"

namespace KestrinCore {

class Uuid;
class Value;

// One element of the map as its enumerator yields it: copies of the id and of the value.
class AttributeValue : public Destroyable {
 public:
  void Destroy() override = 0;
  ~AttributeValue() override = default;
  virtual const Uuid& GetAttributeId() const = 0;
  virtual const Value& GetValue() const = 0;
};

class AttributeValueMapEventListener {
 public:
  virtual void OnValueChanged(const Uuid& attributeId) = 0;
  virtual void OnValuesCleared() = 0;

 protected:
  ~AttributeValueMapEventListener() = default;
};

// The owner of the map (its note) destroys it. A stored null value is a value like any other:
// HasValue is true for it. The index operations name a system attribute by its index.
class AttributeValueMap : public Enumerable<AttributeValue*> {
 public:
  // In no defined order; the map must not change while the enumerator is used.
  Enumerator<AttributeValue*>* GetEnumerator() const override = 0;
  virtual bool IsEmpty() const = 0;
  virtual int32_t GetCount() const = 0;
  // Tells the listener even when the map was empty.
  virtual void Clear() = 0;
  virtual bool HasSystemValue(int32_t index) const = 0;
  virtual bool HasValue(const Uuid& attributeId) const = 0;
  // The stored value, owned by the map and valid until it is replaced; null when absent.
  virtual const Value* GetSystemValue(int32_t index) const = 0;
  virtual const Value* GetValue(const Uuid& attributeId) const = 0;
  // Stores a copy unless an equal value is stored already; the caller keeps the given value.
  // A non-null "Completed At" also sets "% Completed" to 100.
  virtual void SetSystemValue(const Value& value, int32_t index) = 0;
  virtual void SetValue(const Value& value, const Uuid& attributeId) = 0;
  virtual void RemoveSystemValue(int32_t index) = 0;
  virtual void RemoveValue(const Uuid& attributeId) = 0;
  virtual ~AttributeValueMap() = default;
};

}  // namespace KestrinCore

extern "C" {
// A new empty map with the listener (not owned, null allowed); the caller deletes it. Null
// when it cannot be made.
KESTRIN_CORE_API KestrinCore::AttributeValueMap* CreateAttributeValueMapForTest(
    KestrinCore::AttributeValueMapEventListener* listener);
}
