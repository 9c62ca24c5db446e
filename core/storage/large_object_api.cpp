// The exported large-object creator.
#include "storage/poco_large_object.h"
#include "base/boundary_guard.h"

using namespace KestrinCore;

extern "C" {

KestrinCore::LargeObject* CreateEmptyObject() {
  return Guard("CreateEmptyObject", nullptr, [&]() -> KestrinCore::LargeObject* {
    return new KestrinCore::PocoLargeObject();
  });
}
}
