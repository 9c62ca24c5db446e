// The program's compact JSON text: one value with no white space between tokens, the keys of
// each object in the order the ordered object holds them. Inside strings, keys included, the
// quotation mark, the backslash and the solidus get a backslash; backspace, tab, line feed, form
// feed and carriage return are written as "\b", "\t", "\n", "\f" and "\r", and every other
// character below U+0020 as "\u" and four upper-case hexadecimal digits (JSON allows none of
// them raw). Characters above U+007F are either escaped the same way, as UTF-16 code units (a
// character beyond U+FFFF as its two surrogates), or written as they are, in UTF-8. A byte that
// is no part of well-formed UTF-8 is written as U+FFFD, so a bad text never costs the whole
// value. Numbers, booleans and null are written as nlohmann writes them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Kestrin {

enum class JsonEscaping { Ascii, Utf8 };

// Throws std::invalid_argument for a binary value, which JSON cannot hold.
std::string WriteCompactJson(const nlohmann::ordered_json& value, JsonEscaping escaping);

}  // namespace Kestrin
