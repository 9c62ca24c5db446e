/*
 * Runs the creation statements against a fresh database file and checks the result from two sides.
 * One is the exact text SQLite stores, compared with literals written out here, so that an
 * accidental change to a statement shows up even when the schema would still work. The other is
 * behaviour: the paths of both views, the way words are split for search, and the triggers that
 * carry changes of search_note_data into the full-text table. The fixture supplies the finished
 * schema, and its helpers read it back through sqlite_master or full-text queries.
 */
#include "schema/schema_statements.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/test_support_database.h"
#include "schema/table_schemas.h"

namespace KestrinCore {
namespace {

using namespace Testing;

// sqlite_master keeps each text from the object's name on, so "IF NOT EXISTS" and the final
// ";" are not part of it.
const char* const kIndexes[] = {
    "CREATE INDEX notebook_default_note_template_id ON notebook(default_note_template_id)",
    "CREATE INDEX section_group_notebook_id ON section_group(notebook_id)",
    "CREATE INDEX section_group_parent_id ON section_group(parent_id)",
    "CREATE INDEX section_group_default_note_template_id ON "
    "section_group(default_note_template_id)",
    "CREATE INDEX section_section_group_id ON section(section_group_id)",
    "CREATE INDEX section_position ON section(position)",
    "CREATE INDEX section_default_perspective_id ON section(default_perspective_id)",
    "CREATE INDEX section_default_note_template_id ON section(default_note_template_id)",
    "CREATE INDEX form_field_form_id ON form_field(form_id)",
    "CREATE INDEX form_field_attribute_id ON form_field(attribute_id)",
    "CREATE UNIQUE INDEX text_style_identifier ON text_style(identifier)",
    "CREATE INDEX text_style_base_style_id ON text_style(base_style_id)",
    "CREATE INDEX note_section_id_id ON note(section_id, id)",
    "CREATE INDEX note_parent_id ON note(parent_id)",
    "CREATE INDEX resource_data_sha1 ON resource(data_sha1)",
    "CREATE INDEX attribute_value_attribute_id ON attribute_value(attribute_id, note_id)",
    "CREATE INDEX attribute_value_note_id ON attribute_value(note_id)",
    "CREATE INDEX attribute_value_number_value ON attribute_value(attribute_id, number_value) "
    "WHERE number_value IS NOT NULL",
    "CREATE INDEX attribute_value_text_value ON attribute_value(text_value, note_id) WHERE "
    "text_value IS NOT NULL",
    "CREATE INDEX attribute_value_note_id_value ON attribute_value(note_id_value, note_id) WHERE "
    "note_id_value IS NOT NULL",
    "CREATE INDEX attribute_value_resource_id_value ON attribute_value(resource_id_value) WHERE "
    "resource_id_value IS NOT NULL",
    "CREATE INDEX attribute_value_tag_id_value ON attribute_value(tag_id_value, note_id) WHERE "
    "tag_id_value IS NOT NULL",
    "CREATE INDEX criteria_list_formatting_rule_id ON criteria_list(formatting_rule_id)",
    "CREATE INDEX criteria_list_perspective_id ON criteria_list(perspective_id)",
    "CREATE INDEX criteria_list_item_criteria_list_id ON criteria_list_item(criteria_list_id)",
    "CREATE INDEX criteria_list_item_parent_id ON criteria_list_item(parent_id)",
    "CREATE INDEX criteria_list_item_position ON criteria_list_item(position)",
    "CREATE INDEX criteria_list_item_attribute_id ON criteria_list_item(attribute_id)",
    "CREATE INDEX criteria_list_item_note_id_value ON criteria_list_item(note_id_value)",
    "CREATE INDEX formatting_rule_section_id ON formatting_rule(section_id)",
    "CREATE INDEX perspective_section_id ON perspective(section_id)",
    "CREATE INDEX perspective_attribute_perspective_id ON perspective_attribute(perspective_id)",
    "CREATE INDEX perspective_attribute_attribute_id ON perspective_attribute(attribute_id)",
    "CREATE INDEX perspective_attribute_position ON perspective_attribute(position)",
    "CREATE INDEX order_spec_perspective_id ON order_spec(perspective_id)",
    "CREATE INDEX order_spec_attribute_id ON order_spec(attribute_id)",
    "CREATE INDEX order_spec_position ON order_spec(position)",
    "CREATE INDEX plot_field_perspective_id ON plot_field(perspective_id)",
    "CREATE INDEX plot_field_attribute_id ON plot_field(attribute_id)",
    "CREATE INDEX tag_parent_id ON tag(parent_id)",
    "CREATE INDEX tag_normalized_name ON tag(normalized_name)",
    "CREATE UNIQUE INDEX user_note_note_id ON user_note(note_id)",
    "CREATE INDEX search_note_data_note_id ON search_note_data(note_id)",
    "CREATE INDEX revision_item_revision_id ON revision_item(revision_id)",
};

// The pieces break in the middle of words, and adjacent literals join with nothing between them,
// so a space at either edge of a piece is part of the expected text.
const char* const kTagLineageView =
    "CREATE VIEW tag_lineage AS WITH RECURSIVE lineage(id, parent_id, normalized_name"
    ", depth, path) AS ( SELECT t.id, t.parent_id, t.normalized_name, 0, t.normalized"
    "_name FROM tag t WHERE t.parent_id IS NULL UNION ALL SELECT t.id, t.parent_id, t"
    ".normalized_name, lineage.depth + 1, lineage.path || '/'||t.normalized_name FROM"
    " tag t, lineage WHERE t.parent_id = lineage.id ) SELECT id, depth, normalized_na"
    "me, path FROM lineage";
// The run of dots inside substr is split over two pieces and has to add up to ten, the width of
// one path segment.
const char* const kTreeView =
    "CREATE VIEW tree AS WITH RECURSIVE tree(id, section_id, parent_id, position, dep"
    "th, path) AS ( SELECT n.id, n.section_id, n.parent_id, n.position, 0, substr('.."
    "........'||n.position, -10, 10) FROM note n WHERE n.parent_id IS NULL UNION ALL "
    "SELECT n.id, n.section_id, n.parent_id, n.position, tree.depth + 1, tree.path ||"
    " substr('..........'||n.position, -10, 10) FROM note n, tree WHERE n.parent_id ="
    " tree.id ) SELECT id, section_id, depth, path FROM tree";
// The tokenizer argument holds the single byte 0xA7.
const char* const kSearchTable =
    "CREATE VIRTUAL TABLE search_note_vtable USING fts5(note_id UNINDEXED, title, tag"
    "s, template, comment, url, custom, has, text, attachments, filename, filetype, a"
    "lwaystrue, content='search_note_data', tokenize = \"kx_words remove_diacritics "
    "2 tokenchars '_\xA7'\")";
// The semicolon before END closes the statement in the trigger's body and is stored; only the one
// after END is dropped.
const char* const kTrigger_bu =
    "CREATE TRIGGER search_note_data_bu BEFORE UPDATE ON search_note_data BEGIN DELET"
    "E FROM search_note_vtable WHERE rowid = old.rowid; END";
const char* const kTrigger_bd =
    "CREATE TRIGGER search_note_data_bd BEFORE DELETE ON search_note_data BEGIN DELET"
    "E FROM search_note_vtable WHERE rowid = old.rowid; END";
// The column list appears twice, once as targets and once with the "new." prefix, and both must
// keep the same order or values would land in the wrong columns.
const char* const kTrigger_au =
    "CREATE TRIGGER search_note_data_au AFTER UPDATE ON search_note_data BEGIN INSERT"
    " INTO search_note_vtable(rowid, note_id, title, tags, template, comment, url, cu"
    "stom, has, text, attachments, filename, filetype, alwaystrue) VALUES(new.rowid, "
    "new.note_id, new.title, new.tags, new.template, new.comment, new.url, new.custom"
    ", new.has, new.text, new.attachments, new.filename, new.filetype, new.alwaystrue"
    "); END";
const char* const kTrigger_ai =
    "CREATE TRIGGER search_note_data_ai AFTER INSERT ON search_note_data BEGIN INSERT"
    " INTO search_note_vtable(rowid, note_id, title, tags, template, comment, url, cu"
    "stom, has, text, attachments, filename, filetype, alwaystrue) VALUES(new.rowid, "
    "new.note_id, new.title, new.tags, new.template, new.comment, new.url, new.custom"
    ", new.has, new.text, new.attachments, new.filename, new.filetype, new.alwaystrue"
    "); END";

// GoogleTest constructs a new fixture for each test, so rows added by one test are not seen by
// another.
class SchemaStatementsTest : public testing::Test {
 protected:
  // Statements run one at a time in list order. The session must already know the word tokenizer,
  // since creating the full-text table depends on it.
  void SetUp() override {
    session_ = OpenPlainSession(folder_.File("new.knb"));
    for (const std::string& statement : SchemaCreationStatements()) Execute(*session_, statement);
  }

