// The note mapper's locks and counts as an opened notebook has them: through the factory's
// entity manager, with several connections, and several processes, on one file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "api/criteria.h"
#include "api/system_attributes.h"
#include "api/unit_of_work.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/text_utilities.h"
#include "base/user_impl.h"
#include "entity_manager/test_support_notebooks.h"
#include "notes/note_mapper.h"
#include "notes/test_support_notes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::OpenNotebook;
using Testing::QueryText;
using Testing::SessionOf;

using Testing::kSection;
const std::string kOtherSection = "5ec00000-0000-4000-8000-000000000002";

using Testing::NoteId;

// The cast to a reference throws std::bad_cast for a mapper of another type, so a wrong
// registration shows up here and not as a null pointer later.
NoteMapper& MapperOf(EntityManager& manager) {
  return dynamic_cast<NoteMapper&>(*manager.GetUnitOfWork()->GetMapper(EntityType::Note));
}

int64_t NowSeconds() { return ToEpochDateTime(Now()); }

class NoteQueriesStorageTest : public ::testing::Test {
 protected:
  // The folder is declared before the two managers and so outlives them; both connections are
  // closed before the file's folder is removed.
  NoteQueriesStorageTest() : file(folder.File("shared.knb")), first(OpenNotebook(file)) {
    Poco::Data::Session& session = SessionOf(*first);
    Testing::InsertSectionRows(session, kSection);
    Testing::InsertSectionRows(session, kOtherSection);
    // Notes 1 and 2 go to the first section and note 3 to the other, which the section counts
    // below depend on.
    for (int n = 1; n <= 3; ++n) {
      Execute(session, FormatSql("INSERT INTO note (id, section_id, position) VALUES ('%s', "
                                 "'%s', %d)",
                                 NoteId(n), n == 3 ? kOtherSection : kSection, n));
    }
    // Opened only after the rows are in place. A failed opening leaves it null, which the tests
    // that use it check first.
    second = OpenNotebook(file);
  }
  std::string Holder(int n) {
    // Reads over the second connection, so it sees what the first has really written. Users are
    // told apart by the first character of their id, "a" for ann and "b" for bob. Two holders
    // would show as "a,b"; with none group_concat gives NULL, which coalesce turns into an empty
    // text.
    return QueryText(SessionOf(*second),
                     "SELECT coalesce(group_concat(substr(user_uuid, 1, 1)), '') FROM user_note "
                     "WHERE note_id = '" +
                         NoteId(n) + "'");
  }

  Testing::TemporaryFolder folder;
  const std::string file;
  DestroyingPtr<EntityManager> first;
  DestroyingPtr<EntityManager> second;
  const UserImpl ann{PocoUuid("a0000000-0000-4000-8000-00000000000a"), StringImpl("ann"),
                     StringImpl("box")};
  const UserImpl bob{PocoUuid("b0000000-0000-4000-8000-00000000000b"), StringImpl("bob"),
                     StringImpl("pc")};
};

TEST_F(NoteQueriesStorageTest, LocksTakenOnOneConnectionHoldOnAnother) {
  ASSERT_NE(second, nullptr);
  NoteMapper& annSide = MapperOf(*first);
  NoteMapper& bobSide = MapperOf(*second);
  const PocoUuid note(NoteId(1));
  const int64_t now = NowSeconds();
  // The two numbers are the lock's end and the renewal threshold: a lock of one's own is extended
  // only when its present end lies before the threshold.
  annSide.LockNoteByUserUntil(note, ann, now + 1020, now + 120);
  EXPECT_FALSE(bobSide.IsNoteEditableByUser(note, bob));
  EXPECT_TRUE(bobSide.HasNotesLockedByOtherUsers(bob));
  // Taking a note that another user holds changes nothing and raises no error, so callers have to
  // ask afterwards who may edit it.
  bobSide.LockNoteByUserUntil(note, bob, now + 1020, now + 120);
  EXPECT_EQ(Holder(1), "a");

  // Renewal inside the window leaves the end; a threshold past the end renews it.
  annSide.LockNoteByUserUntil(note, ann, now + 2000, now + 120);
  EXPECT_EQ(QueryText(SessionOf(*second), "SELECT locked_until FROM user_note"),
            std::to_string(now + 1020));
  annSide.LockNoteByUserUntil(note, ann, now + 2000, now + 1500);
  EXPECT_EQ(QueryText(SessionOf(*second), "SELECT locked_until FROM user_note"),
            std::to_string(now + 2000));

  // A lapsed lock keeps nobody out, and the other side can then really take the note.
  Execute(SessionOf(*first), "UPDATE user_note SET locked_until = " + std::to_string(now - 5));
  EXPECT_TRUE(bobSide.IsNoteEditableByUser(note, bob));
  bobSide.LockNoteByUserUntil(note, bob, now + 1020, now + 120);
  EXPECT_EQ(Holder(1), "b");
  EXPECT_FALSE(annSide.IsNoteEditableByUser(note, ann));
  bobSide.UnlockNotesOfUser(bob);
  EXPECT_TRUE(annSide.IsNoteEditableByUser(note, ann));
}

