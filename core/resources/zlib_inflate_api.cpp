// The exported inflater. A stream that fails gives an empty object, and the guard's line in the
// core log says why: its caller stores the result as an attachment's bytes, which an empty
// object keeps working.
#include "api/entity_limits.h"
#include "api/large_object.h"
#include "base/boundary_guard.h"
#include "resources/zlib_inflate.h"
#include "storage/poco_large_object.h"

extern "C" {

KestrinCore::LargeObject* DecompressZlibLargeObject(const KestrinCore::LargeObject* data) {
  constexpr const char* kOperation = "DecompressZlibLargeObject";
  return KestrinCore::Guard(kOperation, nullptr, [&]() -> KestrinCore::LargeObject* {
    if (data == nullptr) return new KestrinCore::PocoLargeObject();
    try {
      return new KestrinCore::PocoLargeObject(
          KestrinCore::InflateZlib(*data, KestrinCore::kStandardMaxNoteSize));
    } catch (const KestrinCore::InflateError&) {
      KestrinCore::LogCurrentException(kOperation);
      return new KestrinCore::PocoLargeObject();
    }
  });
}

}  // extern "C"