  // Objects of the schema in creation order, without the full-text table's shadow tables.
  std::vector<std::string> Objects(const std::string& type) {
    // In LIKE the underscore stands for any one character, so the first pattern needs at least one
    // more character after "search_note_vtable": the shadow tables drop out while the full-text
    // table itself stays. The second pattern hides SQLite's internal objects, such as the
    // automatic indexes behind primary keys, which have no SQL text to compare.
    return QueryColumn(*session_, "SELECT name FROM sqlite_master WHERE type = '" + type +
                                      "' AND name NOT LIKE 'search_note_vtable_%' AND name NOT "
                                      "LIKE 'sqlite_%' ORDER BY rowid");
  }
  // The name alone identifies an object, because no table, index, view or trigger of this schema
  // shares its name with another.
  std::string StoredText(const std::string& name) {
    return QueryText(*session_, "SELECT sql FROM sqlite_master WHERE name = '" + name + "'");
  }
  // Matching against the table's own name searches all indexed columns; note_id is UNINDEXED, so
  // an id such as "n1" never adds to the count. The query is pasted into a single-quoted SQL
  // literal: double quotes may be used for phrases, but a single quote would end the literal.
  int64_t Matches(const std::string& query) {
    return QueryInteger(*session_,
                        "SELECT count(*) FROM search_note_vtable WHERE "
                        "search_note_vtable MATCH '" +
                            query + "'");
  }
  // The note is inserted first because the search row refers to it, and deleting that note later
  // removes the search row too. The second insert names no columns, so it must give one value for
  // each column of search_note_data in table order; it also fires the _ai trigger, which makes the
  // title searchable.
  void AddSearchRow(const std::string& noteId, const std::string& title) {
    Execute(*session_, "INSERT INTO note(id) VALUES('" + noteId + "')");
    Execute(*session_, "INSERT INTO search_note_data VALUES('" + noteId + "', '" + title +
                           "', '', '', '', '', '', '', '', '', '', '', '')");
  }

