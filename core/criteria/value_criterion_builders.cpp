/*
 * Turns a criterion's condition and value into an SQL comparison, mostly on one column of the
 * joined value row. The builders supply the column through GetValueField and either write the
 * clause themselves or pass it to NumberWhere, TextWhere or IdWhere. Texts and ids become bound
 * parameters, while numbers and times are written into the clause as digits. A condition that a
 * builder does not know ends in ThrowUnsupportedCondition. Where the join can yield several rows
 * for a note, the overrides ask for a distinct select before they hand over to
 * CriterionQueryBuilder.
 */
#include "criteria/value_criterion_builders.h"

#include <cmath>
#include <cstdint>
#include <set>

#include <Poco/Exception.h>
#include <Poco/Timestamp.h>

#include "api/object_deleter.h"
#include "api/string.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "schema/built_in_tables.h"
#include "value_types/calendar.h"
#include "values/value_conversion.h"

namespace KestrinCore {

// Declared [[noreturn]], which lets the functions below end their default branch with this call
// and return nothing there.
void ThrowUnsupportedCondition() { throw Poco::InvalidArgumentException(); }

// The parentheses keep the group together inside a longer condition, because AND binds tighter
// than OR: "a" and "b" joined with " OR " give "(a OR b)".
std::string JoinedInParentheses(const std::vector<std::string>& clauses, const char* separator) {
  if (clauses.empty()) return "";
  return "(" + ImplodeStdStrings(clauses, separator) + ")";
}

std::string NumberWhere(const std::string& field, Condition condition, const std::string& number,
                        bool hasValue, bool keepEmptyOnNot) {
  using C = Condition;
  // The presence tests come first because they need no number and must work whether or not the
  // criterion has a value.
  switch (condition) {
    case C::IsEmpty:
      return field + " IS NULL";
    case C::IsNotEmpty:
      return field + " IS NOT NULL";
    default:
      break;
  }
  // Two condition names lead to each of the equality tests, so both spellings produce the same
  // SQL.
  const bool equal = condition == C::Is || condition == C::Equals;
  const bool notEqual = condition == C::IsNot || condition == C::Differs;
  const bool ordering = condition == C::LessThan || condition == C::MoreThan ||
                        condition == C::LessOrEqual || condition == C::MoreOrEqual;
  // Checked before the missing value is handled, so that an unsupported condition raises even
  // without a value instead of quietly adding no condition.
  if (!equal && !notEqual && !ordering) ThrowUnsupportedCondition();
  if (!hasValue) {
    // Without a value there is nothing to compare with: equality means the value is missing
    // as well, and an ordering adds no condition.
    if (equal) return field + " IS NULL";
    if (notEqual) return field + " IS NOT NULL";
    return "";
  }
  if (equal) return field + " = " + number;
  if (notEqual) {
    // In SQL, NULL <> 5 is not true, so the plain form drops notes without a value. With
    // keepEmptyOnNot, field "v.number_value" and number "5" give "(v.number_value IS NULL OR
    // v.number_value <> 5)".
    return keepEmptyOnNot ? "(" + field + " IS NULL OR " + field + " <> " + number + ")"
                          : field + " <> " + number;
  }
  // The last branch can only mean MoreOrEqual, since the check above let no other condition
  // through. LessOrEqual with "5" gives field <= 5, and a NULL column satisfies none of the four.
  const char* op = condition == C::LessThan      ? " < "
                   : condition == C::MoreThan    ? " > "
                   : condition == C::LessOrEqual ? " <= "
                                                 : " >= ";
  return field + op + number;
}

// The percent signs go into the bound text, not into the SQL: "ab" is bound as "%ab%" for
// Contains, "ab%" for StartsWith and "%ab" for EndsWith. The negations test for NULL explicitly
// because NOT LIKE and <> are not true for a NULL column.
std::string TextWhere(const std::string& field, Condition condition, const std::string& text,
                      SqlParameters& parameters) {
  using C = Condition;
  switch (condition) {
    case C::Contains:
      return field + " LIKE " + parameters.Add("%" + text + "%");
    case C::DoesNotContain:
      return "(" + field + " IS NULL OR " + field + " NOT LIKE " +
             parameters.Add("%" + text + "%") + ")";
    case C::StartsWith:
      return field + " LIKE " + parameters.Add(text + "%");
    case C::EndsWith:
      return field + " LIKE " + parameters.Add("%" + text);
    case C::Matches:
      return field + " = " + parameters.Add(text);
    case C::DoesNotMatch:
      return "(" + field + " IS NULL OR " + field + " <> " + parameters.Add(text) + ")";
    case C::IsEmpty:
      return field + " IS NULL";
    case C::IsNotEmpty:
      return field + " IS NOT NULL";
    default:
      ThrowUnsupportedCondition();
  }
}

// The kind of value is checked before its text is taken. An empty result tells the callers that
// there is no id to compare with.
std::string IdValueText(const Value& value) {
  if (value.IsNull()) return "";
  switch (value.GetValueType()) {
    case ValueType::Uuid:
    case ValueType::Note:
    case ValueType::NoteCollection: {
      // The pointer destroys the String on leaving the block, so the result is handed back as a
      // std::string of its own.
      DestroyingPtr<String> text(value.ToString());
      return text ? AsStdString(*text) : "";
    }
    default:
      // An id attribute compared with a text would compare it with an id column.
      throw Poco::InvalidArgumentException("an id criterion needs an id value");
  }
}

// Without an id, Is and IsNot turn into presence tests, because a comparison with NULL would match
// nothing. With an id, IsNot leaves out rows whose column is NULL, unlike the negations of
// TextWhere.
std::string IdWhere(const std::string& field, Condition condition, const Value& value,
                    SqlParameters& parameters) {
  switch (condition) {
    case Condition::Is:
    case Condition::IsNot: {
      const std::string id = IdValueText(value);
      if (condition == Condition::Is)
        return id.empty() ? field + " IS NULL" : field + " = " + parameters.Add(id);
      return id.empty() ? field + " IS NOT NULL" : field + " <> " + parameters.Add(id);
    }
    case Condition::IsEmpty:
      return field + " IS NULL";
    case Condition::IsNotEmpty:
      return field + " IS NOT NULL";
    default:
      ThrowUnsupportedCondition();
  }
}

// Looks at whether the column is filled, not at what it holds. Is false and IsNot true therefore
// both give IS NULL, the same clause as IsEmpty.
std::string FlagWhere(const std::string& field, Condition condition, const Value& value) {
  switch (condition) {
    case Condition::Is:
      return field + (AsBool(value) ? " IS NOT NULL" : " IS NULL");
    case Condition::IsNot:
      return field + (AsBool(value) ? " IS NULL" : " IS NOT NULL");
    case Condition::IsEmpty:
      return field + " IS NULL";
    case Condition::IsNotEmpty:
      return field + " IS NOT NULL";
    default:
      ThrowUnsupportedCondition();
  }
}

namespace {

// BETWEEN includes both bounds, so callers pass the end of the last day and not the start of the
// following one.
std::string Between(const std::string& field, const Poco::Timestamp& from,
                    const Poco::Timestamp& to) {
  return field + " BETWEEN " + SecondsText(from.epochMicroseconds()) + " AND " +
         SecondsText(to.epochMicroseconds());
}

}  // namespace

std::string BooleanValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".number_value";
}

