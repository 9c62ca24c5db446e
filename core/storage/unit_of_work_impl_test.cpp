#include "storage/unit_of_work_impl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

// Counts destructions so tests can see who owns what.
struct Census {
  int destroyed = 0;
};

class FakeEntity : public Entity {
 public:
  FakeEntity(EntityType type, Census* census, const PocoUuid& id = PocoUuid())
      : type_(type), census_(census), id_(id) {}
  void Destroy() override {
    ++census_->destroyed;
    delete this;
  }
  EntityType GetEntityType() const override { return type_; }
  const Uuid& GetId() const override { return id_; }

 private:
  EntityType type_;
  Census* census_;
  PocoUuid id_;
};

struct Call {
  std::string operation;
  EntityType type;
  const Entity* entity;
};

class RecordingMapper : public Mapper {
 public:
  RecordingMapper(EntityType type, std::vector<Call>* calls) : type_(type), calls_(calls) {}
  EntityType GetEntityType() const override { return type_; }
  Entity* Find(const Uuid&) override { return nullptr; }
  void Insert(Entity* e) override { Record("insert", e); }
  void Update(Entity* e) override { Record("update", e); }
  void Delete(Entity* e) override { Record("delete", e); }
  void AfterWrite() override { Record("after", nullptr); }

  bool failOnInsert = false;
  // Runs after each call is recorded, as a mapper that registers further entities would.
  std::function<void(const std::string& operation, Entity*)> then;

 private:
  void Record(const char* operation, Entity* e) {
    calls_->push_back({operation, type_, e});
    if (failOnInsert && std::string(operation) == "insert") throw InvalidOperationException();
    if (then) then(operation, e);
  }
  EntityType type_;
  std::vector<Call>* calls_;
};

class FakeTransaction : public UnitOfWorkTransaction {
 public:
  void BeginTransaction() override { log.push_back("begin"); }
  void CommitTransaction() override { log.push_back("commit"); }
  void AbandonTransaction() override { log.push_back("abandon"); }
  std::vector<std::string> log;
};

class EventRecorder : public UnitOfWorkEventListener {
 public:
  void OnUnitOfWorkEvent(UnitOfWorkEvent event) override {
    events.push_back(static_cast<int>(event));
    if (then) then(event);
  }
  std::vector<int> events;
  std::function<void(UnitOfWorkEvent)> then;
};

class UnitOfWorkTest : public ::testing::Test {
 protected:
  UnitOfWorkTest() : unitOfWork(&transaction) {
    for (int kind = 1; kind < kEntityTypeCount; ++kind) {
      auto mapper = std::make_unique<RecordingMapper>(static_cast<EntityType>(kind), &calls);
      mappers[kind] = mapper.get();
      unitOfWork.SetMapper(std::move(mapper));
    }
    for (int event = 1; event < kUnitOfWorkEventCount; ++event) {
      unitOfWork.AddListener(static_cast<UnitOfWorkEvent>(event), &recorder);
    }
  }
  ~UnitOfWorkTest() override { unitOfWork.Clear(); }

  FakeEntity* Make(EntityType type) { return new FakeEntity(type, &census); }

  std::vector<int> KindsOf(const std::string& operation) const {
    std::vector<int> kinds;
    for (const Call& call : calls) {
      if (call.operation == operation) kinds.push_back(static_cast<int>(call.type));
    }
    return kinds;
  }

  Census census;
  std::vector<Call> calls;
  RecordingMapper* mappers[kEntityTypeCount] = {};
  FakeTransaction transaction;
  EventRecorder recorder;
  UnitOfWorkImpl unitOfWork;
};

