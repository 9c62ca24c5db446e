#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/release_policy.h"
#include "base/vector_list.h"
#include "search/search_query_tree.h"

namespace KestrinCore {

using PhraseList = VectorList<Phrase*, DestroyReleasePolicy>;

// Collects clones of the phrases of a tree's terms in tree order, optionally only of terms with
// certain fields and only of those outside any NOT. Made for one pass over one tree.
class SearchTermExtractor : public SearchQueryVisitor {
 public:
  // The root stays the caller's and may be null; positiveOnly 1 skips what lies under a NOT.
  SearchTermExtractor(SearchQueryNode* root, int32_t positiveOnly)
      : root_(root), positiveOnly_(positiveOnly) {}

  // Only terms whose field equals one of these byte for byte; empty means every field.
  void SetAllowedFields(std::vector<std::string> fields) { allowedFields_ = std::move(fields); }
  // A new list of clones of the collected phrases that the caller destroys.
  PhraseList* Extract();

  void Visit(SearchTerm* term) override;
  bool VisitEnter(SearchQuery* query) override { return Enters(*query); }
  bool VisitEnter(UnarySearchQuery* query) override { return Enters(*query); }

 private:
  bool Enters(const SearchQueryBase& query) const;

  SearchQueryNode* root_;
  std::vector<std::string> allowedFields_;
  int32_t positiveOnly_;
  PhraseList phrases_;
};

}  // namespace KestrinCore
