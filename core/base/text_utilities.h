// Text and date helpers over UTF-8 standard strings and Poco time stamps. Comparison and case
// functions (CompareStrings, SameTexts, ToLowerCase, Unaccent, ...) live in base/unicode.h.
// Nothing here raises for bad text: parsing falls back to the default, conversion writes "?".
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <Poco/Timestamp.h>

namespace KestrinCore {

// Space, tab, line feed, vertical tab, form feed and carriage return: the white space that
// stored texts are trimmed of, whatever the locale.
constexpr bool IsAsciiWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// The text without leading and trailing ASCII white space.
std::string TrimAsciiWhiteSpace(std::string_view text);

class String;

// Tokens between any of the separator bytes, each trimmed of ASCII white space; empty ones
// dropped. The set holds the distinct tokens in byte order, the vector all of them in order.
std::set<std::string> ExplodeStrings(const std::string& text, const std::string& separators);
std::vector<std::string> ExplodeStringsToVector(const std::string& text,
                                                const std::string& separators);

// Every line trimmed, blank lines dropped, lines joined by single line feeds, no final break.
std::string CompactWhitespace(const std::string& text);

// Case-insensitive containment: both texts are lower-cased by the Unicode mapping of
// ToLowerCase, then searched byte by byte. An empty needle is always found.
bool ContainsText(const std::string& needle, const std::string& text);
// Equal when ASCII letters are folded to lower case and every other byte matches: for names
// that are ASCII by definition (HTML element names).
bool SameAsciiLetters(std::string_view a, std::string_view b);
// Byte-for-byte affixes.
bool StartsString(const std::string& prefix, const std::string& text);
bool EndsString(const std::string& suffix, const std::string& text);
// Affixes compared with SameTexts over the prefix's (suffix's) byte length of the text.
bool StartsText(const std::string& prefix, const std::string& text);
bool EndsText(const std::string& suffix, const std::string& text);

// Leading white space, a sign and the digits up to the first other character ("12abc" is 12);
// no digit, or a value beyond 32 bits, gives the default.
int32_t StringToIntDef(const std::string& text, int32_t defaultValue);
// The same for a floating-point number with "." as decimal point, whatever the locale.
double StringToDoubleDef(const std::string& text, double defaultValue);

// At least two bytes, starting FF FE (little-endian) or FE FF (big-endian).
bool IsUtf16LittleEndian(const std::string& bytes);
bool IsUtf16BigEndian(const std::string& bytes);
// The bytes after the two of the byte-order mark, as UTF-8; "?" for what cannot be converted.
std::string ConvertUtf16LEToUtf8(const std::string& bytes);
std::string ConvertUtf16BEToUtf8(const std::string& bytes);

// The code points of the text in order; -1 stands for a malformed sequence.
std::vector<int32_t> Utf8StringToUnicodeVector(const std::string& text);

// The next title of a series: a final space-separated number is raised by one (modulo 2^32,
// "1,000" read as 1000), anything else gets " 2". The rest keeps its exact spacing.
std::string IncrementTitle(const std::string& title);
// A new String that the caller destroys.
String* IncrementTitle(const String& title);

// Calendar parts are taken in UTC.
Poco::Timestamp Now();
Poco::Timestamp AddSeconds(const Poco::Timestamp& time, int32_t seconds);
// 00:00:00 of the time stamp's date.
Poco::Timestamp DateOf(const Poco::Timestamp& time);
// 0 for Sunday to 6 for Saturday.
int DayOfWeek(const Poco::Timestamp& time);
int MonthOf(const Poco::Timestamp& time);
int YearOf(const Poco::Timestamp& time);
// Weeks start on Monday; the week holding January 4 is week 1, days before it may be week 0.
int WeekOf(const Poco::Timestamp& time);
// Whole seconds since 1970-01-01 UTC, truncated toward zero.
int64_t ToEpochDateTime(const Poco::Timestamp& time);

// The strings in order with the separator between neighbours; none give an empty text.
std::string ImplodeStdStrings(const std::vector<std::string>& strings,
                              const std::string& separator);

}  // namespace KestrinCore
