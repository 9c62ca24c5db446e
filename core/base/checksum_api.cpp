// The exported checksums.
#include "api/checksum.h"
#include "base/boundary_guard.h"
#include "base/checksum.h"

using namespace KestrinCore;

extern "C" {

uint32_t ChecksumFromData(const void* data, size_t size) {
  return Guard("ChecksumFromData", GetNullChecksum(), [&]() -> uint32_t {
    if (data == nullptr) return GetNullChecksum();
    return KestrinCore::Crc32(data, size);
  });
}

uint32_t GetNullChecksum() {
  static const uint32_t value = KestrinCore::Crc32(nullptr, 0);
  return value;
}
}
