// A sort or group key of a note list: an attribute, the value type its values have and a
// direction (0 ascending, 1 descending). Immutable.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/mixins.h"
#include "api/value.h"

namespace KestrinCore {

class Uuid;

class OrderSpec : public Destroyable, public Cloneable<OrderSpec>, public Equatable<OrderSpec> {
 public:
  void Destroy() override = 0;
  ~OrderSpec() override = default;
  virtual const Uuid& GetAttributeId() const = 0;
  virtual ValueType GetValueType() const = 0;
  virtual int32_t GetDirection() const = 0;
};

}  // namespace KestrinCore
