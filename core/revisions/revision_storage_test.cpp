// Undo and redo as the program drives them: through the factory's entity manager and its
// revision service, on a real notebook file, compared row by row with the file before.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/exceptions.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/user_impl.h"
#include "entity_manager/test_support_notebooks.h"
#include "revisions/revision_mapper.h"
#include "revisions/revision_service_impl.h"
#include "storage/connection_impl.h"
#include "storage/recorded_statements.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::OpenNotebook;
using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;
using Testing::SessionOf;

std::string TagInsert(const std::string& name) {
  return "INSERT INTO tag (id, name, normalized_name) VALUES ('" + UuidToStdString(PocoUuid()) +
         "', '" + name + "', '" + name + "')";
}

class RevisionStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = OpenNotebook(folder.File("revisions.kxn"));
    ASSERT_TRUE(manager);
    revisions = manager->GetRevisionService();
    ASSERT_NE(revisions, nullptr);
    revisions->StartRecording();
  }

  // Every row of every recorded table with its rowid.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const std::string& table : RecordedTables()) {
      std::string select = "SELECT '" + table + "'||'|'||rowid";
      for (const TableColumnInfo& column : GetTableInfo(SessionOf(*manager), table).columns) {
        select += "||'|'||quote(" + column.name + ")";
      }
      for (const std::string& row :
           QueryColumn(SessionOf(*manager), select + " FROM " + table + " ORDER BY rowid")) {
        rows.push_back(row);
      }
    }
    return rows;
  }
  // One action as the program runs it: a transaction around a revision.
  void Change(const std::vector<std::string>& statements, const std::string& info = "") {
    Act(
        [&] {
          for (const std::string& sql : statements) Execute(SessionOf(*manager), sql);
        },
        info);
  }
  void Act(const std::function<void()>& work, const std::string& info = "") {
    manager->BeginTransaction();
    revisions->BeginRevision();
    work();
    revisions->EndRevision(StringImpl("Test.Change"), StringImpl(info), SystemUser());
    ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  }
  // A commit that no command named: recorded, but adopted by no revision.
  void Unnamed(const std::vector<std::string>& statements) {
    manager->BeginTransaction();
    revisions->BeginRevision();
    for (const std::string& sql : statements) Execute(SessionOf(*manager), sql);
    ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  }
  void Reopen() {
    manager.reset();
    manager = OpenNotebook(folder.File("revisions.kxn"));
    ASSERT_TRUE(manager);
    revisions = manager->GetRevisionService();
    revisions->StartRecording();
  }
  bool Step(bool undo) {
    manager->BeginTransaction();
    const bool done = undo ? revisions->Undo() : revisions->Redo();
    EXPECT_EQ(manager->Commit(), ErrorCode::Success);
    return done;
  }
  int64_t Count(const std::string& sql) { return QueryInteger(SessionOf(*manager), sql); }

  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  RevisionService* revisions = nullptr;
};

TEST_F(RevisionStorageTest, UndoGivesBackTheRowsBeforeAndRedoThoseAfter) {
  Change({TagInsert("kept"), TagInsert("gone")});
  const std::vector<std::string> before = Rows();
  Change({TagInsert("new"), "UPDATE tag SET name = 'it''s', color_code = 7 WHERE name = 'kept'",
          "DELETE FROM tag WHERE name = 'gone'",
          "INSERT INTO resource_data VALUES ('abc', X'00FF10')"});
  const std::vector<std::string> after = Rows();
  ASSERT_NE(before, after);
  EXPECT_EQ(revisions->GetCurrentRevision(), 3u);
  EXPECT_TRUE(revisions->CanUndo());
  EXPECT_FALSE(revisions->CanRedo());
  EXPECT_STREQ(revisions->GetUndoActionName().c_str(), "Test.Change");

  ASSERT_TRUE(Step(true));
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(revisions->GetCurrentRevision(), 2u);
  EXPECT_TRUE(revisions->HasRedoRevision());
  ASSERT_TRUE(Step(false));
  EXPECT_EQ(Rows(), after);
  ASSERT_TRUE(Step(true));
  EXPECT_EQ(Rows(), before);

  // A new change discards what could have been redone.
  Change({TagInsert("other")});
  EXPECT_FALSE(revisions->HasRedoRevision());
  EXPECT_EQ(revisions->GetRevisionCount(), 2u);
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex;
}

