/*
 * Turns a criterion into pieces of an SQL query: joins, a condition, a grouping column or an
 * ordering. The text helpers fill templates and write numbers as SQL literals. The base builder
 * adds the pieces to a query, working from the value field and condition of the concrete builder,
 * which the factory picks by built-in attribute or value type. Texts bound along the way go into
 * the parameters given to the factory, so the finished SQL and those parameters belong together.
 */
#include "criteria/criterion_query_builder.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include <Poco/Any.h>
#include <Poco/Format.h>

#include "base/poco_uuid.h"
#include "base/unicode.h"
#include "criteria/built_in_criterion_builders.h"
#include "criteria/value_criterion_builders.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

// Below this "%f" fits the buffer; one digit more would not, with its six decimals.
constexpr double kLargestFixedNumber = 1e15;

}  // namespace

// Table placeholders such as {attribute_value} are expanded in the template alone, before the
// texts go in, so braces inside a text stay as they are. A template can name a text by position,
// as %[0]s does, to use it more than once.
std::string FillSql(const std::string& sqlTemplate, const std::vector<std::string>& texts) {
  std::vector<Poco::Any> values(texts.begin(), texts.end());
  std::string result;
  Poco::format(result, ExpandTablePlaceholders(sqlTemplate), values);
  return result;
}

std::string Fill(const char* sqlTemplate) { return FillSql(sqlTemplate, {}); }
std::string Fill(const char* sqlTemplate, const std::string& a) {
  return FillSql(sqlTemplate, {a});
}
std::string Fill(const char* sqlTemplate, const std::string& a, const std::string& b) {
  return FillSql(sqlTemplate, {a, b});
}
std::string Fill(const char* sqlTemplate, const std::string& a, const std::string& b,
                 const std::string& c) {
  return FillSql(sqlTemplate, {a, b, c});
}
std::string Fill(const char* sqlTemplate, const std::string& a, const std::string& b,
                 const std::string& c, const std::string& d) {
  return FillSql(sqlTemplate, {a, b, c, d});
}

// Whole seconds, cut towards zero: 1,999,999 microseconds give "1" and -1,500,000 give "-1".
std::string SecondsText(int64_t microseconds) {
  constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
  return std::to_string(microseconds / kMicrosecondsPerSecond);
}

// Below 1e15 a number is written with six decimals, so 2.5 becomes "2.500000". From there on 17
// significant digits are used, enough to identify a double exactly, and 1e15 becomes
// "1000000000000000".
std::string FixedText(double number) {
  // SQLite has no literal for a value that is no number; NULL compares with nothing.
  if (std::isnan(number)) return "NULL";
  // SQLite reads a literal beyond the largest double as infinity.
  if (std::isinf(number)) return number > 0 ? "9e999" : "-9e999";
  char text[64];
  // Six decimals of a large value would not fit and be cut to a smaller number.
  std::snprintf(text, sizeof text, std::fabs(number) < kLargestFixedNumber ? "%f" : "%.17g",
                number);
  return text;
}

int64_t WholeNumberInRange(double number) {
  // 2^63: the first double beyond the largest 64-bit integer.
  constexpr double kIntegerLimit = 9223372036854775808.0;
  // A cast of NaN or of a value out of range is undefined, so those cases leave first. The upper
  // test includes the limit, as 2^63 is one more than the largest integer; the lower does not, as
  // -2^63 still fits. Otherwise the fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
  if (std::isnan(number)) return 0;
  if (number >= kIntegerLimit) return std::numeric_limits<int64_t>::max();
  if (number < -kIntegerLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(number));
}

CriterionQueryBuilder::CriterionQueryBuilder(const Criterion& criterion, std::string tableAlias,
                                             std::string noteIdExpression,
                                             SqlParameters& parameters)
    : criterion_(criterion),
      tableAlias_(std::move(tableAlias)),
      noteIdExpression_(std::move(noteIdExpression)),
      parameters_(parameters) {}

