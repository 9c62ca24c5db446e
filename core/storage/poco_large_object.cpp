#include "storage/poco_large_object.h"

namespace KestrinCore {

std::string ToStdString(const LargeObject& object) {
  const uint8_t* data = object.GetData();
  return data == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(data), object.GetSize());
}

}  // namespace KestrinCore

