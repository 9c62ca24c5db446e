/*
 * Holds the two limits of an entity manager as plain values, fixed at construction and picked by
 * the manager's profile.
 */
#pragma once

#include "api/entity_limits.h"

namespace KestrinCore {

class EntityLimitsImpl : public EntityLimits {
 public:
  // The namespace must be spelled out: inside the class the bare name would mean the member being
  // declared, not the constant it copies.
  static constexpr uint32_t kRestrictedMaxNoteSize = KestrinCore::kRestrictedMaxNoteSize;
  static constexpr uint32_t kStandardMaxNoteSize = KestrinCore::kStandardMaxNoteSize;
  static constexpr int32_t kSecondLimit = 255;

  constexpr EntityLimitsImpl(uint32_t maxNoteSize, int32_t secondLimit)
      : maxNoteSize_(maxNoteSize), secondLimit_(secondLimit) {}

  uint32_t GetMaxNoteSize() const override { return maxNoteSize_; }
  int32_t GetSecondLimit() const override { return secondLimit_; }

 private:
  uint32_t maxNoteSize_;
  int32_t secondLimit_;
};

// Only the note size depends on the profile. Every profile other than the restricted one gets the
// standard size, and the second limit is 255 for both.
inline EntityLimitsImpl EntityLimitsForProfile(EntityManagerProfile profile) {
  return EntityLimitsImpl(profile == kRestrictedEntityManagerProfile
                              ? EntityLimitsImpl::kRestrictedMaxNoteSize
                              : EntityLimitsImpl::kStandardMaxNoteSize,
                          EntityLimitsImpl::kSecondLimit);
}

}  // namespace KestrinCore
