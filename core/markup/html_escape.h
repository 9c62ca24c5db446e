// Plain text written into markup. The texts are UTF-8 and taken as plain: a reference already
// in them is text too and is escaped like any other "&".
#pragma once

#include <string>
#include <string_view>

namespace KestrinCore {

// "&", "<" and ">" as references, so the text opens no element and starts no reference.
std::string EscapeHtmlText(std::string_view text);
// The same and the double quote, so the text can also stand between double quotes.
std::string EscapeHtmlAttributeText(std::string_view text);

}  // namespace KestrinCore
