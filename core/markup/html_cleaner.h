#pragma once

#include <string>
#include <string_view>

#include "api/text_conversions.h"

namespace KestrinCore {

// Any HTML made well-formed XHTML in UTF-8 by the HTML cleaner, repaired where it is broken;
// empty when the cleaner fails. The cleaner's diagnostics are dropped.
std::string CleanHtml(std::string_view html, HtmlOutputPart part);

}  // namespace KestrinCore
