#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <Poco/UUID.h>

#include "api/unit_of_work.h"
#include "storage/identity_map.h"
#include "storage/mapper.h"

namespace KestrinCore {

// The nesting transaction a commit runs in: the notebook's connection. Begin and commit nest
// inside the caller's scope; abandon gives up the innermost level.
class UnitOfWorkTransaction {
 public:
  virtual void BeginTransaction() = 0;
  virtual void CommitTransaction() = 0;
  virtual void AbandonTransaction() = 0;

 protected:
  ~UnitOfWorkTransaction() = default;
};

class UnitOfWorkImpl : public UnitOfWork {
 public:
  // A commit writes what is registered while it runs too, in further rounds; a commit still
  // finding new work after this many rounds fails rather than loop for ever.
  static constexpr int kMaxCommitRounds = 16;
  // Kinds are written in this order; deletes run in the reverse order, so that rows that others
  // refer to are inserted first and deleted last.
  static constexpr std::array<EntityType, kEntityTypeCount - 1> kCommitOrder{
      EntityType::Notebook,       EntityType::SectionGroup, EntityType::Section,
      EntityType::Attribute,      EntityType::Form,         EntityType::Tag,
      EntityType::TextStyle,      EntityType::Resource,     EntityType::Note,
      EntityType::FormattingRule, EntityType::Perspective};

  // The transaction is not owned. Every kind starts without a mapper of its own: it finds
  // nothing and refuses to write until SetMapper gives it one.
  explicit UnitOfWorkImpl(UnitOfWorkTransaction* transaction);
  UnitOfWorkImpl(const UnitOfWorkImpl&) = delete;
  UnitOfWorkImpl& operator=(const UnitOfWorkImpl&) = delete;
  // Destroys what a missing Clear left behind, without telling listeners.
  ~UnitOfWorkImpl() override;

  void Destroy() override { delete this; }
  void AddListener(UnitOfWorkEvent event, UnitOfWorkEventListener* listener) override;
  void RemoveListener(UnitOfWorkEvent event, UnitOfWorkEventListener* listener) override;
  void RegisterNew(Entity* entity) override;
  void RegisterDirty(Entity* entity) override;
  void RegisterClean(Entity* entity) override;
  void RegisterRemoved(Entity* entity) override;
  int32_t GetLoadedCount() const override;
  EntityState GetEntityState(const Entity* entity) const override;
  bool HasPendingChange(const Uuid& id, EntityType type) const override;
  Entity* FindLoaded(const Uuid& id, EntityType type) const override;
  Enumerator<Entity*>* GetNewEntities(EntityType type) const override;
  Enumerator<Entity*>* GetDirtyEntities(EntityType type) const override;
  void Clear() override;
  void Unregister(Entity* entity) override;
  Mapper* GetMapper(EntityType type) const override;
  bool HasChanges(EntityType type) const override;
  bool HasAnyChanges() const override;
  void Commit() override;

  // Replaces the mapper of the kind the mapper reports (kind None included).
  void SetMapper(std::unique_ptr<Mapper> mapper);
  // Forgets every change and every loaded entity; pointers handed out stay valid until the next
  // Clear, and entities are read again on their next use.
  void DiscardChanges();
  // Counts the times entities of the kind left the loaded ones. A loaded entity is never
  // replaced by another, so while the count stays the same every entity a caller found loaded
  // is still the one loaded under its id.
  uint64_t GetUnloadCount(EntityType type) const { return unloads_[IndexOf(type)]; }

 private:
  using OwningMap = IdentityMap<Poco::UUID, Entity*, DestroyReleasePolicy, PocoUuidHash>;
  using BorrowingMap = IdentityMap<Poco::UUID, Entity*, NoReleasePolicy, PocoUuidHash>;
  template <class Map>
  using PerKind = std::array<Map, kEntityTypeCount>;

  static size_t IndexOf(EntityType type);
  void Notify(UnitOfWorkEvent event);
  // One round of a commit: hands the mappers every registered change they have not had yet in
  // this commit.
  void WriteUnwritten();
  template <class Kinds, class Map>
  void WritePass(const Kinds& kinds, const PerKind<Map>& maps,
                 std::unordered_set<const Entity*>& written, void (Mapper::*write)(Entity*));
  bool HasUnwritten() const;
  // A failed commit leaves the maps as they were, apart from what was registered meanwhile.
  void RestoreAfterFailedCommit();
  void Bury(std::vector<Entity*> entities);
  void DestroyEverything();
  // New and changed entities are written in the order they were registered: a note's place
  // among its siblings is computed when its row is written, so notes appended one after
  // another must reach the mapper in that order.
  std::vector<Entity*> InRegistrationOrder(std::vector<Entity*> entities) const;

  std::array<std::vector<UnitOfWorkEventListener*>, kUnitOfWorkEventCount> listeners_;
  PerKind<OwningMap> loaded_;
  std::array<uint64_t, kEntityTypeCount> unloads_{};
  PerKind<BorrowingMap> new_;
  PerKind<BorrowingMap> dirty_;
  PerKind<OwningMap> removed_;
  PerKind<OwningMap> removedNew_;
  // Entities out of every map whose destruction waits for the next Clear, because callers may
  // still hold them.
  std::vector<Entity*> graveyard_;
  std::unordered_map<const Entity*, uint64_t> registrationOrder_;
  // What the running commit has handed to the mappers; empty between commits.
  struct CommitProgress {
    const Entity* writing = nullptr;
    std::unordered_set<const Entity*> inserted;
    std::unordered_set<const Entity*> updated;
    std::unordered_set<const Entity*> deleted;
  };
  CommitProgress progress_;
  uint64_t nextRegistration_ = 0;
  std::array<std::unique_ptr<Mapper>, kEntityTypeCount> mappers_;
  UnitOfWorkTransaction* transaction_;
};

}  // namespace KestrinCore
