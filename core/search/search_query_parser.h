// Parses a search text into its query tree. Misplaced tokens are dropped silently; a text that
// cannot be completed (empty, only operators, an unterminated quote, a NOT, NEAR or field that
// waits for a word at the end) has no tree.
#pragma once

#include <memory>
#include <string>

#include "search/search_query_tokenizer.h"
#include "search/search_query_tree.h"

namespace KestrinCore {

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
