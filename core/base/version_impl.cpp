#include "base/version_impl.h"

#include <string>

namespace KestrinCore {
namespace {

constexpr int32_t kCoreMajor = 1;
constexpr int32_t kCoreMinor = 17;
constexpr int32_t kCorePatch = 0;
constexpr int32_t kCoreBuild = 9290;

std::string VersionText(int32_t major, int32_t minor, int32_t patch, int32_t build,
                        const std::string& suffix) {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!suffix.empty()) text += "-" + suffix;
  return text + "+" + std::to_string(build);
}

}  // namespace

VersionImpl::VersionImpl(int32_t major, int32_t minor, int32_t patch, int32_t build,
                         std::string suffix)
    : major_(major),
      minor_(minor),
      patch_(patch),
      build_(build),
      suffix_(suffix),
      text_(VersionText(major, minor, patch, build, suffix)) {}

const VersionImpl& CoreVersion() {
  static const VersionImpl* const instance =
      new VersionImpl(kCoreMajor, kCoreMinor, kCorePatch, kCoreBuild, "");
  return *instance;
}

}  // namespace KestrinCore
