// Exported CRC-32 checksums (the zlib polynomial, started from 0), used to tell whether a file
// that the program rewrites has changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "api/export.h"

extern "C" {

// The checksum of size bytes at data; no bytes (or a null pointer) give GetNullChecksum.
KESTRIN_CORE_API uint32_t ChecksumFromData(const void* data, size_t size);
// The checksum of no bytes: 0.
KESTRIN_CORE_API uint32_t GetNullChecksum();
}
