// A sort or group key: attribute, value type and direction, fixed at construction.
#pragma once

#include "api/order_spec.h"
#include "base/poco_uuid.h"

namespace KestrinCore {

class OrderSpecImpl : public OrderSpec {
 public:
  static constexpr int32_t kAscending = 0;
  static constexpr int32_t kDescending = 1;

  // Copies the id.
  OrderSpecImpl(const Uuid& attributeId, ValueType valueType, int32_t direction)
      : attributeId_(attributeId), valueType_(valueType), direction_(direction) {}

  void Destroy() override { delete this; }
  const Uuid& GetAttributeId() const override { return attributeId_; }
  ValueType GetValueType() const override { return valueType_; }
  int32_t GetDirection() const override { return direction_; }
  OrderSpec* Clone() const override {
    return new OrderSpecImpl(attributeId_, valueType_, direction_);
  }
  bool Equals(const OrderSpec& other) const override {
    return PocoValueOf(other.GetAttributeId()) == attributeId_.GetPocoUuid() &&
           other.GetValueType() == valueType_ && other.GetDirection() == direction_;
  }

 private:
  PocoUuid attributeId_;
  ValueType valueType_;
  int32_t direction_;
};

}  // namespace KestrinCore
