// The identity part that every entity embeds: its id, the entity itself, and the listener that
// hears about the entity's property changes (its repository).
#pragma once

#include <cstdint>
#include <memory>

#include "api/entity.h"
#include "base/poco_uuid.h"

namespace KestrinCore {

class EntityIdentity {
 public:
  // Keeps a clone of the id; the owner is the entity that embeds this record.
  EntityIdentity(Entity* owner, const Uuid& id);
  EntityIdentity(const EntityIdentity&) = delete;
  EntityIdentity& operator=(const EntityIdentity&) = delete;

  const Uuid& GetId() const { return *id_; }
  // Clones the new id before it lets go of the old one, so an entity may pass its own id.
  void SetId(const Uuid& id);
  // Not owned; null removes the listener.
  void SetListener(PropertyChangedEventListener* listener) { listener_ = listener; }
  PropertyChangedEventListener* GetListener() const { return listener_; }
  // Tells the listener, if there is one, that the owner changed.
  void NotifyPropertyChanged();
  uint32_t GetHashCode() const { return id_->GetHashCode(); }

 private:
  Entity* owner_;
  PropertyChangedEventListener* listener_ = nullptr;
  std::unique_ptr<PocoUuid> id_;
};

}  // namespace KestrinCore
