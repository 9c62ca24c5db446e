// Feeds arbitrary bytes through everything that reads a raw search text: the parser, the
// visitors over its tree, the MATCH and LIKE texts written from it, and the term splitter with
// its quoting.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "api/object_deleter.h"
#include "search/fts5_query_generation.h"
#include "search/search_query_parser.h"
#include "search/search_query_terms.h"
#include "search/search_term_expander.h"
#include "search/search_term_extractor.h"
#include "search/single_non_standard_phrase_finder.h"

using namespace KestrinCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<SearchQueryBase> tree;
  try {
    tree = ParseSearchQuery(text);
  } catch (const std::exception&) {
    return 0;  // beyond the word limit
  }
  if (tree) {
    (void)tree->ToString();
    Fts5ColumnAliasConverter aliases;
    tree->Accept(aliases);
    (void)Fts5SearchQueryGenerator(tree.get()).GenerateQuery();
    (void)Fts5LikeQueryGenerator(tree.get()).GenerateQuery();
    SearchTermExtractor extractor(tree.get(), 1);
    const DestroyingPtr<PhraseList> phrases(extractor.Extract());
    SingleNonStandardPhraseFinder finder(tree.get());
    (void)finder.HasSingleNonStandardPhrase();
    SearchTermExpander expander;
    tree->Accept(expander);
    (void)tree->ToString();
  }
  for (const std::string& term : ExtractQueryTerms(text)) (void)QuoteTermIfNeeded(term);
  return 0;
}
