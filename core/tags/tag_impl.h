// The library's tag. The normalized name is always the lower-cased name; the tag service moves
// tags through SetParentId, which the interface does not offer.
#pragma once

#include <cstdint>

#include "api/mixins.h"
#include "api/tag.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

class TagImpl : public Tag, public HashCodeProvider, public PropertyChangedEventListenerSetter {
 public:
  // Keeps copies of everything given.
  TagImpl(const Uuid& id, const String& name, const Uuid& parentId, uint32_t colorCode);
  TagImpl(const TagImpl&) = delete;
  TagImpl& operator=(const TagImpl&) = delete;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Tag; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  Tag* CopyWithParent(const Uuid& parentId) const override;
  const String& GetNormalizedName() const override { return normalizedName_; }
  const String& GetName() const override { return name_; }
  void SetName(const String& name) override;
  const Uuid& GetParentId() const override { return parentId_; }
  uint32_t GetColorCode() const override { return colorCode_; }
  void SetColorCode(uint32_t colorCode) override;

  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

  void SetParentId(const Uuid& parentId);

 private:
  EntityIdentity identity_;
  StringImpl normalizedName_;
  StringImpl name_;
  PocoUuid parentId_;
  uint32_t colorCode_;
};

}  // namespace KestrinCore
