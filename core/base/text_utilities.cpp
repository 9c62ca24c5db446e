/*
 * Splits, joins, trims, compares and parses UTF-8 strings, and computes UTC calendar values from
 * Poco time stamps. The functions are independent of each other and keep no state but one C
 * locale, made on first use for number parsing. The case-insensitive ones decode and map through
 * base/unicode.h, whereas the affix tests with "String" in their names compare raw bytes. For
 * UTF-16 input, the byte-order tests come first and tell the caller which of the two conversions
 * to use.
 */
#include "base/text_utilities.h"

#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

#include <Poco/Ascii.h>
#include <Poco/DateTime.h>
#include <Poco/NumberParser.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>
#include <Poco/TextConverter.h>
#include <Poco/TextIterator.h>
#include <Poco/UTF16Encoding.h>
#include <Poco/UTF8Encoding.h>

#include "base/string_impl.h"
#include "base/unicode.h"

namespace KestrinCore {
namespace {

// Poco trims a token before it tests for emptiness, so a token of blanks only is dropped too: "a,
// ,b" split at "," gives "a" and "b".
constexpr int kTrimmedTokens =
    Poco::StringTokenizer::TOK_IGNORE_EMPTY | Poco::StringTokenizer::TOK_TRIM;
constexpr size_t kByteOrderMarkSize = 2;
constexpr Poco::Timestamp::TimeDiff kMicrosecondsPerSecond = 1000000;

// The first two bytes are skipped without being looked at, so the caller must know that they are a
// byte-order mark. Input shorter than that is skipped whole and gives an empty text.
std::string ConvertUtf16(const std::string& bytes, Poco::UTF16Encoding::ByteOrderType order) {
  const size_t skipped = std::min(bytes.size(), kByteOrderMarkSize);
  Poco::UTF16Encoding utf16(order);
  Poco::UTF8Encoding utf8;
  Poco::TextConverter converter(utf16, utf8, '?');
  std::string result;
  converter.convert(bytes.data() + skipped, static_cast<int>(bytes.size() - skipped), result);
  return result;
}

bool StartsWithBytes(const std::string& bytes, unsigned char first, unsigned char second) {
  // The casts matter where char is signed: there the byte 0xFF reads as -1 and would never equal
  // 255. The size test comes first, so that neither index passes the end.
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == first &&
         static_cast<unsigned char>(bytes[1]) == second;
}

// strtod follows the process locale; numbers here always use ".".
locale_t CLocale() {
  // Created once, on the first call, and kept for the life of the process; the initialisation of a
  // local static is thread-safe.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::string TrimAsciiWhiteSpace(std::string_view text) {
  size_t begin = 0;
  // One past the last byte kept. For a text of blanks only, the first loop moves begin up to end,
  // the second does nothing, and the result is empty.
  size_t end = text.size();
  while (begin < end && IsAsciiWhiteSpace(text[begin])) ++begin;
  while (end > begin && IsAsciiWhiteSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::set<std::string> ExplodeStrings(const std::string& text, const std::string& separators) {
  const Poco::StringTokenizer tokens(text, separators, kTrimmedTokens);
  return std::set<std::string>(tokens.begin(), tokens.end());
}

std::vector<std::string> ExplodeStringsToVector(const std::string& text,
                                                const std::string& separators) {
  const Poco::StringTokenizer tokens(text, separators, kTrimmedTokens);
  return std::vector<std::string>(tokens.begin(), tokens.end());
}

std::string CompactWhitespace(const std::string& text) {
  // In place of a tokenizer's copy of every line: the index normalises every column of every
  // note so. Lines are trimmed of ASCII blanks, as the tokenizer trims them.
  const auto blank = [](char c) { return Poco::Ascii::isSpace(static_cast<unsigned char>(c)); };
  std::string result;
  result.reserve(text.size());
  // "x\r\ny" is read as the lines "x", "" and "y": the carriage return ends the first, the line
  // feed an empty one that is dropped. So a CR LF pair needs no case of its own.
  for (size_t start = 0; start <= text.size();) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    size_t first = start;
    size_t last = end;
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    if (last > first) {
      // The break goes in front of a line once something has been kept, so dropped lines at the
      // start or end leave none behind.
      if (!result.empty()) result += '\n';
      result.append(text, first, last - first);
    }
    // Steps over the line break. At the end of the text this makes start larger than size(), which
    // ends the loop.
    start = end + 1;
  }
  return result;
}

bool ContainsText(const std::string& needle, const std::string& text) {
  if (needle.empty()) return true;
  // Lower-casing also turns each undecodable byte into "?", so a needle of "?" is found in a text
  // with malformed UTF-8.
  return ToLowerCase(text).find(ToLowerCase(needle)) != std::string::npos;
}

bool SameAsciiLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool StartsString(const std::string& prefix, const std::string& text) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsString(const std::string& suffix, const std::string& text) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsText(const std::string& prefix, const std::string& text) {
  // substr cuts a shorter text without raising, and SameTexts then sees fewer code points. Because
  // the cut is made in bytes, a case pair of different UTF-8 length doesn't match: the prefix "k"
  // is one byte, the Kelvin sign three.
  return SameTexts(std::string_view(text).substr(0, prefix.size()), prefix);
}

bool EndsText(const std::string& suffix, const std::string& text) {
  // Without this test the unsigned subtraction below would wrap and substr would throw.
  if (suffix.size() > text.size()) return false;
  return SameTexts(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

int32_t StringToIntDef(const std::string& text, int32_t defaultValue) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good number
  // look out of range.
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  // Three ways to fail: no digits, beyond 64 bits, beyond 32 bits. "2147483648" parses without
  // ERANGE and is turned down by the comparison with the int32_t limits.
  if (end == begin || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<int32_t>(value);
}

double StringToDoubleDef(const std::string& text, double defaultValue) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = strtod_l(begin, &end, CLocale());
  // "1e999" overflows to ERANGE and gives the default. The words "inf" and "nan" are numbers to
  // strtod and are returned as such.
  if (end == begin || errno == ERANGE) return defaultValue;
  return value;
}

bool IsUtf16LittleEndian(const std::string& bytes) { return StartsWithBytes(bytes, 0xFF, 0xFE); }

bool IsUtf16BigEndian(const std::string& bytes) { return StartsWithBytes(bytes, 0xFE, 0xFF); }

std::string ConvertUtf16LEToUtf8(const std::string& bytes) {
  return ConvertUtf16(bytes, Poco::UTF16Encoding::LITTLE_ENDIAN_BYTE_ORDER);
}

std::string ConvertUtf16BEToUtf8(const std::string& bytes) {
  return ConvertUtf16(bytes, Poco::UTF16Encoding::BIG_ENDIAN_BYTE_ORDER);
}

std::vector<int32_t> Utf8StringToUnicodeVector(const std::string& text) {
  Poco::UTF8Encoding utf8;
  std::vector<int32_t> result;
  for (Poco::TextIterator it(text, utf8), end(text); it != end; ++it) result.push_back(*it);
  return result;
}

std::string IncrementTitle(const std::string& title) {
  // Single spaces separate; runs of spaces give empty tokens, so the spacing survives a join.
  const Poco::StringTokenizer tokens(title, " ", 0);
  unsigned number = 0;
  // The count is tested first because count() - 1 would wrap for zero tokens. In "Note 5 " the
  // last token is empty, so it doesn't parse and the title becomes "Note 5  2".
  if (tokens.count() == 0 ||
      !Poco::NumberParser::tryParseUnsigned(tokens[tokens.count() - 1], number)) {
    return title + " 2";
  }
  std::string result;
  // Copies all tokens but the last, each with the space that followed it; an empty token puts back
  // one space of a run.
  for (size_t i = 0; i + 1 < tokens.count(); ++i) {
    result += tokens[i];
    result += ' ';
  }
  return result + std::to_string(number + 1u);
}

String* IncrementTitle(const String& title) {
  return new StringImpl(IncrementTitle(AsStdString(title)));
}

Poco::Timestamp Now() { return Poco::Timestamp(); }

Poco::Timestamp AddSeconds(const Poco::Timestamp& time, int32_t seconds) {
  // Poco time stamps count microseconds. The product is formed in 64 bits, where any int32_t
  // number of seconds fits.
  return time + static_cast<Poco::Timestamp::TimeDiff>(seconds) * kMicrosecondsPerSecond;
}

Poco::Timestamp DateOf(const Poco::Timestamp& time) {
  const Poco::DateTime date(time);
  // Rebuilding the time stamp from year, month and day also holds before 1970: one microsecond
  // before the epoch gives 1969-12-31, where a division truncating toward zero would give
  // 1970-01-01.
  return Poco::DateTime(date.year(), date.month(), date.day()).timestamp();
}

int DayOfWeek(const Poco::Timestamp& time) { return Poco::DateTime(time).dayOfWeek(); }

int MonthOf(const Poco::Timestamp& time) { return Poco::DateTime(time).month(); }

int YearOf(const Poco::Timestamp& time) { return Poco::DateTime(time).year(); }

int WeekOf(const Poco::Timestamp& time) {
  return Poco::DateTime(time).week(Poco::DateTime::MONDAY);
}

int64_t ToEpochDateTime(const Poco::Timestamp& time) {
  return time.epochMicroseconds() / kMicrosecondsPerSecond;
}

std::string ImplodeStdStrings(const std::vector<std::string>& strings,
                              const std::string& separator) {
  std::string result;
  for (size_t i = 0; i < strings.size(); ++i) {
    // Empty strings keep their separators: "a", "" and "b" joined by "," give "a,,b", which
    // ExplodeStringsToVector would split into two tokens only.
    if (i > 0) result += separator;
    result += strings[i];
  }
  return result;
}

}  // namespace KestrinCore
