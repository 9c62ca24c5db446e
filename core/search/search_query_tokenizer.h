// Splits a search text into the tokens of the search language: words and quoted phrases,
// colons after field names, the upper-case keywords AND, OR, NOT and NEAR, and "-" in front of
// a word. Outside quotes punctuation and a few symbols are dropped, control characters and
// undecodable bytes everywhere; tabs and line breaks therefore join the words around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KestrinCore {

enum class TokenType : int32_t { End = 0, Text = 1, Colon = 2, And = 3, Or = 4, Not = 5, Near = 6 };

struct Token {
  TokenType Type = TokenType::End;
  // The word, or a phrase without its quotes; "-" or "NOT", ":", "AND", "OR", "NEAR" for the
  // others; empty for End.
  std::string Text;
};

class SearchQueryTokenizer {
 public:
  explicit SearchQueryTokenizer(const std::string& query);

  // The current token; the next one is scanned at once. After the last token every call
  // gives End.
  Token NextToken();

 private:
  void ScanToken();
  // Whether the code point at the read position is the plus of a relative date (day+1).
  bool IsDateOffsetPlus(bool inQuotes) const;
  void ClassifyKeyword();

  std::vector<int32_t> codePoints_;
  size_t next_ = 0;
  Token current_;
};

}  // namespace KestrinCore