// A note's text is a blob of resource_data: a long one, with quotes, SQL of its own, other
// scripts and control characters (and a lone byte that is no UTF-8), is recorded as text, a
// binary or empty one as hex; the undo gives back every byte, the redo takes them again.
TEST_F(RevisionStorageTest, AnUndoneBlobComesBackByteForByte) {
  std::string text;
  while (text.size() < 1000000)
    text +=
        "<p>It's a \"quoted\" '' line; X'00' '||quote(x)||' \\ DROP TABLE note; -- "
        "Grüße, naïve café, 日本語, emoji \xF0\x9F\x8E\x89, tab\t cr\r lf\n \x01\x7F \xC3</p>";
  static constexpr char kPicture[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\0'";
  const std::string binary(kPicture, sizeof kPicture - 1);
  struct Case {
    const char* sha1;
    std::string bytes;
    const char* recordedAs;
  };
  const Case cases[] = {{"text", text, ",'"}, {"binary", binary, ",X'"}, {"empty", "", ",X'"}};
  for (const Case& c : cases) {
    const std::string hex = Hex(c.bytes);
    const std::string select =
        std::string("SELECT hex(data) FROM resource_data WHERE sha1='") + c.sha1 + "'";
    Change({std::string("INSERT INTO resource_data VALUES('") + c.sha1 + "', X'" + hex + "')"});
    Change({std::string("DELETE FROM resource_data WHERE sha1='") + c.sha1 + "'"});
    const std::string recorded =
        QueryText(SessionOf(*manager), "SELECT sql FROM revision_item ORDER BY id DESC LIMIT 1");
    const size_t data = recorded.find(std::string("'") + c.sha1 + "'") + std::strlen(c.sha1) + 2;
    EXPECT_EQ(recorded.compare(data, std::strlen(c.recordedAs), c.recordedAs), 0)
        << c.sha1 << ": " << recorded.substr(0, 80);
    ASSERT_TRUE(Step(true)) << c.sha1;
    EXPECT_EQ(QueryText(SessionOf(*manager), select), hex) << c.sha1;
    ASSERT_TRUE(Step(false)) << c.sha1;
    EXPECT_EQ(Count(std::string("SELECT count(*) FROM resource_data WHERE sha1='") + c.sha1 + "'"),
              0)
        << c.sha1;
    ASSERT_TRUE(Step(true)) << c.sha1;
    EXPECT_EQ(QueryText(SessionOf(*manager), select), hex) << c.sha1;
  }
}

// Answers the replay's reports and asks it to stop at the report given (none for 0).
struct StoppingProgress final : RevisionStepProgress {
  explicit StoppingProgress(size_t stopAt) : stopAt(stopAt) {}
  bool StatementsDone(uint64_t done, uint64_t total) override {
    reports.emplace_back(done, total);
    return reports.size() == stopAt;
  }
  size_t stopAt;
  std::vector<std::pair<uint64_t, uint64_t>> reports;
};

TEST_F(RevisionStorageTest, AStoppedLongStepChangesNothingAndStaysToBeTakenAgain) {
  constexpr int kRows = 5000;
  Change({TagInsert("before")});
  const std::vector<std::string> before = Rows();
  Act([&] {
    for (int i = 0; i < kRows; ++i)
      Execute(SessionOf(*manager), TagInsert("t" + std::to_string(i)));
  });
  const std::vector<std::string> after = Rows();
  const int64_t items = Count("SELECT count(*) FROM revision_item");
  const uint64_t current = revisions->GetCurrentRevision();

  // Stopped after some of the run: even committed, every row is as it was, so is the log.
  StoppingProgress stopped(2);
  manager->BeginTransaction();
  EXPECT_FALSE(revisions->UndoReporting(&stopped));
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(Rows(), after);
  EXPECT_EQ(Count("SELECT count(*) FROM revision_item"), items);
  EXPECT_EQ(revisions->GetCurrentRevision(), current);
  EXPECT_TRUE(revisions->CanUndo());
  EXPECT_FALSE(revisions->CanRedo());
  ASSERT_EQ(stopped.reports.size(), 2u);

  // Let run, it reports from the start, in steps, against one total, and undoes the step.
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    StoppingProgress progress(0);
    manager->BeginTransaction();
    EXPECT_TRUE(undo ? revisions->UndoReporting(&progress) : revisions->RedoReporting(&progress));
    ASSERT_EQ(manager->Commit(), ErrorCode::Success);
    EXPECT_EQ(Rows(), undo ? before : after);
    ASSERT_GE(progress.reports.size(), 3u);
    EXPECT_EQ(progress.reports.front().first, 0u);
    for (size_t i = 0; i < progress.reports.size(); ++i) {
      EXPECT_GE(progress.reports[i].second, static_cast<uint64_t>(kRows));
      EXPECT_EQ(progress.reports[i].second, progress.reports.front().second);
      EXPECT_LT(progress.reports[i].first, progress.reports[i].second);
      if (i > 0) {
        EXPECT_GT(progress.reports[i].first, progress.reports[i - 1].first);
      }
    }
  }
  // Null progress is the plain step.
  ASSERT_TRUE(revisions->HasUndoRevision());
  manager->BeginTransaction();
  EXPECT_TRUE(revisions->UndoReporting(nullptr));
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(Rows(), before);
}

