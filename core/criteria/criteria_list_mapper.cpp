/*
 * Turns a criteria list into rows and back: one criteria_list row naming the owner in one of two
 * columns, a root item for the matching mode, and a child item for each criterion. The public
 * methods come in pairs, one for each kind of owner; the Find and Save pairs pass a null id for
 * the other kind to FindCriteriaList or SaveCriteriaList. Saving inserts the list row, then the
 * root, then the criteria, since later rows carry the ids of earlier ones. Loading selects the
 * items root first and rebuilds the criteria in position order. All statements run on the session
 * the mapper was given.
 */
#include "criteria/criteria_list_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Dynamic/Var.h>
#include <Poco/Nullable.h>

#include "base/poco_uuid.h"
#include "criteria/criteria_list_impl.h"
#include "sql/format_sql.h"
#include "storage/select_statement.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;
using NullableText = Poco::Nullable<std::string>;
using NullableInt = Poco::Nullable<int32_t>;

// SaveCriteriaList binds its values in this order, so a new or moved column has to change there
// too.
constexpr const char* kListColumns = "id, formatting_rule_id, perspective_id";
// InsertItem binds in this order. Loading reads cells by name and does not depend on it.
constexpr const char* kItemColumns =
    "id, criteria_list_id, parent_id, position, item_type, attribute_id, condition, value_type, "
    "simple_value, note_id_value";

// Stored item kinds; files rely on the codes.
constexpr int32_t kAllGroup = 0;
constexpr int32_t kAnyGroup = 1;
constexpr int32_t kCriterionItem = 2;

// A null id becomes SQL NULL, so the column of the owner kind that does not apply stays empty.
NullableText IdOrNull(const Uuid& id) {
  return id.IsNull() ? NullableText() : NullableText(UuidToStdString(id));
}

std::string NewIdText() { return UuidToStdString(PocoUuid()); }

// Reads from the record set's current row, so the caller positions the cursor first. A NULL column
// comes back as an empty Var.
Poco::Dynamic::Var Cell(Poco::Data::RecordSet& rows, const char* column) {
  return rows.value(column);
}

// Builds a criterion from the current row without moving the cursor. An empty attribute_id,
// condition or value_type makes convert throw, so such a row ends the whole load.
DestroyingPtr<Criterion> CreateCriterionFromRow(Poco::Data::RecordSet& rows) {
  DestroyingPtr<Uuid> attributeId(
      CreateUuidFromStdString(Cell(rows, "attribute_id").convert<std::string>()));
  // The stored numbers are the enumerators' own values: renumbering Condition or ValueType would
  // change the meaning of saved rows.
  const auto condition = static_cast<Condition>(Cell(rows, "condition").convert<int32_t>());
  const auto valueType = static_cast<ValueType>(Cell(rows, "value_type").convert<int32_t>());
  Poco::Dynamic::Var source = Cell(rows, "simple_value");
  // SaveItems fills at most one of the two value columns. With both NULL the source stays empty,
  // and the criterion gets a null value that still has its type.
  if (source.isEmpty()) source = Cell(rows, "note_id_value");
  DestroyingPtr<Value> value(CreateValueFrom(valueType, source));
  // Checked before the value is dereferenced below.
  if (!value) throw Poco::InvalidArgumentException("criterion value of an unknown type");
  return DestroyingPtr<Criterion>(new CriterionImpl(*attributeId, condition, *value));
}

// The parameters are taken by value because use() binds by reference and needs named objects that
// live until the statement runs.
void InsertItem(Poco::Data::Session& session, std::string id, std::string listId,
                NullableText parentId, int32_t position, int32_t itemType, NullableText attributeId,
                NullableInt condition, NullableInt valueType, NullableText simpleValue,
                NullableText noteIdValue) {
  session << "INSERT INTO criteria_list_item(" << kItemColumns
          << ") VALUES(:id, :criteriaListId, :parentId, :position, :itemType, :attributeId, "
             ":condition, :valueType, :simpleValue, :noteIdValue)",
      use(id), use(listId), use(parentId), use(position), use(itemType), use(attributeId),
      use(condition), use(valueType), use(simpleValue), use(noteIdValue), now;
}

// The root is written even for an empty list, because the matching mode has no other place. Its id
// is needed first, as each criterion names it as parent.
void SaveItems(Poco::Data::Session& session, const std::string& listId, const CriteriaList& list) {
  const std::string rootId = NewIdText();
  InsertItem(session, rootId, listId, NullableText(), 0,
             list.GetMatching() == CriteriaMatching::Any ? kAnyGroup : kAllGroup, NullableText(),
             NullableInt(), NullableInt(), NullableText(), NullableText());
  // Positions start at 0, the root's own position as well; only parent_id tells the root from the
  // first criterion.
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    const Criterion& criterion = list.GetItem(i);
    const Value& value = criterion.GetValue();
    NullableText simple;
    NullableText note;
    // A null value leaves both columns NULL, while value_type is written all the same so that the
    // type survives.
    if (!value.IsNull()) {
      const std::string text = ConvertToSerializableVar(value).convert<std::string>();
      if (value.GetValueType() == ValueType::Note) {
        note = text;
      } else {
        simple = text;
      }
    }
    InsertItem(session, NewIdText(), listId, NullableText(rootId), static_cast<int32_t>(i),
               kCriterionItem, NullableText(UuidToStdString(criterion.GetAttributeId())),
               NullableInt(static_cast<int32_t>(criterion.GetCondition())),
               NullableInt(static_cast<int32_t>(value.GetValueType())), simple, note);
  }
}

}  // namespace

