#include "search/search_query_terms.h"

#include <cstdint>

#include "base/text_utilities.h"
#include "base/unicode.h"
#include "search/search_fields.h"

// The three patterns of the search pane, matched by hand with the meaning they have as
// ECMAScript regular expressions over bytes:
//   terms        (\w+:"[^"]*")|("[^"]*")|(\S+)
//   field:value  ^([\w]+):(.+)$
//   quoted       ^".*"$
// \w is ASCII word characters, \s ASCII white space, and "." anything but a line feed or a
// carriage return. A backtracking engine recurses per character, which long texts overflow.

namespace KestrinCore {
namespace {

constexpr char kQuote = '"';

bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsSpaceByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLineTerminator(char c) { return c == '\n' || c == '\r'; }

// The end of a quoted phrase that opens at start, or npos when the quote is not closed.
size_t QuotedEnd(const std::string& text, size_t start) {
  const size_t close = text.find(kQuote, start + 1);
  return close == std::string::npos ? close : close + 1;
}

size_t WordEnd(const std::string& text, size_t start) {
  size_t end = start;
  while (end < text.size() && IsWordByte(text[end])) ++end;
  return end;
}

// Where the term that starts at a non-blank byte ends.
size_t TermEnd(const std::string& text, size_t start) {
  const size_t wordEnd = WordEnd(text, start);
  if (wordEnd > start && wordEnd + 1 < text.size() && text[wordEnd] == ':' &&
      text[wordEnd + 1] == kQuote) {
    const size_t end = QuotedEnd(text, wordEnd + 1);
    if (end != std::string::npos) return end;
  }
  if (text[start] == kQuote) {
    const size_t end = QuotedEnd(text, start);
    if (end != std::string::npos) return end;
  }
  size_t end = start;
  while (end < text.size() && !IsSpaceByte(text[end])) ++end;
  return end;
}

bool IsQuotedTerm(const std::string& text) {
  if (text.size() < 2 || text.front() != kQuote || text.back() != kQuote) return false;
  for (char c : text) {
    if (IsLineTerminator(c)) return false;
  }
  return true;
}

bool HasPunctuation(const std::string& text) {
  for (const int32_t c : Utf8StringToUnicodeVector(text)) {
    if (c < 0) continue;
    const auto codePoint = static_cast<char32_t>(c);
    if (codePoint == U'^' || codePoint == U'`' || IsPunctuationCodePoint(codePoint) ||
        IsMathOrCurrencySymbolCodePoint(codePoint)) {
      return true;
    }
  }
  return false;
}

// Splits field:value where the field is a run of word bytes and the value is not empty and
// holds no line terminator.
bool SplitFieldValue(const std::string& text, std::string& field, std::string& value) {
  const size_t colon = WordEnd(text, 0);
  if (colon == 0 || colon + 1 >= text.size() || text[colon] != ':') return false;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    if (IsLineTerminator(text[i])) return false;
  }
  field = text.substr(0, colon);
  value = text.substr(colon + 1);
  return true;
}

std::string Quoted(const std::string& text) { return kQuote + text + kQuote; }

}  // namespace

std::vector<std::string> ExtractQueryTerms(const std::string& query) {
  std::vector<std::string> terms;
  size_t position = 0;
  while (position < query.size()) {
    if (IsSpaceByte(query[position])) {
      ++position;
      continue;
    }
    const size_t end = TermEnd(query, position);
    terms.push_back(query.substr(position, end - position));
    position = end;
  }
  return terms;
}

std::string QuoteTermIfNeeded(const std::string& term) {
  const bool negated = !term.empty() && term.front() == '-';
  const std::string text = negated ? term.substr(1) : term;
  std::string result;
  std::string field;
  std::string value;
  if (SplitFieldValue(text, field, value)) {
    const bool quote = !IsQuotedTerm(value) && HasPunctuation(value) &&
                       GetKnownSearchAttributes().count(field) == 0;
    result = field + ":" + (quote ? Quoted(value) : value);
  } else if (!IsQuotedTerm(text) && HasPunctuation(text)) {
    result = Quoted(text);
  } else {
    result = text;
  }
  return negated ? "-" + result : result;
}

}  // namespace KestrinCore
