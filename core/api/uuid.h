#pragma once

#include "api/destroyable.h"

namespace KestrinCore {

// The 128-bit identifier of every entity. Implementations also provide Cloneable, Comparable,
// Equatable of Uuid, HashCodeProvider and Stringable (36-character lower-case canonical text).
class Uuid : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Uuid() override = default;
  // True for the all-zero identifier.
  virtual bool IsNull() const = 0;
};

}  // namespace KestrinCore