  // Members are destroyed in reverse order, so the session closes its file before the folder's
  // destructor runs. Swapping the two declarations would reverse that.
  TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
};

// Compares names in creation order as well as texts, so moving a statement within the list fails
// here just as changing one does.
TEST_F(SchemaStatementsTest, NewFileHoldsTheWholeSchemaAsStored) {
  const std::vector<std::string> tables = Objects("table");
  EXPECT_EQ(tables, (std::vector<std::string>{"notebook",
                                              "section_group",
                                              "section",
                                              "attribute",
                                              "form",
                                              "form_field",
                                              "text_style",
                                              "note",
                                              "resource_data",
                                              "resource",
                                              "attribute_value",
                                              "criteria_list",
                                              "criteria_list_item",
                                              "formatting_rule",
                                              "perspective_attribute",
                                              "order_spec",
                                              "plot_field",
                                              "perspective",
                                              "tag",
                                              "user_note",
                                              "search_note_data",
                                              "search_note_vtable",
                                              "revision",
                                              "revision_item",
                                              "config"}));
  std::vector<std::string> indexes;
  for (const std::string& name : Objects("index")) indexes.push_back(StoredText(name));
  // Has to stop the test on a mismatch, because the loop below uses the same index for both lists
  // and could read past the end of kIndexes.
  ASSERT_EQ(indexes.size(), std::size(kIndexes));
  for (size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], kIndexes[i]);

  // The tag lineage view is absent because the creation list does not contain it.
  EXPECT_EQ(Objects("view"), (std::vector<std::string>{"tree"}));
  EXPECT_EQ(StoredText("tree"), kTreeView);
  EXPECT_EQ(StoredText("search_note_vtable"), kSearchTable);
  EXPECT_EQ(Objects("trigger"),
            (std::vector<std::string>{"search_note_data_bu", "search_note_data_bd",
                                      "search_note_data_au", "search_note_data_ai"}));
  EXPECT_EQ(StoredText("search_note_data_bu"), kTrigger_bu);
  EXPECT_EQ(StoredText("search_note_data_bd"), kTrigger_bd);
  EXPECT_EQ(StoredText("search_note_data_au"), kTrigger_au);
  EXPECT_EQ(StoredText("search_note_data_ai"), kTrigger_ai);

