/*
 * Runs EntityManagerImpl over a fake storage and checks what the database would have seen. The
 * fake storage, the tag mapper and the event recorder write into one shared log held by a File
 * struct, so a single comparison proves the order of begins, inserts, events, commits and
 * rollbacks. Transaction nesting is the real class; just the database behind it is replaced. Most
 * tests open a manager with a helper that empties the log first, then compare the log, the
 * returned error code and the last error text.
 */
#include "entity_manager/entity_manager_impl.h"
#include "storage/transaction_nesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/SQLite/SQLiteException.h>

#include "api/entity_manager_factory.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

// A notebook file as the entity manager sees it, with the connection's nesting rules and a log
// of what reached the database.
class FakeStorage : public NotebookStorage {
 public:
  // Kept by the test and merely pointed to by the storage. The test can thus change the file while
  // it is open, as another program would, and still read the log after the storage is gone. The
  // default version 43.6 needs neither creating nor upgrading.
  struct File {
    FileFormatVersion version{43, 6};
    bool consistent = true;
    uint32_t dataVersion = 1;
    std::vector<std::string> log;
    // Runs at the point where a database would commit. A hook that throws plays a commit that
    // fails.
    std::function<void()> onRealCommit;
    bool failRollback = false;
  };
  explicit FakeStorage(File* file) : file_(file) {}
  // Lets a test see that the storage was destroyed. The File must outlive the storage, as this
  // line still writes to it.
  ~FakeStorage() override { file_->log.push_back("closed"); }

  // The real nesting rules, over a log in place of a database.
  void BeginTransaction() override {
    // Inner begins just raise the nesting level, so two begins in a row leave one "BEGIN" in the
    // log.
    if (nesting_.Begin() == TransactionNesting::Step::Outermost) file_->log.push_back("BEGIN");
  }
  void BeginWriteTransaction() override {
    if (nesting_.Begin() == TransactionNesting::Step::Outermost)
      file_->log.push_back("BEGIN IMMEDIATE");
  }
  void CommitTransaction() override {
    // An inner commit gives Nothing and leaves the log alone; the outermost one either really
    // commits or finds that an inner scope was abandoned.
    const TransactionNesting::Step step = nesting_.Commit();
    if (step == TransactionNesting::Step::Nothing) return;
    if (step == TransactionNesting::Step::RollBackAbandoned) {
      // Rolls back before throwing, so the transaction is already over when the caller gets the
      // exception. If the rollback itself throws, that exception leaves here instead of
      // CommitFailedException.
      RollbackTransaction();
      throw CommitFailedException(ErrorCode::TransactionAbandoned);
    }
    if (file_->onRealCommit) file_->onRealCommit();
    // Reached after the hook has returned: a failed commit must not count as an ended transaction,
    // or the rollback that follows would find nothing to undo.
    nesting_.Ended();
    file_->log.push_back("COMMIT");
  }
  void AbandonTransaction() override {
    // Abandoning the outermost scope rolls back at once. An inner scope is just marked, and the
    // outer commit pays for it later.
    if (nesting_.Abandon() == TransactionNesting::Step::Outermost) RollbackTransaction();
  }
  void RollbackTransaction() override {
    // A rollback with no open transaction does nothing and logs nothing, so callers need not check
    // first.
    if (nesting_.Rollback() == TransactionNesting::Step::Nothing) return;
    // Thrown before the log line, so a failed rollback leaves no "ROLLBACK" entry.
    if (file_->failRollback) throw Poco::Data::SQLite::IOErrorException("disk gone");
    file_->log.push_back("ROLLBACK");
  }
  bool IsTransaction() const override { return nesting_.IsActive(); }
  bool NextCommitWillEndTransaction() const override { return nesting_.NextCommitEnds(); }
  bool Reconnect() override { return true; }
  uint32_t GetDataVersion() override { return file_->dataVersion; }
  FileFormatVersion GetFileFormatVersion() override { return file_->version; }
  void CheckConsistency() override {
    if (!file_->consistent) throw InvalidDatabaseException();
  }
  SchemaUpdate CreateOrUpgradeSchema() override {
    SchemaUpdate update;
    // The order of the tests matters: 0.0 is also below 41.0 and would count as too old if it were
    // not taken first. After that 40.9 is too old, 44.0 too new, 42.0 is raised to 43.6, and 43.6
    // passes every branch and returns the update as constructed.
    if (file_->version == FileFormatVersion(0, 0)) {
      file_->log.push_back("create schema");
      file_->version = FileFormatVersion(43, 6);
      update.outcome = SchemaOutcome::Created;
    } else if (file_->version < FileFormatVersion(41, 0)) {
      throw UnsupportedLegacyFileFormatException();
    } else if (file_->version.major > 43) {
      throw UnsupportedFutureFileFormatException();
    } else if (file_->version < FileFormatVersion(43, 6)) {
      file_->log.push_back("upgrade schema");
      file_->version = FileFormatVersion(43, 6);
      update.outcome = SchemaOutcome::Upgraded;
    }
    return update;
  }
  void RecordRepairs(const SchemaUpdate&) override {}
  // There is no database handle, so these tests can only cover paths that run no SQL of their own.
  Connection* GetConnection() override { return nullptr; }
  Poco::Data::Session* GetSession() override { return nullptr; }

