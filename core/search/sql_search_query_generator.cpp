/*
 * Walks a parsed search tree as a visitor and collects SQL for its date terms in result_.
 * GenerateQuery starts the walk, and entering and leaving groups keeps the operator for the next
 * term on top of operatorStack_. A term on a known field goes through ParseTerm, which yields a
 * DateFilter or null; the filter becomes a join and a condition filed under that operator.
 */
#include "search/sql_search_query_generator.h"

#include <vector>

#include <Poco/Exception.h>

#include "base/poco_uuid.h"
#include "base/text_utilities.h"
#include "base/unicode.h"
#include "value_types/calendar.h"

namespace KestrinCore {
namespace {

constexpr char kNoValue[] = "none";
constexpr char kDatePattern[] = "^(\\d{4})-?(\\d{2})-?(\\d{2})$";
constexpr char kMonthPattern[] = "^(\\d{4})-?(\\d{2})$";
constexpr char kYearPattern[] = "^(\\d{4})$";
constexpr char kRelativeDatePattern[] = "(day|week|year)(\\+|-)([0-9]+)";
constexpr int kMaxYear = 9999;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

// The groups of a match that covers the whole text, empty when there is none.
std::vector<std::string> WholeMatch(const Poco::RegularExpression& pattern,
                                    const std::string& text) {
  Poco::RegularExpression::MatchVec matches;
  // The relative pattern has no anchors, so in xday+1 it matches day+1 at offset 1, which is
  // refused here. The length test also refuses 2024 with a trailing newline, since $ matches
  // before one.
  if (pattern.match(text, 0, matches) == 0 || matches[0].offset != 0 ||
      matches[0].length != text.size())
    return {};
  std::vector<std::string> groups;
  for (const Poco::RegularExpression::Match& m : matches)
    groups.push_back(m.offset == std::string::npos ? std::string()
                                                   : text.substr(m.offset, m.length));
  return groups;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Local midnight of the date; an impossible date raises.
Poco::Timestamp MakeLocalDate(const std::string& yearText, const std::string& monthText,
                              const std::string& dayText) {
  const int year = StringToIntDef(yearText, 0);
  // A missing month or day means the first, so 2024 becomes 1 January; text that gives no number
  // becomes 0 and fails the range test.
  const int month = monthText.empty() ? 1 : StringToIntDef(monthText, 0);
  const int day = dayText.empty() ? 1 : StringToIntDef(dayText, 0);
  // The month must be tested before DaysInMonth, which indexes its table by it. 2023-02-30 fails
  // as 30 > 28; 2024-02-29 passes in a leap year.
  if (year < 0 || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    throw Poco::InvalidArgumentException();
  return LocalCalendar::Make(year, month, day, 0, 0, 0);
}

// The pattern ignores letter case, so WEEK arrives here as typed and the comparison must ignore
// case too.
TimeUnit ParseTimeUnit(const std::string& text) {
  if (SameTexts(text, "day")) return TimeUnit::Day;
  if (SameTexts(text, "week")) return TimeUnit::Week;
  if (SameTexts(text, "year")) return TimeUnit::Year;
  throw Poco::InvalidArgumentException();
}

// Compiled once for every generator: a search makes one each time it runs, and compiling the
// patterns cost more than the rest of its SQL.
struct DatePatterns {
  Poco::RegularExpression date{kDatePattern, 0, true};
  Poco::RegularExpression month{kMonthPattern, 0, true};
  Poco::RegularExpression year{kYearPattern, 0, true};
  Poco::RegularExpression relativeDate{
      kRelativeDatePattern, Poco::RegularExpression::RE_CASELESS | Poco::RegularExpression::RE_UTF8,
      true};
};

// The static lives until the program ends, so the references that generators keep to its members
// stay valid.
const DatePatterns& Patterns() {
  static const DatePatterns patterns;
  return patterns;
}

}  // namespace

// Neither the tree nor the attribute map is copied, so both must outlive the generator.
SqlSearchQueryGenerator::SqlSearchQueryGenerator(
    SearchQueryBase* query, const std::map<std::string, SearchAttribute>& attributes)
    : query_(query),
      attributes_(attributes),
      datePattern_(Patterns().date),
      monthPattern_(Patterns().month),
      yearPattern_(Patterns().year),
      relativeDatePattern_(Patterns().relativeDate) {}

SqlQuery SqlSearchQueryGenerator::GenerateQuery() {
  // Starting from empty stacks and a fresh result keeps a second call from adding to the first
  // one's SQL.
  operatorStack_.clear();
  negationStack_.clear();
  result_ = SqlQuery();
  query_->Accept(*this);
  return result_;
}

bool SqlSearchQueryGenerator::VisitEnter(SearchQuery* query) {
  // A group right under a NOT does not push its own operator, so Not stays on top for its terms.
  // The true on negationStack_ records that nothing was pushed.
  if (!negateNextGroup_) operatorStack_.push_back(query->GetOperator());
  negationStack_.push_back(negateNextGroup_);
  negateNextGroup_ = false;
  return true;
}

void SqlSearchQueryGenerator::VisitExit(SearchQuery*) {
  // Only a group that pushed its operator may pop one; a negated group would otherwise remove the
  // Not that its unary query pops itself.
  if (!negationStack_.empty() && !negationStack_.back() && !operatorStack_.empty())
    operatorStack_.pop_back();
  if (!negationStack_.empty()) negationStack_.pop_back();
}

bool SqlSearchQueryGenerator::VisitEnter(UnarySearchQuery* query) {
  operatorStack_.push_back(query->GetOperator());
  negationStack_.push_back(false);
  negateNextGroup_ = true;
  return true;
}

void SqlSearchQueryGenerator::VisitExit(UnarySearchQuery*) {
  if (!operatorStack_.empty()) operatorStack_.pop_back();
  if (!negationStack_.empty()) negationStack_.pop_back();
}

void SqlSearchQueryGenerator::Visit(SearchTerm* term) {
  if (term->GetField().empty() || !IsSupportedField(term->GetField())) return;
  const Nullable<DateFilter> filter = ParseTerm(*term);
  if (filter.IsNull()) return;
  result_.AddJoin(GenerateSqlJoin(filter.GetValue()));
  if (operatorStack_.empty()) return;
  const std::string condition = GenerateSqlFilter(filter.GetValue());
  switch (operatorStack_.back()) {
    case SearchQueryOperator::And:
      result_.AddAndWhere(condition);
      break;
    case SearchQueryOperator::Or:
      result_.AddOrWhere(condition);
      break;
    case SearchQueryOperator::Not:
      result_.AddNotWhere(condition);
      break;
    case SearchQueryOperator::Near:
      break;
  }
}

Nullable<DateFilter> SqlSearchQueryGenerator::ParseTerm(const SearchTerm& term) const {
  const std::string& text = term.GetPhrase().Text();
  DateFilter filter{term.GetField(), Poco::Timestamp(), true};
  if (SameTexts(text, kNoValue)) return filter;
  try {
    std::vector<std::string> g;
    // The first three patterns cannot compete, as they need 8, 6 and 4 digits: 202405 can only be
    // a month. An impossible date throws, so no later pattern is tried.
    if (!(g = WholeMatch(datePattern_, text)).empty()) {
      filter.Since = MakeLocalDate(g[1], g[2], g[3]);
    } else if (!(g = WholeMatch(monthPattern_, text)).empty()) {
      filter.Since = MakeLocalDate(g[1], g[2], "");
    } else if (!(g = WholeMatch(yearPattern_, text)).empty()) {
      filter.Since = MakeLocalDate(g[1], "", "");
    } else if (!(g = WholeMatch(relativeDatePattern_, text)).empty()) {
      const TimeUnit unit = ParseTimeUnit(g[1]);
      // A count too large for an int reads as 0, so day+99999999999 means today.
      const int32_t n = StringToIntDef(g[3], 0);
      filter.Since = g[2] == "+" ? GoForwardInTime(Local::Today(), n, unit)
                                 : GoBackInTime(Local::Today(), n, unit);
    } else {
      return {};
    }
  } catch (const Poco::RegularExpressionException&) {
    return {};
  } catch (const Poco::InvalidArgumentException&) {
    return {};
  }
  filter.NoValue = false;
  return filter;
}

std::string SqlSearchQueryGenerator::GenerateSqlFilter(const DateFilter& filter) const {
  const std::string& alias = attributes_.at(filter.Field).TableAlias;
  if (filter.NoValue) return alias + ".number_value IS NULL";
  const int64_t seconds = filter.Since.epochMicroseconds() / kMicrosecondsPerSecond;
  return alias + ".number_value >= " + std::to_string(seconds);
}

std::string SqlSearchQueryGenerator::GenerateSqlJoin(const DateFilter& filter) const {
  const SearchAttribute& attribute = attributes_.at(filter.Field);
  const std::string& a = attribute.TableAlias;
  // The outer join keeps notes without a row for the attribute; their number_value reads as NULL,
  // which is what due:none looks for. Terms on one attribute give identical text.
  return "LEFT OUTER JOIN {attribute_value} " + a + " ON " + a + ".note_id = n.id AND " + a +
         ".attribute_id = '" + UuidToStdString(attribute.AttributeId) + "'";
}

bool SqlSearchQueryGenerator::IsSupportedField(const std::string& field) const {
  // The lookup respects letter case: due is found, Due is not.
  return attributes_.count(field) != 0;
}

}  // namespace KestrinCore
