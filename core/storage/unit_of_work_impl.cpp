#include "storage/unit_of_work_impl.h"

#include <algorithm>

#include "api/uuid.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

const Poco::UUID* KeyOf(const Entity* entity) {
  if (entity == nullptr) return nullptr;
  const Poco::UUID& id = PocoValueOf(entity->GetId());
  return id.isNull() ? nullptr : &id;
}

}  // namespace

UnitOfWorkImpl::UnitOfWorkImpl(UnitOfWorkTransaction* transaction) : transaction_(transaction) {
  mappers_[0] = std::make_unique<NullMapper>();
  for (int32_t kind = 1; kind < kEntityTypeCount; ++kind) {
    mappers_[static_cast<size_t>(kind)] =
        std::make_unique<UnavailableMapper>(static_cast<EntityType>(kind));
  }
}

UnitOfWorkImpl::~UnitOfWorkImpl() { DestroyEverything(); }

size_t UnitOfWorkImpl::IndexOf(EntityType type) {
  const auto index = static_cast<int32_t>(type);
  if (index < 0 || index >= kEntityTypeCount) throw InvalidArgumentException();
  return static_cast<size_t>(index);
}

void UnitOfWorkImpl::AddListener(UnitOfWorkEvent event, UnitOfWorkEventListener* listener) {
  const auto index = static_cast<int32_t>(event);
  if (index < 0 || index >= kUnitOfWorkEventCount) throw InvalidArgumentException();
  listeners_[static_cast<size_t>(index)].push_back(listener);
}