 private:
  File* file_;
  TransactionNesting nesting_;
};

// The least an entity needs to be registered. Its id is a fresh random one, so two instances never
// stand for the same entity by accident. It must be created with new, because Destroy deletes it.
class NamedEntity : public Entity, public PropertyChangedEventListenerSetter {
 public:
  explicit NamedEntity(EntityType type) : type_(type) {}
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return type_; }
  const Uuid& GetId() const override { return id_; }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* l) override { listener = l; }
  PropertyChangedEventListener* listener = nullptr;

 private:
  EntityType type_;
  PocoUuid id_;
};

// Logs inserts of tags in place of writing rows; the other operations are left to NullMapper. It
// covers the Tag type alone, which is why registering a note makes a commit fail in the tests
// below.
class WritingMapper : public NullMapper {
 public:
  explicit WritingMapper(std::vector<std::string>* log) : log_(log) {}
  EntityType GetEntityType() const override { return EntityType::Tag; }
  void Insert(Entity*) override { log_->push_back("insert tag"); }

 private:
  std::vector<std::string>* log_;
};

// Logs into the same list as the storage, so a test can tell whether an event came before or after
// the commit. The kind appears as its enum number: TagAdded reads "event 39", and inserting a kind
// before it in the enum would change that text.
class Recorder : public DomainEventListener {
 public:
  explicit Recorder(FakeStorage::File* file) : file_(file) {}
  void OnDomainEvent(DomainEventKind kind, const DomainEventArgs&) override {
    file_->log.push_back("event " + std::to_string(static_cast<int>(kind)));
    // Throws after logging, so the log proves that the listener was reached.
    if (fail) throw InvalidOperationException();
  }
  bool fail = false;

 private:
  FakeStorage::File* file_;
};

// Opens a manager on the file and hands it over with an empty log, so tests do not see the "BEGIN"
// and "COMMIT" of opening. The manager's storage and mapper keep pointers into the file; declare
// the file before the manager so that it is destroyed after it.
std::unique_ptr<EntityManagerImpl> Open(FakeStorage::File& file, EntityManagerProfile profile = 2) {
  auto manager = std::make_unique<EntityManagerImpl>(std::make_unique<FakeStorage>(&file), profile);
  manager->GetUnitOfWorkImpl()->SetMapper(std::make_unique<WritingMapper>(&file.log));
  file.log.clear();
  return manager;
}

// Posts an event under a new random id that belongs to no registered entity, so two calls never
// look like the same event posted twice.
void PostTagAdded(EntityManagerImpl& manager) {
  manager.GetDomainEvents()->Post(DomainEventKind::TagAdded,
                                  new EntityDomainEventArgs(PocoUuid(), &manager));
}

