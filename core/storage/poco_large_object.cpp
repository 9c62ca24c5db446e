/*
 * Copies a large object's bytes into a string, or makes a second handle that shares or copies
 * them.
 */
#include "storage/poco_large_object.h"

namespace KestrinCore {

std::string ToStdString(const LargeObject& object) {
  const uint8_t* data = object.GetData();
  return data == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(data), object.GetSize());
}

std::unique_ptr<PocoLargeObject> ShareLargeObject(const LargeObject& object) {
  if (const auto* own = dynamic_cast<const PocoLargeObject*>(&object)) {
    return std::make_unique<PocoLargeObject>(*own);
  }
  // A null data pointer gives an empty vector, whatever size the object reports.
  return std::make_unique<PocoLargeObject>(object.GetData(),
                                           object.GetData() ? object.GetSize() : 0);
}

}  // namespace KestrinCore