TEST_F(NoteQueriesStorageTest, ALockTakenByAnotherProcessKeepsThisOneOut) {
  ASSERT_NE(second, nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A process of its own, with its own connection; it reports through its exit code only.
    int code = 1;
    {
      // The child opens a connection of its own because an SQLite connection must not be used
      // across a fork. The inner block closes it again, since _exit runs no destructors.
      DestroyingPtr<EntityManager> own = OpenNotebook(file);
      if (own != nullptr) {
        const int64_t now = NowSeconds();
        MapperOf(*own).LockNoteByUserUntil(PocoUuid(NoteId(2)), ann, now + 1020, now + 120);
        // Exit code 0 means the lock shuts bob out, 2 that it does not, and 1 that the notebook
        // could not be opened.
        code = MapperOf(*own).IsNoteEditableByUser(PocoUuid(NoteId(2)), bob) ? 2 : 0;
      }
    }
    // A normal return would run the fixture's teardown in the child too and delete the folder that
    // the parent still uses.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code means something only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(MapperOf(*second).IsNoteEditableByUser(PocoUuid(NoteId(2)), bob));
  EXPECT_TRUE(MapperOf(*second).IsNoteEditableByUser(PocoUuid(NoteId(2)), ann));
  EXPECT_EQ(Holder(2), "a");
}

TEST_F(NoteQueriesStorageTest, CountsByCriteriaUseTheRegisteredQueries) {
  Poco::Data::Session& session = SessionOf(*first);
  const std::string title = UuidToStdString(GetSystemAttributeId(28));
  // The attribute may already be in the notebook, in which case the existing row is kept.
  Execute(session,
          "INSERT OR IGNORE INTO attribute (id, origin, type, visible, editable, title, "
          "category) VALUES ('" +
              title + "', 0, 13, 1, 1, 'Title', '')");
  const char* titles[] = {"50% more", "500 offers", "10% more"};
  for (int n = 1; n <= 3; ++n) {
    Execute(session, "INSERT INTO attribute_value (attribute_id, note_id, text_value) VALUES ('" +
                         title + "', '" + NoteId(n) + "', '" + titles[n - 1] + "')");
  }
  NoteMapper& mapper = MapperOf(*first);
  DestroyingPtr<CriteriaList> criteria(CreateCriteriaList());
  DestroyingPtr<Criterion> percent(
      CreateTextCriterion(GetSystemAttributeId(28), Condition::Contains, "% more"));
  criteria->Add(*percent);
  // "50% more" and "10% more" contain the text and "500 offers" does not, which leaves notes 1 and
  // 3. With the null section both count; in the first section only note 1 does.
  EXPECT_EQ(mapper.CountNotesMatchingCriteria(*criteria), 2);
  EXPECT_TRUE(mapper.ExistNotesMatchingCriteria(*criteria));
  EXPECT_EQ(mapper.CountSectionNotesMatchingCriteria(*criteria, NullUuid()), 2);
  EXPECT_EQ(mapper.CountSectionNotesMatchingCriteria(*criteria, PocoUuid(kSection)), 1);
  EXPECT_EQ(mapper.CountNotesOfSection(PocoUuid(kSection)), 2);
  EXPECT_EQ(mapper.CountNotesOfSection(PocoUuid(kOtherSection)), 1);
}

}  // namespace
}  // namespace KestrinCore
