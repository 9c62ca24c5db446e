#include "base/checksum.h"

#include <algorithm>
#include <limits>

#include <Poco/Checksum.h>

#include "api/checksum.h"

namespace KestrinCore {

uint32_t Crc32(const void* data, size_t size) {
  Poco::Checksum checksum(Poco::Checksum::TYPE_CRC32);
  const char* bytes = static_cast<const char*>(data);
  // Poco takes an unsigned int length; larger blocks go in pieces.
  constexpr size_t kMaxChunk = std::numeric_limits<unsigned int>::max();
  while (size > 0) {
    const size_t chunk = std::min(size, kMaxChunk);
    checksum.update(bytes, static_cast<unsigned int>(chunk));
    bytes += chunk;
    size -= chunk;
  }
  return checksum.checksum();
}

}  // namespace KestrinCore
