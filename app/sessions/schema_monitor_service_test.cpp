#include "sessions/schema_monitor_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

#include "platform/test_application.h"
#include "sessions/core_session_collection.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// Runs the event loop until the condition holds or the time is up; the condition's last answer.
bool RunUntil(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return condition();
}

class SchemaMonitorServiceTest : public SessionsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SessionsTest::SetUp();
    for (const char* name : {"A.knb", "B.knb"}) {
      const QString file = FilePath(QString::fromLatin1(name));
      KestrinCore::EntityManager* manager = OpenManager(file);
      ASSERT_NE(manager, nullptr);
      open_.Add(new CoreSessionImpl(collection_.NextId(), file, manager, &notebookSession_, false,
                                    ProgressFactory()));
    }
  }

  CoreSession& Session(unsigned index) { return *open_.GetAt(index); }

  CoreSessionCollection collection_;
  OpenCoreSessions open_{&collection_};
};

// One tick of 2 s is the unit: a wait of three ticks covers any phase of the timer.
constexpr int kTicks = 3 * SchemaMonitorService::kIntervalMilliseconds;

TEST_F(SchemaMonitorServiceTest, ANotebookWrittenElsewhereIsMarkedForRefresh) {
  SchemaMonitorService monitor(&open_);
  EXPECT_TRUE(monitor.IsTimerActive());
  {
    // Another copy of the program adds a note to A, as a step of its own undo history.
    NotebookSession otherState;
    CoreSessionImpl other(1, Session(0).GetFileName(), OpenManager(Session(0).GetFileName()),
                          &otherState, false, ProgressFactory());
    KestrinCore::EntityManager* manager = other.GetEntityManager();
    ScopedTransaction transaction(&other);
    AddTopLevelNote(*manager, FirstSection(*manager)->GetId());
    transaction.CommitWithUndo("Note.Add", QStringLiteral("Add Note"));
  }
  EXPECT_TRUE(RunUntil([&] { return Session(0).IsRefreshNeeded(); }, kTicks));
  EXPECT_FALSE(Session(1).IsRefreshNeeded());
}

TEST_F(SchemaMonitorServiceTest, NoTickPilesUpBehindACheckThatWaits) {
  int calls = 0;
  int callsDuringWait = 0;
  const SessionCheck check = [&](CoreSession& session) {
    if (&session != &Session(0)) return;
    ++calls;
    if (calls > 1) return;
    // As a question to the user would: a loop of its own for 5 s.
    QEventLoop wait;
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    wait.exec();
    callsDuringWait = calls - 1;
  };
  SchemaMonitorService monitor(&open_, check);
  ASSERT_TRUE(RunUntil([&] { return calls >= 1; }, kTicks));
  ASSERT_TRUE(RunUntil([&] { return calls >= 2; }, 5000 + kTicks));
  EXPECT_EQ(callsDuringWait, 0);
}

TEST_F(SchemaMonitorServiceTest, DisablingPausesTheChecksAndATransactionDefersOne) {
  std::vector<const CoreSession*> checked;
  SchemaMonitorService monitor(&open_, [&](CoreSession& session) { checked.push_back(&session); });
  monitor.Disable();
  RunUntil([] { return false; }, SchemaMonitorService::kIntervalMilliseconds + 500);
  EXPECT_TRUE(checked.empty());
  EXPECT_TRUE(monitor.IsTimerActive());

  Session(0).GetEntityManager()->BeginTransaction();
  monitor.Enable();
  ASSERT_TRUE(RunUntil([&] { return !checked.empty(); }, kTicks));
  EXPECT_EQ(checked, std::vector<const CoreSession*>{&Session(1)});
  Session(0).GetEntityManager()->Rollback();
  checked.clear();
  ASSERT_TRUE(RunUntil([&] { return checked.size() >= 2; }, kTicks));
  EXPECT_EQ(checked[0], &Session(0));

  monitor.Stop();
  EXPECT_FALSE(monitor.IsTimerActive());
}

TEST_F(SchemaMonitorServiceTest, ACheckThatThrowsEndsItsTickButNotTheWatch) {
  std::vector<const CoreSession*> checked;
  const SessionCheck check = [&](CoreSession& session) {
    checked.push_back(&session);
    throw std::runtime_error("lost");
  };
  SchemaMonitorService monitor(&open_, check);
  ASSERT_TRUE(RunUntil([&] { return checked.size() >= 2; }, 2 * kTicks));
  // Each tick stopped at the first notebook.
  EXPECT_EQ(checked, (std::vector<const CoreSession*>{&Session(0), &Session(0)}));
  EXPECT_TRUE(monitor.IsTimerActive());
}

}  // namespace
}  // namespace Kestrin