using Log = std::vector<std::string>;

// Version 0.0 stands for a file without a schema. Taking the write lock at the start keeps a
// second program from creating the schema at the same time.
TEST(EntityManagerOpenTest, NewFileGetsItsSchemaInsideTheFirstTransactionUnderTheWriteLock) {
  FakeStorage::File file;
  file.version = FileFormatVersion(0, 0);
  // Built directly, because the Open helper would clear the very log lines checked here.
  EntityManagerImpl manager(std::make_unique<FakeStorage>(&file), 2);
  EXPECT_EQ(file.log, (Log{"BEGIN IMMEDIATE", "create schema", "COMMIT"}));
  EXPECT_FALSE(manager.IsTransaction());
  EXPECT_TRUE(manager.IsFileFormatSupported());
}

// 42.0 lies between 41.0 and 43.6 and so takes the upgrade branch. Unlike creation, the upgrade is
// logged ahead of the first transaction, which then starts with a plain "BEGIN".
TEST(EntityManagerOpenTest, OlderFileIsUpgradedBeforeTheFirstTransaction) {
  FakeStorage::File file;
  file.version = FileFormatVersion(42, 0);
  EntityManagerImpl manager(std::make_unique<FakeStorage>(&file), 2);
  EXPECT_EQ(file.log, (Log{"upgrade schema", "BEGIN", "COMMIT"}));
}

