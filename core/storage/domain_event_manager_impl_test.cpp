/*
 * Checks how the event manager queues, drops and delivers events, and how it copes with listeners
 * that call back into it. Each Listener writes what it hears to the fixture's shared log and then
 * runs an optional callback, which is where tests remove listeners, post, deliver again, discard
 * or throw. The assertions then read the length and order of the log and the number of pending
 * events. The last test covers the exported creator functions.
 */
#include "storage/domain_event_manager_impl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

// Made-up addresses, good only for comparing and hashing; they must never be dereferenced.
EntityManager* const kManagerA = reinterpret_cast<EntityManager*>(0x10);
EntityManager* const kManagerB = reinterpret_cast<EntityManager*>(0x20);

struct Heard {
  std::string listener;
  int kind;
  std::string id;
};

class Listener : public DomainEventListener {
 public:
  Listener(std::string name, std::vector<Heard>* log) : name_(std::move(name)), log_(log) {}
  void OnDomainEvent(DomainEventKind kind, const DomainEventArgs& args) override {
    // Logged before the callback runs, so a call is on record even if the callback throws, and
    // nested calls appear after the one that caused them.
    log_->push_back({name_, static_cast<int>(kind), UuidToStdString(args.GetEntityId())});
    // Calling an empty std::function would throw, hence the test.
    if (onEvent) onEvent();
  }
  std::function<void()> onEvent;

 private:
  std::string name_;
  std::vector<Heard>* log_;
};

class DomainEventsTest : public ::testing::Test {
 protected:
  void Post(DomainEventKind kind, const PocoUuid& id, EntityManager* manager = kManagerA) {
    // The manager owns the new arguments from here on, even when it drops them as a duplicate.
    events.Post(kind, new EntityDomainEventArgs(id, manager));
  }
  std::vector<Heard> log;
  DomainEventManagerImpl events;
  // Default construction gives each note an id of its own.
  PocoUuid note1;
  PocoUuid note2;
};

TEST_F(DomainEventsTest, EqualEventsAreQueuedOnceUntilDelivered) {
  Listener listener("a", &log);
  events.AddListener(DomainEventKind::NoteChanged, &listener);
  events.AddListener(DomainEventKind::NoteContentChanged, &listener);
  Post(DomainEventKind::NoteChanged, note1);
  Post(DomainEventKind::NoteContentChanged, note1);
  Post(DomainEventKind::NoteChanged, note2);
  Post(DomainEventKind::NoteChanged, note1);
  // Another entity manager's event about the same id is another event.
  Post(DomainEventKind::NoteChanged, note1, kManagerB);
  // Five posts leave four events: the fourth post repeats the first, while the others differ in
  // kind, id or manager.
  EXPECT_EQ(events.GetPendingCount(), 4u);
  events.Deliver();
  ASSERT_EQ(log.size(), 4u);
  // Pins the numeric values of the kinds: 13 for NoteChanged and 18 for NoteContentChanged.
  EXPECT_EQ(log[0].kind, 13);
  EXPECT_EQ(log[0].id, note1.ToStdString());
  EXPECT_EQ(log[1].kind, 18);
  EXPECT_EQ(log[2].id, note2.ToStdString());
  EXPECT_EQ(log[3].id, note1.ToStdString());
  // Once delivered, the same change is news again.
  Post(DomainEventKind::NoteChanged, note1);
  events.Deliver();
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(DomainEventsTest, ListenersOfAKindAreCalledInOrderAndAsOftenAsAdded) {
  Listener a("a", &log);
  Listener b("b", &log);
  events.AddListener(DomainEventKind::TagAdded, &a);
  events.AddListener(DomainEventKind::TagAdded, &b);
  events.AddListener(DomainEventKind::TagAdded, &a);
  // Registered under another kind, this entry must stay silent when TagAdded is delivered.
  events.AddListener(DomainEventKind::TagRemoved, &b);
  Post(DomainEventKind::TagAdded, note1);
  events.Deliver();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].listener + log[1].listener + log[2].listener, "aba");
  // Removes both entries of a at once, so the next event reaches b alone and the log grows from 3
  // to 4.
  events.RemoveListener(DomainEventKind::TagAdded, &a);
  Post(DomainEventKind::TagAdded, note1);
  events.Deliver();
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(DomainEventsTest, ListenerRemovingItselfDuringDeliveryIsNotCalledAgain) {
  Listener quitter("quitter", &log);
  Listener stayer("stayer", &log);
  // The removal happens while the list is being walked. It only blanks the entry, so stayer keeps
  // position 1 and is still reached for the same event.
  quitter.onEvent = [&] { events.RemoveListener(DomainEventKind::NoteAdded, &quitter); };
  events.AddListener(DomainEventKind::NoteAdded, &quitter);
  events.AddListener(DomainEventKind::NoteAdded, &stayer);
  Post(DomainEventKind::NoteAdded, note1);
  Post(DomainEventKind::NoteAdded, note2);
  events.Deliver();
  // Both listeners hear note1 and only stayer hears note2, which makes 2 + 1 = 3.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].listener, "quitter");
  EXPECT_EQ(log[1].listener, "stayer");
  EXPECT_EQ(log[2].listener, "stayer");
}

