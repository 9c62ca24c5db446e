/*
 * Purges a real notebook file and checks what is left, then drives the idle timer through raised
 * events. The first test builds a notebook in one session, backdates two sections with the sqlite3
 * tool once that session is closed, and purges in a second session that reads the file anew. It
 * checks notes through the entity manager and sections by SQL on the file, and ends with an undo.
 * The second test needs no notebook.
 */
#include "services/purge_service.h"

#include <gtest/gtest.h>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "base/command_ids.h"
#include "services/test_service_timers.h"
#include "services/test_services.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

constexpr int64_t kDay = 86400;

class PurgeServiceTest : public SessionsTest {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }

  // Unix seconds, the unit SetUpdated takes here: DaysAgo(31) lies 31 * 86400 = 2678400 s back, a
  // day beyond the 30-day limit of 2592000 s.
  static int64_t DaysAgo(int days) { return QDateTime::currentSecsSinceEpoch() - days * kDay; }
  static AutoUuid AddNote(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& section,
                          int64_t updated) {
    KestrinCore::Note* note = AddTopLevelNote(manager, section);
    note->SetUpdated(updated);
    return AutoUuid(note->GetId());
  }
  static bool Exists(KestrinCore::EntityManager& manager, const AutoUuid& id) {
    return manager.GetNoteRepository()->Find(id.Get()) != nullptr;
  }
  // Works on the file from a process of its own, so it sees what was committed and not what a
  // session holds in memory. Trimming drops the line end, so a count compares equal to "2".
  static QByteArray Sql(const QString& file, const QString& sql) {
    return RunTool(QStringLiteral("sqlite3"), {file, sql}).trimmed();
  }
};

TEST_F(PurgeServiceTest, ItemsDeletedOverThirtyDaysAgoGoInOneUndoStep) {
  const QString file = FilePath(QStringLiteral("Notes.knb"));
  // Declared outside the block because the ids must outlive the session that makes the notes.
  AutoUuid old, recent, kept, inOldSection, oldSection;
  {
    std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
    KestrinCore::EntityManager& manager = *session->GetEntityManager();
    ScopedTransaction transaction(session.get());
    // 31 and 29 days stand one day to either side of the limit.
    old = AddNote(manager, GetDeletedNotesSectionId(), DaysAgo(31));
    recent = AddNote(manager, GetDeletedNotesSectionId(), DaysAgo(29));
    kept = AddNote(manager, FirstSection(manager)->GetId(), DaysAgo(40));  // not deleted
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Old"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    // Only a day old, so its own age would keep it: it can go only because its section goes.
    inOldSection = AddNote(manager, section->GetId(), DaysAgo(1));
    oldSection = AutoUuid(section->GetId());
    manager.GetSectionService()->MoveSectionToGroup(
        section, manager.GetSectionGroupRepository()->Find(GetDeletedItemsSectionGroupId()));
    transaction.Commit();
  }
  // A section's Updated time moves with every change: set it the way time would.
  ASSERT_EQ(
      Sql(file, QStringLiteral(
                    "update section set updated = %1 where id in ('%2', '%3'); select changes()")
                    .arg(DaysAgo(31))
                    .arg(UuidToUnicodeString(oldSection.Get()),
                         UuidToUnicodeString(GetDeletedNotesSectionId()))),
      "2");

  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  ASSERT_TRUE(Exists(manager, old));
  TestServiceClock clock;
  // Without sessions or events nothing reports idleness to the service; the purge comes from the
  // direct call below.
  PurgeDeletedItemsServiceImpl purge(nullptr, nullptr, clock.Timers());
  purge.PurgeNotebook(*session);

  EXPECT_FALSE(Exists(manager, old));
  EXPECT_TRUE(Exists(manager, recent));
  EXPECT_TRUE(Exists(manager, kept));
  EXPECT_FALSE(Exists(manager, inOldSection));
  EXPECT_EQ(Sql(file, QStringLiteral("select count(*) from section where id = '%1'")
                          .arg(UuidToUnicodeString(oldSection.Get()))),
            "0");
  // This section was backdated to 31 days too, yet it must stay: its age does not count, only that
  // of the notes in it.
  EXPECT_EQ(Sql(file, QStringLiteral("select count(*) from section where id = '%1'")
                          .arg(UuidToUnicodeString(GetDeletedNotesSectionId()))),
            "1");

  KestrinCore::RevisionService* revisions = manager.GetRevisionService();
  EXPECT_TRUE(revisions->IsRecording());
  ASSERT_TRUE(revisions->CanUndo());
  EXPECT_EQ(ToUnicodeString(&revisions->GetUndoActionInfo()),
            QString::fromStdString(CommandIds::Pseudo::PurgeNotebook));
  // A single undo brings back both the note purged by its own age and the one that went with its
  // section, so the two steps share one undo step.
  ASSERT_TRUE(revisions->Undo());
  EXPECT_TRUE(Exists(manager, old));
  EXPECT_TRUE(Exists(manager, inOldSection));
}

TEST_F(PurgeServiceTest, IdleReportsStartTheTimerAndInputStopsIt) {
  TestServiceClock clock;
  ApplicationEventDispatcherImpl events;
  PurgeDeletedItemsServiceImpl purge(nullptr, &events, clock.Timers());
  clock.Advance(kPurgeTimerMs);
  EXPECT_FALSE(purge.IsTimerActive());  // each tick stops it
  // Raised through the dispatcher and not called on the service, so this also proves that the
  // constructor registered it.
  events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(false));
  EXPECT_TRUE(purge.IsTimerActive());
  events.Raise(&ApplicationEventListener::OnApplicationAwake, EventArgs());
  EXPECT_FALSE(purge.IsTimerActive());
}

}  // namespace
}  // namespace Kestrin