// A missing value counts as false. Is false and IsNot true accept NULL beside the number, while Is
// true and IsNot false need no extra test, since NULL satisfies neither = 1 nor <> 0. IsEmpty
// still tells a missing value from a stored 0.
std::string BooleanValueCriterionQueryBuilder::GetWhereClause() const {
  const std::string f = GetValueField();
  switch (condition()) {
    case Condition::Is:
      return AsBool(value())
                 ? f + " = 1"
                 : Fill("(%[0]s.number_value IS NULL OR %[0]s.number_value = %[1]s)", alias(), "0");
    case Condition::IsNot:
      return AsBool(value())
                 ? Fill("(%[0]s.number_value IS NULL OR %[0]s.number_value <> %[1]s)", alias(), "1")
                 : f + " <> 0";
    case Condition::IsEmpty:
      return f + " IS NULL";
    case Condition::IsNotEmpty:
      return f + " IS NOT NULL";
    default:
      ThrowUnsupportedCondition();
  }
}

std::string DateTimeValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".number_value";
}

// Conditions on a day compare with its bounds, not with the moment in the value. For 15:00 on the
// 10th, Before means earlier than the start of the 10th, After later than its end, and OnOrBefore
// up to and including its end. The relative conditions, from Yesterday to Next7Days, ignore the
// value and count from today.
std::string DateTimeValueCriterionQueryBuilder::GetWhereClause() const {
  using C = Condition;
  const std::string f = GetValueField();
  const Poco::Timestamp ts = value().IsNull() ? Local::Today() : AsTimestamp(value());
  // A default Poco::Timestamp is the current time, so On without a value tests for the present
  // day.
  const Poco::Timestamp moment = value().IsNull() ? Poco::Timestamp() : ts;
  const auto seconds = [](const Poco::Timestamp& t) { return SecondsText(t.epochMicroseconds()); };
  const Poco::Timestamp today = Local::Today();
  // In microseconds, the unit of epochMicroseconds: 518,400,000,000. That exceeds 32 bits, hence
  // the LL on the first factor.
  constexpr int64_t kSixDays = 6LL * 24 * 3600 * 1'000'000;
  switch (condition()) {
    case C::IsEmpty:
      return f + " IS NULL";
    case C::IsNotEmpty:
      return f + " IS NOT NULL";
    case C::On:
      return Between(f, Local::StartOfDay(moment), Local::EndOfDay(moment));
    case C::NotOn:
      // Notes without a date are kept, since NULL NOT BETWEEN is not true by itself.
      return "(" + f + " IS NULL OR " + f + " NOT BETWEEN " + seconds(Local::StartOfDay(moment)) +
             " AND " + seconds(Local::EndOfDay(moment)) + ")";
    case C::Before:
      return f + " < " + seconds(Local::StartOfDay(moment));
    case C::After:
      return f + " > " + seconds(Local::EndOfDay(moment));
    case C::OnOrBefore:
      return f + " <= " + seconds(Local::EndOfDay(moment));
    case C::OnOrAfter:
      return f + " >= " + seconds(Local::StartOfDay(moment));
    case C::Yesterday:
      return Between(f, Local::Yesterday(), Local::EndOfDay(Local::Yesterday()));
    case C::Today:
      return Between(f, today, Local::EndOfDay(today));
    case C::Tomorrow:
      return Between(f, Local::Tomorrow(), Local::EndOfDay(Local::Tomorrow()));
    case C::BeforeToday:
      return f + " < " + seconds(today);
    case C::AfterToday:
      return f + " > " + seconds(Local::EndOfDay(today));
    case C::LastWeek:
      return Between(f, Local::StartOfPreviousWeek(today), Local::EndOfPreviousWeek(today));
    case C::LastMonth:
      return Between(f, Local::StartOfPreviousMonth(today), Local::EndOfPreviousMonth(today));
    case C::ThisWeek:
      return Between(f, Local::StartOfWeek(today), Local::EndOfWeek(today));
    case C::ThisMonth:
      return Between(f, Local::StartOfMonth(today), Local::EndOfMonth(today));
    case C::NextWeek:
      return Between(f, Local::StartOfNextWeek(today), Local::EndOfNextWeek(today));
    case C::NextMonth:
      return Between(f, Local::StartOfNextMonth(today), Local::EndOfNextMonth(today));
    case C::Last7Days:
      // Today is one of the seven days, so only six are subtracted: on the 10th the range runs
      // from the start of the 4th to the end of the 10th. Next7Days mirrors this and ends with the
      // 16th.
      return Between(f, Poco::Timestamp(today.epochMicroseconds() - kSixDays),
                     Local::EndOfDay(today));
    case C::Next7Days:
      return Between(f, today,
                     Poco::Timestamp(Local::EndOfDay(today).epochMicroseconds() + kSixDays));
    default:
      ThrowUnsupportedCondition();
  }
}

