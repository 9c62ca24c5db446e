// Binary data handed across the boundary: a byte sequence that the caller destroys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "api/destroyable.h"
#include "api/export.h"

namespace KestrinCore {

class String;

class LargeObject : public Destroyable {
 public:
  void Destroy() override = 0;
  ~LargeObject() override = default;
  // The first byte, or null when there are none; valid while the object lives.
  virtual const uint8_t* GetData() const = 0;
  virtual size_t GetSize() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// New objects that the caller destroys; null when memory runs out.
KESTRIN_CORE_API KestrinCore::LargeObject* CreateEmptyObject();
// A copy of the bytes; size 0 gives an empty object.
KESTRIN_CORE_API KestrinCore::LargeObject* CreateLargeObject(const uint8_t* data, uint32_t size);
// The whole file (a UTF-8 path), read in blocks of 1,048,576 bytes straight into the new
// object, whose bytes a resource made from it then shares: the file is in memory once. Null
// when the path names no regular file, the file cannot be read, it holds 4 GiB or more (more
// than a resource can hold), or its size changes while it is read.
KESTRIN_CORE_API KestrinCore::LargeObject* CreateLargeObjectFromFile(
    const KestrinCore::String& path);
// The inflated bytes of a zlib stream (RFC 1950); null data gives an empty object. A corrupt
// stream, or one that inflates beyond the largest note, gives an empty object and a line in
// the core log.
KESTRIN_CORE_API KestrinCore::LargeObject* DecompressZlibLargeObject(
    const KestrinCore::LargeObject* data);
}
