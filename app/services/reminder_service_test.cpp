/*
 * Tests the reminder list against real notebook files and, in the last test, against reminders
 * added by hand with no notebooks behind them. The fixture opens notebooks into the list the
 * service listens to, so a committed note change reaches the service through its events. Two
 * clocks are at work: the test clock moves the notification timer by hand, while due times are
 * measured against DateTime::Now(). The due times lie an hour or more from now, so the time a test
 * takes to run does not decide its result.
 */
#include "services/reminder_service.h"

#include <gtest/gtest.h>

#include <QFile>

#include "api/note.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "services/test_service_timers.h"
#include "services/test_services.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

class Counter : public ReminderServiceEventListener {
 public:
  void OnRemindersChanged(const EventArgs&) override { ++count; }
  int count = 0;
};

// Real notebooks opened into the open-notebook list the service watches.
class ReminderServiceTest : public SessionsTest {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }
  // The service is made before any notebook is opened, so it learns of them from the open event.
  // The counter is added at once because the timer already runs and must not fire unheard.
  void SetUp() override {
    SessionsTest::SetUp();
    service = std::make_unique<ReminderService>(&open, clock.Timers());
    service->AddListener(&counter);
  }
  // The notebooks close while the service still lives, so their closing events reach it; the
  // service then goes before the list it points to.
  void TearDown() override {
    open.CloseAll(std::nullopt);
    service.reset();
  }

  // A new session id for every call keeps two files apart even when they hold the same note ids.
  CoreSession* Open(const QString& name) {
    KestrinCore::EntityManager* manager = OpenManager(FilePath(name));
    const SessionId id = collection.NextId();
    open.Add(new CoreSessionImpl(id, FilePath(name), manager, &notebookSession_, false,
                                 ProgressFactory()));
    return open.GetById(id);
  }
  // A top-level note; with a reminder when the time is not empty.
  static AutoUuid AddNote(CoreSession* session, const DateTime& remindAt) {
    ScopedTransaction transaction(session);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    KestrinCore::Note* note = AddTopLevelNote(*manager, FirstSection(*manager)->GetId());
    if (!remindAt.IsEmpty()) NoteFacade(note, manager).SetReminderAt(remindAt);
    // Tests get the id and look the note up again in a later transaction, so no note pointer
    // outlives this one.
    AutoUuid id(note->GetId());
    transaction.Commit();
    return id;
  }
  static void Change(CoreSession* session, const AutoUuid& id,
                     const std::function<void(const NoteFacade&)>& change) {
    ScopedTransaction transaction(session);
    change(NoteFacade::FromNoteId(*session->GetEntityManager(), id.Get()));
    transaction.Commit();
  }

  static DateTime HoursFromNow(double hours) {
    // A DateTime counts in days: -1 hour is 1/24, about 0.0417, less than now.
    return DateTime(DateTime::Now().Value() + hours / 24.0);
  }

  // The order matters: the list points at the collection, and the service at the list and the
  // counter. Members are destroyed in reverse, so a user goes before what it uses.
  CoreSessionCollection collection;
  OpenCoreSessions open{&collection};
  TestServiceClock clock;
  Counter counter;
  std::unique_ptr<ReminderService> service;
};