std::string DurationValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".number_value";
}

// Compares in whole microseconds. Without a value the number passed is a filler that NumberWhere
// does not read, because hasValue is false; an ordering then adds no condition.
std::string DurationValueCriterionQueryBuilder::GetWhereClause() const {
  const bool hasValue = !value().IsNull();
  return NumberWhere(GetValueField(), condition(),
                     hasValue ? std::to_string(AsMicroseconds(value())) : "", hasValue, true);
}

std::string NumberValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".number_value";
}

// Works as for durations, but the number is written by FixedText. The final true keeps notes
// without a number when the condition is a negation.
std::string NumberValueCriterionQueryBuilder::GetWhereClause() const {
  const bool hasValue = !value().IsNull();
  return NumberWhere(GetValueField(), condition(), hasValue ? FixedText(AsNumber(value())) : "",
                     hasValue, true);
}

std::string TextValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".text_value";
}

// A null value is passed on as an empty text, so TextWhere still compares and does not switch to a
// presence test as NumberWhere does.
std::string TextValueCriterionQueryBuilder::GetWhereClause() const {
  return TextWhere(GetValueField(), condition(), value().IsNull() ? "" : AsText(value()),
                   parameters());
}

// The join comes first because both order terms refer to its alias. The case-insensitive term
// decides, and the case-sensitive one settles ties, so "apple" and "Apple" stand together ahead of
// "banana" in ascending order. Trailing spaces do not count.
void TextValueCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  AddJoinClauses(query);
  const std::string trimmed = "rtrim(" + GetValueField() + ")";
  query.AddOrder(trimmed + " COLLATE " + BuiltInTables::CaseInsensitiveCollation, order);
  query.AddOrder(trimmed + " COLLATE " + BuiltInTables::CaseSensitiveCollation, order);
}

