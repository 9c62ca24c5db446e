/*
 * Adds and subtracts durations, writes them as English text and reads back what users type. One
 * table maps each DurationUnit to its length and name for writing, another maps words to lengths
 * for reading, and both use the same constants. ParseDuration and IsDurationText apply one pattern
 * to the same trimmed, lower-cased text, but the first skips unknown words while the second
 * rejects them. A change to the pattern or the words therefore affects both.
 */
#include "value_types/duration.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <string_view>
#include <utility>

#include "base/text_utilities.h"

namespace KestrinCore {

namespace {

constexpr int64_t kMicrosecond = 1;
constexpr int64_t kMillisecond = 1000 * kMicrosecond;
constexpr int64_t kSecond = 1000 * kMillisecond;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kWeek = 7 * kDay;
// Twelve of these months are exactly one year: 12 * 2629746 = 31556952 seconds.
constexpr int64_t kMonth = 2629746 * kSecond;  // 365.2425 / 12 days
constexpr int64_t kYear = 31556952 * kSecond;  // 365.2425 days

// Holds the singular names; DurationUnitName adds the "s".
const std::map<DurationUnit, std::pair<int64_t, std::string_view>>& UnitTable() {
  static const std::map<DurationUnit, std::pair<int64_t, std::string_view>> table = {
      {DurationUnit::Microsecond, {kMicrosecond, "microsecond"}},
      {DurationUnit::Millisecond, {kMillisecond, "millisecond"}},
      {DurationUnit::Second, {kSecond, "second"}},
      {DurationUnit::Minute, {kMinute, "minute"}},
      {DurationUnit::Hour, {kHour, "hour"}},
      {DurationUnit::Day, {kDay, "day"}},
      {DurationUnit::Week, {kWeek, "week"}},
      {DurationUnit::Month, {kMonth, "month"}},
      {DurationUnit::Year, {kYear, "year"}},
  };
  return table;
}

// Every word a user may put after a number; "m" is minutes, months begin with "mo".
const std::map<std::string_view, int64_t>& ParseUnits() {
  static const std::map<std::string_view, int64_t> units = {
      {"us", kMicrosecond}, {"ms", kMillisecond}, {"s", kSecond},       {"sec", kSecond},
      {"secs", kSecond},    {"second", kSecond},  {"seconds", kSecond}, {"m", kMinute},
      {"min", kMinute},     {"mins", kMinute},    {"minute", kMinute},  {"minutes", kMinute},
      {"h", kHour},         {"hr", kHour},        {"hrs", kHour},       {"hour", kHour},
      {"hours", kHour},     {"d", kDay},          {"dy", kDay},         {"day", kDay},
      {"days", kDay},       {"w", kWeek},         {"wk", kWeek},        {"wks", kWeek},
      {"week", kWeek},      {"weeks", kWeek},     {"mo", kMonth},       {"mos", kMonth},
      {"month", kMonth},    {"months", kMonth},   {"y", kYear},         {"yr", kYear},
      {"yrs", kYear},       {"year", kYear},      {"years", kYear},
  };
  return units;
}

// Whole microseconds of magnitude units. Beyond the range of a duration the result saturates,
// so an absurd number typed by a user gives the longest duration instead of a wrapped one.
uint64_t Microseconds(double magnitude, int64_t unitLength) {
  constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const double product = static_cast<double>(unitLength) * magnitude;
  // As a double, kMax rounds up to 2^63, so a product strictly below it fits into int64_t. The
  // negated test also catches NaN, which gives 0, and infinity, which gives the maximum.
  if (!(product < static_cast<double>(kMax))) return std::isnan(product) ? 0 : kMax;
  return static_cast<uint64_t>(product);
}

}  // namespace

const Duration Duration::Zero{};

// Adds as unsigned numbers, because signed overflow is undefined; the longest duration plus one
// microsecond wraps to the most negative one.
Duration Duration::operator+(const Duration& other) const {
  const auto sum =
      static_cast<uint64_t>(value_.count()) + static_cast<uint64_t>(other.value_.count());
  return Duration(std::chrono::microseconds(static_cast<int64_t>(sum)));
}

Duration Duration::operator-(const Duration& other) const {
  const auto difference =
      static_cast<uint64_t>(value_.count()) - static_cast<uint64_t>(other.value_.count());
  return Duration(std::chrono::microseconds(static_cast<int64_t>(difference)));
}

int64_t DurationUnitLength(DurationUnit unit) {
  const auto& table = UnitTable();
  const auto it = table.find(unit);
  return it == table.end() ? 0 : it->second.first;
}

std::string DurationUnitName(DurationUnit unit, int64_t count) {
  const auto& table = UnitTable();
  const auto it = table.find(unit);
  if (it == table.end()) return {};
  std::string name(it->second.second);
  if (count != 1) name += 's';
  return name;
}

void DurationHumanizer::SetJoinString(const std::string& join) {
  if (&join != &joinString_) joinString_ = join;
}

std::string DurationHumanizer::HumanizeDuration(const Duration& duration) const {
  if (duration == Duration::Zero) return {};
  int64_t remaining = duration.ToMicroseconds().count();
  std::string text;
  // Counts down through the numeric values of DurationUnit, so these must stay ordered from short
  // to long. If the biggest unit is below the smallest, the loop does not run and the text is
  // empty.
  for (auto unit = static_cast<int32_t>(biggestUnit_); unit >= static_cast<int32_t>(smallestUnit_);
       --unit) {
    const int64_t length = DurationUnitLength(static_cast<DurationUnit>(unit));
    // A value outside the enumeration has length 0 and must not reach the division.
    if (length == 0) continue;
    // Division truncates toward zero, so a negative duration puts the sign on each count: -90
    // minutes gives "-1 hours -30 minutes".
    const int64_t count = remaining / length;
    if (count == 0) continue;
    if (!text.empty()) text += joinString_;
    text += std::to_string(count) + ' ' + DurationUnitName(static_cast<DurationUnit>(unit), count);
    // 5400 seconds give 1 hour and leave 1800 seconds, which the next round writes as 30 minutes.
    remaining -= count * length;
    if (remaining == 0) break;
  }
  return text;
}

namespace {

// The pattern and the unit words know just lower-case letters, so both readers start from this
// text.
std::string LowerTrimmed(const std::string& text) {
  std::string trimmed = TrimAsciiWhiteSpace(text);
  for (char& c : trimmed) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return trimmed;
}

const std::regex& TermPattern() {
  // "1h30m" gives the terms "1", "h" and "30", "m". The first group can also match signs or points
  // without a digit, so IsDurationText checks for one separately.
  static const std::regex term(R"(([\-\+\d\.]+)\s*([a-z]+))", std::regex::ECMAScript);
  return term;
}

}  // namespace

Duration ParseDuration(const std::string& text) {
  const std::string trimmed = LowerTrimmed(text);
  if (trimmed.empty() || trimmed == "0" || trimmed == "-0" || trimmed == "+0") return Duration();

  const std::regex& kTerm = TermPattern();
  constexpr auto kMaxTotal = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const auto& units = ParseUnits();
  uint64_t total = 0;
  bool matched = false;
  for (std::sregex_iterator it(trimmed.begin(), trimmed.end(), kTerm), last; it != last; ++it) {
    const auto unit = units.find((*it)[2].str());
    if (unit == units.end()) continue;
    const double magnitude = std::fabs(StringToDoubleDef((*it)[1].str(), 0.0));
    const uint64_t term = Microseconds(magnitude, unit->second);
    // total never exceeds kMaxTotal, so the subtraction cannot wrap, and a sum that would go
    // beyond the limit stops there.
    total = term > kMaxTotal - total ? kMaxTotal : total + term;
    matched = true;
  }
  // Reached when no known unit word was found: "1.5" becomes 1.5 hours, or 5400000000
  // microseconds.
  if (!matched) total = Microseconds(std::fabs(StringToDoubleDef(trimmed, 0.0)), kHour);
  return Duration(std::chrono::microseconds(static_cast<int64_t>(total)));
}

bool IsDurationText(const std::string& text) {
  const std::string trimmed = LowerTrimmed(text);
  if (trimmed.empty()) return false;
  // A number alone, every character of it: hours.
  const std::size_t start = trimmed[0] == '+' || trimmed[0] == '-' ? 1 : 0;
  double hours = 0;
  const char* last = trimmed.data() + trimmed.size();
  const auto [end, error] =
      std::from_chars(trimmed.data() + start, last, hours, std::chars_format::fixed);
  // from_chars takes no "+", so the sign was skipped above. The digit check then rejects a second
  // sign as in "--5", and words such as "inf" that from_chars would accept.
  if (error == std::errc() && end == last &&
      std::isdigit(static_cast<unsigned char>(trimmed[start])) != 0)
    return true;
  const auto& units = ParseUnits();
  const auto gapIsBlank = [](std::string::const_iterator from, std::string::const_iterator to) {
    return std::all_of(from, to, [](char c) { return c == ' ' || c == '\t' || c == ','; });
  };
  auto done = trimmed.cbegin();
  bool any = false;
  for (std::sregex_iterator it(trimmed.begin(), trimmed.end(), TermPattern()), stop; it != stop;
       ++it) {
    const std::smatch& term = *it;
    // The search silently jumps over text that does not match, so the gap since the last term has
    // to be checked: in "1h and 30m" it holds " and ", and the text is refused.
    if (!gapIsBlank(done, term[0].first) || units.find(term[2].str()) == units.end()) return false;
    if (term[1].str().find_first_of("0123456789") == std::string::npos) return false;
    done = term[0].second;
    any = true;
  }
  // Checks what follows the last term, as the "x" in "1h 5x" or "1h !" never reaches this point as
  // a known term or is left over here. Without any term, a lone "," would otherwise pass as blank.
  return any && gapIsBlank(done, trimmed.cend());
}

}  // namespace KestrinCore
