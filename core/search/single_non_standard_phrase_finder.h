#pragma once

#include <cstdint>

#include "search/search_query_tree.h"

namespace KestrinCore {

// Tells whether a tree is one suffix or infix search (*foo, *foo*), which the full-text index
// cannot answer and a LIKE condition must. Counts once: one finder, one question.
class SingleNonStandardPhraseFinder : public SearchQueryVisitor {
 public:
  // The root stays the caller's.
  explicit SingleNonStandardPhraseFinder(SearchQueryNode* root) : root_(root) {}

  // True when the tree, NOT subtrees included, holds exactly one term and it has a leading
  // wildcard.
  bool HasSingleNonStandardPhrase();

  void Visit(SearchTerm* term) override;

 private:
  SearchQueryNode* root_;
  int32_t termCount_ = 0;
  bool found_ = false;
};

}  // namespace KestrinCore
