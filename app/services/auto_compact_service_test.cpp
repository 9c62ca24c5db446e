/*
 * Runs the auto-compact service against real notebook files, with a test clock driving its timer.
 * The fixture builds notebooks with a set amount of free space through the sqlite3 tool and opens
 * them into the list the service borrows. Tests raise idle and awake events, advance the clock and
 * then measure the free space again: zero means compacted, anything above means left alone. The
 * due time is compared with the real date, so the tests set it a day before or after now.
 */
#include "services/auto_compact_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "api/database_file.h"
#include "api/entity_manager.h"
#include "base/file_locations.h"
#include "services/test_service_timers.h"
#include "services/test_services.h"
#include "sessions/test_sessions.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Keeps the texts an indicator was given.
class RecordingIndicator final : public ProgressIndicator {
 public:
  explicit RecordingIndicator(QStringList* texts) : texts_(texts) {}
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString& text) override { *texts_ << text; }
  void Hide() override {}

 private:
  // Borrowed from the fixture, since the service makes a new indicator for each compaction and the
  // texts must outlast it.
  QStringList* texts_;
};

// Notebooks whose free pages the test sets exactly, in the open-notebook list.
class AutoCompactTest : public SessionsTest {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }
  // The options must be set before a test advances the clock, and a check due since yesterday lets
  // the first firing go ahead. Creating the service already starts its timer.
  void SetUp() override {
    SessionsTest::SetUp();
    home_.emplace(folder_.path());
    CreateOptions();
    GetOptions()->autoCompact = true;
    GetOptions()->autoCompactThresholdInMb = 10;
    GetOptions()->nextCompactCheck = DateTime(DateTime::Now().Value() - 1);
    service = std::make_unique<AutoCompactService>(
        &open, &events, kAutoCompactCheckIntervalHours,
        [this] { return std::make_unique<RecordingIndicator>(&progressTexts); }, clock.Timers());
  }
  // The service goes first because it borrows the list and the event dispatcher; the sessions are
  // closed while the options and the private home still exist.
  void TearDown() override {
    service.reset();
    open.CloseAll(std::nullopt);
    DestroyOptions();
    home_.reset();
  }

  // A notebook with exactly that many free bytes, opened into the list: a table of rows of about
  // one page each is made and dropped, and its row count corrected until the free list is right.
  CoreSession* OpenWithFreeBytes(const QString& name, int64_t freeBytes) {
    const QString file = FilePath(name);
    const QString blank = FilePath(QStringLiteral("blank-") + name);
    {
      // The inner scope closes the blank notebook before its file is read by the tool and copied.
      std::unique_ptr<CoreSessionImpl> made = OpenSession(QStringLiteral("blank-") + name);
      FirstSection(*made->GetEntityManager());
    }
    const int64_t pageSize = Sql(blank, QStringLiteral("pragma page_size")).toLongLong();
    // Whole pages, so the result is exact for multiples of the page size: with pages of 4096
    // bytes, 10485760 bytes are 2560 pages.
    const int64_t wanted = freeBytes / pageSize;
    int64_t rows = wanted;
    // Each attempt starts from a fresh copy, as the pages freed by the last one would otherwise be
    // counted again. After five attempts the last copy is used as it is, which is why the
    // threshold test asserts the amount before relying on it.
    for (int attempt = 0; attempt < 5; ++attempt) {
      QFile::remove(file);
      EXPECT_TRUE(QFile::copy(blank, file));
      // A blob of just over half a page keeps two rows from sharing one: with 4096 bytes it is
      // 2148, and two would need 4296. The table's inner pages are freed as well, so the first
      // count can exceed the rows.
      const int64_t free =
          Sql(file,
              QStringLiteral(
                  "create table ballast(b blob); with recursive n(i) as (select 1 union all select "
                  "i+1 from n where i<%1) insert into ballast select zeroblob(%2) from n; drop "
                  "table "
                  "ballast; pragma freelist_count")
                  .arg(rows)
                  .arg(pageSize / 2 + 100))
              .toLongLong();
      if (free == wanted) break;
      // Wanting 2560 pages and finding 2565 takes five rows off for the next attempt.
      rows += wanted - free;
    }
    KestrinCore::EntityManager* manager = OpenManager(file);
    const SessionId id = collection.NextId();
    open.Add(new CoreSessionImpl(id, file, manager, &notebookSession_, false, ProgressFactory()));
    return open.GetById(id);
  }
  static QByteArray Sql(const QString& file, const QString& sql) {
    return RunTool(QStringLiteral("sqlite3"), {file, sql}).trimmed();
  }
  static int64_t Unused(CoreSession* session) {
    return CalculateUnusedSpaceInDatabase(session->GetEntityManager()->GetConnection());
  }

  std::optional<ScopedPrivateHome> home_;
  CoreSessionCollection collection;
  OpenCoreSessions open{&collection};
  ApplicationEventDispatcherImpl events;
  TestServiceClock clock;
  QStringList progressTexts;
  std::unique_ptr<AutoCompactService> service;
};