// Which built-in content opening a notebook creates in this build: a call gains its function
// when its subsystem becomes part of the library, and this table says so.
TEST(EntityManagerOpenTest, DefaultContentCallsInOrderAndWhichAreWired) {
  FakeStorage::File file;
  auto manager = Open(file);
  struct Case {
    SchemaOutcome outcome;
    Log names;
  };
  const Case cases[] = {
      {SchemaOutcome::Created,
       {"LoadNotebookRow", "CreateMissingAttributes", "CreateMissingDefaultSectionGroups",
        "CreateMissingDefaultSections", "CreateMissingDefaultFormTemplates",
        "CreateMissingDefaultNoteTemplates", "CreateMissingDefaultTextStyles",
        "CreateMissingDefaultFormattingRules", "CreateMissingDefaultPerspectives"}},
      {SchemaOutcome::Upgraded,
       {"LoadNotebookRow", "CreateMissingAttributes", "AddMissingDefaultNoteTemplateValues",
        "CreateMissingDefaultFormattingRules", "CreateMissingDefaultPerspectives"}},
      {SchemaOutcome::UpToDate, {"LoadNotebookRow"}},
  };
  // Empty while no call has a function to run. The one list is compared for all three outcomes,
  // which works as long as it is empty: a call wired for Created alone would need its own
  // expectation.
  const Log wired{};
  for (const Case& c : cases) {
    Log names;
    Log wiredNames;
    for (const DefaultContentCall& call : manager->DefaultContentCalls(c.outcome)) {
      names.push_back(call.name);
      // The call is listed either way; a filled run member is what marks it as wired.
      if (call.run) wiredNames.push_back(call.name);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(wiredNames, wired);
  }
  // Nor does this build hand out any repository or service yet.
  const void* handedOut[] = {
      manager->GetAttributeService(),    manager->GetExportService(),
      manager->GetImportService(),       manager->GetIndexService(),
      manager->GetNotebookService(),     manager->GetNoteService(),
      manager->GetOutlineService(),      manager->GetResourceService(),
      manager->GetRevisionService(),     manager->GetSectionGroupService(),
      manager->GetSectionService(),      manager->GetTagService(),
      manager->GetTextStyleService(),    manager->GetAttributeRepository(),
      manager->GetFormRepository(),      manager->GetFormattingRuleRepository(),
      manager->GetNoteRepository(),      manager->GetPerspectiveRepository(),
      manager->GetResourceRepository(),  manager->GetSectionGroupRepository(),
      manager->GetSectionRepository(),   manager->GetTagRepository(),
      manager->GetTextStyleRepository(), manager->GetOutline(PocoUuid()),
  };
  // Pointers of unrelated types share one array as const void*, so a single loop checks them all.
  for (const void* object : handedOut) EXPECT_EQ(object, nullptr);
}

// Each row prepares a file that makes opening fail at a different step, and the factory has to
// turn the exception into a code instead of letting it out. The last row changes nothing and
// proves that the default file opens.
TEST(EntityManagerFactoryTest, OpeningFailuresBecomeCodes) {
  struct Case {
    const char* name;
    std::function<void(FakeStorage::File&)> arrange;
    ErrorCode code;
  };
  const Case cases[] = {
      {"not a database", [](FakeStorage::File& f) { f.consistent = false; },
       ErrorCode::InvalidDatabase},
      {"too old", [](FakeStorage::File& f) { f.version = FileFormatVersion(40, 9); },
       ErrorCode::UnsupportedLegacyFileFormat},
      {"too new", [](FakeStorage::File& f) { f.version = FileFormatVersion(44, 0); },
       ErrorCode::UnsupportedFutureFileFormat},
      {"first commit fails",
       [](FakeStorage::File& f) {
         // A locked database has no code of its own here and comes out as the general
         // OperationFailed.
         f.onRealCommit = [] { throw Poco::Data::SQLite::DBLockedException("locked"); };
       },
       ErrorCode::OperationFailed},
      {"first commit out of memory",
       [](FakeStorage::File& f) {
         // Running out of memory keeps its own code, although it fails at the same step as the
         // lock in the row above.
         f.onRealCommit = [] { throw Poco::Data::SQLite::NoMemoryException("full"); };
       },
       ErrorCode::OutOfMemory},
      {"opens", [](FakeStorage::File&) {}, ErrorCode::Success},
  };
  for (const Case& c : cases) {
    FakeStorage::File file;
    c.arrange(file);
    Fallible<EntityManager>* result = CreateEntityManager(std::make_unique<FakeStorage>(&file), 2);
    EXPECT_EQ(result->GetErrorCode(), c.code) << c.name;
    if (result->IsValid()) {
      // The manager and the result are destroyed separately, the manager first while the result
      // can still hand it out.
      result->GetValue()->Destroy();
    } else {
      // A failed result holds no manager, and asking for one throws rather than giving null.
      EXPECT_THROW(result->GetValue(), std::runtime_error) << c.name;
      // The storage, and with it the connection, is closed.
      EXPECT_EQ(file.log.back(), "closed") << c.name;
    }
    result->Destroy();
  }
}

// Covers a failure that is known before there is any storage, so no file takes part.
TEST(EntityManagerFactoryTest, InvalidResultCarriesTheGivenCode) {
  Fallible<EntityManager>* result = CreateInvalidFallibleEntityManager(ErrorCode::WrongPassword);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->HasFailed());
  EXPECT_EQ(result->GetErrorCode(), ErrorCode::WrongPassword);
  EXPECT_THROW(result->Get(), std::runtime_error);
  result->Destroy();
}

TEST(EntityManagerFactoryTest, LimitsFollowTheProfile) {
  struct Case {
    EntityManagerProfile profile;
    uint32_t maxNoteSize;
  };
  // 209'715'200 bytes are 200 * 1024 * 1024 and 31'457'280 are 30 * 1024 * 1024: profile 1 gets
  // the smaller limit, while 0 and 2 share the larger one.
  for (const Case& c : {Case{0, 209'715'200}, Case{1, 31'457'280}, Case{2, 209'715'200}}) {
    FakeStorage::File file;
    auto manager = Open(file, c.profile);
    EXPECT_EQ(manager->GetLimits()->GetMaxNoteSize(), c.maxNoteSize) << c.profile;
    EXPECT_EQ(manager->GetLimits()->GetSecondLimit(), 255);
  }
}