std::string CriterionQueryBuilder::AttributeIdText() const {
  return UuidToStdString(criterion_.GetAttributeId());
}

// The outer join keeps notes that have no such value, with nulls in the joined columns. The
// attribute id has to stand in the ON part: in a WHERE it would drop just those notes, and a test
// for a missing value could not find them. With alias a and note n.id the join reads a ON
// a.note_id = n.id AND a.attribute_id = the bound id.
std::string CriterionQueryBuilder::AttributeJoin(const std::string& joinAlias) const {
  return std::string(kLeftOuterJoin) +
         Fill(" {attribute_value} %[0]s ON %[0]s.note_id = %[1]s", joinAlias, noteIdExpression_) +
         Fill(" AND %s.attribute_id = %s", joinAlias, Bound(AttributeIdText()));
}

void CriterionQueryBuilder::AddJoinClauses(SqlQuery& query) const {
  query.AddJoin(AttributeJoin(tableAlias_));
}

// The condition may name the joined alias, so join and condition are added together. The relation
// is passed on to tie the condition to the others in the query.
void CriterionQueryBuilder::AddFilteringTo(SqlQuery& query, SqlWhereRelation relation) const {
  AddJoinClauses(query);
  query.AddWhere(GetWhereClause(), relation);
}

// The value is selected under the group name and the order uses that name, so rows of one group
// come next to each other and the group can be read from the column.
void CriterionQueryBuilder::AddGroupingTo(SqlQuery& query, std::string groupName,
                                          SqlOrder order) const {
  query.AddSelect(GetValueField() + " AS " + groupName);
  AddJoinClauses(query);
  query.AddOrder(groupName, order);
}

// For groups whose order is not that of their value: the value is still selected under the group
// name, but the rows follow the given expression.
void CriterionQueryBuilder::AddGroupingOrderedBy(SqlQuery& query, const std::string& groupName,
                                                 SqlOrder order,
                                                 const std::string& orderExpression) const {
  query.AddSelect(GetValueField() + " AS " + groupName);
  AddJoinClauses(query);
  query.AddOrder(orderExpression, order);
}

// Only orders by the value; unlike grouping, it adds no column to the result.
void CriterionQueryBuilder::AddOrderingTo(SqlQuery& query, SqlOrder order) const {
  AddJoinClauses(query);
  query.AddOrder(GetValueField(), order);
}

std::string CriterionQueryBuilder::TableAliasForCondition(Condition condition) const {
  return tableAlias_ + TableSuffixForCondition(condition);
}

std::string CriterionQueryBuilder::TableSuffixForCondition(Condition) const { return ""; }

// Only the bound text is put in lower case here, so the SQL it is compared with has to be in lower
// case as well to match.
std::string CriterionQueryBuilder::NormalizedBound(const std::string& text) const {
  return Bound(ToLowerCase(text));
}

namespace {

bool Is(const Uuid& id, const Uuid& builtIn) { return PocoValueOf(id) == PocoValueOf(builtIn); }

}  // namespace

