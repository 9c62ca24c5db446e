/*
 * Checks the aggregates on hand-made sets first, then CollectNotebookStats on real notebook files.
 * One notebook is new, one session points at an oversized file, and one notebook is filled with
 * known notes and compared with what the sqlite3 tool reads from the same file. The last
 * comparison depends on the notes being committed before the tool runs.
 */
#include "services/notebook_stats.h"

#include <gtest/gtest.h>

#include <QFile>

#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "services/test_services.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// Makes a set holding a single statistic. The others stay unset, so asking for one of them raises
// NotFoundException, as the first test relies on.
NotebookStats With(NotebookStat stat, uint32_t value) {
  NotebookStats stats;
  stats.SetValue(stat, value);
  return stats;
}

TEST(NotebookStatsTest, AggregatesAreZeroOverNothingAndOtherwiseAsTheirNamesSay) {
  NotebookStatsCollection none;
  EXPECT_EQ(none.GetCount(), 0u);
  EXPECT_EQ(none.Sum(NotebookStat::Notes), 0u);
  EXPECT_EQ(none.Min(NotebookStat::Notes), 0u);
  EXPECT_EQ(none.Max(NotebookStat::Notes), 0u);
  EXPECT_EQ(none.Average(NotebookStat::Notes), 0.0);

  NotebookStatsCollection three;
  // The smallest value is in the middle and the largest at the end, so neither Min nor Max can
  // pass by returning the first value. The sum is 16.
  for (uint32_t value : {5u, 2u, 9u}) three.Add(With(NotebookStat::NotesDepth, value));
  EXPECT_EQ(three.GetCount(), 3u);
  EXPECT_EQ(three.Sum(NotebookStat::NotesDepth), 16u);
  EXPECT_EQ(three.Min(NotebookStat::NotesDepth), 2u);
  EXPECT_EQ(three.Max(NotebookStat::NotesDepth), 9u);
  EXPECT_NEAR(three.Average(NotebookStat::NotesDepth), 16.0 / 3, 1e-12);
  // The three sets hold NotesDepth only, so a statistic they lack must raise an exception instead
  // of counting as 0.
  EXPECT_THROW(three.Sum(NotebookStat::Notes), NotFoundException);
  EXPECT_THROW(NotebookStats().GetValue(NotebookStat::Tags), NotFoundException);
}

TEST(NotebookStatsTest, TheSumSaturatesInsteadOfWrapping) {
  NotebookStatsCollection big;
  big.Add(With(NotebookStat::SizeOnDisk, 4000000000u));
  // The true sum, 5000000000, does not fit in 32 bits and would wrap to 705032704. The average
  // must still come from the unclamped values.
  big.Add(With(NotebookStat::SizeOnDisk, 1000000000u));
  EXPECT_EQ(big.Sum(NotebookStat::SizeOnDisk), 4294967295u);
  EXPECT_EQ(big.Average(NotebookStat::SizeOnDisk), 2500000000.0);
}

class CollectNotebookStatsTest : public SessionsTest {};

TEST_F(CollectNotebookStatsTest, ANewNotebookHasEveryStatisticAndNoUserTemplates) {
  const std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("New.knb"));
  ASSERT_TRUE(session);
  FirstSection(*session->GetEntityManager());
  const NotebookStats stats = CollectNotebookStats(*session);
  // Relies on the statistics being numbered from 0 without gaps. One that is added to the
  // enumeration but not collected fails here, with its number in the message.
  for (int i = 0; i < kNotebookStatCount; ++i)
    EXPECT_TRUE(stats.HasValue(static_cast<NotebookStat>(i))) << i;
  EXPECT_EQ(stats.GetValue(NotebookStat::UserTemplates), 0u);
  EXPECT_EQ(stats.GetValue(NotebookStat::Tasks), 0u);
  // With no tasks, this is the case in which the percentage would divide by zero.
  EXPECT_EQ(stats.GetValue(NotebookStat::CompletedTasksPercent), 0u);
  EXPECT_EQ(stats.GetValue(NotebookStat::Sections), 1u);
  // Compares the two statistics with each other, so the check on the 44 built-in attributes holds
  // whatever number of user attributes the notebook has.
  EXPECT_EQ(stats.GetValue(NotebookStat::Attributes),
            stats.GetValue(NotebookStat::UserAttributes) + 44u);
  EXPECT_EQ(stats.GetValue(NotebookStat::SizeOnDisk),
            QFile(FilePath(QStringLiteral("New.knb"))).size());
}

