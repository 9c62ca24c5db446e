/*
 * Holds each table definition to the exact CREATE TABLE text written out by hand beside it. The
 * kCases array pairs a pointer to a definition function with its text, and the one test calls
 * through that pointer, prints the resulting SqlTable and compares the two strings byte for byte,
 * so a changed space, column order or key clause fails just as a lost column does. No database is
 * opened here: the texts are compared and not run, so the rows may stand in any order although
 * tables refer to one another. The names gathered on the way show that the rows stand for 24
 * different tables.
 */
#include "schema/table_schemas.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

// One row of kCases, filled by position: the function first, its text second. Both members are
// plain pointers, so the array is complete before any code runs, and no definition is built until
// the test body asks for it. A new table needs a row here and a higher count at the end of the
// test. The text has to be typed in and not produced with ToString(), because an expectation made
// by the code under test would change along with it and prove nothing.
struct Case {
  // A pointer to the function and not a finished SqlTable, so that the test can build the same
  // definition more than once and compare the results. The function must take no arguments and
  // return its table by value, as the declarations in table_schemas.h do.
  SqlTable (*schema)();
  // The whole statement, from CREATE to the closing semicolon, with no newline after it.
  // Neighbouring literals are joined by the compiler, so only a written \n breaks a line of the
  // text: "ON DELETE " followed by "CASCADE,\n" is the single piece "ON DELETE CASCADE,", and the
  // space before the first closing quote must stay. Columns come first and foreign keys after
  // them, one entry to a line, with a comma after each entry but the last. Column names are
  // spelled out, alwaystrue included, so a changed AlwaysTrueColumn cannot move the expectation
  // with it.
  const char* expected;
};

