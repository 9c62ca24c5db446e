/*
 * Composes the SQL texts of the notebook schema from table names, column lists and the table
 * schemas' own output; nothing here runs them. The public getters return references to
 * function-local statics, so each list or text is built on first use and stays valid until the
 * program ends. The full creation list takes in the search list, which is also available
 * separately. The tag lineage view belongs to neither list and has to be executed by itself.
 */
#include "schema/schema_statements.h"

#include "base/unicode_sqlite.h"
#include "schema/table_schemas.h"
#include "sql/database_constants.h"

namespace KestrinCore {

namespace {

namespace DC = DatabaseConstants;

// Joins the parts without adding a space after create, so that text must end in one. With "note",
// "parent_id" and "(parent_id)" the result names the index note_parent_id and ends in " ON
// note(parent_id)".
std::string IndexStatementOf(const char* create, const std::string& table,
                             const std::string& suffix, const std::string& columns) {
  return std::string(create) + table + "_" + suffix + " ON " + table + columns;
}

// The recursion starts at notes without a parent and adds one path segment per level, so a note
// whose chain of parents never reaches such a root is missing from the view. Each segment is the
// position padded on the left with dots to ten characters: 5 becomes ".........5" and 4096 becomes
// "......4096". A dot sorts below the digits, so ordering by path as text orders siblings by
// number, for non-negative positions of up to ten digits.
std::string TreeViewStatement() {
  return "CREATE VIEW IF NOT EXISTS " + DC::TreeView +
         " AS WITH RECURSIVE tree(id, section_id, parent_id, position, depth, path) AS ( SELECT "
         "n.id, n.section_id, n.parent_id, n.position, 0, substr('..........'||n.position, -10, "
         "10) FROM note n WHERE n.parent_id IS NULL UNION ALL SELECT n.id, n.section_id, "
         "n.parent_id, n.position, tree.depth + 1, tree.path || "
         "substr('..........'||n.position, -10, 10) FROM note n, tree WHERE n.parent_id = "
         "tree.id ) SELECT id, section_id, depth, path FROM tree";
}

// The columns of search_note_data and of the full-text table over it, in table order.
std::vector<std::string> SearchColumns() {
  // fts5 reads an external content table by column name, so a name listed here must exist in
  // search_note_data with the same spelling.
  return {"note_id", "title", "tags",        "template", "comment",  "url",           "custom",
          "has",     "text",  "attachments", "filename", "filetype", AlwaysTrueColumn};
}

// Puts prefix before each column but firstSuffix after the first alone: "new." and "" give
// "new.note_id, new.title, ...", while "" and " UNINDEXED" give "note_id UNINDEXED, title, ...".
// An empty text marks the first round.
std::string JoinColumns(const std::string& prefix, const char* firstSuffix) {
  std::string text;
  for (const std::string& column : SearchColumns()) {
    if (text.empty()) {
      text = prefix + column + firstSuffix;
    } else {
      text += ", " + prefix + column;
    }
  }
  return text;
}

// The section sign is the single byte 0xA7, not its UTF-8 form: the unicode61 tokenizer under
// ours reads a lone byte below 0xC0 as that code point, so "_" and U+00A7 both count as parts
// of words. Existing files hold exactly this byte.
const char* const kTokenizerArguments = " remove_diacritics 2 tokenchars '_\xA7'";

}  // namespace

// With content= set, fts5 keeps only its index and fetches column values from search_note_data by
// rowid. The note id can be read from the table but is not searchable. The tokenizer has to be
// registered on the connection before this statement runs, and its specification stands in double
// quotes because the arguments contain single ones.
const std::string& SearchTableStatement() {
  static const std::string statement =
      "CREATE VIRTUAL TABLE IF NOT EXISTS " + DC::SearchNoteTable + " USING fts5(" +
      JoinColumns("", " UNINDEXED") + ", content='" + DC::SearchNoteDataTable + "', tokenize = \"" +
      kWordTokenizerName + kTokenizerArguments + "\");";
  return statement;
}

namespace {

// The rowid is passed explicitly because it is the only link between an index entry and its
// content row.
std::string SearchInsert() {
  return "INSERT INTO " + DC::SearchNoteTable + "(rowid, " + JoinColumns("", "") +
         ") VALUES(new.rowid, " + JoinColumns("new.", "") + ");";
}

// The old tokens go before the change, while search_note_data still holds what the external
// content table needs to remove them; the new ones after it.
std::vector<std::string> SearchTriggerStatements() {
  const std::string& data = DC::SearchNoteDataTable;
  const std::string remove =
      " BEGIN DELETE FROM " + DC::SearchNoteTable + " WHERE rowid = old.rowid; END;";
  const std::string insert = " BEGIN " + SearchInsert() + " END;";
  // An update fires _bu and then _au, which removes the entry under the old rowid and enters the
  // new values under the new one. An insert or a delete needs just one of the two halves.
  return {
      "CREATE TRIGGER IF NOT EXISTS " + data + "_bu BEFORE UPDATE ON " + data + remove,
      "CREATE TRIGGER IF NOT EXISTS " + data + "_bd BEFORE DELETE ON " + data + remove,
      "CREATE TRIGGER IF NOT EXISTS " + data + "_au AFTER UPDATE ON " + data + insert,
      "CREATE TRIGGER IF NOT EXISTS " + data + "_ai AFTER INSERT ON " + data + insert,
  };
}

// Most values hold no resource; a look-up by one always names it, so the empty ones need no entry.
const char* const kResourceIdValueIndexColumns =
    "(resource_id_value) WHERE resource_id_value IS NOT NULL";

// SQLite refuses an index on a table that does not exist yet, so an index must come after its
// table. The order is also visible in sqlite_master, where the tests compare it entry by entry.
std::vector<std::string> BuildSchemaCreationStatements() {
  std::vector<std::string> s;
  auto table = [&s](SqlTable (*schema)()) { s.push_back(schema().ToString()); };
  auto index = [&s](const std::string& t, const std::string& suffix, const std::string& columns) {
    s.push_back(IndexStatement(t, suffix, columns));
  };
  auto uniqueIndex = [&s](const std::string& t, const std::string& suffix,
                          const std::string& columns) {
    s.push_back(UniqueIndexStatement(t, suffix, columns));
  };

  table(NotebookTableSchema);
  index(DC::NotebookTable, "default_note_template_id", "(default_note_template_id)");

  table(SectionGroupTableSchema);
  index(DC::SectionGroupTable, "notebook_id", "(notebook_id)");
  index(DC::SectionGroupTable, "parent_id", "(parent_id)");
  index(DC::SectionGroupTable, "default_note_template_id", "(default_note_template_id)");

  table(SectionTableSchema);
  index(DC::SectionTable, "section_group_id", "(section_group_id)");
  index(DC::SectionTable, "position", "(position)");
  index(DC::SectionTable, "default_perspective_id", "(default_perspective_id)");
  index(DC::SectionTable, "default_note_template_id", "(default_note_template_id)");

  table(AttributeTableSchema);

  table(FormTableSchema);
  table(FormFieldTableSchema);
  index(DC::FormFieldTable, "form_id", "(form_id)");
  index(DC::FormFieldTable, "attribute_id", "(attribute_id)");

  table(TextStyleTableSchema);
  // Two styles cannot share an identifier, though SQLite lets NULL repeat in a unique index.
  uniqueIndex(DC::TextStyleTable, "identifier", "(identifier)");
  index(DC::TextStyleTable, "base_style_id", "(base_style_id)");

  table(NoteTableSchema);
  index(DC::NoteTable, "section_id_id", "(section_id, id)");
  index(DC::NoteTable, "parent_id", "(parent_id)");

  table(ResourceDataTableSchema);
  table(ResourceTableSchema);
  index(DC::ResourceTable, "data_sha1", "(data_sha1)");

  const std::string& values = DC::AttributeValueTable;
  table(AttributeValueTableSchema);
  index(values, "attribute_id", "(attribute_id, note_id)");
  index(values, "note_id", "(note_id)");
  // Leading with attribute_id lets a range of numbers be searched within one attribute, and the
  // WHERE clause keeps values of other kinds out of the index.
  index(values, "number_value", "(attribute_id, number_value) WHERE number_value IS NOT NULL");
  index(values, "text_value", "(text_value, note_id) WHERE text_value IS NOT NULL");
  index(values, "note_id_value", "(note_id_value, note_id) WHERE note_id_value IS NOT NULL");
  index(values, "resource_id_value", kResourceIdValueIndexColumns);
  index(values, "tag_id_value", "(tag_id_value, note_id) WHERE tag_id_value IS NOT NULL");

  table(CriteriaListTableSchema);
  table(CriteriaListItemTableSchema);
  index(DC::CriteriaListTable, "formatting_rule_id", "(formatting_rule_id)");
  index(DC::CriteriaListTable, "perspective_id", "(perspective_id)");
  index(DC::CriteriaListItemTable, "criteria_list_id", "(criteria_list_id)");
  index(DC::CriteriaListItemTable, "parent_id", "(parent_id)");
  index(DC::CriteriaListItemTable, "position", "(position)");
  index(DC::CriteriaListItemTable, "attribute_id", "(attribute_id)");
  index(DC::CriteriaListItemTable, "note_id_value", "(note_id_value)");

  table(FormattingRuleTableSchema);
  index(DC::FormattingRuleTable, "section_id", "(section_id)");

  table(PerspectiveAttributeTableSchema);
  table(OrderSpecTableSchema);
  table(PlotFieldTableSchema);
  table(PerspectiveTableSchema);
  index(DC::PerspectiveTable, "section_id", "(section_id)");
  index(DC::PerspectiveAttributeTable, "perspective_id", "(perspective_id)");
  index(DC::PerspectiveAttributeTable, "attribute_id", "(attribute_id)");
  index(DC::PerspectiveAttributeTable, "position", "(position)");
  index(DC::OrderSpecTable, "perspective_id", "(perspective_id)");
  index(DC::OrderSpecTable, "attribute_id", "(attribute_id)");
  index(DC::OrderSpecTable, "position", "(position)");
  index(DC::PlotFieldTable, "perspective_id", "(perspective_id)");
  index(DC::PlotFieldTable, "attribute_id", "(attribute_id)");

  table(TagTableSchema);
  index(DC::TagTable, "parent_id", "(parent_id)");
  index(DC::TagTable, "normalized_name", "(normalized_name)");

  table(UserNoteTableSchema);
  // Allows at most one user_note row for a given note_id.
  uniqueIndex(DC::UserNoteTable, "note_id", "(note_id)");

  s.push_back(TreeViewStatement());

  for (const std::string& statement : SearchIndexCreationStatements()) s.push_back(statement);

  table(RevisionTableSchema);
  table(RevisionItemTableSchema);
  index(DC::RevisionItemTable, "revision_id", "(revision_id)");

  table(ConfigTableSchema);
  return s;
}

}  // namespace

std::string IndexStatement(const std::string& table, const std::string& suffix,
                           const std::string& columns) {
  return IndexStatementOf("CREATE INDEX IF NOT EXISTS ", table, suffix, columns);
}

std::string UniqueIndexStatement(const std::string& table, const std::string& suffix,
                                 const std::string& columns) {
  return IndexStatementOf("CREATE UNIQUE INDEX IF NOT EXISTS ", table, suffix, columns);
}

// Uses the same column text as the creation list, so both routes store the same index. An index
// that already has this name is left as it is, even if its definition differs; it must be dropped
// first to be replaced.
std::string ResourceIdValueIndexStatement() {
  return IndexStatement(DC::AttributeValueTable, "resource_id_value", kResourceIdValueIndexColumns);
}

const std::vector<std::string>& SearchIndexCreationStatements() {
  static const std::vector<std::string> statements = [] {
    // search_note_data comes first because its index and the triggers cannot be created without
    // it.
    std::vector<std::string> s{SearchNoteDataTableSchema().ToString(),
                               IndexStatement(DC::SearchNoteDataTable, "note_id", "(note_id)"),
                               SearchTableStatement()};
    for (std::string& trigger : SearchTriggerStatements()) s.push_back(std::move(trigger));
    return s;
  }();
  return statements;
}

const std::vector<std::string>& SchemaCreationStatements() {
  static const std::vector<std::string> statements = BuildSchemaCreationStatements();
  return statements;
}

// A root tag's path is its own normalized name at depth 0, and each level below appends "/" and
// the child's name: work, plans and q1 nested in that order give "work/plans/q1" at depth 2.
// Running it again is harmless, but an existing view keeps its old text.
const std::string& TagLineageViewStatement() {
  static const std::string statement =
      "CREATE VIEW IF NOT EXISTS " + DatabaseConstants::TagLineageView +
      " AS WITH RECURSIVE lineage(id, parent_id, normalized_name, depth, path) AS ( SELECT t.id, "
      "t.parent_id, t.normalized_name, 0, t.normalized_name FROM tag t WHERE t.parent_id IS NULL "
      "UNION ALL SELECT t.id, t.parent_id, t.normalized_name, lineage.depth + 1, lineage.path || "
      "'/'||t.normalized_name FROM tag t, lineage WHERE t.parent_id = lineage.id ) SELECT id, "
      "depth, normalized_name, path FROM lineage";
  return statement;
}

}  // namespace KestrinCore
