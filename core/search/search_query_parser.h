// Parses a search text into its query tree. Misplaced tokens are dropped silently; a text that
// cannot be completed (empty, only operators, an unterminated quote, a NOT, NEAR or field that
// waits for a word at the end) has no tree.
//
// A search holds at most kMaxSearchWords words (a phrase counts each of its words, a field name
// none): the full-text index's excerpts cost the square of a search's phrases, so a pasted page
// would search for minutes. A longer text raises InvalidArgumentException saying so, as soon as
// the parser reaches the word beyond the limit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "search/search_query_tokenizer.h"
#include "search/search_query_tree.h"

namespace KestrinCore {

inline constexpr size_t kMaxSearchWords = 256;

class SearchQueryParser {
 public:
  explicit SearchQueryParser(const std::string& query) : tokenizer_(query) {}

  // The tree, or null when the text has none. Reads the whole text; call it once.
  std::unique_ptr<SearchQueryBase> Query();

 private:
  SearchQueryTokenizer tokenizer_;
};

// A new parser's Query of the text.
std::unique_ptr<SearchQueryBase> ParseSearchQuery(const std::string& query);

}  // namespace KestrinCore
