// The unit of work of one notebook: the loaded entities by kind and id, and the changes that the
// next commit hands to the mappers.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/destroyable.h"
#include "api/entity.h"

namespace KestrinCore {

class Mapper;
class Uuid;

enum class UnitOfWorkEvent : int32_t {
  None = 0,
  // A commit with changes starts; no transaction yet.
  CommitStarting = 1,
  TransactionBegun = 2,
  // Every row is written; the transaction is not committed yet.
  ChangesWritten = 3,
  Committed = 4,
  // After DiscardChanges and after Clear.
  Cleared = 5,
};

inline constexpr int32_t kUnitOfWorkEventCount = 6;

enum class EntityState : int32_t { Unknown = 0, Dirty = 1, New = 2, Removed = 3, Clean = 4 };

class UnitOfWorkEventListener {
 public:
  virtual void OnUnitOfWorkEvent(UnitOfWorkEvent event) = 0;

 protected:
  ~UnitOfWorkEventListener() = default;
};

// Every call that takes an entity ignores one whose id is null. Entities registered new or
// clean are owned by the unit of work from then on.
class UnitOfWork : public Destroyable {
 public:
  void Destroy() override = 0;
  // Frees the maps and mappers; its owner calls Clear first.
  ~UnitOfWork() override = default;
  virtual void AddListener(UnitOfWorkEvent event, UnitOfWorkEventListener* listener) = 0;
  virtual void RemoveListener(UnitOfWorkEvent event, UnitOfWorkEventListener* listener) = 0;
  virtual void RegisterNew(Entity* entity) = 0;
  // A new entity stays only new: it is inserted once with its latest state.
  virtual void RegisterDirty(Entity* entity) = 0;
  // For entities read from the database.
  virtual void RegisterClean(Entity* entity) = 0;
  // An entity removed before it ever reached the database gets neither insert nor delete; the
  // object stays valid until the next Clear.
  virtual void RegisterRemoved(Entity* entity) = 0;
  virtual int32_t GetLoadedCount() const = 0;
  virtual EntityState GetEntityState(const Entity* entity) const = 0;
  virtual bool HasPendingChange(const Uuid& id, EntityType type) const = 0;
  // Null for the null id or an entity that is not loaded; the entity stays owned here.
  virtual Entity* FindLoaded(const Uuid& id, EntityType type) const = 0;
  // New enumerators that the caller destroys.
  virtual Enumerator<Entity*>* GetNewEntities(EntityType type) const = 0;
  virtual Enumerator<Entity*>* GetDirtyEntities(EntityType type) const = 0;
  // Destroys every entity, also those whose destruction was deferred.
  virtual void Clear() = 0;
  // Takes the entity out of every map without destroying it; the caller owns it afterwards.
  virtual void Unregister(Entity* entity) = 0;
  // Owned by the unit of work.
  virtual Mapper* GetMapper(EntityType type) const = 0;
  virtual bool HasChanges(EntityType type) const = 0;
  virtual bool HasAnyChanges() const = 0;
  // Writes every change inside one nested transaction, inserts and updates in the fixed order
  // of kinds, deletes in the reverse order. A failure abandons the transaction and raises; the
  // changes stay registered.
  virtual void Commit() = 0;
};

}  // namespace KestrinCore
