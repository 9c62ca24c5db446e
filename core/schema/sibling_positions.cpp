#include "schema/sibling_positions.h"

#include <memory>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Types.h>

#include "api/uuid.h"
#include "base/poco_uuid.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/select_statement.h"

namespace KestrinCore {

namespace {

using Poco::Data::Keywords::now;

const Poco::UInt64 kStep = 1024;

// NULL, an empty text and a text that is no identifier all name the null id.
PocoUuid IdFromColumn(const Poco::Dynamic::Var& text) {
  Poco::UUID value;
  if (!text.isEmpty() && !value.tryParse(text.convert<std::string>())) value = Poco::UUID::null();
  return PocoUuid(value);
}

}  // namespace

std::string GetSectionAndParentWhereClausePart(const Uuid& /*sectionId*/, const Uuid& parentId,
                                               bool topLevelBySection) {
  if (parentId.IsNull() && topLevelBySection)
    return "+parent_id IS NULL AND section_id = :siblings";
  if (parentId.IsNull()) {
    // The unary plus keeps the planner on the parent index: by the section's it reads every note
    // of the section to find its few top-level ones.
    return "parent_id IS NULL AND +section_id = :siblings";
  }
  return "parent_id = :siblings";
}

std::string SiblingGroupIdText(const Uuid& sectionId, const Uuid& parentId) {
  return UuidToStdString(parentId.IsNull() ? sectionId : parentId);
}

uint64_t RebalanceNotesAtAndAfterPosition(Poco::Data::Session& session, const Uuid& sectionId,
                                          const Uuid& parentId, uint64_t position,
                                          bool topLevelBySection) {
  // Positions are written as 64-bit numbers, so large ones are never cut to 32 bits.
  const Poco::UInt64 start = position;
  const std::string siblings =
      GetSectionAndParentWhereClausePart(sectionId, parentId, topLevelBySection);
  const std::string group = SiblingGroupIdText(sectionId, parentId);
  // A call that failed midway inside a transaction the caller kept open leaves the table behind;
  // dropping it first keeps that one failure from breaking every later rebalancing.
  session << "DROP TABLE IF EXISTS temp.update_position", now;
  // The temporary table's row ids follow the old order of the positions.
  session << FormatSql(
      "CREATE TEMP TABLE update_position AS SELECT {note}.id AS note_id, "
      "{note}.position AS new_position FROM {note} WHERE position >= %Lu AND %s "
      "ORDER BY position",
      start, siblings),
      Poco::Data::Keywords::bind(group), now;
  session << FormatSql("UPDATE update_position SET new_position = (%Lu + (rowid + 1) * %Lu)", start,
                       kStep),
      now;
  session << FormatSql(
      "UPDATE {note} SET position = (SELECT new_position FROM update_position    "
      "WHERE update_position.note_id = {note}.id) WHERE position >= %Lu AND %s",
      start, siblings),
      Poco::Data::Keywords::bind(group), now;
  session << "DROP TABLE update_position", now;
  return position + kStep;
}

void RebalanceNotePositions(Poco::Data::Session& session) {
  const std::unique_ptr<Poco::Data::RecordSet> groups = ExecuteSelectStatement(
      session, "SELECT section_id, parent_id FROM note WHERE 1 GROUP BY section_id, parent_id");
  for (std::size_t row = 0; row < groups->rowCount(); ++row) {
    RebalanceNotesAtAndAfterPosition(session, IdFromColumn(groups->value(0, row)),
                                     IdFromColumn(groups->value(1, row)), 0);
  }
}

void AssignAttributesToPerspectives(Poco::Data::Session& session) {
  const std::string title = UuidToStdString(GetSystemAttributeId(SystemAttribute::Title));
  session << FormatSql(
      "INSERT INTO {perspective_attribute} (perspective_id, attribute_id, position) "
      "SELECT id, :attributeId, 0 FROM {perspective}"),
      Poco::Data::Keywords::bind(title), now;
  session << FormatSql(
      "INSERT INTO {perspective_attribute} (perspective_id, attribute_id, position) "
      "SELECT perspective_id, attribute_id, 1 FROM {order_spec} WHERE spec_type = 0 "
      "AND position = 0 AND attribute_id <> :attributeId"),
      Poco::Data::Keywords::bind(title), now;
}

}  // namespace KestrinCore
