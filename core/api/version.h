#pragma once

#include <cstdint>

#include "api/destroyable.h"

namespace KestrinCore {

class String;

// A version number; its text ("1.2.3-rc+4") is built once.
class Version : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Version() override = default;
  virtual int32_t GetMajor() const = 0;
  virtual int32_t GetMinor() const = 0;
  virtual int32_t GetPatch() const = 0;
  virtual int32_t GetBuild() const = 0;
  // The cached text; owned by the version.
  virtual const String& ToString() const = 0;
};

}  // namespace KestrinCore