void UnitOfWorkImpl::RemoveListener(UnitOfWorkEvent event, UnitOfWorkEventListener* listener) {
  const auto index = static_cast<int32_t>(event);
  if (index < 0 || index >= kUnitOfWorkEventCount) throw InvalidArgumentException();
  auto& list = listeners_[static_cast<size_t>(index)];
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void UnitOfWorkImpl::Notify(UnitOfWorkEvent event) {
  // A copy, so that a listener may unregister itself while it is told.
  const auto list = listeners_[static_cast<size_t>(event)];
  for (UnitOfWorkEventListener* listener : list) listener->OnUnitOfWorkEvent(event);
}

std::vector<Entity*> UnitOfWorkImpl::InRegistrationOrder(std::vector<Entity*> entities) const {
  // Each rank looked up once, not at every comparison: a commit sorts all it writes.
  std::vector<std::pair<uint64_t, Entity*>> ranked;
  ranked.reserve(entities.size());
  for (Entity* entity : entities) {
    auto it = registrationOrder_.find(entity);
    ranked.emplace_back(it == registrationOrder_.end() ? uint64_t{0} : it->second, entity);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < ranked.size(); ++i) entities[i] = ranked[i].second;
  return entities;
}

void UnitOfWorkImpl::RegisterNew(Entity* entity) {
  const Poco::UUID* key = KeyOf(entity);
  if (key == nullptr) return;
  const size_t kind = IndexOf(entity->GetEntityType());
  if (new_[kind].Add(*key, entity)) registrationOrder_[entity] = nextRegistration_++;
  loaded_[kind].Add(*key, entity);
}

void UnitOfWorkImpl::RegisterDirty(Entity* entity) {
  const Poco::UUID* key = KeyOf(entity);
  if (key == nullptr) return;
  const size_t kind = IndexOf(entity->GetEntityType());
  // What an entity's own write announces is written by that write.
  if (entity == progress_.writing) return;
  // A new entity is inserted with its latest state, unless this commit inserted it already.
  if (new_[kind].Contains(*key) && !progress_.inserted.contains(entity)) return;
  if (dirty_[kind].Add(*key, entity)) {
    registrationOrder_[entity] = nextRegistration_++;
  } else {
    // Changed again after this commit wrote it: it is written once more.
    progress_.updated.erase(entity);
  }
}

void UnitOfWorkImpl::RegisterClean(Entity* entity) {
  const Poco::UUID* key = KeyOf(entity);
  if (key == nullptr) return;
  loaded_[IndexOf(entity->GetEntityType())].Add(*key, entity);
}

void UnitOfWorkImpl::RegisterRemoved(Entity* entity) {
  const Poco::UUID* key = KeyOf(entity);
  if (key == nullptr) return;
  const size_t kind = IndexOf(entity->GetEntityType());
  Entity* loaded = loaded_[kind].Take(*key);
  if (loaded == nullptr) return;
  ++unloads_[kind];
  if (new_[kind].Take(*key) != nullptr && !progress_.inserted.contains(loaded)) {
    // It never reached the database: no insert, no delete.
    removedNew_[kind].Add(*key, loaded);
    return;
  }
  dirty_[kind].Take(*key);
  if (!removed_[kind].Add(*key, loaded)) graveyard_.push_back(loaded);
}

void UnitOfWorkImpl::Unregister(Entity* entity) {
  const Poco::UUID* key = KeyOf(entity);
  if (key == nullptr) return;
  // The caller may free it, and another entity may then come to live at its address.
  progress_.inserted.erase(entity);
  progress_.updated.erase(entity);
  progress_.deleted.erase(entity);
  const size_t kind = IndexOf(entity->GetEntityType());
  if (loaded_[kind].Take(*key) != nullptr) ++unloads_[kind];
  if (new_[kind].Take(*key) != nullptr) return;
  if (dirty_[kind].Take(*key) != nullptr) return;
  removed_[kind].Take(*key);
}

int32_t UnitOfWorkImpl::GetLoadedCount() const {
  int32_t count = 0;
  for (const auto& map : loaded_) count += map.GetCount();
  return count;
}

EntityState UnitOfWorkImpl::GetEntityState(const Entity* entity) const {
  const Poco::UUID* key = KeyOf(entity);
  if (key == nullptr) return EntityState::Unknown;
  const size_t kind = IndexOf(entity->GetEntityType());
  if (removed_[kind].Contains(*key)) return EntityState::Removed;
  if (new_[kind].Contains(*key)) return EntityState::New;
  if (dirty_[kind].Contains(*key)) return EntityState::Dirty;
  if (loaded_[kind].Contains(*key)) return EntityState::Clean;
  return EntityState::Unknown;
}

bool UnitOfWorkImpl::HasPendingChange(const Uuid& id, EntityType type) const {
  const Poco::UUID& key = PocoValueOf(id);
  if (key.isNull()) return false;
  const size_t kind = IndexOf(type);
  return new_[kind].Contains(key) || dirty_[kind].Contains(key) || removed_[kind].Contains(key);
}

Entity* UnitOfWorkImpl::FindLoaded(const Uuid& id, EntityType type) const {
  const Poco::UUID& key = PocoValueOf(id);
  if (key.isNull()) return nullptr;
  return loaded_[IndexOf(type)].Find(key);
}

Enumerator<Entity*>* UnitOfWorkImpl::GetNewEntities(EntityType type) const {
  return new_[IndexOf(type)].GetEnumerator();
}

Enumerator<Entity*>* UnitOfWorkImpl::GetDirtyEntities(EntityType type) const {
  return dirty_[IndexOf(type)].GetEnumerator();
}

Mapper* UnitOfWorkImpl::GetMapper(EntityType type) const { return mappers_[IndexOf(type)].get(); }

void UnitOfWorkImpl::SetMapper(std::unique_ptr<Mapper> mapper) {
  if (mapper == nullptr) throw InvalidArgumentException();
  mappers_[IndexOf(mapper->GetEntityType())] = std::move(mapper);
}

bool UnitOfWorkImpl::HasChanges(EntityType type) const {
  const size_t kind = IndexOf(type);
  return !new_[kind].IsEmpty() || !dirty_[kind].IsEmpty() || !removed_[kind].IsEmpty();
}

bool UnitOfWorkImpl::HasAnyChanges() const {
  for (int32_t kind = 0; kind < kEntityTypeCount; ++kind) {
    if (HasChanges(static_cast<EntityType>(kind))) return true;
  }
  return false;
}

void UnitOfWorkImpl::Bury(std::vector<Entity*> entities) {
  graveyard_.insert(graveyard_.end(), entities.begin(), entities.end());
}

template <class Kinds, class Map>
void UnitOfWorkImpl::WritePass(const Kinds& kinds, const PerKind<Map>& maps,
                               std::unordered_set<const Entity*>& written,
                               void (Mapper::*write)(Entity*)) {
  for (EntityType type : kinds) {
    Mapper* mapper = GetMapper(type);
    const Map& map = maps[IndexOf(type)];
    // A snapshot, so that a mapper may register further entities while it writes; an entity
    // taken out of the map meanwhile is skipped.
    for (Entity* entity : InRegistrationOrder(map.Values())) {
      if (written.contains(entity) || map.Find(PocoValueOf(entity->GetId())) != entity) continue;
      written.insert(entity);
      progress_.writing = entity;
      (mapper->*write)(entity);
      progress_.writing = nullptr;
    }
  }
}

void UnitOfWorkImpl::WriteUnwritten() {
  WritePass(kCommitOrder, new_, progress_.inserted, &Mapper::Insert);
  WritePass(kCommitOrder, dirty_, progress_.updated, &Mapper::Update);
  // Reverse iterators, not std::views::reverse, which clang 14 cannot compile over libstdc++ 12.
  const std::vector<EntityType> deleteOrder(kCommitOrder.rbegin(), kCommitOrder.rend());
  WritePass(deleteOrder, removed_, progress_.deleted, &Mapper::Delete);
}

bool UnitOfWorkImpl::HasUnwritten() const {
  const auto any = [](const auto& maps, const std::unordered_set<const Entity*>& written) {
    for (const auto& map : maps) {
      for (Entity* entity : map.Values()) {
        if (!written.contains(entity)) return true;
      }
    }
    return false;
  };
  return any(new_, progress_.inserted) || any(dirty_, progress_.updated) ||
         any(removed_, progress_.deleted);
}

void UnitOfWorkImpl::RestoreAfterFailedCommit() {
  // An entity inserted and then changed within the failed commit is new again, and new
  // entities are never also dirty.
  for (size_t kind = 0; kind < new_.size(); ++kind) {
    for (Entity* entity : new_[kind].Values()) dirty_[kind].Take(PocoValueOf(entity->GetId()));
  }
  progress_ = CommitProgress();
}

void UnitOfWorkImpl::Commit() {
  for (auto& map : removedNew_) Bury(map.TakeAll());
  if (!HasAnyChanges()) return;

  Notify(UnitOfWorkEvent::CommitStarting);
  transaction_->BeginTransaction();
  progress_ = CommitProgress();
  try {
    Notify(UnitOfWorkEvent::TransactionBegun);
    // Mappers and listeners may register entities while the commit runs; those are written in
    // further rounds of the same commit, each ending as the first does.
    for (int round = 1;; ++round) {
      WriteUnwritten();
      for (auto type = kCommitOrder.rbegin(); type != kCommitOrder.rend(); ++type) {
        GetMapper(*type)->AfterWrite();
      }
      Notify(UnitOfWorkEvent::ChangesWritten);
      if (!HasUnwritten()) break;
      if (round == kMaxCommitRounds) throw InvalidOperationException();
    }
    transaction_->CommitTransaction();
  } catch (...) {
    RestoreAfterFailedCommit();
    try {
      transaction_->AbandonTransaction();
    } catch (...) {
      // The commit's own failure is the one the caller needs to see.
    }
    throw;
  }
  progress_ = CommitProgress();

  for (size_t kind = 0; kind < new_.size(); ++kind) {
    new_[kind].TakeAll();
    dirty_[kind].TakeAll();
    Bury(removed_[kind].TakeAll());
  }
  registrationOrder_.clear();
  Notify(UnitOfWorkEvent::Committed);
}

void UnitOfWorkImpl::DiscardChanges() {
  for (size_t kind = 0; kind < new_.size(); ++kind) {
    new_[kind].TakeAll();
    dirty_[kind].TakeAll();
    Bury(removedNew_[kind].TakeAll());
    Bury(removed_[kind].TakeAll());
    Bury(loaded_[kind].TakeAll());
    ++unloads_[kind];
  }
  registrationOrder_.clear();
  Notify(UnitOfWorkEvent::Cleared);
}

void UnitOfWorkImpl::DestroyEverything() {
  for (size_t kind = 0; kind < new_.size(); ++kind) {
    new_[kind].Clear();
    dirty_[kind].Clear();
    removedNew_[kind].Clear();
    removed_[kind].Clear();
    loaded_[kind].Clear();
    ++unloads_[kind];
  }
  for (Entity* entity : graveyard_) entity->Destroy();
  graveyard_.clear();
  registrationOrder_.clear();
}

void UnitOfWorkImpl::Clear() {
  DestroyEverything();
  Notify(UnitOfWorkEvent::Cleared);
}

}  // namespace KestrinCore
