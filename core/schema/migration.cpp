#include "schema/migration.h"

#include <Poco/Data/Session.h>
#include <Poco/Nullable.h>

#include "api/value.h"
#include "base/poco_uuid.h"
#include "schema/schema_statements.h"
#include "schema/sibling_positions.h"
#include "schema/system_attributes.h"
#include "schema/table_schemas.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {

namespace {

namespace DC = DatabaseConstants;

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

const int kTextValueType = static_cast<int>(ValueType::Text);
const int kTagCollectionValueType = static_cast<int>(ValueType::TagCollection);

}  // namespace

Migration::Migration(DatabaseSchema& schema, Poco::Data::Session& session, FileFormatVersion target)
    : schema_(schema), session_(session), target_(target) {}

bool Migration::Run(const FileFormatVersion& fileVersion) {
  if (!(fileVersion < target_)) return false;
  Execute();
  return true;
}

void Migration::Execute() {
  // Directly on the session: an upgrade runs before any connection-level transaction exists.
  session_.begin();
  try {
    Apply();
    SetSqliteDatabaseUserVersion(session_, target_);
    session_.commit();
  } catch (...) {
    try {
      session_.rollback();
    } catch (...) {
      // The step's own failure is the one worth reporting; a failed rollback adds nothing.
    }
    throw;
  }
}

bool Migration::ColumnExists(const std::string& table, const std::string& column) {
  for (const TableColumnInfo& info : GetTableInfo(session_, table).columns) {
    if (info.name == column) return true;
  }
  return false;
}

void Migration41_0::Apply() {
  if (TableExists(session_, DC::PerspectiveAttributeTable)) return;
  session_ << PerspectiveAttributeTableSchema().ToString(), now;
  AssignAttributesToPerspectives(session_);
  session_ << IndexStatement(DC::PerspectiveAttributeTable, "perspective_id", "(perspective_id)"),
      now;
}

void Migration42_0::Apply() {
  if (ColumnExists(DC::SectionTable, "options")) return;
  session_ << "ALTER TABLE section ADD COLUMN options TEXT", now;
}

void Migration43_2::Apply() {
  Poco::Nullable<int64_t> duplicates;
  session_ << "SELECT count(*) FROM note GROUP BY section_id, parent_id, position HAVING "
              "count(*) > 1 LIMIT 1",
      into(duplicates), now;
  if (!duplicates.isNull()) RebalanceNotePositions(session_);
}

void Migration43_3::Apply() {
  // title compares case-insensitively, so the old title in any letter case is renamed.
  session_ << "UPDATE attribute SET title = 'Source URL (user)' WHERE title = 'Source URL'", now;
}

void Migration43_4::Apply() {
  // A file that lacks the index must still open.
  session_ << "DROP INDEX IF EXISTS tag_normalized_name", now;
  session_ << IndexStatement(DC::TagTable, "normalized_name", "(normalized_name)"), now;
}

void Migration43_5::Apply() {
  session_ << FormatSql(
      "UPDATE order_spec SET value_type = %d WHERE attribute_id = :attributeId AND "
      "value_type = %d",
      kTagCollectionValueType, kTextValueType),
      Poco::Data::Keywords::bind(UuidToStdString(GetSystemAttributeId(SystemAttribute::Tags))), now;
}

void Migration43_6::Apply() {
  int64_t existing = 0;
  session_ << "SELECT count(*) FROM text_style WHERE identifier = 'link---internal'",
      into(existing), now;
  if (existing > 0) return;

  std::string id = PocoUuid().ToStdString();
  // Without a style "link" the new style has no base: an empty id would break the deferred
  // key to text_style and fail the step on every opening.
  Poco::Nullable<std::string> baseId;
  session_ << "SELECT id FROM text_style WHERE identifier = 'link'", into(baseId), now;
  session_ << "INSERT OR REPLACE INTO text_style(id, origin, name, identifier, wrapper_tag, "
              "definition, base_style_id) VALUES (?, 0, 'Link - Internal', 'link---internal', "
              "'a', 'color: #008000;', ?)",
      use(id), use(baseId), now;
}

void Migration43_7::Apply() {
  // A table's tokenizer is fixed when it is made; its content in search_note_data stays, and
  // the new table's index is built from it.
  session_ << "DROP TABLE IF EXISTS " + DC::SearchNoteTable, now;
  session_ << SearchTableStatement(), now;
  session_ << FormatSql("INSERT INTO %s(%s) VALUES('rebuild')", DC::SearchNoteTable,
                        DC::SearchNoteTable),
      now;
}

void Migration43_8::Apply() {
  session_ << "DROP INDEX IF EXISTS note_position", now;
  session_ << "DROP INDEX IF EXISTS attribute_value_resource_id_value", now;
  session_ << ResourceIdValueIndexStatement(), now;
}

}  // namespace KestrinCore
