// Fixed data of the search module: the patterns of search dates, and the tokens by which a
// full-text query matches every note or none.
#pragma once

#include <array>
#include <string>

namespace KestrinCore {

// Date patterns of the search language, compiled with PCRE by the query generator.
namespace SearchDatePatterns {
inline constexpr const char* YearMonthDay = "^(\\d{4})-?(\\d{2})-?(\\d{2})$";
inline constexpr const char* YearMonth = "^(\\d{4})-?(\\d{2})$";
inline constexpr const char* Year = "^(\\d{4})$";
// Compiled caseless and UTF-8: the unit, the sign and the count.
inline constexpr const char* RelativeDate = "(day|week|year)(\\+|-)([0-9]+)";
}  // namespace SearchDatePatterns

namespace SearchIndex {
// The last column of the full-text table; every indexed row holds AlwaysTrueToken in it.
inline constexpr const char* AlwaysTrueColumn = "alwaystrue";
inline constexpr const char* AlwaysTrueToken = "\xEE\x80\x80";  // U+E000
inline constexpr const char* NeverTrueToken = "\xEE\x80\x81";   // U+E001, never stored
// Column 0 (note_id) is not indexed and has the empty name.
inline constexpr std::array<const char*, 13> ColumnNames{
    "",    "title", "tags",        "template", "comment",  "url",       "custom",
    "has", "text",  "attachments", "filename", "filetype", "alwaystrue"};
// Outside a quoted phrase the tokenizer ends a word at any of these.
inline constexpr std::array<char, 10> QueryOperatorCharacters{'+', '=', '<', '>', '~',
                                                              '|', '#', '$', '`', '^'};
}  // namespace SearchIndex

// "alwaystrue:" and the token that every, respectively no, indexed note carries.
std::string FindAllQueryText();
std::string FindNothingQueryText();

}  // namespace KestrinCore