TEST_F(RevisionStorageTest, EmptyActionsAndTheSettingsStoreNoRevision) {
  const uint64_t current = revisions->GetCurrentRevision();
  Change({});
  Change({"INSERT INTO config (key, value) VALUES ('other', 1)"});
  EXPECT_EQ(revisions->GetRevisionCount(), 0u);
  EXPECT_EQ(revisions->GetCurrentRevision(), current);
  EXPECT_FALSE(revisions->CanUndo());
  EXPECT_STREQ(revisions->GetUndoActionName().c_str(), "");
  EXPECT_FALSE(Step(true));

  revisions->SetMaxRevisions(0);
  Change({TagInsert("a")});
  EXPECT_EQ(revisions->GetRevisionCount(), 0u);
  EXPECT_FALSE(revisions->HasUndoRevision());
}

TEST_F(RevisionStorageTest, GoingToARevisionUndoesOrRedoesStepByStep) {
  for (const char* name : {"a", "b", "c"}) Change({TagInsert(name)});
  ASSERT_EQ(revisions->GetCurrentRevision(), 4u);
  auto tags = [&] { return Count("SELECT COUNT(*) FROM tag"); };

  manager->BeginTransaction();
  EXPECT_EQ(revisions->GoToRevision(2), 2u);
  EXPECT_EQ(tags(), 1);
  // Forward to a revision leaves it applied.
  EXPECT_EQ(revisions->GoToRevision(2), 3u);
  EXPECT_EQ(tags(), 2);
  EXPECT_EQ(revisions->GoToRevision(10), 4u);
  EXPECT_EQ(tags(), 3);
  EXPECT_EQ(manager->Commit(), ErrorCode::Success);

  revisions->ClearRevisions();
  EXPECT_EQ(revisions->GetCurrentRevision(), 1u);
  Change({TagInsert("d")});
  EXPECT_TRUE(Step(true));
  EXPECT_EQ(tags(), 3);
}

