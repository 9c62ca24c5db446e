/*
 * Drives the note locks through the mapper against a real notebook, with a clock that the tests
 * move by hand. Locks are either taken through the mapper or written straight into user_note,
 * which allows states that locking would not produce, such as lapsed rows or rows of other
 * processes. The rows are then read back as short text and compared. Cases about ended processes
 * build the holder text from this computer's name, its process namespace and the id of a child
 * that has already been reaped.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "api/object_deleter.h"
#include "base/string_impl.h"
#include "base/user_impl.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "value_types/json_forms.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::NotebookFixture;
using Testing::NoteId;
using Testing::QueryColumn;
using Testing::QueryText;

// The moment at which each test starts; lock ends are written and printed as offsets from it.
constexpr int64_t kNow = 1'700'000'000;

std::string HostName() {
  std::array<char, 256> host{};
  // The last byte of the zeroed buffer is held back so that a cut-off name still ends in a zero.
  gethostname(host.data(), host.size() - 1);
  return host.data();
}

std::string ProcessNamespace() {
  std::array<char, 64> space{};
  const ssize_t length = readlink("/proc/self/ns/pid", space.data(), space.size() - 1);
  // readlink adds no terminating zero, so the length has to be passed on; a failure (-1) gives an
  // empty string.
  return std::string(space.data(), length > 0 ? static_cast<size_t>(length) : 0);
}

// Where this process's ids count, as lock rows name it.
std::string ThisHost() { return HostName() + " " + ProcessNamespace(); }

// The id of a process that has ended: a child that exits at once, reaped.
int64_t EndedProcessId() {
  const pid_t child = fork();
  // _exit skips the exit handlers and the flushing of buffers that the child has copied from the
  // test process.
  if (child == 0) _exit(0);
  // Until it is reaped, an exited child still has its process id, and kill with signal 0 would
  // succeed, making it look as if it were running.
  waitpid(child, nullptr, 0);
  return child;
}

class NoteLocksTest : public ::testing::Test {
 protected:
  NoteLocksTest() {
    for (int n = 1; n <= 4; ++n) fixture.InsertNoteRow(NoteId(n), fixture.sectionId, "", n);
    // The callback reads the member at each call, so assigning to clock is enough to move the
    // mapper's time.
    Mapper().SetClock([this] { return clock; });
  }
  NoteMapper& Mapper() { return fixture.Mapper(); }
  static PocoUuid Id(int n) { return PocoUuid(NoteId(n)); }
  // "user:end" of every lock row of the note.
  std::string Rows(int n) {
    // An end of kNow + 10 for user a prints as "a:10". group_concat over no rows is NULL, which
    // coalesce turns into the empty string, so an unlocked note compares equal to "".
    return QueryText(fixture.Session(),
                     "SELECT coalesce(group_concat(substr(user_uuid, 1, 1) || ':' || "
                     "(locked_until - " +
                         std::to_string(kNow) + "), ','), '') FROM user_note WHERE note_id = '" +
                         NoteId(n) + "'");
  }
  // With the default threshold, a lock the user already holds is extended only if it ends before
  // kNow + 120 or its user_info differs.
  void Lock(int n, const User& user, int64_t until, int64_t threshold = kNow + 120) {
    Mapper().LockNoteByUserUntil(Id(n), user, until, threshold);
  }
  // Bypasses the mapper's checks. The values rely on the column order user_uuid, user_info,
  // note_id, locked_until, and the default info names no process.
  void InsertRow(int n, const User& user, int64_t until, const std::string& info = "{}") {
    Execute(fixture.Session(), "INSERT INTO user_note VALUES ('" + UuidToStdString(user.GetId()) +
                                   "', '" + info + "', '" + NoteId(n) + "', " +
                                   std::to_string(until) + ")");
  }
  // Uses the same function as LockNoteByUserUntil, so its result can be compared with a stored
  // user_info as text.
  static std::string HeldBy(const User& user, int64_t processId, const std::string& host) {
    return LockHolderToJson(user, LockHolderProcess{processId, host});
  }
  std::string Info(int n) {
    return QueryText(fixture.Session(),
                     "SELECT user_info FROM user_note WHERE note_id = '" + NoteId(n) + "'");
  }

  NotebookFixture fixture;
  int64_t clock = kNow;
  // The ids start with different letters because Rows prints only the first character of the user
  // id.
  const UserImpl a{PocoUuid("a0000000-0000-4000-8000-00000000000a"), StringImpl("ann"),
                   StringImpl("box")};
  const UserImpl b{PocoUuid("b0000000-0000-4000-8000-00000000000b"), StringImpl("bob"),
                   StringImpl("pc")};
};

TEST_F(NoteLocksTest, ALockHoldsForOthersUntilItsSecondHasPassed) {
  EXPECT_TRUE(Mapper().IsNoteEditableByUser(Id(1), a));
  EXPECT_FALSE(Mapper().HasNotesLockedByOtherUsers(b));
  Lock(1, a, kNow + 10);
  EXPECT_EQ(Rows(1), "a:10");
  // The row names the user and this process.
  EXPECT_EQ(Info(1), HeldBy(a, getpid(), ThisHost()));
  // The stored text must still read back as a user although it also carries the process.
  const DestroyingPtr<User> holder(CreateUserFromJson(a.GetId(), Info(1)));
  EXPECT_EQ(AsStdString(holder->GetUserName()), "ann");
  EXPECT_TRUE(Mapper().IsNoteEditableByUser(Id(1), a));
  EXPECT_FALSE(Mapper().HasNotesLockedByOtherUsers(a));
  // The end second itself still counts as locked, since the query tests locked_until >= now: at
  // +10 b is kept out, at +11 no longer.
  for (int64_t at : {kNow, kNow + 10}) {
    clock = at;
    EXPECT_FALSE(Mapper().IsNoteEditableByUser(Id(1), b)) << at - kNow;
    EXPECT_TRUE(Mapper().HasNotesLockedByOtherUsers(b)) << at - kNow;
  }
  clock = kNow + 11;
  EXPECT_TRUE(Mapper().IsNoteEditableByUser(Id(1), b));
  EXPECT_FALSE(Mapper().HasNotesLockedByOtherUsers(b));
}

TEST_F(NoteLocksTest, RenewalHappensOnlyBeforeTheThreshold) {
  struct Case {
    int64_t end;
    std::string after;
  };
  // Threshold at +120: an end at or past it stays, an earlier one (lapsed too) is renewed.
  const Case cases[] = {{120, "a:120"}, {500, "a:500"}, {119, "a:1020"}, {-5, "a:1020"}};
  for (const Case& c : cases) {
    Execute(fixture.Session(), "DELETE FROM user_note");
    // The row already carries this process's info, so the time condition alone decides whether it
    // is updated.
    InsertRow(1, a, kNow + c.end, HeldBy(a, getpid(), ThisHost()));
    Lock(1, a, kNow + 1020);
    EXPECT_EQ(Rows(1), c.after) << c.end;
  }
  // The user's row written by another process, or before rows named one, becomes this one's.
  for (const std::string& other : {HeldBy(a, EndedProcessId(), ThisHost()), std::string("{}")}) {
    Execute(fixture.Session(), "DELETE FROM user_note");
    // An end at +500 is past the threshold, so only the differing user_info can cause this update.
    InsertRow(1, a, kNow + 500, other);
    Lock(1, a, kNow + 1020);
    EXPECT_EQ(Rows(1), "a:1020") << other;
    EXPECT_EQ(Info(1), HeldBy(a, getpid(), ThisHost())) << other;
  }
}

TEST_F(NoteLocksTest, OnlyLiveLocksOfEndedProcessesOfThisComputerAreReleased) {
  struct Case {
    const char* what;
    std::string info;
    int64_t end;
    bool released;
  };
  const std::string host = ThisHost();
  const Case cases[] = {
      {"ended here", HeldBy(a, EndedProcessId(), host), kNow + 100, true},
      {"ended on another computer", HeldBy(a, EndedProcessId(), "elsewhere " + ProcessNamespace()),
       kNow + 100, false},
      {"ended in another sandbox", HeldBy(a, EndedProcessId(), HostName() + " pid:[1]"), kNow + 100,
       false},
      {"no place named", HeldBy(a, EndedProcessId(), ""), kNow + 100, false},
      {"running here", HeldBy(a, getppid(), host), kNow + 100, false},
      {"this process", HeldBy(a, getpid(), host), kNow + 100, false},
      {"no process named", UserToJson(a), kNow + 100, false},
      {"lapsed", HeldBy(a, EndedProcessId(), host), kNow - 1, false},
  };
  // Each row stands alone in the table, so the returned count is 1 or 0. The lapsed row stays
  // although its process has ended, because only rows with locked_until >= now are read; removing
  // it is left to RemoveExpiredNoteLocks.
  for (const Case& c : cases) {
    Execute(fixture.Session(), "DELETE FROM user_note");
    InsertRow(1, a, c.end, c.info);
    EXPECT_EQ(Mapper().ReleaseLocksOfEndedPrograms(), c.released ? 1 : 0) << c.what;
    EXPECT_EQ(Rows(1).empty(), c.released) << c.what;
  }
  // Another user's notebook is open for editing again.
  Execute(fixture.Session(), "DELETE FROM user_note");
  InsertRow(1, a, kNow + 100, HeldBy(a, EndedProcessId(), host));
  EXPECT_TRUE(Mapper().HasNotesLockedByOtherUsers(b));
  Mapper().ReleaseLocksOfEndedPrograms();
  EXPECT_FALSE(Mapper().HasNotesLockedByOtherUsers(b));
  EXPECT_TRUE(Mapper().IsNoteEditableByUser(Id(1), b));
}

TEST_F(NoteLocksTest, AnotherUsersLiveLockStaysButALapsedOneGivesWay) {
  Lock(1, a, kNow + 100);
  // a's lock is live, so it is not deleted, and the insert for b finds a row and adds nothing.
  Lock(1, b, kNow + 1020);
  EXPECT_EQ(Rows(1), "a:100");
  EXPECT_FALSE(Mapper().IsNoteEditableByUser(Id(1), b));
  clock = kNow + 101;
  // Editable for b now, so b's lock must really be taken.
  EXPECT_TRUE(Mapper().IsNoteEditableByUser(Id(1), b));
  // The clock stands at +101, so a's end at +100 has lapsed and its row is deleted before the
  // insert. The new end is 101 + 1020 = 1121.
  Lock(1, b, clock + 1020, clock + 120);
  EXPECT_EQ(Rows(1), "b:1121");
  EXPECT_FALSE(Mapper().IsNoteEditableByUser(Id(1), a));
}

TEST_F(NoteLocksTest, SeveralRowsOfOneNoteKeepOutWhileAnyOtherLockHolds) {
  // A file written elsewhere, without the unique index, may hold several rows for one note.
  Execute(fixture.Session(), "DROP INDEX IF EXISTS user_note_note_id");
  InsertRow(1, a, kNow + 50);
  // b's own row has lapsed while a's holds until +50. So b is kept out by a's row, and b's lapsed
  // row does not hinder a.
  InsertRow(1, b, kNow - 5);
  EXPECT_FALSE(Mapper().IsNoteEditableByUser(Id(1), b));
  EXPECT_TRUE(Mapper().IsNoteEditableByUser(Id(1), a));
  // Without the index the insert still adds no second row.
  Lock(2, a, kNow + 10);
  Lock(2, b, kNow + 10);
  // The update sets the same end again, and the insert finds the row already there.
  Lock(2, a, kNow + 10);
  EXPECT_EQ(Rows(2), "a:10");
}

TEST_F(NoteLocksTest, ACloneSetIsLockedAndUnlockedAsOne) {
  const std::string group = UuidToStdString(GetSystemAttributeId(SystemAttribute::CloneGroup));
  for (int n : {1, 2, 3}) {
    // The same value under the clone group attribute makes notes 1 to 3 one set; note 4 gets none
    // and stays unlocked.
    Mapper().InsertValueRow(group, NoteId(n), std::string("c1000000-0000-4000-8000-000000000001"),
                            {}, {}, {}, {});
  }
  // Locked through note 2 and later unlocked through note 3, since any member stands for the whole
  // set.
  Lock(2, a, kNow + 30);
  for (int n : {1, 2, 3}) EXPECT_EQ(Rows(n), "a:30") << n;
  EXPECT_EQ(Rows(4), "");
  // Someone else's unlock changes nothing while the locks hold.
  Mapper().UnlockNoteByUser(Id(1), b);
  EXPECT_EQ(Rows(3), "a:30");
  Mapper().UnlockNoteByUser(Id(3), a);
  for (int n : {1, 2, 3}) EXPECT_EQ(Rows(n), "") << n;
}

TEST_F(NoteLocksTest, UnlockingAndSweepingRemoveOnlyWhatTheyShould) {
  // Three ends around the present second: -1 is swept, while 0 and +1 stay because the sweep tests
  // locked_until < now.
  InsertRow(1, a, kNow - 1);
  InsertRow(2, a, kNow);
  InsertRow(3, b, kNow + 1);
  Mapper().RemoveExpiredNoteLocks();
  EXPECT_EQ(QueryColumn(fixture.Session(), "SELECT note_id FROM user_note ORDER BY note_id"),
            (std::vector<std::string>{NoteId(2), NoteId(3)}));
  // b releasing a's lapsed lock: gone; a's live one would stay.
  clock = kNow + 1;
  // One second later a's lock on note 2 has lapsed, and unlocking removes lapsed rows of the note
  // whoever holds them.
  Mapper().UnlockNoteByUser(Id(2), b);
  EXPECT_EQ(Rows(2), "");
  InsertRow(4, a, kNow + 100);
  Mapper().UnlockNoteByUser(Id(4), b);
  EXPECT_EQ(Rows(4), "a:100");
  // Goes by user alone, whatever the note or end, so a's live lock goes and b's row on note 3
  // stays.
  Mapper().UnlockNotesOfUser(a);
  EXPECT_EQ(Rows(4), "");
  EXPECT_EQ(Rows(3), "b:1");
}

}  // namespace
}  // namespace KestrinCore