// The id must not be null: FindCriteriaList takes a null rule id as the sign to search by
// perspective.
DestroyingPtr<CriteriaList> CriteriaListMapper::FindCriteriaListForFormattingRule(
    const Uuid& ruleId) {
  return FindCriteriaList(ruleId, NullUuid());
}

DestroyingPtr<CriteriaList> CriteriaListMapper::FindCriteriaListForPerspective(
    const Uuid& perspectiveId) {
  return FindCriteriaList(NullUuid(), perspectiveId);
}

// Inserts without looking for an earlier list of the same owner.
void CriteriaListMapper::SaveCriteriaListForFormattingRule(const Uuid& ruleId,
                                                           const CriteriaList& list) {
  SaveCriteriaList(ruleId, NullUuid(), list);
}

void CriteriaListMapper::SaveCriteriaListForPerspective(const Uuid& perspectiveId,
                                                        const CriteriaList& list) {
  SaveCriteriaList(NullUuid(), perspectiveId, list);
}

// An owner without a list is no error; the statement then matches no row.
void CriteriaListMapper::DeleteCriteriaListForFormattingRule(const Uuid& ruleId) {
  std::string id = UuidToStdString(ruleId);
  session_ << "DELETE FROM criteria_list WHERE formatting_rule_id = :formattingRuleId", use(id),
      now;
}

void CriteriaListMapper::DeleteCriteriaListForPerspective(const Uuid& perspectiveId) {
  std::string id = UuidToStdString(perspectiveId);
  session_ << "DELETE FROM criteria_list WHERE perspective_id = :perspectiveId", use(id), now;
}

// Expects one of the two ids to be null. The column name comes from two fixed literals, and the id
// is bound as a parameter.
DestroyingPtr<CriteriaList> CriteriaListMapper::FindCriteriaList(const Uuid& ruleId,
                                                                 const Uuid& perspectiveId) {
  auto list = std::make_unique<CriteriaListImpl>();
  const bool byPerspective = ruleId.IsNull();
  const std::string key = UuidToStdString(byPerspective ? perspectiveId : ruleId);
  // One statement: a section's rules, each with its list, are read again after every command,
  // which lets the unit of work's entities go. The root item with the matching mode comes
  // first, then the criteria in their order; a list without a root matches all.
  auto items = ExecuteSelectStatement(
      session_,
      FormatSql("SELECT %s FROM {criteria_list_item} WHERE criteria_list_id = "
                "(SELECT id FROM {criteria_list} WHERE %s=? LIMIT 1) "
                "ORDER BY parent_id IS NOT NULL, position ASC",
                std::string(kItemColumns),
                std::string(byPerspective ? "perspective_id" : "formatting_rule_id")),
      {key});
  // Without a stored list the subquery yields NULL, no item matches, and the new list is returned
  // as it is.
  bool more = items->moveFirst();
  // The sort key "parent_id IS NOT NULL" is 0 for the root and 1 for criteria, so a root can only
  // be the first row. If that row has a parent it is kept as a criterion.
  if (more && items->value("parent_id").isEmpty()) {
    const Poco::Dynamic::Var itemType = items->value("item_type");
    if (!itemType.isEmpty() && itemType.convert<int32_t>() == kAnyGroup)
      list->SetMatching(CriteriaMatching::Any);
    more = items->moveNext();
  }
  // The cursor already stands on the first criterion, or past the end when there was only a root,
  // so the loop tests before it moves.
  for (; more; more = items->moveNext()) list->Add(*CreateCriterionFromRow(*items));
  // Until this handover the unique_ptr frees the list if a row throws.
  return DestroyingPtr<CriteriaList>(list.release());
}

void CriteriaListMapper::SaveCriteriaList(const Uuid& ruleId, const Uuid& perspectiveId,
                                          const CriteriaList& list) {
  std::string listId = NewIdText();
  NullableText rule = IdOrNull(ruleId);
  NullableText perspective = IdOrNull(perspectiveId);
  session_ << "INSERT INTO criteria_list(" << kListColumns
           << ") VALUES(:id, :formattingRuleId, :perspectivedId)",
      use(listId), use(rule), use(perspective), now;
  SaveItems(session_, listId, list);
}

}  // namespace KestrinCore
