#include "values/attribute_value_map_impl.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "schema/system_attributes.h"

namespace KestrinCore {

namespace {

constexpr double kFullyCompleted = 100.0;

using ValueTable = std::unordered_map<Poco::UUID, DestroyingPtr<Value>, PocoUuidHash>;

class AttributeValueMapEnumerator : public Enumerator<AttributeValue*> {
 public:
  explicit AttributeValueMapEnumerator(const ValueTable& values)
      : next_(values.begin()), end_(values.end()) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (next_ == end_) return false;
    current_.reset(new AttributeValueImpl(PocoUuid(next_->first), *next_->second));
    ++next_;
    return true;
  }
  // Owned by the enumerator; null before the first MoveNext.
  AttributeValue* GetCurrent() override { return current_.get(); }

 private:
  ValueTable::const_iterator next_;
  ValueTable::const_iterator end_;
  DestroyingPtr<AttributeValueImpl> current_;
};

}  // namespace

AttributeValueImpl::AttributeValueImpl(const Uuid& attributeId, const Value& value)
    : attributeId_(attributeId), value_(value.Clone()) {}

Enumerator<AttributeValue*>* AttributeValueMapImpl::GetEnumerator() const {
  return new AttributeValueMapEnumerator(values_);
}

void AttributeValueMapImpl::RecordChange(const Poco::UUID& key) {
  if (allChanged_) return;
  // A note changes a handful of attributes between writes: a scan beats a set.
  std::string text = PocoUuid(key).ToStdString();
  if (std::find(changed_.begin(), changed_.end(), text) == changed_.end())
    changed_.push_back(std::move(text));
}

void AttributeValueMapImpl::Clear() {
  values_.clear();
  allChanged_ = true;
  changed_.clear();
  if (listener_) listener_->OnValuesCleared();
}

bool AttributeValueMapImpl::HasSystemValue(int32_t index) const {
  return HasValue(GetSystemAttributeId(index));
}

bool AttributeValueMapImpl::HasValue(const Uuid& attributeId) const {
  return values_.count(PocoValueOf(attributeId)) != 0;
}

const Value* AttributeValueMapImpl::GetSystemValue(int32_t index) const {
  return GetValue(GetSystemAttributeId(index));
}

const Value* AttributeValueMapImpl::GetValue(const Uuid& attributeId) const {
  auto it = values_.find(PocoValueOf(attributeId));
  return it == values_.end() ? nullptr : it->second.get();
}

void AttributeValueMapImpl::SetSystemValue(const Value& value, int32_t index) {
  SetValue(value, GetSystemAttributeId(index));
}

template <class Copy>
bool AttributeValueMapImpl::StoreIfChanged(const Value& value, const Uuid& attributeId, Copy copy) {
  const Poco::UUID& key = PocoValueOf(attributeId);
  auto it = values_.find(key);
  if (it != values_.end() && it->second->Equals(value)) return false;
  RecordChange(key);
  if (it != values_.end()) {
    it->second = copy();
  } else {
    values_.emplace(key, copy());
  }
  return true;
}

bool AttributeValueMapImpl::StoreValueIfChanged(const Value& value, const Uuid& attributeId) {
  return StoreIfChanged(value, attributeId, [&] { return DestroyingPtr<Value>(value.Clone()); });
}

void AttributeValueMapImpl::SetValue(const Value& value, const Uuid& attributeId) {
  if (StoreValueIfChanged(value, attributeId)) AfterSet(value, attributeId);
}

void AttributeValueMapImpl::SetValue(DestroyingPtr<Value> value, const Uuid& attributeId) {
  if (!value) return;
  // Read through the stored pointer: the value moves into the map.
  const Value* stored = value.get();
  if (StoreIfChanged(*stored, attributeId, [&] { return std::move(value); }))
    AfterSet(*stored, attributeId);
}

void AttributeValueMapImpl::AfterSet(const Value& value, const Uuid& attributeId) {
  const Uuid& completedAt = GetSystemAttributeId(SystemAttribute::CompletedAt);
  if (!value.IsNull() && PocoValueOf(attributeId) == PocoValueOf(completedAt)) {
    StoreValueIfChanged(NumberValueImpl(kFullyCompleted),
                        GetSystemAttributeId(SystemAttribute::PercentCompleted));
  }
  if (listener_) listener_->OnValueChanged(attributeId);
}

void AttributeValueMapImpl::RemoveSystemValue(int32_t index) {
  RemoveValue(GetSystemAttributeId(index));
}

void AttributeValueMapImpl::RemoveValue(const Uuid& attributeId) {
  const Poco::UUID& key = PocoValueOf(attributeId);
  if (values_.erase(key) == 0) return;
  RecordChange(key);
  if (listener_) listener_->OnValueChanged(attributeId);
}

}  // namespace KestrinCore