// Every definition as it stands in sqlite_master of existing notebooks.
const Case kCases[] = {
    {AttributeTableSchema,
     "CREATE TABLE attribute(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "origin INTEGER NOT NULL,\n"
     "type INTEGER NOT NULL,\n"
     "visible INTEGER NOT NULL,\n"
     "editable INTEGER NOT NULL,\n"
     "title CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "category CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "data TEXT NULL\n"
     ");"},
    {AttributeValueTableSchema,
     "CREATE TABLE attribute_value(\n"
     "attribute_id CHAR(36) NOT NULL,\n"
     "note_id CHAR(36) NOT NULL,\n"
     "text_value TEXT NULL COLLATE KX_CI,\n"
     "number_value NUMERIC NULL,\n"
     "note_id_value CHAR(36) NULL,\n"
     "resource_id_value CHAR(36) NULL,\n"
     "tag_id_value CHAR(36) NULL,\n"
     "FOREIGN KEY(note_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(attribute_id) REFERENCES attribute(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(note_id_value) REFERENCES note(id) ON UPDATE CASCADE ON DELETE CASCADE "
     "DEFERRABLE INITIALLY DEFERRED,\n"
     "FOREIGN KEY(resource_id_value) REFERENCES resource(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(tag_id_value) REFERENCES tag(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {ConfigTableSchema,
     "CREATE TABLE config(\n"
     "key CHAR(64) PRIMARY KEY NOT NULL,\n"
     "value INTEGER NOT NULL\n"
     ");"},
    {CriteriaListItemTableSchema,
     "CREATE TABLE criteria_list_item(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "criteria_list_id INTEGER NOT NULL,\n"
     "parent_id CHAR(36) NULL,\n"
     "position INTEGER NOT NULL,\n"
     "item_type INTEGER NOT NULL,\n"
     "attribute_id CHAR(36) NULL,\n"
     "condition INTEGER NULL,\n"
     "value_type INTEGER NULL,\n"
     "simple_value TEXT NULL,\n"
     "note_id_value CHAR(36) NULL,\n"
     "FOREIGN KEY(criteria_list_id) REFERENCES criteria_list(id) ON UPDATE CASCADE ON DELETE "
     "CASCADE,\n"
     "FOREIGN KEY(attribute_id) REFERENCES attribute(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(note_id_value) REFERENCES note(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {CriteriaListTableSchema,
     "CREATE TABLE criteria_list(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "formatting_rule_id CHAR(36) NULL,\n"
     "perspective_id CHAR(36) NULL,\n"
     "FOREIGN KEY(formatting_rule_id) REFERENCES formatting_rule(id) ON UPDATE CASCADE ON DELETE "
     "CASCADE,\n"
     "FOREIGN KEY(perspective_id) REFERENCES perspective(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {FormFieldTableSchema,
     "CREATE TABLE form_field(\n"
     "form_id CHAR(36) NOT NULL,\n"
     "attribute_id CHAR(36) NULL,\n"
     "height_multiplier NUMERIC NOT NULL,\n"
     "position INTEGER NOT NULL,\n"
     "FOREIGN KEY(form_id) REFERENCES form(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(attribute_id) REFERENCES attribute(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {FormTableSchema,
     "CREATE TABLE form(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "title CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "origin INTEGER NOT NULL DEFAULT 1\n"
     ");"},
    {FormattingRuleTableSchema,
     "CREATE TABLE formatting_rule(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "section_id CHAR(36) NULL,\n"
     "origin INTEGER NOT NULL DEFAULT 1,\n"
     "priority INTEGER NOT NULL,\n"
     "title CHAR(255) NULL COLLATE KX_CI,\n"
     "formatting TEXT NULL,\n"
     "enabled INTEGER NOT NULL DEFAULT 1,\n"
     "FOREIGN KEY(section_id) REFERENCES section(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {NoteTableSchema,
     "CREATE TABLE note(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "section_id CHAR(36) NULL,\n"
     "parent_id CHAR(36) NULL,\n"
     "position INTEGER NULL,\n"
     "FOREIGN KEY(section_id) REFERENCES section(id) ON UPDATE CASCADE ON DELETE RESTRICT,\n"
     "FOREIGN KEY(parent_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE SET NULL DEFERRABLE "
     "INITIALLY DEFERRED\n"
     ");"},
    {NotebookTableSchema,
     "CREATE TABLE notebook(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "title CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "color_code INTEGER NOT NULL,\n"
     "default_note_template_id CHAR(36) NULL,\n"
     "FOREIGN KEY(default_note_template_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE SET "
     "NULL\n"
     ");"},
    {OrderSpecTableSchema,
     "CREATE TABLE order_spec(\n"
     "perspective_id CHAR(36) NOT NULL,\n"
     "attribute_id CHAR(36) NOT NULL,\n"
     "value_type INTEGER NOT NULL,\n"
     "direction INTEGER NOT NULL,\n"
     "spec_type INTEGER NOT NULL,\n"
     "position INTEGER NOT NULL DEFAULT 0,\n"
     "FOREIGN KEY(perspective_id) REFERENCES perspective(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(attribute_id) REFERENCES attribute(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {PerspectiveAttributeTableSchema,
     "CREATE TABLE perspective_attribute(\n"
     "perspective_id CHAR(36) NOT NULL,\n"
     "attribute_id CHAR(36) NOT NULL,\n"
     "position INTEGER NOT NULL,\n"
     "FOREIGN KEY(perspective_id) REFERENCES perspective(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(attribute_id) REFERENCES attribute(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {PerspectiveTableSchema,
     "CREATE TABLE perspective(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "section_id CHAR(36) NULL,\n"
     "origin INTEGER NOT NULL DEFAULT 1,\n"
     "position INTEGER NOT NULL,\n"
     "title CHAR(255) NULL COLLATE KX_CI,\n"
     "visibility INTEGER NOT NULL,\n"
     "options TEXT NULL,\n"
     "FOREIGN KEY(section_id) REFERENCES section(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {PlotFieldTableSchema,
     "CREATE TABLE plot_field(\n"
     "perspective_id CHAR(36) NOT NULL,\n"
     "attribute_id CHAR(36) NOT NULL,\n"
     "color_code INTEGER NOT NULL,\n"
     "label CHAR(255) NOT NULL,\n"
     "FOREIGN KEY(perspective_id) REFERENCES perspective(id) ON UPDATE CASCADE ON DELETE CASCADE,\n"
     "FOREIGN KEY(attribute_id) REFERENCES attribute(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {ResourceDataTableSchema,
     "CREATE TABLE resource_data(\n"
     "sha1 CHAR(40) PRIMARY KEY NOT NULL,\n"
     "data BLOB NOT NULL\n"
     ");"},
    {ResourceTableSchema,
     "CREATE TABLE resource(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "data_size INTEGER NOT NULL,\n"
     "data_sha1 CHAR(40) NOT NULL,\n"
     "created INTEGER NOT NULL,\n"
     "updated INTEGER NOT NULL,\n"
     "name CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "extension CHAR(32) NOT NULL,\n"
     "source_url CHAR(2084) NOT NULL,\n"
     "file_size INTEGER NOT NULL DEFAULT 0,\n"
     "is_link INTEGER NOT NULL DEFAULT 0\n"
     ");"},
    {RevisionItemTableSchema,
     "CREATE TABLE revision_item(\n"
     "id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\n"
     "revision_id INTEGER NULL,\n"
     "sql TEXT NOT NULL,\n"
     "FOREIGN KEY(revision_id) REFERENCES revision(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {RevisionTableSchema,
     "CREATE TABLE revision(\n"
     "id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\n"
     "revision_date INTEGER NOT NULL,\n"
     "user_uuid CHAR(255) NOT NULL,\n"
     "user_info CHAR(255) NOT NULL,\n"
     "action_name CHAR(64) NOT NULL,\n"
     "action_info CHAR(255) NOT NULL,\n"
     "start_item INTEGER NOT NULL,\n"
     "end_item INTEGER NOT NULL\n"
     ");"},
    {SearchNoteDataTableSchema,
     "CREATE TABLE search_note_data(\n"
     "note_id CHAR(36) NOT NULL,\n"
     "title CHAR(255) NOT NULL,\n"
     "tags TEXT NOT NULL,\n"
     "template CHAR(255) NOT NULL,\n"
     "comment TEXT NOT NULL,\n"
     "url CHAR(2048) NOT NULL,\n"
     "custom TEXT NOT NULL,\n"
     "has TEXT NOT NULL,\n"
     "text TEXT NOT NULL,\n"
     "attachments TEXT NOT NULL,\n"
     "filename TEXT NOT NULL,\n"
     "filetype TEXT NOT NULL,\n"
     "alwaystrue TEXT NOT NULL,\n"
     "FOREIGN KEY(note_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE CASCADE\n"
     ");"},
    {SectionGroupTableSchema,
     "CREATE TABLE section_group(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "notebook_id CHAR(36) NOT NULL,\n"
     "parent_id CHAR(36) NULL,\n"
     "origin INTEGER NOT NULL,\n"
     "title CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "default_note_template_id CHAR(36) NULL,\n"
     "FOREIGN KEY(notebook_id) REFERENCES notebook(id) ON UPDATE CASCADE ON DELETE RESTRICT,\n"
     "FOREIGN KEY(parent_id) REFERENCES section_group(id) ON UPDATE CASCADE ON DELETE RESTRICT "
     "DEFERRABLE INITIALLY DEFERRED,\n"
     "FOREIGN KEY(default_note_template_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE SET "
     "NULL\n"
     ");"},
    {SectionTableSchema,
     "CREATE TABLE section(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "section_group_id CHAR(36) NOT NULL,\n"
     "origin INTEGER NOT NULL,\n"
     "position INTEGER NULL,\n"
     "title CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "created INTEGER NOT NULL,\n"
     "updated INTEGER NOT NULL,\n"
     "color_code INTEGER NOT NULL,\n"
     "default_perspective_id CHAR(36) NULL,\n"
     "default_note_template_id CHAR(36) NULL,\n"
     "options TEXT NULL,\n"
     "FOREIGN KEY(section_group_id) REFERENCES section_group(id) ON UPDATE CASCADE ON DELETE "
     "RESTRICT,\n"
     "FOREIGN KEY(default_perspective_id) REFERENCES perspective(id) ON UPDATE CASCADE ON DELETE "
     "RESTRICT DEFERRABLE INITIALLY DEFERRED,\n"
     "FOREIGN KEY(default_note_template_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE SET "
     "NULL\n"
     ");"},
    {TagTableSchema,
     "CREATE TABLE tag(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "parent_id CHAR(36) NULL,\n"
     "name CHAR(255) NOT NULL,\n"
     "normalized_name CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "color_code INTEGER NOT NULL DEFAULT 16,\n"
     "FOREIGN KEY(parent_id) REFERENCES tag(id) ON UPDATE CASCADE ON DELETE RESTRICT DEFERRABLE "
     "INITIALLY DEFERRED\n"
     ");"},
    {TextStyleTableSchema,
     "CREATE TABLE text_style(\n"
     "id CHAR(36) PRIMARY KEY NOT NULL,\n"
     "origin INTEGER NOT NULL,\n"
     "name CHAR(255) NOT NULL COLLATE KX_CI,\n"
     "identifier CHAR(255) NOT NULL,\n"
     "wrapper_tag CHAR(32) NOT NULL,\n"
     "definition TEXT NOT NULL,\n"
     "base_style_id CHAR(36) NULL,\n"
     "options TEXT NULL,\n"
     "FOREIGN KEY(base_style_id) REFERENCES text_style(id) ON UPDATE CASCADE ON DELETE RESTRICT "
     "DEFERRABLE INITIALLY DEFERRED\n"
     ");"},
    {UserNoteTableSchema,
     "CREATE TABLE user_note(\n"
     "user_uuid CHAR(255) NOT NULL,\n"
     "user_info CHAR(255) NOT NULL,\n"
     "note_id CHAR(36) NOT NULL,\n"
     "locked_until NUMERIC NOT NULL,\n"
     "FOREIGN KEY(note_id) REFERENCES note(id) ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE "
     "INITIALLY DEFERRED\n"
     ");"},
};