// Begins twice and abandons the inner scope. The transaction stays open until the outer commit,
// which fails, rolls back and drops both the registered tag and the pending event.
TEST(EntityManagerTransactionTest, AbandonedInnerScopeFailsTheOuterCommit) {
  FakeStorage::File file;
  auto manager = Open(file);
  manager->BeginTransaction();
  manager->GetUnitOfWork()->RegisterNew(new NamedEntity(EntityType::Tag));
  PostTagAdded(*manager);
  manager->BeginTransaction();
  manager->AbandonTransaction();
  EXPECT_TRUE(manager->IsTransaction());
  EXPECT_EQ(manager->Commit(), ErrorCode::TransactionAbandoned);
  EXPECT_STREQ(manager->GetLastErrorText().c_str(), "an inner transaction scope was abandoned");
  EXPECT_FALSE(manager->IsTransaction());
  // No "insert tag" stands between the two entries: the abandoned scope is noticed before any
  // change is written.
  EXPECT_EQ(file.log, (Log{"BEGIN", "ROLLBACK"}));
  EXPECT_EQ(manager->GetDomainEventManagerImpl()->GetPendingCount(), 0u);
  // The next transaction starts clean.
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
}

// Two things go wrong in one transaction: first an inner commit, then an abandoned scope. The
// outer commit must report the first, as it is the cause the user needs to see.
TEST(EntityManagerTransactionTest, FirstFailureKeepsItsCodeAndText) {
  FakeStorage::File file;
  auto manager = Open(file);
  manager->BeginTransaction();
  manager->BeginTransaction();
  // No mapper writes notes in this build: the inner commit fails.
  manager->GetUnitOfWork()->RegisterNew(new NamedEntity(EntityType::Note));
  EXPECT_EQ(manager->Commit(), ErrorCode::OperationFailed);
  // Copied into a string of its own, so the later commit cannot alter the text it is compared
  // with.
  const std::string firstText = manager->GetLastErrorText().c_str();
  EXPECT_EQ(firstText, "KestrinCore::NotImplementedException");
  // Taken alone, this would make the outer commit answer TransactionAbandoned. The log shows no
  // second "BEGIN", so the transaction was still open after the failed inner commit.
  manager->BeginTransaction();
  manager->AbandonTransaction();
  EXPECT_EQ(manager->Commit(), ErrorCode::OperationFailed);
  EXPECT_EQ(manager->GetLastErrorText().c_str(), firstText);
  EXPECT_FALSE(manager->IsTransaction());
  EXPECT_EQ(file.log, (Log{"BEGIN", "ROLLBACK"}));
}

// The same event is posted at both levels with the same tag id and arrives once. The inner commit
// writes the tag but delivers nothing; the outer one delivers, then commits, and does not insert
// the tag again.
TEST(EntityManagerTransactionTest, EventsAreDeliveredOncePerOutermostCommitBeforeItEnds) {
  FakeStorage::File file;
  auto manager = Open(file);
  Recorder recorder(&file);
  manager->GetDomainEvents()->AddListener(DomainEventKind::TagAdded, &recorder);
  manager->BeginTransaction();
  auto* tag = new NamedEntity(EntityType::Tag);
  manager->GetUnitOfWork()->RegisterNew(tag);
  manager->GetDomainEvents()->Post(DomainEventKind::TagAdded,
                                   new EntityDomainEventArgs(tag->GetId(), manager.get()));
  manager->BeginTransaction();
  manager->GetDomainEvents()->Post(DomainEventKind::TagAdded,
                                   new EntityDomainEventArgs(tag->GetId(), manager.get()));
  EXPECT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(file.log, (Log{"BEGIN", "insert tag"}));
  EXPECT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(file.log, (Log{"BEGIN", "insert tag", "event 39", "COMMIT"}));
}