// The session gets a working entity manager from one file and the name of another: the counting
// queries need a real database, while the size is taken from the session's file name.
TEST_F(CollectNotebookStatsTest, ASizeAboveFourGigabytesSaturates) {
  const QString sparse = FilePath(QStringLiteral("Sparse.knb"));
  {
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 5 * 2^30 is 5368709120 bytes, above the 32-bit limit; the LL suffix keeps the shift from
    // overflowing an int. Growing the file by resize takes little disk space on file systems that
    // support sparse files.
    ASSERT_TRUE(file.resize(5LL << 30));
  }
  KestrinCore::EntityManager* manager = OpenManager(FilePath(QStringLiteral("Real.knb")));
  ASSERT_NE(manager, nullptr);
  CoreSessionImpl session(2, sparse, manager, &notebookSession_, false, ProgressFactory());
  EXPECT_EQ(CollectNotebookStats(session).GetValue(NotebookStat::SizeOnDisk), 4294967295u);
}

// The statistics of a real notebook against what sqlite3 reads from the same file.
TEST_F(CollectNotebookStatsTest, CountsAgreeWithTheFileAsSqliteReadsIt) {
  const QString file = FilePath(QStringLiteral("Counted.knb"));
  const std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Counted.knb"));
  ASSERT_TRUE(session);
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  {
    ScopedTransaction transaction(session.get());
    const KestrinCore::Uuid& section = FirstSection(*manager)->GetId();
    // Seven notes become tasks through their due dates, and the first three are also completed.
    for (int i = 0; i < 7; ++i) {
      const NoteFacade task(AddTopLevelNote(*manager, section), manager);
      task.SetDueDate(DateTime(DateTime::Now().Value() + i));
      if (i < 3) task.SetCompletedAt(DateTime::Now());
    }
    for (int i = 0; i < 2; ++i)
      NoteFacade(AddTopLevelNote(*manager, section), manager)
          .SetUrl(QStringLiteral("https://example.org/%1").arg(i));
    // Two tags on each of the four notes: TaggedNotes must count notes and give 4, not 8.
    for (int i = 0; i < 4; ++i)
      NoteFacade(AddTopLevelNote(*manager, section), manager).SetTags(QStringLiteral("red, blue"));
    // A note without any attribute set here, which should raise Notes alone.
    AddTopLevelNote(*manager, section);
    // sqlite3 runs as a separate process and sees only committed data, so the commit must come
    // before the comparison.
    transaction.Commit();
  }
  const NotebookStats stats = CollectNotebookStats(*session);
  // toUInt gives 0 for empty or unreadable output. The fixed numbers expected beside most
  // comparisons keep two zeros from passing as agreement.
  const auto sql = [&](const QString& query) {
    return RunTool(QStringLiteral("sqlite3"), {file, query}).trimmed().toUInt();
  };
  // Counts the distinct notes in user sections that have a value for at least one of the given
  // attributes.
  const auto withValue = [&](std::initializer_list<int> attributes) {
    QStringList ids;
    for (int index : attributes)
      ids << u'\'' + UuidToUnicodeString(GetSystemAttributeId(index)) + u'\'';
    // Templates are no notes of a section: only the user's sections count.
    return sql(
        QStringLiteral(
            "select count(distinct v.note_id) from attribute_value v join note n on n.id = "
            "v.note_id "
            "join section s on s.id = n.section_id where v.attribute_id in (%1) and s.origin = 1")
            .arg(ids.join(u',')));
  };
  // Repeats the numbers of notebook_stats.cpp, whose constants are local to that file; the two
  // must stay in step.
  constexpr int kCompletedAt = 4, kTags = 25, kUrl = 30;
  EXPECT_EQ(stats.GetValue(NotebookStat::Notes), sql(QStringLiteral("select count(*) from note")));
  EXPECT_EQ(stats.GetValue(NotebookStat::WebNotes), withValue({kUrl}));
  EXPECT_EQ(stats.GetValue(NotebookStat::WebNotes), 2u);
  EXPECT_EQ(stats.GetValue(NotebookStat::TaggedNotes), withValue({kTags}));
  EXPECT_EQ(stats.GetValue(NotebookStat::TaggedNotes), 4u);
  EXPECT_EQ(stats.GetValue(NotebookStat::Tasks), 7u);
  // The query looks only at completion dates, while the statistic also asks for a task. They agree
  // because the completed notes here are all tasks.
  EXPECT_EQ(stats.GetValue(NotebookStat::CompletedTasks), withValue({kCompletedAt}));
  EXPECT_EQ(stats.GetValue(NotebookStat::CompletedTasks), 3u);
  // 3 * 100 / 7 is 42 in whole numbers; rounding would give 43.
  EXPECT_EQ(stats.GetValue(NotebookStat::CompletedTasksPercent), 42u);
  EXPECT_EQ(stats.GetValue(NotebookStat::Tags), sql(QStringLiteral("select count(*) from tag")));
}

}  // namespace
}  // namespace Kestrin