TEST_F(UnitOfWorkTest, CommitWritesKindsInFixedOrderAndDeletesInReverse) {
  for (int kind = kEntityTypeCount - 1; kind >= 1; --kind) {
    unitOfWork.RegisterNew(Make(static_cast<EntityType>(kind)));
    auto* dirty = Make(static_cast<EntityType>(kind));
    unitOfWork.RegisterClean(dirty);
    unitOfWork.RegisterDirty(dirty);
    auto* removed = Make(static_cast<EntityType>(kind));
    unitOfWork.RegisterClean(removed);
    unitOfWork.RegisterRemoved(removed);
  }
  unitOfWork.Commit();

  const std::vector<int> order{5, 9, 8, 1, 2, 10, 11, 7, 4, 3, 6};
  const std::vector<int> reverse(order.rbegin(), order.rend());
  EXPECT_EQ(KindsOf("insert"), order);
  EXPECT_EQ(KindsOf("update"), order);
  EXPECT_EQ(KindsOf("delete"), reverse);
  EXPECT_EQ(KindsOf("after"), reverse);
  // Inserts, then updates, then deletes, then the after-write work.
  ASSERT_EQ(calls.size(), 44u);
  EXPECT_EQ(calls[10].operation, "insert");
  EXPECT_EQ(calls[11].operation, "update");
  EXPECT_EQ(calls[22].operation, "delete");
  EXPECT_EQ(calls[33].operation, "after");
  EXPECT_EQ(transaction.log, (std::vector<std::string>{"begin", "commit"}));
  EXPECT_EQ(recorder.events, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(unitOfWork.HasAnyChanges());
  // New and dirty entities stay loaded; removed ones wait for Clear.
  EXPECT_EQ(unitOfWork.GetLoadedCount(), 22);
  EXPECT_EQ(census.destroyed, 0);
  unitOfWork.Clear();
  EXPECT_EQ(census.destroyed, 33);
}

TEST_F(UnitOfWorkTest, EntitiesOfOneKindAreWrittenInRegistrationOrder) {
  std::vector<const Entity*> registered;
  std::vector<const Entity*> changed;
  for (int i = 0; i < 64; ++i) {
    auto* note = Make(EntityType::Note);
    unitOfWork.RegisterNew(note);
    registered.push_back(note);
    auto* loaded = Make(EntityType::Note);
    unitOfWork.RegisterClean(loaded);
    changed.push_back(loaded);
  }
  for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
    unitOfWork.RegisterDirty(const_cast<Entity*>(*it));
  }
  unitOfWork.Commit();

  std::vector<const Entity*> inserted;
  std::vector<const Entity*> updated;
  for (const Call& call : calls) {
    if (call.operation == "insert") inserted.push_back(call.entity);
    if (call.operation == "update") updated.push_back(call.entity);
  }
  EXPECT_EQ(inserted, registered);
  EXPECT_EQ(updated, std::vector<const Entity*>(changed.rbegin(), changed.rend()));
}

TEST_F(UnitOfWorkTest, EntitiesRegisteredWhileCommittingAreWrittenInTheSameCommit) {
  auto* note = Make(EntityType::Note);
  auto* stored = Make(EntityType::Tag);
  unitOfWork.RegisterNew(note);
  unitOfWork.RegisterClean(stored);
  unitOfWork.RegisterDirty(stored);
  // Inserting the note registers a tag (a kind whose turn is over); inserting that tag changes
  // the note again. A listener that hears the changes written registers one more note and
  // changes the stored tag again after its update.
  FakeEntity* tag = nullptr;
  mappers[static_cast<int>(EntityType::Note)]->then = [&](const std::string& operation,
                                                          Entity* entity) {
    if (entity != note || operation != "insert") return;
    tag = Make(EntityType::Tag);
    unitOfWork.RegisterNew(tag);
  };
  mappers[static_cast<int>(EntityType::Tag)]->then = [&](const std::string& operation,
                                                         Entity* entity) {
    if (entity == tag && operation == "insert") unitOfWork.RegisterDirty(note);
  };
  FakeEntity* late = nullptr;
  recorder.then = [&](UnitOfWorkEvent event) {
    if (event != UnitOfWorkEvent::ChangesWritten || late != nullptr) return;
    late = Make(EntityType::Note);
    unitOfWork.RegisterNew(late);
    unitOfWork.RegisterDirty(stored);
  };
  unitOfWork.Commit();

  std::vector<std::string> written;
  for (const Call& call : calls) {
    if (call.entity == nullptr) continue;
    const char* who = call.entity == note     ? "note"
                      : call.entity == stored ? "stored"
                      : call.entity == tag    ? "tag"
                      : call.entity == late   ? "late"
                                              : "?";
    written.push_back(call.operation + " " + who);
  }
  EXPECT_EQ(written, (std::vector<std::string>{"insert note", "update stored", "insert tag",
                                               "insert late", "update stored", "update note"}));
  EXPECT_EQ(recorder.events, (std::vector<int>{1, 2, 3, 3, 4}));
  EXPECT_EQ(transaction.log, (std::vector<std::string>{"begin", "commit"}));
  EXPECT_FALSE(unitOfWork.HasAnyChanges());
  EXPECT_EQ(unitOfWork.GetEntityState(late), EntityState::Clean);
}

