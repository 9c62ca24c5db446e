// The exported large-object creators.
#include "api/large_object.h"
#include "base/boundary_guard.h"
#include "storage/poco_large_object.h"

using namespace KestrinCore;

extern "C" {

KestrinCore::LargeObject* CreateEmptyObject() {
  return Guard("CreateEmptyObject", nullptr, [&]() -> KestrinCore::LargeObject* {
    return new KestrinCore::PocoLargeObject();
  });
}

KestrinCore::LargeObject* CreateLargeObject(const uint8_t* data, uint32_t size) {
  return Guard("CreateLargeObject", nullptr, [&]() -> KestrinCore::LargeObject* {
    if (data == nullptr || size == 0) return new KestrinCore::PocoLargeObject();
    return new KestrinCore::PocoLargeObject(data, size);
  });
}
}