// Events go out before the real commit, so a listener that throws can still undo the whole
// transaction. With no message given, the error text is the name of the exception class.
TEST(EntityManagerTransactionTest, ListenerExceptionFailsTheCommit) {
  FakeStorage::File file;
  auto manager = Open(file);
  Recorder recorder(&file);
  recorder.fail = true;
  manager->GetDomainEvents()->AddListener(DomainEventKind::TagAdded, &recorder);
  manager->BeginTransaction();
  PostTagAdded(*manager);
  EXPECT_EQ(manager->Commit(), ErrorCode::OperationFailed);
  EXPECT_STREQ(manager->GetLastErrorText().c_str(), "KestrinCore::InvalidOperationException");
  EXPECT_EQ(file.log, (Log{"BEGIN", "event 39", "ROLLBACK"}));
}

// With no transaction open, Flush begins and commits one of its own. The tag is written before its
// event goes out, so listeners find the row in place.
TEST(EntityManagerTransactionTest, FlushOutsideATransactionWritesAndDelivers) {
  FakeStorage::File file;
  auto manager = Open(file);
  Recorder recorder(&file);
  manager->GetDomainEvents()->AddListener(DomainEventKind::TagAdded, &recorder);
  manager->GetUnitOfWork()->RegisterNew(new NamedEntity(EntityType::Tag));
  PostTagAdded(*manager);
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(file.log, (Log{"BEGIN", "insert tag", "event 39", "COMMIT"}));
}

TEST(EntityManagerTransactionTest, EntityRegisteredWhileCommittingIsWrittenBeforeTheEnd) {
  FakeStorage::File file;
  auto manager = Open(file);
  // Hears that the changes are written and adds one more tag, once.
  struct LateTag : UnitOfWorkEventListener {
    UnitOfWork* unitOfWork = nullptr;
    bool added = false;
    void OnUnitOfWorkEvent(UnitOfWorkEvent) override {
      // Without this flag each notice of written changes would add another tag, and the commit
      // might never run out of work.
      if (added) return;
      added = true;
      unitOfWork->RegisterNew(new NamedEntity(EntityType::Tag));
    }
  } late;
  late.unitOfWork = manager->GetUnitOfWork();
  manager->GetUnitOfWork()->AddListener(UnitOfWorkEvent::ChangesWritten, &late);
  manager->GetUnitOfWork()->RegisterNew(new NamedEntity(EntityType::Tag));
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  // The late tag is written in the same transaction, not left for the next one.
  EXPECT_EQ(file.log, (Log{"BEGIN", "insert tag", "insert tag", "COMMIT"}));
  EXPECT_FALSE(manager->GetUnitOfWork()->HasAnyChanges());
  // The listener is declared after the manager and so is destroyed before it; it has to be taken
  // off the list while both exist.
  manager->GetUnitOfWork()->RemoveListener(UnitOfWorkEvent::ChangesWritten, &late);
}

// One rollback ends both levels. The commit that follows finds no transaction and no changes, and
// succeeds without logging anything.
TEST(EntityManagerTransactionTest, RollbackDiscardsChangesAndEvents) {
  FakeStorage::File file;
  auto manager = Open(file);
  Recorder recorder(&file);
  manager->GetDomainEvents()->AddListener(DomainEventKind::TagAdded, &recorder);
  manager->BeginTransaction();
  manager->BeginTransaction();
  manager->GetUnitOfWork()->RegisterNew(new NamedEntity(EntityType::Tag));
  PostTagAdded(*manager);
  manager->Rollback();
  EXPECT_FALSE(manager->IsTransaction());
  EXPECT_FALSE(manager->GetUnitOfWork()->HasAnyChanges());
  EXPECT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(file.log, (Log{"BEGIN", "ROLLBACK"}));
}

