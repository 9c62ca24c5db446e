#pragma once

#include <string>
#include <string_view>

#include "api/text_conversions.h"

namespace KestrinCore {

// Any HTML made well-formed XHTML in UTF-8 by the HTML cleaner, repaired where it is broken;
// empty when the cleaner fails. The cleaner's diagnostics are dropped.
std::string CleanHtml(std::string_view html, HtmlOutputPart part);

// Elements outside HTML that a caller's markup holds and the cleaner keeps, as comma-separated
// names: empty ones (written self-closed), inline ones and block ones. The cleaner drops any
// other element it does not know, keeping its text.
struct CleanerTags {
  std::string_view emptyTags;
  std::string_view inlineTags;
  std::string_view blockTags;
};
std::string CleanHtml(std::string_view html, HtmlOutputPart part, const CleanerTags& tags);

}  // namespace KestrinCore