std::string UuidValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".text_value";
}

// The id is compared as text, in the same column that the text builder uses.
std::string UuidValueCriterionQueryBuilder::GetWhereClause() const {
  return IdWhere(GetValueField(), condition(), value(), parameters());
}

std::string NoteValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".note_id_value";
}

std::string NoteValueCriterionQueryBuilder::GetWhereClause() const {
  // A note named by id is looked up through the note-value index: the joined row's value alone
  // made every note of the notebook a candidate. Criteria lists only join their clauses with
  // AND or OR, so the membership means what the joined row's value meant.
  const std::string id = condition() == Condition::Is ? IdValueText(value()) : std::string();
  // Reached only for Is with an id. Is without a value, and the other conditions, go to IdWhere
  // below and test the joined row.
  if (!id.empty()) {
    // Named one after the other, so that the parameters' numbers follow the text.
    const std::string attribute = Bound(AttributeIdText());
    const std::string note = Bound(id);
    return Fill(
        "%s IN (SELECT note_id FROM {attribute_value} WHERE attribute_id = %s AND "
        "note_id_value = %s)",
        noteId(), attribute, note);
  }
  return IdWhere(GetValueField(), condition(), value(), parameters());
}

// A note joined to several value rows would appear once for each of them; the distinct select
// folds these into one.
void NoteValueCriterionQueryBuilder::AddFilteringTo(SqlQuery& query,
                                                    SqlWhereRelation relation) const {
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddFilteringTo(query, relation);
}

void NoteValueCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                   SqlOrder order) const {
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddGroupingTo(query, std::move(groupName), order);
}

std::string ResourceValueCriterionQueryBuilder::GetValueField() const {
  return alias() + ".resource_id_value";
}

// Only presence can be asked of a resource, so the criterion's value is never read here.
std::string ResourceValueCriterionQueryBuilder::GetWhereClause() const {
  switch (condition()) {
    case Condition::IsEmpty:
      return GetValueField() + " IS NULL";
    case Condition::IsNotEmpty:
      return GetValueField() + " IS NOT NULL";
    default:
      ThrowUnsupportedCondition();
  }
}

void ResourceValueCriterionQueryBuilder::AddFilteringTo(SqlQuery& query,
                                                        SqlWhereRelation relation) const {
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddFilteringTo(query, relation);
}

