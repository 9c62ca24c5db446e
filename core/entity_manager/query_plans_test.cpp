// The query plans of the library's own statements against the notebook's indexes: every
// statement a session runs through the library while a notebook is filled, searched, walked,
// filtered and emptied again, and the look-ups that the foreign keys make of the tables that
// refer to a deleted row, must find their rows through an index wherever the indexes of the
// previous file format did. An index can only be dropped or narrowed when no plan loses by it.
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <Poco/Data/SQLite/Utility.h>
#include <gtest/gtest.h>

#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/criteria.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/resource_repository.h"
#include "api/section_repository.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/tree_item.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {
// Named, as the test files of a folder are compiled together.
namespace QueryPlans {

using namespace Testing;

// The indexes of 43.7 files that later versions dropped or narrowed, as 43.7 wrote them.
const char* const kPreviousIndexes[] = {
    "CREATE INDEX note_position ON note(position)",
    "DROP INDEX attribute_value_resource_id_value",
    "CREATE INDEX attribute_value_resource_id_value ON attribute_value(resource_id_value)",
};

// The texts of the statements that ran on a connection, without those that triggers run.
class StatementRecorder {
 public:
  explicit StatementRecorder(sqlite3* db) : db_(db) {
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementRecorder::Record, this);
  }
  ~StatementRecorder() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
  const std::set<std::string>& Texts() const { return texts_; }

 private:
  static int Record(unsigned, void* context, void* statement, void* text) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    // A trigger's statements come as "-- TRIGGER name" comments.
    if (sql != nullptr && std::string_view(static_cast<const char*>(text)).rfind("--", 0) != 0)
      static_cast<StatementRecorder*>(context)->texts_.insert(sql);
    return 0;
  }

  sqlite3* db_;
  std::set<std::string> texts_;
};

// What the library does to a notebook, each kind of work at least once.
void RunTheLibrary(EntityManager& manager) {
  const SampleContent made = FillSampleContent(manager);
  NoteRepository& notes = *manager.GetNoteRepository();
  Outline& deep = *manager.GetOutline(made.section);
  Note* a = notes.Find(made.a);
  Note* e = deep.AddLastChild(a);
  e->SetTitle(StringImpl("E"));
  e->GetAttributeValueMap().SetSystemValue(*DestroyingPtr<Value>(CreateNumberValue(7)),
                                           SystemAttribute::LegacyId);
  CommitOrFail(manager);
  deep.MoveBefore(e, notes.Find(made.b));
  CommitOrFail(manager);

  manager.GetIndexService()->RebuildIndex();
  for (const char* query : {"A", "title:B -C", "to*", "tag:child", "\"to B\" OR x"}) {
    DestroyingPtr<Enumerator<const SearchItem*>> items(
        notes.SearchItems(StringImpl(query), NullUuid()));
    while (items->MoveNext()) items->GetCurrent()->GetExcerpt();
  }
  for (const PocoUuid& section : {made.section, made.topSection}) {
    DestroyingPtr<Enumerator<const TreeItem*>> items(notes.GetTreeItems(section, NullUuid()));
    while (items->MoveNext()) notes.Find(items->GetCurrent()->GetId());
    notes.CountNotesInSection(section);
    notes.HasNestedNotes(section);
    for (const Uuid* parent : {&NullUuid(), &made.a}) {
      DestroyingPtr<Enumerator<const ChildItem*>> children(notes.GetChildItems(section, *parent));
      while (children->MoveNext()) children->GetCurrent()->HasChildren();
    }
  }
  notes.GetTreePath(made.b);
  notes.GetLevelForNote(made.b);
  notes.CountChildNotes(made.a);
  notes.CountTreeItems(made.section, made.a);

  const Uuid& legacy = GetSystemAttributeId(SystemAttribute::LegacyId);
  const Uuid& title = GetSystemAttributeId(SystemAttribute::Title);
  const Uuid& tags = GetSystemAttributeId(SystemAttribute::Tags);
  std::vector<Criterion*> criteria = {
      CreateTextCriterion(made.attribute, Condition::Contains, "x"),
      CreateTextCriterion(title, Condition::Matches, "B"),
      CreateTextCriterion(title, Condition::StartsWith, "C"),
      CreateNumberCriterion(legacy, Condition::MoreThan, 3),
      CreateNumberCriterion(legacy, Condition::Equals, 7),
      CreateTextCriterion(tags, Condition::Is, "parent/child"),
      CreateTextCriterion(tags, Condition::IsNot, "parent"),
      CreateEmptyCriterion(tags, Condition::IsEmpty, ValueType::TagCollection),
      CreateEmptyCriterion(made.attribute, Condition::IsNotEmpty, ValueType::Text),
  };
  for (Criterion* criterion : criteria) {
    DestroyingPtr<CriteriaList> list(CreateCriteriaList());
    list->Add(*DestroyingPtr<Criterion>(criterion));
    notes.CountNotesMatching(*list);
    DestroyingPtr<Enumerator<Note*>> matching(notes.GetNotesMatching(*list));
    while (matching->MoveNext()) {
    }
  }
  DestroyingPtr<Enumerator<Note*>> tagged(notes.GetNotesWithTag(StringImpl("parent/child")));
  while (tagged->MoveNext()) {
  }

  // Emptying it again: a note with children, a tag, an attribute, unused resources.
  {
    SCOPED_TRACE("note removed");
    notes.Remove(a);
    CommitOrFail(manager);
  }
  {
    SCOPED_TRACE("tag removed");
    manager.GetTagService()->Delete(manager.GetTagRepository()->Find(made.childTag));
    CommitOrFail(manager);
  }
  manager.GetAttributeRepository()->Remove(manager.GetAttributeRepository()->Find(made.attribute));
  CommitOrFail(manager);
  manager.GetResourceRepository()->RemoveUnused();
  CommitOrFail(manager);
}

