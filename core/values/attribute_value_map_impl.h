// The value map of a note, keyed by the attribute id.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/attribute_value_map.h"
#include "base/poco_uuid.h"
#include "values/value_impl.h"

namespace KestrinCore {

class AttributeValueImpl : public AttributeValue {
 public:
  // Copies both.
  AttributeValueImpl(const Uuid& attributeId, const Value& value);
  void Destroy() override { delete this; }
  const Uuid& GetAttributeId() const override { return attributeId_; }
  const Value& GetValue() const override { return *value_; }

 private:
  PocoUuid attributeId_;
  DestroyingPtr<Value> value_;
};

class AttributeValueMapImpl : public AttributeValueMap {
 public:
  // Empty; the listener is not owned and may be null.
  explicit AttributeValueMapImpl(AttributeValueMapEventListener* listener = nullptr)
      : listener_(listener) {}
  AttributeValueMapImpl(const AttributeValueMapImpl&) = delete;
  AttributeValueMapImpl& operator=(const AttributeValueMapImpl&) = delete;
  // Tells nobody.
  ~AttributeValueMapImpl() override = default;

  Enumerator<AttributeValue*>* GetEnumerator() const override;
  // Calls visit(id, value) for each value in the enumerator's order, copying neither.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const auto& [id, value] : values_) visit(id, *value);
  }
  bool IsEmpty() const override { return values_.empty(); }
  int32_t GetCount() const override { return static_cast<int32_t>(values_.size()); }
  void Clear() override;
  bool HasSystemValue(int32_t index) const override;
  bool HasValue(const Uuid& attributeId) const override;
  const Value* GetSystemValue(int32_t index) const override;
  const Value* GetValue(const Uuid& attributeId) const override;
  void SetSystemValue(const Value& value, int32_t index) override;
  void SetValue(const Value& value, const Uuid& attributeId) override;
  void RemoveSystemValue(int32_t index) override;
  void RemoveValue(const Uuid& attributeId) override;

  // SetValue of a value made for the map, stored without a copy: a load makes every value so.
  void SetValue(DestroyingPtr<Value> value, const Uuid& attributeId);

  void SetListener(AttributeValueMapEventListener* listener) { listener_ = listener; }
  // Stores a copy when no equal value is stored and tells whether it did; never tells the
  // listener (the note keeps some of its own values this way).
  bool StoreValueIfChanged(const Value& value, const Uuid& attributeId);

  // What changed since the stored rows were last written (MarkWritten), so that an update
  // rewrites only those attributes' rows. Everything counts as changed until the first
  // MarkWritten and again after Clear.
  bool AreAllChanged() const { return allChanged_; }
  // Attribute id texts, each once.
  const std::vector<std::string>& GetChangedAttributeIds() const { return changed_; }
  void MarkWritten() {
    allChanged_ = false;
    changed_.clear();
  }

 private:
  void RecordChange(const Poco::UUID& key);
  // StoreValueIfChanged, the stored value made by copy() only when it is stored.
  template <class Copy>
  bool StoreIfChanged(const Value& value, const Uuid& attributeId, Copy copy);
  // What SetValue does after a value was stored.
  void AfterSet(const Value& value, const Uuid& attributeId);

  // Keyed by the id's value: a note's values are looked up several times each as it is made,
  // and a text key cost a formatted, allocated text at every look-up.
  std::unordered_map<Poco::UUID, DestroyingPtr<Value>, PocoUuidHash> values_;
  AttributeValueMapEventListener* listener_;
  std::vector<std::string> changed_;
  bool allChanged_ = true;
};

}  // namespace KestrinCore
