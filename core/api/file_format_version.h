#pragma once

#include <cstdint>

namespace KestrinCore {

// The version of a notebook file's format, stored as major * 100 + minor in user_version.
struct FileFormatVersion {
  uint16_t major = 0;
  uint16_t minor = 0;

  constexpr FileFormatVersion() = default;
  constexpr FileFormatVersion(uint16_t majorVersion, uint16_t minorVersion)
      : major(majorVersion), minor(minorVersion) {}

  constexpr bool operator==(const FileFormatVersion& other) const {
    return major == other.major && minor == other.minor;
  }
  constexpr bool operator!=(const FileFormatVersion& other) const { return !(*this == other); }
  constexpr bool operator<(const FileFormatVersion& other) const {
    return major < other.major || (major == other.major && minor < other.minor);
  }
  constexpr bool operator>(const FileFormatVersion& other) const {
    return !(*this == other) && !(*this < other);
  }
};

constexpr int FileFormatVersionToSqliteVersion(const FileFormatVersion& version) {
  return version.major * 100 + version.minor;
}

// user_version is read as a signed 16-bit number, so 4306 is 43.6 and 0 is 0.0.
constexpr FileFormatVersion SqliteVersionToFileFormatVersion(int userVersion) {
  const int16_t v = static_cast<int16_t>(userVersion);
  return FileFormatVersion(static_cast<uint16_t>(v / 100), static_cast<uint16_t>(v % 100));
}

}  // namespace KestrinCore
