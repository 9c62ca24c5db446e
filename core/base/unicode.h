// The library's Unicode text rules. Only unicode.cpp talks to ICU; everything else calls these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/mixins.h"

namespace KestrinCore {

// Case-sensitive Unicode collation (root collator, tertiary strength).
Ordering CompareStrings(std::string_view a, std::string_view b);
// The same collation after case folding.
Ordering CompareTexts(std::string_view a, std::string_view b);
// Byte-for-byte equality.
bool SameStrings(std::string_view a, std::string_view b);
// Equality after Unicode lower-casing of each code point.
bool SameTexts(std::string_view a, std::string_view b);

// Simple case mapping of each code point on its own (no context rules).
std::string ToLowerCase(std::string_view s);
std::string ToUpperCase(std::string_view s);
// Each code point replaced by its form without accents; combining marks disappear.
std::string Unaccent(std::string_view s);

// Empty, or only ASCII space, tab, LF, VT, FF and CR up to the first NUL byte.
bool IsEmptyOrWhiteSpace(std::string_view s);

// The library's UTF-8 decoding: every byte that does not start a well-formed sequence (a stray
// continuation byte, a sequence cut short or broken off, an overlong form, a surrogate, a value
// beyond U+10FFFF) decodes on its own as "?", so no bad input becomes U+0000 or an ASCII
// character it is not.
std::vector<char32_t> DecodeUtf8Plain(std::string_view s);
// The code point that starts at byte i (i < s.size()) in that decoding; moves i past it.
char32_t NextCodePoint(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);

// Per code point mappings used by the SQLite functions.
char32_t SimpleLower(char32_t c);
char32_t SimpleUpper(char32_t c);
char32_t SimpleFold(char32_t c);
// The unaccented form of one code point as UTF-8 (possibly empty).
std::string UnaccentCodePoint(char32_t c);

// General categories of one code point, by group: P (Pc Pd Ps Pe Pi Pf Po), Z (Zs Zl Zp),
// N (Nd Nl No), and the math and currency symbols (Sm Sc).
bool IsPunctuationCodePoint(char32_t c);
bool IsSeparatorCodePoint(char32_t c);
bool IsNumberCodePoint(char32_t c);
bool IsMathOrCurrencySymbolCodePoint(char32_t c);
// A letter of Han, Hiragana, Katakana, Hangul or Bopomofo (the iteration marks and the
// prolonged sound mark included): these scripts write words without spaces between them.
bool IsCjkLetterCodePoint(char32_t c);

}  // namespace KestrinCore