TEST_F(ReminderServiceTest, NotesWithAReminderAreListedAndFollowTheirChanges) {
  CoreSession* notebook = Open(QStringLiteral("Plan.knb"));
  const AutoUuid overdue = AddNote(notebook, HoursFromNow(-1));
  const AutoUuid later = AddNote(notebook, HoursFromNow(2));
  // A note without a reminder must stay out: three notes, two reminders.
  AddNote(notebook, DateTime::Empty());
  ASSERT_EQ(service->GetAll().size(), 2u);
  EXPECT_TRUE(service->HasNextDue());
  EXPECT_TRUE(UuidEquals(service->FindFirstDue()->noteId.Get(), overdue.Get()));
  // The other reminder is two hours ahead, so the walk ends after one step.
  EXPECT_EQ(service->FindNextDue(), nullptr);

  // Announced: the next due is the later one; the overdue one is still listed as due.
  service->ResetDueFlags(DateTime::Now());
  EXPECT_DOUBLE_EQ(service->GetNextDueTime().Value(),
                   service->Find(notebook->GetId(), later.Get())->due.Value());
  EXPECT_NE(service->FindFirstDue(), nullptr);

  // Completing the task removes its reminder while completed tasks are not shown; reopening
  // brings it back, pending again only when its time changed.
  Change(notebook, overdue, [](const NoteFacade& note) { note.SetCompletedAt(DateTime::Now()); });
  EXPECT_EQ(service->Find(notebook->GetId(), overdue.Get()), nullptr);
  Change(notebook, overdue,
         [](const NoteFacade& note) { note.RemoveValue(GetSystemAttributeId(4)); });
  ASSERT_NE(service->Find(notebook->GetId(), overdue.Get()), nullptr);

  const DateTime moved = HoursFromNow(1);
  Change(notebook, later, [&](const NoteFacade& note) { note.SetReminderAt(moved); });
  // Clears whatever pending flag the overdue reminder still has, or that one would be the next
  // due. The moved reminder lies an hour ahead and keeps its flag.
  service->ResetDueFlags(DateTime::Now());
  EXPECT_TRUE(service->Find(notebook->GetId(), later.Get())->pending);
  // Allows one second, 1/86400 of a day, between the time given and the time kept.
  EXPECT_NEAR(service->GetNextDueTime().Value(), moved.Value(), 1.0 / 86400);

  Change(notebook, later,
         [](const NoteFacade& note) { note.RemoveValue(GetSystemAttributeId(20)); });
  EXPECT_EQ(service->Find(notebook->GetId(), later.Get()), nullptr);
}

TEST_F(ReminderServiceTest, AChangeBurstNotifiesOnce100MillisecondsAfterItsLastChange) {
  // Uses up the notification that follows creation, so the counts below belong to the burst.
  clock.Advance(kReminderNotifyDelayMs);
  EXPECT_EQ(counter.count, 1);  // the first one comes after creation
  CoreSession* notebook = Open(QStringLiteral("Plan.knb"));
  {
    ScopedTransaction transaction(notebook);
    KestrinCore::EntityManager* manager = notebook->GetEntityManager();
    for (int i = 0; i < 3; ++i) {
      NoteFacade(AddTopLevelNote(*manager, FirstSection(*manager)->GetId()), manager)
          .SetReminderAt(HoursFromNow(i + 1));
    }
    transaction.Commit();
  }
  EXPECT_EQ(service->GetAll().size(), 3u);
  // 99 ms after the last change nothing may come yet; the next single millisecond completes the
  // 100.
  clock.Advance(kReminderNotifyDelayMs - 1);
  EXPECT_EQ(counter.count, 1);
  clock.Advance(1);
  EXPECT_EQ(counter.count, 2);
  // Another second without changes brings nothing more: the timer does not repeat.
  clock.Advance(10 * kReminderNotifyDelayMs);
  EXPECT_EQ(counter.count, 2);
}

