#include "search/search_texts.h"

#include <cstdint>

#include "api/object_deleter.h"
#include "search/phrase_impl.h"
#include "search/search_fields.h"
#include "search/search_query_parser.h"
#include "search/search_term_extractor.h"

namespace KestrinCore {
namespace {

// Terms outside any NOT with positiveOnly 1, every term with 0.
int32_t CountPhrases(SearchQueryBase* tree, int32_t positiveOnly) {
  SearchTermExtractor extractor(tree, positiveOnly);
  const DestroyingPtr<PhraseList> phrases(extractor.Extract());
  return phrases->GetCount();
}

bool IsNegativeOnlyTree(SearchQueryBase* tree) {
  return IsValidSearchTree(tree) && CountPhrases(tree, 1) == 0;
}

std::string AlwaysTrueTerm(const char* token) {
  return std::string(AlwaysTrueColumn) + ":" + token;
}

std::string WithAlwaysTrueTerm(const std::string& text) {
  return AlwaysTrueTerm(AlwaysTrueToken) + " " + text;
}

}  // namespace

bool IsValidSearchTree(SearchQueryBase* tree) {
  return tree != nullptr && CountPhrases(tree, 0) > 0;
}

bool IsNegativeOnlySearchText(const std::string& text) {
  return IsNegativeOnlyTree(ParseSearchQuery(text).get());
}

std::string ToFakeNegativeOnlyText(const std::string& text) {
  return IsNegativeOnlySearchText(text) ? WithAlwaysTrueTerm(text) : text;
}

std::string FindAllText() { return AlwaysTrueTerm(AlwaysTrueToken); }

std::string FindNothingText() { return AlwaysTrueTerm(NeverTrueToken); }

std::unique_ptr<SearchQueryBase> ParseForSearch(const std::string& text) {
  std::unique_ptr<SearchQueryBase> query = ParseSearchQuery(text);
  if (IsNegativeOnlyTree(query.get())) query = ParseSearchQuery(WithAlwaysTrueTerm(text));
  if (query) return query;
  return ParseSearchQuery(FindNothingText());
}

}  // namespace KestrinCore