TEST_F(RevisionStorageTest, ListenersHearOfStoredRevisionsAndOfActionsUndone) {
  struct Listener : RevisionServiceEventListener {
    void OnRevisionsChanged(int32_t) override { ++changed; }
    void OnRevisionRedone(const Uuid& id) override { redone.push_back(UuidToStdString(id)); }
    void OnRevisionUndone(const Uuid& id) override { undone.push_back(UuidToStdString(id)); }
    int changed = 0;
    std::vector<std::string> redone;
    std::vector<std::string> undone;
  } listener;
  revisions->AddListener(&listener);
  const PocoUuid action;
  Change({TagInsert("a")}, UuidToStdString(action));
  Change({TagInsert("b")}, "not an id");
  EXPECT_EQ(listener.changed, 2);
  EXPECT_TRUE(revisions->IsUndoFor(NullUuid()));
  Step(true);
  Step(true);
  EXPECT_TRUE(revisions->IsRedoFor(action));
  Step(false);
  EXPECT_EQ(listener.undone, std::vector<std::string>{UuidToStdString(action)});
  EXPECT_EQ(listener.redone, std::vector<std::string>{UuidToStdString(action)});

  DestroyingPtr<Enumerator<Revision*>> all(revisions->GetRevisions());
  std::vector<uint64_t> ids;
  while (all->MoveNext()) ids.push_back(all->GetCurrent()->GetId().GetValue());
  EXPECT_EQ(ids, (std::vector<uint64_t>{2, 1}));
  revisions->RemoveListener(&listener);
}

TEST_F(RevisionStorageTest, AForeignStatementInTheLogIsRefusedAndChangesNothing) {
  Change({TagInsert("a"), TagInsert("b")});
  // A notebook from elsewhere may hold anything where the triggers write.
  for (const char* foreign :
       {"DELETE FROM tag", "DELETE FROM config WHERE rowid=1",
        "UPDATE tag SET name=(SELECT group_concat(value) FROM config) WHERE rowid=1",
        "DELETE FROM tag WHERE rowid=1; DROP TABLE note", "ATTACH 'x' AS y",
        "DELETE FROM user_note WHERE rowid=1"}) {
    Execute(SessionOf(*manager), "UPDATE revision_item SET sql = '" +
                                     EscapeSqliteStringValue(foreign) +
                                     "' WHERE id = (SELECT max(id) FROM revision_item)");
    const std::vector<std::string> before = Rows();
    const std::vector<std::string> items =
        QueryColumn(SessionOf(*manager), "SELECT sql FROM revision_item ORDER BY id");
    manager->BeginTransaction();
    EXPECT_THROW(revisions->Undo(), InvalidDatabaseException) << foreign;
    manager->Rollback();
    EXPECT_EQ(Rows(), before) << foreign;
    EXPECT_EQ(QueryColumn(SessionOf(*manager), "SELECT sql FROM revision_item ORDER BY id"), items);
  }
}

// The lock rows under a note follow its row through their foreign key while a change of the
// note is undone and redone; they are no part of the log themselves.
TEST_F(RevisionStorageTest, ChangesOfALockedNoteAreUndoneAndRedone) {
  const std::string section = "5ec00000-0000-4000-8000-0000000000e1";
  const std::string note = UuidToStdString(PocoUuid());
  Testing::InsertSectionRows(SessionOf(*manager), section);
  Change({"INSERT INTO note (id, section_id, position) VALUES ('" + note + "', '" + section +
          "', 1)"});
  Execute(SessionOf(*manager),
          "INSERT INTO user_note (user_uuid, user_info, note_id, "
          "locked_until) VALUES ('u', '{}', '" +
              note + "', 1)");
  const std::vector<std::string> before = Rows();
  Change({"UPDATE note SET position = 2 WHERE id = '" + note + "'"});
  const std::vector<std::string> after = Rows();
  ASSERT_TRUE(Step(true));
  EXPECT_EQ(Rows(), before);
  ASSERT_TRUE(Step(false));
  EXPECT_EQ(Rows(), after);
  EXPECT_EQ(Count("SELECT count(*) FROM user_note WHERE note_id = '" + note + "'"), 1);
}

