#pragma once

#include "api/destroyable.h"
#include "api/error_code.h"

namespace KestrinCore {

// The result of a boundary operation that can fail. Destroying it does not destroy the value:
// the caller takes the value out first and destroys it later itself. Reading the value of a
// failed result throws std::runtime_error("AccessInvalidFallibleObject").
template <class T>
class Fallible : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Fallible() override = default;
  virtual T* GetValue() const = 0;
  virtual T* Get() const = 0;  // GetValue again: callers use GetValue; the slot stays for ABI.
  virtual bool IsValid() const = 0;
  virtual bool HasFailed() const = 0;  // !IsValid: callers use IsValid; the slot stays for ABI.
  virtual ErrorCode GetErrorCode() const = 0;
};

}  // namespace KestrinCore