TEST_F(UnitOfWorkTest, EntitiesRemovedWhileCommittingAreDeletedOnceWritten) {
  auto* inserted = Make(EntityType::Note);
  auto* unwritten = Make(EntityType::Note);
  unitOfWork.RegisterNew(inserted);
  // Removing the note that this commit has inserted must delete its row; the one never
  // written needs no delete.
  mappers[static_cast<int>(EntityType::Note)]->then = [&](const std::string& operation,
                                                          Entity* entity) {
    if (operation != "insert" || entity != inserted) return;
    unitOfWork.RegisterNew(unwritten);
    unitOfWork.RegisterRemoved(unwritten);
    unitOfWork.RegisterRemoved(inserted);
  };
  unitOfWork.Commit();
  EXPECT_EQ(KindsOf("insert").size(), 1u);
  ASSERT_EQ(KindsOf("delete").size(), 1u);
  EXPECT_EQ(calls.back().operation, "after");
  EXPECT_EQ(unitOfWork.GetEntityState(inserted), EntityState::Unknown);
  EXPECT_FALSE(unitOfWork.HasAnyChanges());
}

TEST_F(UnitOfWorkTest, ACommitThatNeverRunsOutOfWorkFailsAfterItsRounds) {
  recorder.then = [&](UnitOfWorkEvent event) {
    if (event == UnitOfWorkEvent::ChangesWritten) unitOfWork.RegisterNew(Make(EntityType::Tag));
  };
  unitOfWork.RegisterNew(Make(EntityType::Tag));
  EXPECT_THROW(unitOfWork.Commit(), InvalidOperationException);
  EXPECT_EQ(KindsOf("insert").size(), static_cast<size_t>(UnitOfWorkImpl::kMaxCommitRounds));
  EXPECT_EQ(transaction.log, (std::vector<std::string>{"begin", "abandon"}));
  EXPECT_TRUE(unitOfWork.HasAnyChanges());
  recorder.then = nullptr;
}