TEST_F(RevisionStorageTest, ReopenedConnectionsRecordAgainUnlessSupportWasSwitchedOff) {
  auto* connection = dynamic_cast<ConnectionImpl*>(manager->GetConnection());
  ASSERT_NE(connection, nullptr);
  ASSERT_TRUE(connection->Reconnect());
  EXPECT_TRUE(revisions->IsRecording());
  Change({TagInsert("a")});
  EXPECT_EQ(revisions->GetRevisionCount(), 1u);

  revisions->SetRevisionSupport(false);
  EXPECT_FALSE(revisions->IsRecording());
  EXPECT_EQ(revisions->GetRevisionCount(), 0u);
  ASSERT_TRUE(connection->Reconnect());
  EXPECT_FALSE(revisions->IsRecording());
  Change({TagInsert("b")});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM revision_item"), 0);
}

// Recording reads the stored texts of the tables and asks SQLite for the columns only of those
// not stored exactly as this program makes them.
TEST_F(RevisionStorageTest, TablesStoredAsThisProgramMakesThemAreKnownByTheirText) {
  auto stored = [&](const std::string& table) {
    return QueryText(
        SessionOf(*manager),
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'");
  };
  for (const std::string& table : RecordedTables()) {
    EXPECT_TRUE(IsStoredAsCreated(table, stored(table))) << table;
  }
  EXPECT_FALSE(IsStoredAsCreated("tag", stored("note")));
  EXPECT_FALSE(IsStoredAsCreated("revision", stored("revision")));
  revisions->StopRecording();
  Execute(SessionOf(*manager), "ALTER TABLE tag ADD COLUMN extra TEXT");
  EXPECT_FALSE(IsStoredAsCreated("tag", stored("tag")));
}

// A crafted file may name a column anything: quoted, the name stays a name in the triggers,
// and a column the schema does not define is not recorded at all.
TEST_F(RevisionStorageTest, AColumnOfAnotherSchemaIsRefusedAndRunsNothing) {
  const std::string outside = folder.File("outside.db");
  const std::string column =
      "x'); END; ATTACH DATABASE '" + outside + "' AS evil; CREATE TABLE evil.t(a); --";
  revisions->StopRecording();
  Execute(SessionOf(*manager),
          "ALTER TABLE tag ADD COLUMN " + QuoteSqliteIdentifier(column) + " TEXT");
  // Another program's change while the notebook is open; an opening refuses such a file.
  EXPECT_THROW(revisions->StartRecording(), InvalidDatabaseException);
  EXPECT_FALSE(revisions->IsRecording());
  EXPECT_FALSE(std::filesystem::exists(outside));

  std::vector<std::string> columns;
  for (const TableColumnInfo& info : GetTableInfo(SessionOf(*manager), "tag").columns) {
    columns.push_back(info.name);
  }
  RevisionMapper(SessionOf(*manager)).MakePendingItemsTable();
  ExecuteSqlScript(SessionOf(*manager), RecordingTriggersOf("tag", columns, false));
  EXPECT_FALSE(std::filesystem::exists(outside));
  Execute(SessionOf(*manager), TagInsert("a"));
  Execute(SessionOf(*manager), "UPDATE tag SET name = 'b'");
  const std::vector<std::string> recorded =
      QueryColumn(SessionOf(*manager),
                  std::string("SELECT sql FROM temp.") + kPendingItemsTable + " ORDER BY rowid");
  ASSERT_EQ(recorded.size(), 2u);
  std::set<std::string> tables{"tag"};
  EXPECT_TRUE(IsRecordedStatementShape(recorded[1], tables)) << recorded[1];
  Execute(SessionOf(*manager), recorded[1]);
  EXPECT_EQ(QueryColumn(SessionOf(*manager), "SELECT name FROM tag"),
            std::vector<std::string>{"a"});
}

// The cascade to the search data connects the full-text table, whose engine reads its own
// tables while the replay is guarded: nothing else in the session may have done that first.
TEST_F(RevisionStorageTest, UndoIsTheFirstActOfAFreshSession) {
  const std::string section = "5ec00000-0000-4000-8000-0000000000e2";
  Testing::InsertSectionRows(SessionOf(*manager), section);
  Act([&] {
    Note* note = manager->GetOutline(PocoUuid(section))->AddTopLevelNote();
    note->SetTitle(StringImpl("yesterday"));
    ASSERT_EQ(manager->Flush(), ErrorCode::Success);
    const IndexOptions everything;
    manager->GetIndexService()->IndexNote(note, &everything);
  });
  const auto notes = [&] { return Count("SELECT count(*) FROM note"); };
  const int64_t withNote = notes();
  const int64_t indexed = Count("SELECT count(*) FROM search_note_data");
  ASSERT_GT(indexed, 0);
  Reopen();
  ASSERT_TRUE(Step(true));
  EXPECT_EQ(notes(), withNote - 1);
  EXPECT_EQ(Count("SELECT count(*) FROM search_note_data"), indexed - 1);
  Reopen();
  ASSERT_TRUE(Step(false));
  EXPECT_EQ(notes(), withNote);
  EXPECT_EQ(Count("SELECT count(*) FROM search_note_vtable WHERE search_note_vtable MATCH "
                  "'yesterday'"),
            1);
}

// A note deleted where no trigger saw it: undoing its rename would bring back value rows of a
// note that is gone.
TEST_F(RevisionStorageTest, AnUndoThatWouldBreakForeignKeysIsRefusedAtTheCommit) {
  const std::string section = "5ec00000-0000-4000-8000-0000000000e3";
  Testing::InsertSectionRows(SessionOf(*manager), section);
  Note* note = nullptr;
  Act([&] {
    note = manager->GetOutline(PocoUuid(section))->AddTopLevelNote();
    note->SetTitle(StringImpl("old"));
  });
  const std::string id = UuidToStdString(note->GetId());
  Act([&] { note->SetTitle(StringImpl("new")); });
  revisions->StopRecording();
  Execute(SessionOf(*manager), "DELETE FROM note WHERE id = '" + id + "'");
  revisions->StartRecording();
  manager->ClearCache();
  const uint64_t current = revisions->GetCurrentRevision();

  manager->BeginTransaction();
  revisions->Undo();
  EXPECT_NE(manager->Commit(), ErrorCode::Success);
  EXPECT_EQ(Count("SELECT count(*) FROM attribute_value WHERE note_id NOT IN (SELECT id FROM "
                  "note)"),
            0);
  EXPECT_EQ(Count("SELECT count(*) FROM search_note_data WHERE note_id = '" + id + "'"), 0);
  EXPECT_EQ(revisions->GetCurrentRevision(), current);
  EXPECT_TRUE(revisions->HasUndoRevision());
}

// Changes recorded outside any revision are not in the log: the steps before them no longer
// match the rows, whose ids another row may even have taken.
TEST_F(RevisionStorageTest, StepsOlderThanUnnamedChangesAreDroppedNotReplayed) {
  Change({TagInsert("first")});
  Change({"UPDATE tag SET name = 'renamed' WHERE name = 'first'"});
  // The new tag takes the row id the deleted one had.
  Unnamed({"DELETE FROM tag", TagInsert("newer")});
  const std::vector<std::string> before = Rows();
  EXPECT_FALSE(revisions->CanUndo());
  EXPECT_FALSE(Step(true));
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(revisions->GetRevisionCount(), 0u);

  // A redo after a later unnamed rename would overwrite it.
  Change({"UPDATE tag SET name = 'b'"});
  ASSERT_TRUE(Step(true));
  Unnamed({"UPDATE tag SET name = 'later'"});
  EXPECT_FALSE(revisions->HasRedoRevision());
  EXPECT_FALSE(Step(false));
  EXPECT_EQ(QueryColumn(SessionOf(*manager), "SELECT name FROM tag"),
            std::vector<std::string>{"later"});

  // Named steps after the unnamed ones undo as before.
  Change({"UPDATE tag SET name = 'c'"});
  EXPECT_EQ(revisions->GetRevisionCount(), 1u);
  ASSERT_TRUE(Step(true));
  EXPECT_EQ(QueryColumn(SessionOf(*manager), "SELECT name FROM tag"),
            std::vector<std::string>{"later"});
}

// The items wait in the connection until a statement over the items or the commit moves them:
// a question asked in the middle of an action moves the first ones unadopted, and the revision
// still adopts its whole run, in the order of the changes, with ids one after the other.
TEST_F(RevisionStorageTest, ItemsMovedInTheMiddleOfAnActionStillBelongToItsRevision) {
  Change({TagInsert("before")});
  const int64_t firstId = Count("SELECT max(id) FROM revision_item") + 1;
  const std::vector<std::string> before = Rows();
  Act([&] {
    Execute(SessionOf(*manager), TagInsert("a"));
    // Unadopted so far, the moved item outdates the steps before, as any change does.
    EXPECT_FALSE(revisions->HasUndoRevision());
    Execute(SessionOf(*manager), TagInsert("b"));
    Execute(SessionOf(*manager), "UPDATE tag SET color_code = 3 WHERE name = 'a'");
  });
  const int64_t revision = Count("SELECT max(id) FROM revision");
  EXPECT_EQ(Count("SELECT start_item FROM revision WHERE id = " + std::to_string(revision)),
            firstId);
  EXPECT_EQ(Count("SELECT end_item FROM revision WHERE id = " + std::to_string(revision)),
            firstId + 2);
  EXPECT_EQ(
      QueryColumn(SessionOf(*manager),
                  "SELECT id || ' ' || revision_id || ' ' || substr(sql, 1, 17) FROM "
                  "revision_item WHERE id >= " +
                      std::to_string(firstId) + " ORDER BY id"),
      (std::vector<std::string>{
          std::to_string(firstId) + " " + std::to_string(revision) + " DELETE FROM \"tag\"",
          std::to_string(firstId + 1) + " " + std::to_string(revision) + " DELETE FROM \"tag\"",
          std::to_string(firstId + 2) + " " + std::to_string(revision) + " UPDATE \"tag\" SET "}));
  // A commit no revision names stores its items too, unadopted.
  Unnamed({TagInsert("unnamed")});
  EXPECT_EQ(Count("SELECT count(*) FROM revision_item WHERE revision_id IS NULL"), 1);
  Reopen();
  EXPECT_EQ(Count("SELECT count(*) FROM revision_item WHERE revision_id IS NULL"), 1);
  Execute(SessionOf(*manager), "DELETE FROM revision_item WHERE revision_id IS NULL");
  Execute(SessionOf(*manager), "DELETE FROM tag WHERE name = 'unnamed'");
  ASSERT_TRUE(Step(true));
  EXPECT_EQ(Rows(), before);
}

// Opening a notebook only to read it makes no triggers; the first transaction makes them before
// it writes, and recording started inside a transaction covers that transaction's writes.
TEST_F(RevisionStorageTest, TriggersAreMadeBeforeTheFirstTransactionThatFollowsTheStart) {
  const std::string triggers = "SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'";
  EXPECT_TRUE(revisions->IsRecording());
  EXPECT_EQ(Count(triggers), 0);
  Change({TagInsert("a")});
  EXPECT_GT(Count(triggers), 0);
  EXPECT_EQ(revisions->GetRevisionCount(), 1u);
  revisions->StopRecording();
  EXPECT_EQ(Count(triggers), 0);

  // Stopped before any transaction: nothing to drop, and nothing recorded after.
  revisions->StartRecording();
  revisions->StopRecording();
  Change({TagInsert("b")});
  EXPECT_EQ(Count(triggers), 0);
  EXPECT_EQ(revisions->GetRevisionCount(), 1u);

  Act([&] {
    revisions->StartRecording();
    revisions->BeginRevision();
    Execute(SessionOf(*manager), TagInsert("c"));
  });
  EXPECT_EQ(revisions->GetRevisionCount(), 2u);
  ASSERT_TRUE(Step(true));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tag WHERE name = 'c'"), 0);
}

}  // namespace
}  // namespace KestrinCore
