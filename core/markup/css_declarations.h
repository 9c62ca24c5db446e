// Where the declarations of a CSS declaration list end: a style attribute's value, a text
// style's definition. A ";" ends a declaration, except one inside a quoted string (a font name
// such as "Segoe UI"), inside parentheses (an address) or after a backslash. A quote or an
// opening parenthesis that nothing closes is taken as a plain character, so broken text splits
// as it always did. Every reader and re-printer of declarations in the library and the program
// splits them here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KestrinCore {

// The position of the ";" that ends the declaration starting at from, or npos.
size_t FindCssDeclarationEnd(std::string_view text, size_t from = 0);

// The declarations of the list in their order, each trimmed of ASCII white space; empty ones
// are left out, and the last one counts whether a ";" ends it or not.
std::vector<std::string> SplitCssDeclarations(std::string_view text);

}  // namespace KestrinCore