// The look-ups a foreign key makes when a row it refers to is deleted or its key changes.
std::vector<std::string> ForeignKeyLookups(sqlite3* db) {
  std::vector<std::string> lookups;
  sqlite3_stmt* tables = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT m.name, f.\"from\" FROM sqlite_master m, "
                     "pragma_foreign_key_list(m.name) f WHERE m.type = 'table'",
                     -1, &tables, nullptr);
  while (sqlite3_step(tables) == SQLITE_ROW) {
    const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
    const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(tables, 1));
    lookups.push_back("SELECT rowid FROM " + table + " WHERE " + column + " = ?");
  }
  sqlite3_finalize(tables);
  return lookups;
}

// The tables a statement's plan reads from end to end; empty when it cannot be prepared here
// (a statement on a temporary table of the session that ran it).
struct Plan {
  bool prepared = false;
  std::set<std::string> scanned;
  std::string text;
};

Plan PlanOf(sqlite3* db, const std::string& sql) {
  Plan plan;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement, nullptr) !=
      SQLITE_OK) {
    return plan;
  }
  plan.prepared = true;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
    plan.text += detail + "\n";
    // "SCAN t" reads every row of t; "SCAN t USING ... INDEX i" walks an index instead, and a
    // scan of a subquery, a view or a table-valued function reads no table of the notebook.
    if (detail.rfind("SCAN ", 0) == 0 && detail.find(" USING ") == std::string::npos &&
        detail.find("VIRTUAL TABLE") == std::string::npos) {
      std::string table = detail.substr(5);
      table = table.substr(0, table.find(' '));
      plan.scanned.insert(table);
    }
  }
  sqlite3_finalize(statement);
  return plan;
}

TEST(QueryPlansTest, NoStatementOfTheLibraryScansATableThatThePreviousIndexesSearched) {
  TemporaryFolder folder;
  const std::string file = folder.File("plans.knb");
  std::set<std::string> statements;
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(file);
    ASSERT_NE(manager, nullptr);
    StatementRecorder recorder(Poco::Data::SQLite::Utility::dbHandle(SessionOf(*manager)));
    RunTheLibrary(*manager);
    statements = recorder.Texts();
  }
  const auto current = OpenPlainSession(file);
  sqlite3* now = Poco::Data::SQLite::Utility::dbHandle(*current);
  const std::string previousFile = folder.File("previous.knb");
  Execute(*current, "VACUUM INTO '" + previousFile + "'");
  const auto previousSession = OpenPlainSession(previousFile);
  for (const char* statement : kPreviousIndexes) Execute(*previousSession, statement);
  sqlite3* previous = Poco::Data::SQLite::Utility::dbHandle(*previousSession);

  for (std::string lookup : ForeignKeyLookups(now)) statements.insert(std::move(lookup));
  size_t planned = 0;
  for (const std::string& sql : statements) {
    const Plan before = PlanOf(previous, sql);
    const Plan after = PlanOf(now, sql);
    ASSERT_EQ(after.prepared, before.prepared) << sql;
    if (!after.prepared) continue;
    ++planned;
    std::vector<std::string> lost;
    std::set_difference(after.scanned.begin(), after.scanned.end(), before.scanned.begin(),
                        before.scanned.end(), std::back_inserter(lost));
    EXPECT_TRUE(lost.empty()) << sql << "\nnow:\n" << after.text << "before:\n" << before.text;
  }
  // The workload reached the library's reads and writes, not a handful of statements. The
  // texts are counted, and a statement whose ids are bound is one text for every id.
  EXPECT_GT(planned, 100u);
}

}  // namespace QueryPlans
}  // namespace
}  // namespace KestrinCore
