#pragma once

#include <cstdint>

namespace KestrinCore {

// Selects the limits of an entity manager: 1 is the restricted profile, every other value
// (the program passes 2) gets the standard limits.
using EntityManagerProfile = int32_t;
inline constexpr EntityManagerProfile kRestrictedEntityManagerProfile = 1;

// The largest size of one note in each profile, attachments included, in bytes.
inline constexpr uint32_t kRestrictedMaxNoteSize = 30 * 1'048'576;
inline constexpr uint32_t kStandardMaxNoteSize = 200 * 1'048'576;

class EntityLimits {
 public:
  // The largest size of one note, attachments included, in bytes.
  virtual uint32_t GetMaxNoteSize() const = 0;
  // 255 in every profile; read by none of the library's own operations.
  virtual int32_t GetSecondLimit() const = 0;
  virtual ~EntityLimits() = default;
};

}  // namespace KestrinCore
