#pragma once

#include "search/search_query_tree.h"

namespace KestrinCore {

// Widens every plain word outside a NOT to a prefix search (foo becomes foo*). Words that carry
// a wildcard already, and the lone "*", stay as they are; words in NEAR groups are widened too.
class SearchTermExpander : public SearchQueryVisitor {
 public:
  void Visit(SearchTerm* term) override;
  bool VisitEnter(SearchQuery* query) override { return Enters(*query); }
  bool VisitEnter(UnarySearchQuery* query) override { return Enters(*query); }

 private:
  static bool Enters(const SearchQueryBase& query);
};

}  // namespace KestrinCore