TEST_F(UnitOfWorkTest, CommitWithoutChangesBeginsNothing) {
  auto* clean = Make(EntityType::Note);
  unitOfWork.RegisterClean(clean);
  unitOfWork.Commit();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(transaction.log.empty());
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(UnitOfWorkTest, EntityCreatedAndRemovedBeforeCommitIsNeverWritten) {
  auto* note = Make(EntityType::Note);
  unitOfWork.RegisterNew(note);
  unitOfWork.RegisterDirty(note);
  unitOfWork.RegisterRemoved(note);
  EXPECT_FALSE(unitOfWork.HasAnyChanges());
  EXPECT_EQ(unitOfWork.FindLoaded(note->GetId(), EntityType::Note), nullptr);
  unitOfWork.Commit();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(transaction.log.empty());
  // Still a valid object for whoever holds it until the next Clear.
  EXPECT_EQ(note->GetEntityType(), EntityType::Note);
  EXPECT_EQ(census.destroyed, 0);
  unitOfWork.Clear();
  EXPECT_EQ(census.destroyed, 1);
}

TEST_F(UnitOfWorkTest, RegistrationsFollowTheStateRules) {
  auto* fresh = Make(EntityType::Section);
  unitOfWork.RegisterNew(fresh);
  unitOfWork.RegisterDirty(fresh);
  EXPECT_EQ(unitOfWork.GetEntityState(fresh), EntityState::New);
  Enumerator<Entity*>* dirty = unitOfWork.GetDirtyEntities(EntityType::Section);
  EXPECT_FALSE(dirty->MoveNext());
  dirty->Destroy();

  auto* stored = Make(EntityType::Section);
  unitOfWork.RegisterClean(stored);
  EXPECT_EQ(unitOfWork.GetEntityState(stored), EntityState::Clean);
  EXPECT_FALSE(unitOfWork.HasPendingChange(stored->GetId(), EntityType::Section));
  unitOfWork.RegisterDirty(stored);
  unitOfWork.RegisterDirty(stored);
  EXPECT_EQ(unitOfWork.GetEntityState(stored), EntityState::Dirty);
  unitOfWork.RegisterRemoved(stored);
  unitOfWork.RegisterRemoved(stored);
  EXPECT_EQ(unitOfWork.GetEntityState(stored), EntityState::Removed);
  EXPECT_TRUE(unitOfWork.HasPendingChange(stored->GetId(), EntityType::Section));
  EXPECT_EQ(unitOfWork.FindLoaded(stored->GetId(), EntityType::Section), nullptr);
  // The kind is part of the key.
  EXPECT_FALSE(unitOfWork.HasPendingChange(stored->GetId(), EntityType::Note));

  auto* stranger = Make(EntityType::Section);
  unitOfWork.RegisterRemoved(stranger);
  EXPECT_EQ(unitOfWork.GetEntityState(stranger), EntityState::Unknown);
  stranger->Destroy();

  unitOfWork.Commit();
  EXPECT_EQ(KindsOf("insert").size(), 1u);
  EXPECT_EQ(KindsOf("update").size(), 0u);
  EXPECT_EQ(KindsOf("delete").size(), 1u);
}

TEST_F(UnitOfWorkTest, NullIdsAreIgnored) {
  auto* nameless = new FakeEntity(EntityType::Tag, &census, NullUuid());
  unitOfWork.RegisterNew(nameless);
  unitOfWork.RegisterClean(nameless);
  EXPECT_EQ(unitOfWork.GetLoadedCount(), 0);
  EXPECT_EQ(unitOfWork.GetEntityState(nameless), EntityState::Unknown);
  EXPECT_FALSE(unitOfWork.HasPendingChange(NullUuid(), EntityType::Tag));
  EXPECT_EQ(unitOfWork.FindLoaded(NullUuid(), EntityType::Tag), nullptr);
  nameless->Destroy();
}

TEST_F(UnitOfWorkTest, EnumeratorsWalkNewAndDirtyEntities) {
  auto* a = Make(EntityType::Tag);
  auto* b = Make(EntityType::Tag);
  unitOfWork.RegisterNew(a);
  unitOfWork.RegisterNew(b);
  std::unique_ptr<Enumerator<Entity*>, void (*)(Enumerator<Entity*>*)> it(
      unitOfWork.GetNewEntities(EntityType::Tag), [](Enumerator<Entity*>* e) { e->Destroy(); });
  std::vector<Entity*> seen;
  while (it->MoveNext()) seen.push_back(it->GetCurrent());
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), a), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), b), seen.end());
  Enumerator<Entity*>* dirty = unitOfWork.GetDirtyEntities(EntityType::Tag);
  EXPECT_FALSE(dirty->MoveNext());
  dirty->Destroy();
}