// With alias "v" this gives "v_e" for IsEmpty, "v_ne" for IsNotEmpty and "v" otherwise. The join,
// the value field, the WHERE clause and the grouping must all take their alias from here, or they
// would refer to a table that was not joined.
std::string MultiSelectCriterionQueryBuilder::TableAliasForCondition(Condition condition) const {
  if (condition == Condition::IsEmpty) return alias() + "_e";
  if (condition == Condition::IsNotEmpty) return alias() + "_ne";
  return alias();
}

void MultiSelectCriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  const std::string joinAlias = TableAliasForCondition(condition());
  std::string join = std::string(kLeftOuterJoin) +
                     Fill(" {attribute_value} %[0]s ON %[0]s.note_id = %[1]s", joinAlias, noteId());
  // For the presence tests the attribute belongs in the ON part: a note without such a row then
  // stays in the result with NULL columns, which is what IsEmpty looks for. The list conditions
  // join on the note alone, as their EXISTS clauses name the attribute themselves.
  if (condition() == Condition::IsEmpty || condition() == Condition::IsNotEmpty) {
    join += Fill(" AND %s.attribute_id = %s", joinAlias, Bound(AttributeIdText()));
  }
  query.AddJoin(join);
}

std::string MultiSelectCriterionQueryBuilder::GetValueField() const {
  return TableAliasForCondition(condition()) + ".text_value";
}

std::string MultiSelectCriterionQueryBuilder::GetWhereClause() const {
  using C = Condition;
  const std::string joinAlias = TableAliasForCondition(condition());
  if (condition() == C::IsEmpty) return joinAlias + ".text_value IS NULL";
  if (condition() == C::IsNotEmpty) return joinAlias + ".text_value IS NOT NULL";
  if (condition() != C::HasAllOf && condition() != C::HasAnyOf && condition() != C::HasNoneOf) {
    ThrowUnsupportedCondition();
  }
  std::vector<std::string> clauses;
  // The set holds each text once, so a repeated element adds no second clause. A null value leaves
  // it empty, and the criterion then adds no condition.
  const std::set<std::string> elements =
      value().IsNull() ? std::set<std::string>() : AsTextSet(value());
  for (const std::string& element : elements) {
    // Both parameters are bound in separate statements, in the order in which the clause uses
    // them, because C++ does not fix the order in which function arguments are evaluated.
    const std::string text = NormalizedBound(element);
    const std::string attribute = Bound(AttributeIdText());
    // Only the criterion's own attribute counts: another list holding the same text must not.
    std::string clause = Fill(
        "EXISTS (SELECT NULL FROM {attribute_value} iav WHERE iav.text_value IN (%s) AND "
        "iav.note_id = %s AND iav.attribute_id = %s)",
        text, noteId(), attribute);
    clauses.push_back(condition() == C::HasNoneOf ? "NOT " + clause : clause);
  }
  // For the elements a and b, HasAnyOf gives (EXISTS a OR EXISTS b) and HasAllOf gives (EXISTS a
  // AND EXISTS b). HasNoneOf joins the negated clauses with AND, since neither element may be
  // present.
  return JoinedInParentheses(clauses, condition() == C::HasAnyOf ? " OR " : " AND ");
}

// The join yields a row for each matching value of a note, so a note with three values would
// otherwise be listed three times.
void MultiSelectCriterionQueryBuilder::AddFilteringTo(SqlQuery& query,
                                                      SqlWhereRelation relation) const {
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddFilteringTo(query, relation);
}

void MultiSelectCriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  query.MakeDistinctSelect();
  CriterionQueryBuilder::AddOrderingTo(query, order);
}

void MultiSelectCriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                                     SqlOrder order) const {
  query.MakeDistinctSelect();
  // Under a list condition the join takes in rows of every attribute of the note. Without this
  // restriction, values of other attributes would form groups as well.
  query.AddAndWhere(
      Fill("%s.attribute_id = %s", TableAliasForCondition(condition()), Bound(AttributeIdText())));
  CriterionQueryBuilder::AddGroupingTo(query, std::move(groupName), order);
}

}  // namespace KestrinCore