// All tables share this one test, and its checks are EXPECT and not ASSERT: a mismatch is recorded
// and the loop goes on, so one run lists every table whose text has moved. A failure here means
// that new notebooks would get a definition that differs from the one existing notebooks hold. The
// answer is then to restore the definition, not to adjust the expected text.
TEST(TableSchemasTest, EveryDefinitionPrintsItsStoredText) {
  // A set, so that a name met twice counts once. That is what lets its size at the end reveal a
  // row that was copied and still points to the old function.
  std::set<std::string> names;
  // By reference, since a row is only read. The loop takes whatever rows there are, so on its own
  // it would pass with a row missing; the count after it closes that gap.
  for (const Case& c : kCases) {
    // Kept for the whole pass because its text is needed twice and its name twice. Being const, it
    // can only be printed and asked for its name, so nothing in the loop alters it between the two
    // comparisons.
    const SqlTable table = c.schema();
    // The comparison is by content, std::string against a C string. For config the printed text
    // must be "CREATE TABLE config(", the key line ending in a comma, the value line without one,
    // and ");", joined by three newlines. The name streamed in at the end appears only when the
    // check fails, and tells which row it was, as the source line is the same for all of them.
    EXPECT_EQ(table.ToString(), c.expected) << table.GetName();
    // Builds the definition a second time and prints the first one again. Both must agree, so a
    // function that kept state between calls, or gave out a table that an earlier call had already
    // added to, would show up here even if its first result was right.
    EXPECT_EQ(c.schema().ToString(), table.ToString());
    // The name comes from the built table and not from the row, so it is the function's own answer
    // that is counted. Two functions that gave the same table name would collapse into one entry.
    names.insert(table.GetName());
  }
  // Catches what the text checks cannot: a row left out, or one entered twice. With 24 rows of
  // which two call the same function, every text could still match, but the set would hold 23
  // names. The u suffix keeps both sides unsigned, as size() is.
  EXPECT_EQ(names.size(), 24u);
}

}  // namespace
}  // namespace KestrinCore
