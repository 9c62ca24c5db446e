/*
 * Tests what a core session derives from its file name and read-only flag, how an accessor follows
 * the session it is given, and how the backup and indexing services are made and destroyed. Most
 * sessions come from the fixture's helper; the service test builds one by hand so that it can pass
 * its own makers. There the makers and the service destructors write into locals of the test,
 * which are checked once the session is built and again after it is gone.
 */
#include "sessions/core_session_impl.h"

#include <gtest/gtest.h>

#include <vector>

#include "sessions/core_session_accessor.h"
#include "sessions/test_sessions.h"
#include "sessions/undo_service.h"

namespace Kestrin {
namespace {

using CoreSessionTest = SessionsTest;

TEST_F(CoreSessionTest, NamesFolderAndModeComeFromTheFileName) {
  struct Case {
    const char* file;
    bool readOnly;
    const char* name;
    bool backup;
    bool editable;
  };
  // The name loses just its last suffix, so "Plan.final.knb" gives "Plan.final". The backup suffix
  // counts in upper case too, and a backup is not editable even when it is opened for writing, as
  // the "Plan.KBK" row shows.
  const Case cases[] = {
      {"Plan.final.knb", false, "Plan.final", false, true},
      {"Plan.KBK", false, "Plan", true, false},
      {"Plan.kbk", true, "Plan", true, false},
      {"Plan.knb", true, "Plan", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<CoreSessionImpl> session =
        OpenSession(QString::fromLatin1(c.file), c.readOnly, 7);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetId(), 7u);
    EXPECT_FALSE(session->IsInvalid());
    EXPECT_EQ(session->GetName(), QString::fromLatin1(c.name));
    EXPECT_EQ(session->IsBackup(), c.backup);
    EXPECT_EQ(session->IsEditable(), c.editable);
    EXPECT_EQ(GetNotebookFolder(session.get()), folder_.path() + u'/');
    EXPECT_EQ(session->GetNotebookSession(), &notebookSession_);
    EXPECT_FALSE(session->IsRefreshNeeded());
    EXPECT_NE(session->GetUndoService(), nullptr);
    // Whether it is a backup was settled when it was made.
    session->SetFileName(FilePath(QStringLiteral("Moved.kbk")));
    // In the two .knb rows the file now has the backup suffix while IsBackup stays false. The
    // name, in contrast, follows the new path.
    EXPECT_EQ(session->IsBackup(), c.backup);
    EXPECT_EQ(session->GetName(), QStringLiteral("Moved"));
  }
}

TEST_F(CoreSessionTest, TheAccessorFollowsItsSessionAtOnce) {
  const std::unique_ptr<CoreSessionImpl> first = OpenSession(QStringLiteral("First.knb"));
  const std::unique_ptr<CoreSessionImpl> second = OpenSession(QStringLiteral("Second.knb"));
  CoreSessionAccessor accessor(nullptr);
  EXPECT_EQ(accessor.GetCoreSession(), nullptr);
  accessor.SetCoreSession(first.get());
  // One value is read through the first session before the switch, so an accessor that kept its
  // earlier answers would fail the comparisons with the second.
  EXPECT_EQ(accessor.GetNoteRepository(), first->GetEntityManager()->GetNoteRepository());
  accessor.SetCoreSession(second.get());
  KestrinCore::EntityManager* manager = second->GetEntityManager();
  EXPECT_EQ(accessor.GetEntityManager(), manager);
  EXPECT_EQ(accessor.GetConnection(), manager->GetConnection());
  EXPECT_EQ(accessor.GetDomainEvents(), manager->GetDomainEvents());
  EXPECT_EQ(accessor.GetAttributeRepository(), manager->GetAttributeRepository());
  EXPECT_EQ(accessor.GetNoteRepository(), manager->GetNoteRepository());
  EXPECT_EQ(accessor.GetSectionRepository(), manager->GetSectionRepository());
  EXPECT_EQ(accessor.GetRevisionService(), manager->GetRevisionService());
  EXPECT_EQ(accessor.GetNoteService(), manager->GetNoteService());
}

// Records when it goes, and that the notebook still worked then.
struct Trace {
  std::vector<std::string> gone;
};

template <class Base>
class TracedService : public Base {
 public:
  TracedService(CoreSession* session, Trace& trace, std::string name)
      : session_(session), trace_(trace), name_(std::move(name)) {}
  ~TracedService() override {
    // A transaction needs a working entity manager, so this breaks if the session lets go of its
    // notebook before its services.
    session_->GetEntityManager()->BeginTransaction();
    session_->GetEntityManager()->Rollback();
    trace_.gone.push_back(name_);
  }
  bool IsEnabled() const override { return true; }
  void Enable() override {}
  void Disable() override {}

 private:
  CoreSession* session_;
  Trace& trace_;
  std::string name_;
};

TEST_F(CoreSessionTest, ServicesFromTheRegisteredFactoriesGoFirstInTheOrderTheyCame) {
  // Declared before the session because the services hold a reference to it and write to it from
  // their destructors.
  Trace trace;
  bool progressHanded = false;
  NotebookServiceMakers services;
  services.backup = [&](CoreSession* session) -> std::unique_ptr<BackupService> {
    // The maker runs inside the session's constructor, at a point where the undo service does not
    // exist yet. The indexing maker comes later and can already reach the backup service.
    EXPECT_EQ(session->GetUndoService(), nullptr);
    return std::make_unique<TracedService<BackupService>>(session, trace, "backup");
  };
  services.indexing = [&](CoreSession* session,
                          const ProgressFactory& progress) -> std::unique_ptr<IndexingService> {
    // Tells whether a factory was handed over without calling it, so it does not matter that the
    // one passed below returns null.
    progressHanded = static_cast<bool>(progress);
    EXPECT_NE(session->GetBackupService(), nullptr);
    return std::make_unique<TracedService<IndexingService>>(session, trace, "indexing");
  };
  ProgramRegistry registry;
  registry.Add(std::move(services));
  KestrinCore::EntityManager* manager = OpenManager(FilePath(QStringLiteral("Plan.knb")));
  ASSERT_NE(manager, nullptr);
  auto session = std::make_unique<CoreSessionImpl>(
      1, FilePath(QStringLiteral("Plan.knb")), manager, &notebookSession_, false,
      [] { return std::unique_ptr<ProgressIndicator>(); }, NotebookServiceMakersOf(registry));
  EXPECT_TRUE(progressHanded);
  EXPECT_NE(session->GetIndexingService(), nullptr);
  session.reset();
  // Services go in the order they were made, backup before indexing, and both while the notebook
  // could still open a transaction.
  EXPECT_EQ(trace.gone, (std::vector<std::string>{"backup", "indexing"}));

  // Without makers (the fixture's registry is empty) there is no such service.
  const std::unique_ptr<CoreSessionImpl> plain = OpenSession(QStringLiteral("Plain.knb"));
  EXPECT_EQ(plain->GetBackupService(), nullptr);
  EXPECT_EQ(plain->GetIndexingService(), nullptr);
}

}  // namespace
}  // namespace Kestrin