TEST_F(DomainEventsTest, EventsPostedDuringDeliveryWaitForTheNextOne) {
  Listener poster("poster", &log);
  Listener late("late", &log);
  bool posted = false;
  poster.onEvent = [&] {
    // Posting only once keeps the second delivery from queueing yet another event.
    if (!posted) Post(DomainEventKind::NoteAdded, note2);
    posted = true;
    // Added during the delivery: not called for the event being delivered.
    events.AddListener(DomainEventKind::NoteAdded, &late);
  };
  events.AddListener(DomainEventKind::NoteAdded, &poster);
  Post(DomainEventKind::NoteAdded, note1);
  events.Deliver();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(events.GetPendingCount(), 1u);
  events.Deliver();
  // The second delivery calls poster and the late entry added during the first, so 1 + 2 = 3. The
  // entry that poster adds this time waits again.
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].id, note2.ToStdString());
  EXPECT_EQ(log[2].listener, "late");
}

TEST_F(DomainEventsTest, NestedDeliveryRunsOncePerEvent) {
  Listener outer("outer", &log);
  Listener inner("inner", &log);
  outer.onEvent = [&] {
    Post(DomainEventKind::SectionAdded, note2);
    // Runs inside the outer delivery. The note1 event has already left the queue, so the nested
    // call sees only the SectionAdded event.
    events.Deliver();
  };
  events.AddListener(DomainEventKind::NoteAdded, &outer);
  events.AddListener(DomainEventKind::SectionAdded, &inner);
  Post(DomainEventKind::NoteAdded, note1);
  events.Deliver();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].listener, "inner");
  EXPECT_EQ(events.GetPendingCount(), 0u);
}

TEST_F(DomainEventsTest, DiscardDeliversNothingAndStopsARunningDelivery) {
  Listener listener("a", &log);
  events.AddListener(DomainEventKind::NoteAdded, &listener);
  Post(DomainEventKind::NoteAdded, note1);
  events.DiscardPending();
  // The stop flag set by the discard is cleared when a delivery starts; nothing is heard because
  // the queue is empty.
  events.Deliver();
  EXPECT_TRUE(log.empty());

  Listener discarder("discarder", &log);
  // Discarding from within a delivery skips both the next listener for note1 and the whole note2
  // event, leaving one log entry.
  discarder.onEvent = [&] { events.DiscardPending(); };
  events.AddListener(DomainEventKind::NoteRemoved, &discarder);
  events.AddListener(DomainEventKind::NoteRemoved, &listener);
  Post(DomainEventKind::NoteRemoved, note1);
  Post(DomainEventKind::NoteRemoved, note2);
  events.Deliver();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].listener, "discarder");
}

TEST_F(DomainEventsTest, ListenerExceptionLeavesTheManagerUsable) {
  Listener thrower("thrower", &log);
  thrower.onEvent = [] { throw InvalidOperationException(); };
  Listener quitter("quitter", &log);
  quitter.onEvent = [&] { events.RemoveListener(DomainEventKind::FormAdded, &quitter); };
  // Registered before thrower, so its removal is already pending when the exception ends the
  // delivery.
  events.AddListener(DomainEventKind::FormAdded, &quitter);
  events.AddListener(DomainEventKind::FormAdded, &thrower);
  Post(DomainEventKind::FormAdded, note1);
  // The exception reaches the caller, but on its way out the depth falls back to 0 and the blanked
  // entry is erased.
  EXPECT_THROW(events.Deliver(), InvalidOperationException);
  // The removal during the failed delivery took effect afterwards.
  events.RemoveListener(DomainEventKind::FormAdded, &thrower);
  Post(DomainEventKind::FormAdded, note2);
  events.Deliver();
  // Both entries come from the failed delivery; by the second one no listener is left.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(DomainEventsTest, KindsOutsideTheTableAreRefused) {
  Listener listener("a", &log);
  EXPECT_THROW(events.AddListener(static_cast<DomainEventKind>(45), &listener),
               InvalidArgumentException);
  // The arguments are freed although the kind is refused, since Post takes ownership before it
  // checks.
  EXPECT_THROW(events.Post(static_cast<DomainEventKind>(-1), CreateEmptyDomainEventArgs()),
               InvalidArgumentException);
  EXPECT_EQ(events.GetPendingCount(), 0u);
}

TEST(DomainEventArgsTest, ExportedCreatorsCloneTheId) {
  PocoUuid id;
  DomainEventArgs* args = CreateEntityDomainEventArgs(id, kManagerA);
  ASSERT_NE(args, nullptr);
  // A different address shows that the id was copied, so the caller's id may go away first.
  EXPECT_NE(&args->GetEntityId(), &id);
  EXPECT_TRUE(*args == EntityDomainEventArgs(id, kManagerA));
  EXPECT_TRUE(*args != EntityDomainEventArgs(id, nullptr));
  EXPECT_TRUE(*args != EntityDomainEventArgs(PocoUuid(), kManagerA));
  // Never posted, so the arguments still belong to the caller.
  delete args;
  DomainEventArgs* empty = CreateEmptyDomainEventArgs();
  EXPECT_TRUE(empty->GetEntityId().IsNull());
  EXPECT_EQ(empty->GetEntityManager(), nullptr);
  delete empty;
  DomainEventManager* manager = CreateDomainEventManagerForTest();
  ASSERT_NE(manager, nullptr);
  // Never delivered: the event is freed together with the manager that queued it.
  manager->Post(DomainEventKind::NoteAdded, CreateEmptyDomainEventArgs());
  manager->Destroy();
}

}  // namespace
}  // namespace KestrinCore
