#pragma once

#include <string>
#include <string_view>

namespace KestrinCore {

// The parser's dialect: CommonMark with tables, strike-through, wiki links and bare web
// addresses as links.
unsigned MarkdownParserFlags();

// Markdown rendered to an HTML fragment. Raw HTML passes through as the dialect allows; where
// the program shows the result it applies its own content policy.
std::string ConvertMarkdownToHtml(std::string_view markdown);

}  // namespace KestrinCore
