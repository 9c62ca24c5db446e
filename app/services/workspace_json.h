// The text of the workspace file: one JSON value written compactly (no white space between
// tokens), the keys of each object in the order the ordered object holds them, and ASCII only.
// Inside strings, keys included, the quotation mark, the backslash and the solidus get a
// backslash; backspace, tab, line feed, form feed and carriage return are written as "\b", "\t",
// "\n", "\f" and "\r"; every other character below U+0020 and every UTF-16 code unit above U+007F
// is written as "\u" and four upper-case hexadecimal digits (a character beyond U+FFFF as its
// two surrogates). A byte that is no part of well-formed UTF-8 is written as U+FFFD, so a bad
// text never costs the whole file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Kestrin {

// Throws std::invalid_argument for a binary value, which JSON cannot hold.
std::string WriteWorkspaceJson(const nlohmann::ordered_json& value);

}  // namespace Kestrin
