#include "search/search_term_expander.h"

#include <gtest/gtest.h>

#include "search/search_query_parser.h"

namespace KestrinCore {
namespace {

TEST(SearchTermExpanderTest, WidensPlainWordsOutsideNot) {
  struct Case {
    const char* query;
    const char* tree;
  };
  const Case cases[] = {
      {"foo", "[foo*]"},
      {"foo*", "[foo*]"},
      {"*foo", "[*foo]"},
      {"*foo*", "[*foo*]"},
      {"*", "[\"*\"]"},
      {"-foo", "[NOT [foo]]"},
      {"a -b", "[[a*] AND [NOT [b]]]"},
      {"NOT a OR b", "[NOT [a OR b]]"},
      {"title:foo bar", "[[title:foo*] AND [bar*]]"},
      {"a NEAR b", "[a* NEAR b*]"},
      {"\"a b\"", "[\"a b\"*]"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(c.query);
    ASSERT_TRUE(tree) << c.query;
    SearchTermExpander expander;
    tree->Accept(expander);
    EXPECT_EQ(tree->ToString(), c.tree) << c.query;
  }
}

}  // namespace
}  // namespace KestrinCore
