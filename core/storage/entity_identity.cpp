/*
 * Keeps an entity's id as a private heap clone and forwards property changes, with the owning
 * entity as argument, to one optional listener.
 */
#include "storage/entity_identity.h"

namespace KestrinCore {

EntityIdentity::EntityIdentity(Entity* owner, const Uuid& id)
    : owner_(owner), id_(std::make_unique<PocoUuid>(id)) {}

void EntityIdentity::SetId(const Uuid& id) {
  auto replacement = std::make_unique<PocoUuid>(id);
  // The old id is destroyed here, so a reference taken earlier from GetId dangles afterwards.
  id_ = std::move(replacement);
}

void EntityIdentity::NotifyPropertyChanged() {
  if (listener_ != nullptr) listener_->OnPropertyChanged(owner_);
}

}  // namespace KestrinCore