TEST_F(ReminderServiceTest, CopiesOfANotebookKeepAReminderEachAndAClosedOneRingsNoMore) {
  CoreSession* original = Open(QStringLiteral("Plan.knb"));
  const AutoUuid note = AddNote(original, HoursFromNow(-1));
  // Copied after the note was committed, so the copy holds a note with the same id.
  ASSERT_TRUE(
      QFile::copy(FilePath(QStringLiteral("Plan.knb")), FilePath(QStringLiteral("Copy.knb"))));
  CoreSession* copy = Open(QStringLiteral("Copy.knb"));
  ASSERT_NE(service->Find(original->GetId(), note.Get()), nullptr);
  ASSERT_NE(service->Find(copy->GetId(), note.Get()), nullptr);

  Change(copy, note, [](const NoteFacade& facade) {
    facade.SetReminderAt(DateTime(DateTime::Now().Value() + 3));
  });
  EXPECT_LT(service->Find(original->GetId(), note.Get())->due,
            service->Find(copy->GetId(), note.Get())->due);

  // The id is read first, since the session must not be touched once it is closed.
  const SessionId copyId = copy->GetId();
  ASSERT_TRUE(open.Close(copyId));
  EXPECT_EQ(service->Find(copyId, note.Get()), nullptr);
  EXPECT_NE(service->Find(original->GetId(), note.Get()), nullptr);
  EXPECT_EQ(service->GetAll().size(), 1u);
}

TEST_F(ReminderServiceTest, DisabledItIgnoresNoteChangesAndItRefusesKindsItDoesNotHear) {
  CoreSession* notebook = Open(QStringLiteral("Plan.knb"));
  service->Disable();
  AddNote(notebook, HoursFromNow(1));
  EXPECT_TRUE(service->GetAll().empty());
  // The switch stops note events, not a rebuild, which reads the open notebooks and finds the note
  // missed before.
  service->Rebuild();  // notebook events still count
  EXPECT_EQ(service->GetAll().size(), 1u);

  const std::unique_ptr<KestrinCore::DomainEventArgs> args(CreateEmptyDomainEventArgs());
  EXPECT_THROW(service->OnDomainEvent(KestrinCore::DomainEventKind::TagAdded, *args),
               InvalidArgumentException);
}

TEST(ReminderListTest, TiesAnnouncementsAndTheDueWalk) {
  TestServiceClock clock;
  // Without a notebook list the service holds just what AddReminder gives it.
  ReminderService service(nullptr, clock.Timers());
  EXPECT_FALSE(service.HasNextDue());
  EXPECT_EQ(service.GetNextDueTime().Value(), 0.0);
  EXPECT_EQ(service.FindFirstDue(), nullptr);

  const DateTime past(DateTime::Now().Value() - 1);
  const CoreUuidPtr a = ToCoreUuid(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000000"));
  const CoreUuidPtr b = ToCoreUuid(QStringLiteral("bbbbbbbb-0000-0000-0000-000000000000"));
  const CoreUuidPtr c = ToCoreUuid(QStringLiteral("cccccccc-0000-0000-0000-000000000000"));
  // Added as b, then a, to show that the walk follows the note id text and not the order of
  // adding.
  service.AddReminder(1, *b, past);
  service.AddReminder(1, *a, past);
  service.AddReminder(1, *c, DateTime(DateTime::Now().Value() + 1));
  // Equal earliest times: the one met last in the list's order.
  EXPECT_TRUE(UuidEquals(service.FindFirstDue()->noteId.Get(), *a));
  EXPECT_TRUE(UuidEquals(service.FindNextDue()->noteId.Get(), *b));
  EXPECT_EQ(service.FindNextDue(), nullptr);
  ASSERT_TRUE(service.HasNextDue());
  EXPECT_EQ(service.GetNextDueTime(), past);
  service.ResetDueFlags(DateTime::Now());
  EXPECT_GT(service.GetNextDueTime(), DateTime::Now());
  // The same time again keeps the announcement.
  service.AddReminder(1, *a, past);
  EXPECT_FALSE(service.Find(1, *a)->pending);
  // Two days ahead also covers c, due in one day, so no pending reminder is left.
  service.ResetDueFlags(DateTime(DateTime::Now().Value() + 2));
  EXPECT_FALSE(service.HasNextDue());
  service.RemoveReminder(1, *c);
  // Removing a reminder that is already gone changes nothing: three less one leaves two.
  service.RemoveReminder(1, *c);
  EXPECT_EQ(service.GetAll().size(), 2u);
}

}  // namespace
}  // namespace Kestrin
