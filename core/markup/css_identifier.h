#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KestrinCore {

// A CSS class name made of a free text: trimmed, lower-cased, every run of characters other
// than "-", "_", letters and digits made one "-", leading "-" and "_" dropped, and a leading
// ASCII digit replaced by "a" ("Überschrift 2" gives "überschrift-2", "1st" gives "ast").
// Nothing for a text that is empty once trimmed.
std::optional<std::string> CreateCssIdentifier(std::string_view text);

}  // namespace KestrinCore