  for (const std::string& statement : SchemaCreationStatements()) {
    // Skips indexes, views, triggers and the virtual table, whose text begins with "CREATE VIRTUAL
    // TABLE".
    if (statement.rfind("CREATE TABLE ", 0) != 0) continue;
    // The prefix "CREATE TABLE " is 13 characters long, and the name runs up to the first
    // parenthesis: in "CREATE TABLE note(" that is found at 17, which leaves the 4 characters of
    // "note".
    const std::string name = statement.substr(13, statement.find('(') - 13);
    // The expected text is the very statement that was executed, so this proves that SQLite stored
    // it unchanged, not that the table has particular columns.
    EXPECT_EQ(StoredText(name) + ";", statement);
  }
  EXPECT_EQ(QueryText(*session_, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryColumn(*session_, "PRAGMA foreign_key_check").size(), 0u);
  // Creating the schema must not add rows, not even to config; the table name is printed to show
  // which one failed.
  for (const std::string& table : tables) {
    EXPECT_EQ(QueryInteger(*session_, "SELECT count(*) FROM " + table), 0) << table;
  }
}

// Opens a second, empty database because the fixture's already has the tag table, which would hide
// the case being tested.
TEST_F(SchemaStatementsTest, TagLineageViewMayPrecedeItsTable) {
  TemporaryFolder folder;
  auto session = OpenPlainSession(folder.File("empty.knb"));
  // SQLite does not look up a view's tables until the view is queried, so this succeeds although
  // tag does not exist yet.
  Execute(*session, TagLineageViewStatement());
  EXPECT_EQ(QueryText(*session, "SELECT sql FROM sqlite_master WHERE name = 'tag_lineage'"),
            kTagLineageView);
  for (const std::string& statement : SchemaCreationStatements()) Execute(*session, statement);
  Execute(*session, TagLineageViewStatement());  // harmless again
  Execute(*session,
          "INSERT INTO tag(id, parent_id, name, normalized_name) VALUES"
          "('t1', NULL, 'Work', 'work'), ('t2', 't1', 'Plans', 'plans'), "
          "('t3', 't2', 'Q1', 'q1')");
  // t3 lies under t2, which lies under t1, hence depth 2 and three names in its path. The paths
  // are in lower case because they are built from normalized_name, not name.
  EXPECT_EQ(QueryColumn(*session, "SELECT depth || ' ' || path FROM tag_lineage ORDER BY path"),
            (std::vector<std::string>{"0 work", "1 work/plans", "2 work/plans/q1"}));
}

TEST_F(SchemaStatementsTest, TreeViewPathsOrderNotesParentFirstBySiblingPosition) {
  Execute(*session_,
          "INSERT INTO note(id, section_id, parent_id, position) VALUES"
          "('a', NULL, NULL, 5), ('b', NULL, 'a', 7), ('c', NULL, 'b', 9), "
          "('d', NULL, NULL, 4096), ('e', NULL, 'a', 3)");
  // The chain a, b, c has positions 5, 7 and 9, and each contributes one ten-character segment.
  EXPECT_EQ(QueryText(*session_, "SELECT path FROM tree WHERE id = 'c'"),
            ".........5.........7.........9");
  EXPECT_EQ(QueryText(*session_, "SELECT depth FROM tree WHERE id = 'c'"), "2");
  // Under a, position 3 puts e before b at 7, and a parent precedes its children because its path
  // is a prefix of theirs. The root d comes last since "......4096" sorts after ".........5";
  // without the padding, "4096" would sort before "5".
  EXPECT_EQ(QueryColumn(*session_, "SELECT id FROM tree ORDER BY path"),
            (std::vector<std::string>{"a", "e", "b", "c", "d"}));
}

TEST_F(SchemaStatementsTest, UnderscoreAndSectionSignJoinWords) {
  AddSearchRow("n1", "a_b");
  // Note text carries the section sign as two UTF-8 bytes, unlike the single byte in the
  // tokenizer's arguments; both have to mean the same character for this row to become one word.
  AddSearchRow("n2", "x\xC2\xA7y");
  AddSearchRow("n3", "plain words");
  struct Case {
    const char* query;
    int64_t expected;
  };
  // A joined word is found only as a whole, so its parts count 0, while "plain" and "words" show
  // that a space still separates. Quoted queries are fts5 phrases, and their text goes through the
  // same tokenizer as the titles.
  const Case cases[] = {
      {"\"a_b\"", 1}, {"a", 0}, {"b", 0},     {"\"x\xC2\xA7y\"", 1},
      {"x", 0},       {"y", 0}, {"words", 1}, {"plain", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.query), c.expected) << c.query;
}

TEST_F(SchemaStatementsTest, TriggersKeepTheIndexInStepWithItsContent) {
  AddSearchRow("n1", "old title");
  EXPECT_EQ(Matches("old"), 1);
  // Fires _bu and then _au: the count for "old" shows that the former entry was removed, the one
  // for "new" that the replacement was entered.
  Execute(*session_, "UPDATE search_note_data SET title = 'new title' WHERE note_id = 'n1'");
  EXPECT_EQ(Matches("old"), 0);
  EXPECT_EQ(Matches("new"), 1);
  Execute(*session_, "DELETE FROM note WHERE id = 'n1'");  // cascades to search_note_data
  // Rows deleted by a foreign key action fire triggers too, so _bd takes the entry out although no
  // statement here deletes from search_note_data directly.
  EXPECT_EQ(Matches("new"), 0);
  EXPECT_EQ(QueryInteger(*session_, "SELECT count(*) FROM search_note_data"), 0);
  // fts5 takes commands as inserts into the column named after the table, and no row is stored. A
  // damaged index is reported as an SQL error rather than as a result, so there is no value to
  // compare.
  Execute(*session_,
          "INSERT INTO search_note_vtable(search_note_vtable) VALUES('integrity-check')");
}

}  // namespace
}  // namespace KestrinCore
