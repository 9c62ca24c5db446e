#include "search/search_query_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/exceptions.h"

namespace KestrinCore {
namespace {

// The tree text of a query, or "null" when it has no tree.
std::string TreeText(const std::string& query) {
  const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(query);
  return tree ? tree->ToString() : "null";
}

TEST(SearchQueryParserTest, GivesTheTreesOfTheLanguage) {
  struct Case {
    const char* query;
    const char* tree;
  };
  const Case cases[] = {
      {"foo", "[foo]"},
      {"foo bar", "[[foo] AND [bar]]"},
      {"foo OR bar", "[foo OR bar]"},
      {"a OR b OR c", "[[a OR b] OR [c]]"},
      {"a b OR c", "[[a] AND [b OR c]]"},
      {"a OR b AND c", "[[a OR b] AND [c]]"},
      {"x AND a OR b", "[[x] AND [a OR b]]"},
      {"NOT a OR b", "[NOT [a OR b]]"},
      {"a OR NOT b", "[[a] AND [NOT [b]]]"},
      {"a AND b OR NOT c", "[[[a] AND [b]] AND [NOT [c]]]"},
      {"-foo", "[NOT [foo]]"},
      {"a - b", "[[a] AND [NOT [b]]]"},
      {"a NEAR b NEAR c", "[a NEAR b NEAR c]"},
      {"title:a NEAR b", "[a NEAR b]"},
      {"a OR b NEAR c", "[[a OR b] AND [c]]"},
      {"title:foo*", "[title:foo*]"},
      {"*foo", "[*foo]"},
      {"**foo**", "[*foo*]"},
      {"a AND", "[a]"},
      {"a OR", "[a]"},
      {"title::x", "[title:x]"},
      {"a:b:c", "[[a:b] AND [c]]"},
      {"AND:x", "[AND:x]"},
      {"and or", "[[and] AND [or]]"},
      {"A+B", "[AB]"},
      {"it's", "[its]"},
      {"month+1", "[month1]"},
      {"a, b; c.", "[[[a] AND [b]] AND [c]]"},
      {"a:b.c", "[a:bc]"},
      // Quotes.
      {"\"foo bar\"*", "[\"foo bar\"*]"},
      {"foo\"bar baz\"", "[[foo] AND [\"bar baz\"]]"},
      {"e-mail", "[\"e-mail\"]"},
      {"\"it's\"", "[\"it''s\"]"},
      {"\"AND\"", "[AND]"},
      {"day+1", "[\"day+1\"]"},
      {"created:week+2", "[created:\"week+2\"]"},
      {"foo\tbar", "[foobar]"},
      {"foo\nbar", "[foobar]"},
      // A dangling operator in front of a word, and misplaced tokens.
      {"AND a", "[a]"},
      {"a NEAR OR b", "[a NEAR b]"},
      {"OR", "null"},
      // No tree.
      {"", "null"},
      {"AND", "null"},
      {"NOT", "null"},
      {"a -", "null"},
      {"a NEAR", "null"},
      {"title:", "null"},
      {"\"abc", "null"},
      {"\"\" abc", "null"},
      {"+=<>~|#$`^", "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(TreeText(c.query), c.tree) << c.query;
}

TEST(SearchQueryParserTest, KeepsTheFieldOfATermInANearGroup) {
  const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery("title:a NEAR b");
  ASSERT_TRUE(tree);
  const auto& query = static_cast<const SearchQuery&>(*tree);
  ASSERT_EQ(query.Children().size(), 1u);
  const auto& group = static_cast<const SearchNearGroup&>(*query.Children()[0]);
  ASSERT_EQ(group.Terms().size(), 2u);
  EXPECT_EQ(group.Terms()[0]->GetField(), "title");
  EXPECT_EQ(group.Terms()[1]->GetField(), "");
}

std::string Repeated(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

// A long chain of negations fills the stack of 100 entries: the parse then starts over with the
// token after the one that did not fit.
TEST(SearchQueryParserTest, StartsOverWhenTheStackIsFull) {
  // The start entry and 99 NOTs fill the stack; the word still fits as a shift-reduce.
  EXPECT_EQ(TreeText(Repeated("NOT ", 98) + "a"),
            Repeated("[NOT ", 98) + "[a]" + Repeated("]", 98));
  // The word after 99 NOTs does not fit and is dropped with them.
  EXPECT_EQ(TreeText(Repeated("NOT ", 99) + "a"), "null");
  // The 100th NOT does not fit: everything before it goes and "a" parses alone.
  EXPECT_EQ(TreeText(Repeated("NOT ", 100) + "a"), "[a]");
  EXPECT_EQ(TreeText(Repeated("NOT ", 101) + "a"), "[NOT [a]]");
}

// Each word adds a level to the tree; a pasted page of text must still parse, be written, be
// walked and go away.
// A search text holds few words, but the trees the grammar's actions build are walked, written
// and destroyed without recursing whatever their depth.
TEST(SearchQueryParserTest, HandlesTreesDeeperThanTheStackWouldHold) {
  constexpr int kWords = 300000;
  std::unique_ptr<SearchQueryBase> tree(QueryFromTerm(new SearchTerm("", "a")));
  for (int i = 1; i < kWords; ++i)
    tree.reset(CombineImplicitAndQueries(tree.release(), QueryFromTerm(new SearchTerm("", "a"))));
  const std::string text = tree->ToString();
  EXPECT_EQ(text.size(), kWords * std::string("[a] AND ").size() - std::string(" AND ").size() +
                             (kWords - 1) * std::string("[]").size());
  EXPECT_EQ(text.substr(text.size() - 13), "[a]] AND [a]]");
  tree.reset();

  EXPECT_THROW(ParseSearchQuery(Repeated("a ", static_cast<int>(kMaxSearchWords) + 1)),
               InvalidArgumentException);
  EXPECT_EQ(TreeText(Repeated("a OR ", static_cast<int>(kMaxSearchWords) / 2) + "a").substr(0, 6),
            "[[[[[[");
}

// Random bytes, biased towards the characters that steer the tokenizer and the grammar, never
// crash or hang the parser.
TEST(SearchQueryParserTest, SurvivesRandomInput) {
  const std::string alphabet = "ab \"*:-+()NOTANDRNEA\t\xC3\xA9\xFF";
  std::mt19937 random(20240101);
  std::uniform_int_distribution<int> length(0, 60);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20000; ++round) {
    std::string query;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      query += round % 2 ? static_cast<char>(byte(random)) : alphabet[pick(random)];
    }
    const std::unique_ptr<SearchQueryBase> tree = ParseSearchQuery(query);
    if (tree) {
      EXPECT_FALSE(tree->ToString().empty());
    }
  }
}

}  // namespace
}  // namespace KestrinCore
