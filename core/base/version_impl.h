#pragma once

#include <cstdint>

#include "api/version.h"
#include "base/string_impl.h"

namespace KestrinCore {

class VersionImpl : public Version {
 public:
  VersionImpl(int32_t major, int32_t minor, int32_t patch, int32_t build, std::string suffix);

  void Destroy() override { delete this; }
  int32_t GetMajor() const override { return major_; }
  int32_t GetMinor() const override { return minor_; }
  int32_t GetPatch() const override { return patch_; }
  int32_t GetBuild() const override { return build_; }
  const String& ToString() const override { return text_; }

 private:
  int32_t major_;
  int32_t minor_;
  int32_t patch_;
  int32_t build_;
  StringImpl suffix_;
  StringImpl text_;
};

// 1.17.0+9290.
const VersionImpl& CoreVersion();

}  // namespace KestrinCore