// Built-in attributes come before the value type, as they need SQL of their own: a tags criterion
// holding a text collection would otherwise get the multi-select builder.
std::unique_ptr<CriterionQueryBuilder> NoteCriterionQueryBuilderFactory::CreateQueryBuilder(
    const Criterion& criterion, const std::string& tableAlias, SqlParameters& parameters) const {
  namespace SA = SystemAttribute;
  namespace VA = VirtualAttribute;
  const Uuid& id = criterion.GetAttributeId();
  // The builders receive this as the note's id, so the query they are added to must give its notes
  // table the alias n.
  const std::string n = "n.id";
  const auto system = [&](int32_t index) { return Is(id, SystemAttributeIdAt(index)); };
  const auto virt = [&](int32_t index) { return Is(id, VirtualAttributeIdAt(index)); };
  if (system(SA::Form))
    return std::make_unique<FormCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  if (system(SA::NoteContent)) {
    return std::make_unique<NoteContentCriterionQueryBuilder>(criterion, tableAlias, n, parameters,
                                                              SystemAttributeIdAt(SA::NoteContent));
  }
  if (system(SA::Tags))
    return std::make_unique<TagValueCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  // The three resource tests use fixed aliases, ha, hd and ht, in place of the caller's. As these
  // differ, the three can stand in one query without a clash.
  if (virt(VA::HasAttachments)) {
    return std::make_unique<HasResourceCriterionQueryBuilder>(criterion, "ha", n, parameters,
                                                              SystemAttributeIdAt(SA::Attachments));
  }
  if (virt(VA::HasComment)) {
    return std::make_unique<HasCommentCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  }
  if (virt(VA::HasExternalContent)) {
    return std::make_unique<HasResourceCriterionQueryBuilder>(
        criterion, "hd", n, parameters, SystemAttributeIdAt(SA::ExternalContent));
  }
  if (virt(VA::HasFormatting)) {
    return std::make_unique<HasFormattingCriterionQueryBuilder>(criterion, tableAlias, n,
                                                                parameters);
  }
  if (virt(VA::HasTags))
    return std::make_unique<HasTagsCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  if (virt(VA::HasText)) {
    return std::make_unique<HasResourceCriterionQueryBuilder>(criterion, "ht", n, parameters,
                                                              SystemAttributeIdAt(SA::NoteContent));
  }
  if (virt(VA::IsClone))
    return std::make_unique<IsCloneCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  if (virt(VA::IsTask))
    return std::make_unique<IsTaskCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  if (virt(VA::Level))
    return std::make_unique<LevelCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  if (virt(VA::Note)) {
    return std::make_unique<NoteIdentityCriterionQueryBuilder>(criterion, tableAlias, n,
                                                               parameters);
  }
  if (virt(VA::ParentTitle)) {
    return std::make_unique<ParentTitleCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  }
  if (virt(VA::Size))
    return std::make_unique<SizeCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  if (system(SA::Template)) {
    return std::make_unique<TemplateCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
  }
  if (virt(VA::TreePosition)) {
    return std::make_unique<TreePositionCriterionQueryBuilder>(criterion, tableAlias, n,
                                                               parameters);
  }
  switch (criterion.GetValue().GetValueType()) {
    case ValueType::Boolean:
      return std::make_unique<BooleanValueCriterionQueryBuilder>(criterion, tableAlias, n,
                                                                 parameters);
    case ValueType::DateTime:
      return std::make_unique<DateTimeValueCriterionQueryBuilder>(criterion, tableAlias, n,
                                                                  parameters);
    // A single note and a collection of notes share a builder; the in-memory matchers accept only
    // the single note.
    case ValueType::Note:
    case ValueType::NoteCollection:
      return std::make_unique<NoteValueCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
    case ValueType::Number:
      return std::make_unique<NumberValueCriterionQueryBuilder>(criterion, tableAlias, n,
                                                                parameters);
    case ValueType::Resource:
    case ValueType::ResourceCollection:
      return std::make_unique<ResourceValueCriterionQueryBuilder>(criterion, tableAlias, n,
                                                                  parameters);
    case ValueType::Text:
      return std::make_unique<TextValueCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
    case ValueType::TextCollection:
      return std::make_unique<MultiSelectCriterionQueryBuilder>(criterion, tableAlias, n,
                                                                parameters);
    case ValueType::Uuid:
      return std::make_unique<UuidValueCriterionQueryBuilder>(criterion, tableAlias, n, parameters);
    case ValueType::Duration:
      return std::make_unique<DurationValueCriterionQueryBuilder>(criterion, tableAlias, n,
                                                                  parameters);
    default:
      // A type without a builder stops here with an exception, so a criterion is not silently left
      // out of the query.
      throw Poco::NotImplementedException();
  }
}

std::unique_ptr<CriterionQueryBuilderFactory> CreateNoteCriterionQueryBuilderFactory() {
  return std::make_unique<NoteCriterionQueryBuilderFactory>();
}

}  // namespace KestrinCore
