// CRC-32 of byte blocks (the zlib polynomial and start value).
#pragma once

#include <cstddef>
#include <cstdint>

namespace KestrinCore {

uint32_t Crc32(const void* data, size_t size);

}  // namespace KestrinCore
