// Raw search texts taken apart and put back together, without parsing them: the search pane
// quotes terms with punctuation this way before the text reaches the parser, which would
// otherwise drop the punctuation.
#pragma once

#include <string>
#include <vector>

namespace KestrinCore {

// The terms from left to right: a field with a quoted value (field:"a b"), a quoted phrase
// with its quotes, or else a run of characters other than ASCII white space. An unclosed quote
// is not special. Field names are ASCII letters, digits and low lines.
std::vector<std::string> ExtractQueryTerms(const std::string& query);

// The term, or the value of field:value, in double quotes when it holds punctuation, a math or
// currency symbol, "^" or "`" and is not quoted already; the values of date fields stay bare.
// A leading "-" stays outside the quotes. Quotes inside are not escaped.
std::string QuoteTermIfNeeded(const std::string& term);

}  // namespace KestrinCore
