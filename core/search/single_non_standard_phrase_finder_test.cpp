/*
 * Runs the parser and the finder together over a table of query texts and expected answers.
 */
#include "search/single_non_standard_phrase_finder.h"

#include <gtest/gtest.h>

#include "search/search_query_parser.h"

namespace KestrinCore {
namespace {

TEST(SingleNonStandardPhraseFinderTest, FindsAOneTermSuffixSearch) {
  struct Case {
    const char* query;
    bool found;
  };
  // The field prefix and the NOT do not matter, but a second term does, on either side and with
  // either operator: bar *foo holds a suffix term and is still false.
  const Case cases[] = {
      {"*foo", true},      {"*foo*", true},        {"title:*foo", true},
      {"-*foo", true},     {"foo*", false},        {"foo", false},
      {"*foo bar", false}, {"*foo OR bar", false}, {"bar *foo", false},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(c.query);
    ASSERT_TRUE(tree) << c.query;
    SingleNonStandardPhraseFinder finder(tree.get());
    EXPECT_EQ(finder.HasSingleNonStandardPhrase(), c.found) << c.query;
  }
}

}  // namespace
}  // namespace KestrinCore