TEST_F(AutoCompactTest, OnlyNotebooksAboveTheThresholdAreCompacted) {
  const int64_t threshold = 10 * kBytesPerMegabyte;
  CoreSession* exact = OpenWithFreeBytes(QStringLiteral("Exact.knb"), threshold);
  ASSERT_EQ(Unused(exact), threshold);
  const int64_t pageSize =
      Sql(FilePath(QStringLiteral("Exact.knb")), QStringLiteral("pragma page_size")).toLongLong();
  // One page beyond the threshold is the smallest excess there can be, so the pair of notebooks
  // pins the comparison as strictly greater.
  CoreSession* above = OpenWithFreeBytes(QStringLiteral("Above.knb"), threshold + pageSize);
  ASSERT_EQ(Unused(above), threshold + pageSize);
  const qint64 before = QFileInfo(FilePath(QStringLiteral("Above.knb"))).size();

  clock.Advance(kAutoCompactDelayMs);  // the timer runs from creation
  EXPECT_EQ(Unused(exact), threshold);
  EXPECT_EQ(Unused(above), 0);
  EXPECT_LT(QFileInfo(FilePath(QStringLiteral("Above.knb"))).size(), before);
  EXPECT_EQ(NotebookIntegrity(FilePath(QStringLiteral("Above.knb"))), QStringLiteral("ok"));
  // Only the compacted notebook is named while it is compacted.
  EXPECT_EQ(progressTexts, QStringList{QStringLiteral("Compacting '%1'..").arg(above->GetName())});
  // The next check is ten hours on.
  EXPECT_NEAR(GetOptions()->nextCompactCheck.Value(), DateTime::Now().Value() + 10.0 / 24,
              1.0 / 1440);
}

TEST_F(AutoCompactTest, InputWithinTwentySecondsOfTheFirstIdleReportCancelsTheCheck) {
  CoreSession* above = OpenWithFreeBytes(QStringLiteral("Above.knb"), 11 * kBytesPerMegabyte);
  // Stops the timer that has run since the service was created, so that the idle report below is
  // what starts it.
  events.Raise(&ApplicationEventListener::OnApplicationAwake, EventArgs());
  events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(true));
  // One millisecond short of firing, the latest moment at which input can still cancel.
  clock.Advance(kAutoCompactDelayMs - 1);
  events.Raise(&ApplicationEventListener::OnApplicationAwake, EventArgs());
  clock.Advance(kAutoCompactDelayMs * 3);
  EXPECT_GT(Unused(above), 0);
  // Later idle reports do not restart it; a first one does.
  events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(false));
  clock.Advance(kAutoCompactDelayMs);
  EXPECT_GT(Unused(above), 0);
  events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(true));
  clock.Advance(kAutoCompactDelayMs);
  EXPECT_EQ(Unused(above), 0);
}

TEST_F(AutoCompactTest, OffOrNotYetDueMeasuresNothing) {
  CoreSession* above = OpenWithFreeBytes(QStringLiteral("Above.knb"), 11 * kBytesPerMegabyte);
  // With the option off the timer still fires, but OnTimer returns before it moves the due time.
  GetOptions()->autoCompact = false;
  const DateTime next = GetOptions()->nextCompactCheck;
  clock.Advance(kAutoCompactDelayMs);
  EXPECT_GT(Unused(above), 0);
  EXPECT_EQ(GetOptions()->nextCompactCheck, next);
  GetOptions()->autoCompact = true;
  GetOptions()->nextCompactCheck = DateTime(DateTime::Now().Value() + 1);
  // The earlier firing stopped the timer, so it takes a new idle report to reach the due-time
  // test.
  events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(true));
  clock.Advance(kAutoCompactDelayMs);
  EXPECT_GT(Unused(above), 0);
}

}  // namespace
}  // namespace Kestrin