TEST(EntityManagerTransactionTest, FailedRollbackIsAddedToTheText) {
  FakeStorage::File file;
  auto manager = Open(file);
  // Takes effect at once, since the storage reads the file through its pointer.
  file.failRollback = true;
  manager->BeginTransaction();
  manager->GetUnitOfWork()->RegisterNew(new NamedEntity(EntityType::Note));
  // The code still names the failed commit. The failed rollback just adds to the text, after ";
  // rollback failed: ", so the first cause is not lost.
  EXPECT_EQ(manager->Commit(), ErrorCode::OperationFailed);
  EXPECT_STREQ(manager->GetLastErrorText().c_str(),
               "KestrinCore::NotImplementedException; rollback failed: I/O error: disk gone");
}

// The version changes while the file is open, as if a newer program had upgraded it. Even a flush
// with nothing to write is refused.
TEST(EntityManagerTransactionTest, UnsupportedFileRefusesToCommit) {
  FakeStorage::File file;
  auto manager = Open(file);
  file.version = FileFormatVersion(44, 0);
  EXPECT_EQ(manager->GetFileFormatState(), FileFormatState::Unsupported);
  EXPECT_EQ(manager->Flush(), ErrorCode::OperationFailed);
  EXPECT_STREQ(manager->GetLastErrorText().c_str(), "KestrinCoreException");
}

// A changed notebook becomes dirty and posts one event; a changed tag stays clean and posts none,
// so the pending count is 1 and not 2.
TEST(EntityManagerTest, NotebookChangesAreRegisteredAndAnnounced) {
  FakeStorage::File file;
  auto manager = Open(file);
  Recorder recorder(&file);
  manager->GetDomainEvents()->AddListener(DomainEventKind::NotebookChanged, &recorder);
  auto* notebook = new NamedEntity(EntityType::Notebook);
  manager->GetUnitOfWork()->RegisterClean(notebook);
  manager->OnPropertyChanged(notebook);
  auto* tag = new NamedEntity(EntityType::Tag);
  manager->GetUnitOfWork()->RegisterClean(tag);
  manager->OnPropertyChanged(tag);
  EXPECT_EQ(manager->GetUnitOfWork()->GetEntityState(notebook), EntityState::Dirty);
  EXPECT_EQ(manager->GetUnitOfWork()->GetEntityState(tag), EntityState::Clean);
  EXPECT_EQ(manager->GetDomainEventManagerImpl()->GetPendingCount(), 1u);
  // Nothing commits here, so the pending event is dropped by hand.
  manager->GetDomainEventManagerImpl()->DiscardPending();
  // Taken out of the unit of work before it is destroyed, so no pointer to a deleted entity stays
  // registered.
  manager->GetUnitOfWork()->Unregister(notebook);
  notebook->Destroy();
}

TEST(EntityManagerTest, FindEntityAndChangesElsewhere) {
  FakeStorage::File file;
  auto manager = Open(file);
  // A null id finds nothing, and neither does an unknown one further down; both give null rather
  // than an exception.
  EXPECT_EQ(manager->FindEntity(NullUuid(), EntityType::Tag), nullptr);
  auto* tag = new NamedEntity(EntityType::Tag);
  manager->GetUnitOfWork()->RegisterClean(tag);
  EXPECT_EQ(manager->FindEntity(tag->GetId(), EntityType::Tag), tag);
  EXPECT_EQ(manager->FindEntity(PocoUuid(), EntityType::Tag), nullptr);
  // No notebook row was loaded from the fake storage, so there is neither an id nor an entity.
  EXPECT_EQ(manager->GetNotebookId(), nullptr);
  EXPECT_EQ(manager->GetNotebook(), nullptr);

  EXPECT_FALSE(manager->RefreshIfChangedElsewhere());
  // The version was 1 at opening, so the first check says no. At 2 the manager notices the change
  // and remembers the new number, so the third check says no again.
  file.dataVersion = 2;
  EXPECT_TRUE(manager->RefreshIfChangedElsewhere());
  EXPECT_FALSE(manager->RefreshIfChangedElsewhere());
}

}  // namespace
}  // namespace KestrinCore
