/*
 * Defines the notebook's tables as SqlTable objects: columns, defaults, collations and foreign
 * keys. Small helpers build the recurring column and key forms, one function per table puts them
 * together, and AllTableSchemas gathers the results into a list built once, which TableSchemaNamed
 * searches by name. The delete actions decide what disappears together: rows that describe a note
 * or perspective go with it, while containers such as sections refuse deletion while something
 * still lies in them.
 */
#include "schema/table_schemas.h"

#include <vector>

#include "schema/built_in_tables.h"
#include "sql/database_constants.h"

namespace KestrinCore {

namespace {

namespace DC = DatabaseConstants;

// SQLite does not enforce the lengths in these declarations; a CHAR type only gives the column
// text affinity, so a longer value is stored whole.
const char* const kId = "CHAR(36)";
const char* const kInteger = "INTEGER";
const char* const kNumeric = "NUMERIC";
const char* const kText = "TEXT";
const char* const kBlob = "BLOB";
const char* const kName = "CHAR(255)";
const char* const kShortName = "CHAR(32)";
const char* const kKey = "CHAR(64)";
const char* const kSha1 = "CHAR(40)";

const std::string kCaseInsensitive = BuiltInTables::CaseInsensitiveCollation;

// NOT NULL is stated beside PRIMARY KEY because SQLite otherwise accepts NULL in a primary key
// that is not INTEGER.
SqlColumn IdColumn(const std::string& name = "id") {
  return SqlColumn(name).Type(kId).PrimaryKey().NotNull();
}

SqlColumn Required(const std::string& name, const std::string& type) {
  return SqlColumn(name).Type(type).NotNull();
}

SqlColumn Optional(const std::string& name, const std::string& type) {
  return SqlColumn(name).Type(type).Null();
}

// An immediate key is checked when the statement ends, a deferred one at commit, so a row may be
// written before the row it names if both are in one transaction.
enum class Deferral { Immediate, Deferred };

// Every reference follows an id change of the row it names.
SqlForeignKey Reference(const std::string& column, const std::string& table,
                        ReferentialAction onDelete, Deferral deferral = Deferral::Immediate) {
  SqlForeignKey key(column);
  key.References(table, "id").OnUpdate(ReferentialAction::Cascade).OnDelete(onDelete);
  if (deferral == Deferral::Deferred) key.Deferred();
  return key;
}

// On deletion of the named row, Cascade deletes the referring rows, Restrict refuses the deletion
// and SetNull clears the reference. In SQLite, Restrict refuses at once even on a deferred key, so
// deferral there helps only with the order of writes.
const ReferentialAction kCascade = ReferentialAction::Cascade;
const ReferentialAction kRestrict = ReferentialAction::Restrict;
const ReferentialAction kSetNull = ReferentialAction::SetNull;

}  // namespace

SqlTable AttributeTableSchema() {
  SqlTable table(DC::AttributeTable);
  // The collation on title and category makes comparisons and sorting on them use it unless a
  // query names another.
  table << IdColumn() << Required("origin", kInteger) << Required("type", kInteger)
        << Required("visible", kInteger) << Required("editable", kInteger)
        << Required("title", kName).Collate(kCaseInsensitive)
        << Required("category", kName).Collate(kCaseInsensitive) << Optional("data", kText);
  return table;
}

// A value row goes with its note, its attribute, or the note, resource or tag it points to. Only
// note_id_value is deferred: a value may link to a note inserted later in the transaction, but the
// note that owns it must already exist. The unused value columns can stay NULL, and a NULL
// reference is not checked.
SqlTable AttributeValueTableSchema() {
  SqlTable table(DC::AttributeValueTable);
  table << Required("attribute_id", kId) << Required("note_id", kId)
        << Optional("text_value", kText).Collate(kCaseInsensitive)
        << Optional("number_value", kNumeric) << Optional("note_id_value", kId)
        << Optional("resource_id_value", kId) << Optional("tag_id_value", kId)
        << Reference("note_id", DC::NoteTable, kCascade)
        << Reference("attribute_id", DC::AttributeTable, kCascade)
        << Reference("note_id_value", DC::NoteTable, kCascade, Deferral::Deferred)
        << Reference("resource_id_value", DC::ResourceTable, kCascade)
        << Reference("tag_id_value", DC::TagTable, kCascade);
  return table;
}

SqlTable ConfigTableSchema() {
  SqlTable table(DC::ConfigTable);
  // Spelled out because IdColumn would declare the key as CHAR(36).
  table << SqlColumn("key").Type(kKey).PrimaryKey().NotNull() << Required("value", kInteger);
  return table;
}

SqlTable CriteriaListItemTableSchema() {
  SqlTable table(DC::CriteriaListItemTable);
  // criteria_list_id holds a 36-character id although it is declared INTEGER: SQLite keeps
  // the hyphenated text as text, and files depend on the declaration as it stands.
  table << IdColumn() << Required("criteria_list_id", kInteger) << Optional("parent_id", kId)
        << Required("position", kInteger) << Required("item_type", kInteger)
        << Optional("attribute_id", kId) << Optional("condition", kInteger)
        << Optional("value_type", kInteger) << Optional("simple_value", kText)
        << Optional("note_id_value", kId)
        << Reference("criteria_list_id", DC::CriteriaListTable, kCascade)
        << Reference("attribute_id", DC::AttributeTable, kCascade)
        << Reference("note_id_value", DC::NoteTable, kCascade);
  return table;
}

// A list can belong to a formatting rule or to a perspective, so both references may be NULL.
// Deleting the owner deletes the list, and that in turn deletes its items through
// criteria_list_id.
SqlTable CriteriaListTableSchema() {
  SqlTable table(DC::CriteriaListTable);
  table << IdColumn() << Optional("formatting_rule_id", kId) << Optional("perspective_id", kId)
        << Reference("formatting_rule_id", DC::FormattingRuleTable, kCascade)
        << Reference("perspective_id", DC::PerspectiveTable, kCascade);
  return table;
}

SqlTable FormFieldTableSchema() {
  SqlTable table(DC::FormFieldTable);
  table << Required("form_id", kId) << Optional("attribute_id", kId)
        << Required("height_multiplier", kNumeric) << Required("position", kInteger)
        << Reference("form_id", DC::FormTable, kCascade)
        << Reference("attribute_id", DC::AttributeTable, kCascade);
  return table;
}

SqlTable FormTableSchema() {
  SqlTable table(DC::FormTable);
  // An INSERT that leaves out origin stores 1.
  table << IdColumn() << Required("title", kName).Collate(kCaseInsensitive)
        << Required("origin", kInteger).Default(1);
  return table;
}

SqlTable FormattingRuleTableSchema() {
  SqlTable table(DC::FormattingRuleTable);
  table << IdColumn() << Optional("section_id", kId) << Required("origin", kInteger).Default(1)
        << Required("priority", kInteger) << Optional("title", kName).Collate(kCaseInsensitive)
        << Optional("formatting", kText) << Required("enabled", kInteger).Default(1)
        << Reference("section_id", DC::SectionTable, kCascade);
  return table;
}

// Deleting a parent sets parent_id of its children to NULL, which makes them top-level notes of
// their section with their positions unchanged, so they can collide with notes already there. A
// section cannot be deleted while notes name it. The parent key is deferred, so a child may be
// written before its parent. Code that inserts without a column list depends on this column order.
SqlTable NoteTableSchema() {
  SqlTable table(DC::NoteTable);
  table << IdColumn() << Optional("section_id", kId) << Optional("parent_id", kId)
        << Optional("position", kInteger) << Reference("section_id", DC::SectionTable, kRestrict)
        << Reference("parent_id", DC::NoteTable, kSetNull, Deferral::Deferred);
  return table;
}

// The template reference closes a circle: the note lies in a section, the section in a group, and
// the group in this notebook. The column is nullable, so the notebook can be inserted first and
// given its template once the note exists.
SqlTable NotebookTableSchema() {
  SqlTable table(DC::NotebookTable);
  table << IdColumn() << Required("title", kName).Collate(kCaseInsensitive)
        << Required("color_code", kInteger) << Optional("default_note_template_id", kId)
        << Reference("default_note_template_id", DC::NoteTable, kSetNull);
  return table;
}

// A perspective can have several rows, told apart by position. Rows that leave position out all
// get 0, and their order is then undefined.
SqlTable OrderSpecTableSchema() {
  SqlTable table(DC::OrderSpecTable);
  table << Required("perspective_id", kId) << Required("attribute_id", kId)
        << Required("value_type", kInteger) << Required("direction", kInteger)
        << Required("spec_type", kInteger) << Required("position", kInteger).Default(0)
        << Reference("perspective_id", DC::PerspectiveTable, kCascade)
        << Reference("attribute_id", DC::AttributeTable, kCascade);
  return table;
}

// Nothing in this definition bars a repeated pair of perspective and attribute, so a second run of
// AssignAttributesToPerspectives is not stopped by it.
SqlTable PerspectiveAttributeTableSchema() {
  SqlTable table(DC::PerspectiveAttributeTable);
  table << Required("perspective_id", kId) << Required("attribute_id", kId)
        << Required("position", kInteger)
        << Reference("perspective_id", DC::PerspectiveTable, kCascade)
        << Reference("attribute_id", DC::AttributeTable, kCascade);
  return table;
}

// Deleting a perspective takes its order specs, shown attributes, plot fields and criteria lists
// along. A section that names it as default_perspective_id blocks the deletion.
SqlTable PerspectiveTableSchema() {
  SqlTable table(DC::PerspectiveTable);
  table << IdColumn() << Optional("section_id", kId) << Required("origin", kInteger).Default(1)
        << Required("position", kInteger) << Optional("title", kName).Collate(kCaseInsensitive)
        << Required("visibility", kInteger) << Optional("options", kText)
        << Reference("section_id", DC::SectionTable, kCascade);
  return table;
}

SqlTable PlotFieldTableSchema() {
  SqlTable table(DC::PlotFieldTable);
  table << Required("perspective_id", kId) << Required("attribute_id", kId)
        << Required("color_code", kInteger) << Required("label", kName)
        << Reference("perspective_id", DC::PerspectiveTable, kCascade)
        << Reference("attribute_id", DC::AttributeTable, kCascade);
  return table;
}

// The hash is the primary key, so equal content is held once and several resource rows can name
// the same data row.
SqlTable ResourceDataTableSchema() {
  SqlTable table(DC::ResourceDataTable);
  table << SqlColumn("sha1").Type(kSha1).PrimaryKey().NotNull() << Required("data", kBlob);
  return table;
}

SqlTable ResourceTableSchema() {
  SqlTable table(DC::ResourceTable);
  // data_sha1 names a resource_data row, but no key ties them: unused data is swept after
  // each write instead.
  table << IdColumn() << Required("data_size", kInteger) << Required("data_sha1", kSha1)
        << Required("created", kInteger) << Required("updated", kInteger)
        << Required("name", kName).Collate(kCaseInsensitive) << Required("extension", kShortName)
        << Required("source_url", "CHAR(2084)") << Required("file_size", kInteger).Default(0)
        << Required("is_link", kInteger).Default(0);
  return table;
}

SqlTable RevisionItemTableSchema() {
  SqlTable table(DC::RevisionItemTable);
  // AUTOINCREMENT keeps SQLite from giving the id of a deleted row to a new one, so a higher id is
  // always a later item.
  table << SqlColumn("id").Type(kInteger).PrimaryKey().AutoIncrement().NotNull()
        << Optional("revision_id", kInteger) << Required("sql", kText)
        << Reference("revision_id", DC::RevisionTable, kCascade);
  return table;
}

// The columns start_item and end_item are plain integers: no key ties them to revision_item, and
// deleting items leaves them as they are.
SqlTable RevisionTableSchema() {
  SqlTable table(DC::RevisionTable);
  table << SqlColumn("id").Type(kInteger).PrimaryKey().AutoIncrement().NotNull()
        << Required("revision_date", kInteger) << Required("user_uuid", kName)
        << Required("user_info", kName) << Required("action_name", kKey)
        << Required("action_info", kName) << Required("start_item", kInteger)
        << Required("end_item", kInteger);
  return table;
}

SqlTable SearchNoteDataTableSchema() {
  SqlTable table(DC::SearchNoteDataTable);
  // Every column is NOT NULL, so a note without tags or a comment needs empty strings here. The
  // row goes with its note.
  table << Required("note_id", kId) << Required("title", kName) << Required("tags", kText)
        << Required("template", kName) << Required("comment", kText)
        << Required("url", "CHAR(2048)") << Required("custom", kText) << Required("has", kText)
        << Required("text", kText) << Required("attachments", kText) << Required("filename", kText)
        << Required("filetype", kText) << Required(AlwaysTrueColumn, kText)
        << Reference("note_id", DC::NoteTable, kCascade);
  return table;
}

// A group at the top has a NULL parent_id. The parent key is deferred, so groups can be written in
// any order within a transaction, but a group that still has subgroups or sections cannot be
// deleted.
SqlTable SectionGroupTableSchema() {
  SqlTable table(DC::SectionGroupTable);
  table << IdColumn() << Required("notebook_id", kId) << Optional("parent_id", kId)
        << Required("origin", kInteger) << Required("title", kName).Collate(kCaseInsensitive)
        << Optional("default_note_template_id", kId)
        << Reference("notebook_id", DC::NotebookTable, kRestrict)
        << Reference("parent_id", DC::SectionGroupTable, kRestrict, Deferral::Deferred)
        << Reference("default_note_template_id", DC::NoteTable, kSetNull);
  return table;
}

// A section and its default perspective name each other. The perspective's key to the section is
// immediate and this one is deferred, so the section is inserted first, then the perspective, and
// the reference is checked at commit.
SqlTable SectionTableSchema() {
  SqlTable table(DC::SectionTable);
  table << IdColumn() << Required("section_group_id", kId) << Required("origin", kInteger)
        << Optional("position", kInteger) << Required("title", kName).Collate(kCaseInsensitive)
        << Required("created", kInteger) << Required("updated", kInteger)
        << Required("color_code", kInteger) << Optional("default_perspective_id", kId)
        << Optional("default_note_template_id", kId) << Optional("options", kText)
        << Reference("section_group_id", DC::SectionGroupTable, kRestrict)
        << Reference("default_perspective_id", DC::PerspectiveTable, kRestrict, Deferral::Deferred)
        << Reference("default_note_template_id", DC::NoteTable, kSetNull);
  return table;
}

// Only normalized_name carries the collation; name compares byte by byte. A tag with child tags
// cannot be deleted until they are moved or removed.
SqlTable TagTableSchema() {
  SqlTable table(DC::TagTable);
  table << IdColumn() << Optional("parent_id", kId) << Required("name", kName)
        << Required("normalized_name", kName).Collate(kCaseInsensitive)
        << Required("color_code", kInteger).Default(16)
        << Reference("parent_id", DC::TagTable, kRestrict, Deferral::Deferred);
  return table;
}

// A style that others are based on cannot be deleted, yet a derived style may be written before
// its base.
SqlTable TextStyleTableSchema() {
  SqlTable table(DC::TextStyleTable);
  table << IdColumn() << Required("origin", kInteger)
        << Required("name", kName).Collate(kCaseInsensitive) << Required("identifier", kName)
        << Required("wrapper_tag", kShortName) << Required("definition", kText)
        << Optional("base_style_id", kId) << Optional("options", kText)
        << Reference("base_style_id", DC::TextStyleTable, kRestrict, Deferral::Deferred);
  return table;
}

SqlTable UserNoteTableSchema() {
  SqlTable table(DC::UserNoteTable);
  // The definition has no primary key, so it does not itself limit a user or a note to one row.
  table << Required("user_uuid", kName) << Required("user_info", kName) << Required("note_id", kId)
        << Required("locked_until", kNumeric)
        << Reference("note_id", DC::NoteTable, kCascade, Deferral::Deferred);
  return table;
}

// The list is in table order by name, not by dependency: attribute_value comes before the note
// table it refers to. SQLite accepts that, because it does not look up the referenced table when a
// table is created. A new table must be added here, or TableSchemaNamed will not find it.
const std::vector<SqlTable>& AllTableSchemas() {
  using Schema = SqlTable (*)();
  static constexpr Schema kSchemas[] = {AttributeTableSchema,      AttributeValueTableSchema,
                                        ConfigTableSchema,         CriteriaListItemTableSchema,
                                        CriteriaListTableSchema,   FormFieldTableSchema,
                                        FormTableSchema,           FormattingRuleTableSchema,
                                        NoteTableSchema,           NotebookTableSchema,
                                        OrderSpecTableSchema,      PerspectiveAttributeTableSchema,
                                        PerspectiveTableSchema,    PlotFieldTableSchema,
                                        ResourceDataTableSchema,   ResourceTableSchema,
                                        RevisionItemTableSchema,   RevisionTableSchema,
                                        SearchNoteDataTableSchema, SectionGroupTableSchema,
                                        SectionTableSchema,        TagTableSchema,
                                        TextStyleTableSchema,      UserNoteTableSchema};
  // Each definition is built once: a notebook that starts recording asks for twenty of them.
  static const std::vector<SqlTable> tables = [] {
    std::vector<SqlTable> built;
    for (Schema schema : kSchemas) built.push_back(schema());
    return built;
  }();
  return tables;
}

// Returns a copy, so the caller may change it without touching the shared list. The comparison is
// exact, although SQLite itself ignores case in table names; an unknown name gives an empty
// optional.
std::optional<SqlTable> TableSchemaNamed(const std::string& name) {
  for (const SqlTable& table : AllTableSchemas()) {
    if (table.GetName() == name) return table;
  }
  return std::nullopt;
}

}  // namespace KestrinCore
