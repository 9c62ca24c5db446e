// The white space between tags that the XML parser would drop. The parser keeps no text node
// made of white space alone, so "<b>a</b> <i>b</i>" would come back from a rewrite as
// "<b>a</b><i>b</i>". Before parsing, each such run inside the root element is written as
// character references of a form nobody types ("&#x00020;"), which the parser keeps as text;
// the printer writes them back as the white space they were.
#pragma once

#include <string>
#include <string_view>

namespace KestrinCore {

// The markup with every white-space-only text between tags inside the root element so
// protected; comments, CDATA sections, processing instructions, declarations and attribute
// values are left as they are.
std::string ProtectWhitespaceRuns(std::string_view markup);
// True when the text is one protected run; out then holds the white space it stands for.
bool RestoreWhitespaceRun(std::string_view text, std::string& out);

}  // namespace KestrinCore