TEST_F(UnitOfWorkTest, FailedCommitAbandonsAndKeepsTheChanges) {
  mappers[static_cast<int>(EntityType::Note)]->failOnInsert = true;
  auto* section = Make(EntityType::Section);
  auto* note = Make(EntityType::Note);
  unitOfWork.RegisterNew(section);
  unitOfWork.RegisterNew(note);
  EXPECT_THROW(unitOfWork.Commit(), InvalidOperationException);
  EXPECT_EQ(transaction.log, (std::vector<std::string>{"begin", "abandon"}));
  EXPECT_EQ(recorder.events, (std::vector<int>{1, 2}));
  EXPECT_EQ(unitOfWork.GetEntityState(section), EntityState::New);
  EXPECT_EQ(unitOfWork.GetEntityState(note), EntityState::New);
}

TEST_F(UnitOfWorkTest, KindWithoutMapperFailsItsCommit) {
  UnitOfWorkImpl bare(&transaction);
  bare.RegisterNew(Make(EntityType::Note));
  EXPECT_THROW(bare.Commit(), NotImplementedException);
  EXPECT_EQ(transaction.log.back(), "abandon");
  EXPECT_EQ(bare.GetMapper(EntityType::None)->GetEntityType(), EntityType::None);
  bare.Clear();
  EXPECT_EQ(census.destroyed, 1);
}

TEST_F(UnitOfWorkTest, DiscardForgetsEverythingButKeepsObjectsAliveUntilClear) {
  auto* stored = Make(EntityType::Attribute);
  auto* fresh = Make(EntityType::Attribute);
  unitOfWork.RegisterClean(stored);
  unitOfWork.RegisterDirty(stored);
  unitOfWork.RegisterNew(fresh);
  unitOfWork.DiscardChanges();
  EXPECT_FALSE(unitOfWork.HasAnyChanges());
  EXPECT_EQ(unitOfWork.GetLoadedCount(), 0);
  EXPECT_EQ(unitOfWork.FindLoaded(stored->GetId(), EntityType::Attribute), nullptr);
  EXPECT_EQ(recorder.events, (std::vector<int>{5}));
  EXPECT_EQ(census.destroyed, 0);
  EXPECT_EQ(stored->GetEntityType(), EntityType::Attribute);
  unitOfWork.Clear();
  EXPECT_EQ(census.destroyed, 2);
  EXPECT_EQ(recorder.events, (std::vector<int>{5, 5}));
}

TEST_F(UnitOfWorkTest, UnregisterHandsTheEntityBack) {
  auto* fresh = Make(EntityType::Form);
  unitOfWork.RegisterNew(fresh);
  unitOfWork.Unregister(fresh);
  EXPECT_EQ(unitOfWork.GetEntityState(fresh), EntityState::Unknown);
  EXPECT_FALSE(unitOfWork.HasAnyChanges());

  auto* removed = Make(EntityType::Form);
  unitOfWork.RegisterClean(removed);
  unitOfWork.RegisterRemoved(removed);
  unitOfWork.Unregister(removed);
  EXPECT_EQ(unitOfWork.GetEntityState(removed), EntityState::Unknown);
  unitOfWork.Clear();
  EXPECT_EQ(census.destroyed, 0);
  fresh->Destroy();
  removed->Destroy();
}

TEST_F(UnitOfWorkTest, ListenersAreToldInRegistrationOrderAndCanBeRemoved) {
  EventRecorder second;
  unitOfWork.AddListener(UnitOfWorkEvent::Cleared, &second);
  unitOfWork.AddListener(UnitOfWorkEvent::Cleared, &second);
  unitOfWork.Clear();
  EXPECT_EQ(second.events.size(), 2u);
  unitOfWork.RemoveListener(UnitOfWorkEvent::Cleared, &second);
  unitOfWork.Clear();
  EXPECT_EQ(second.events.size(), 2u);
  EXPECT_EQ(recorder.events.size(), 2u);
}

}  // namespace
}  // namespace KestrinCore
