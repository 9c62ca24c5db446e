/*
 * Checks the token stream by writing each token as a kind letter with its text, so that one string
 * shows kinds, texts and order together. A second test reads on past the last token.
 */
#include "search/search_query_tokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace KestrinCore {
namespace {

// Each token as a kind letter and its text: t text, : colon, & and, | or, ! not, ~ near.
std::string Tokens(const std::string& query) {
  SearchQueryTokenizer tokenizer(query);
  std::string out;
  for (Token token = tokenizer.NextToken(); token.Type != TokenType::End;
       token = tokenizer.NextToken()) {
    // Indexed by the value of TokenType, so the letters must keep the enum's order: Text is 1 and
    // gives "t", Near is 6 and gives "~". The "e" of End only holds its place, as the loop stops
    // there.
    static const char kKinds[] = "et:&|!~";
    out += kKinds[static_cast<int>(token.Type)];
    out += "(" + token.Text + ")";
  }
  return out;
}

TEST(SearchQueryTokenizerTest, SplitsTheTextIntoTokens) {
  struct Case {
    const char* query;
    const char* tokens;
  };
  // In day+1+2 the first plus follows a date unit and stays; at the second the text is already
  // "day+1", which is no unit, so that plus is dropped and day+12 remains. OR:x gives a text
  // because a word that ends at a colon is not checked for keywords.
  const Case cases[] = {
      {"  foo   bar ", "t(foo)t(bar)"},
      {"a AND b OR c NOT d NEAR e", "t(a)&(AND)t(b)|(OR)t(c)!(NOT)t(d)~(NEAR)t(e)"},
      {"And nOT near", "t(And)t(nOT)t(near)"},
      {"title:x", "t(title):(:)t(x)"},
      {":x", ":(:)t(x)"},
      {"OR:x", "t(OR):(:)t(x)"},
      {"-a -", "!(-)t(a)!(-)"},
      {"a-b-", "t(a-b-)"},
      {"\"a OR b\"", "t(a OR b)"},
      {"\"OR\"", "t(OR)"},
      {"\"a\"* b", "t(a*)t(b)"},
      {"\"a\"\"b\"", "t(a)t(b)"},
      {"x\"a\"", "t(x)t(a)"},
      {"\"\"\"a\"", "t(a)"},
      {"a***b*", "t(a*b*)"},
      {"***", "t(*)"},
      {"snake_case a/b \u00A71", "t(snake_case)t(a/b)t(\u00A71)"},
      {"(a) [b] {c} \u201Cd\u201D", "t(a)t(b)t(c)t(d)"},
      {"\u00E9t\u00E9 \u20AC5", "t(\u00E9t\u00E9)t(\u20AC5)"},
      {"\"a+b=c\"", "t(a+b=c)"},
      {"DAY+1 Year+\u0663 week+ week+x day+1+2", "t(DAY+1)t(Year+\u0663)t(week)t(weekx)t(day+12)"},
      {"+1 a+1", "t(1)t(a1)"},
      {"day=1 week<2 year|3", "t(day1)t(week2)t(year3)"},
      {"a\377b \001\177", "t(ab)"},
      {"\"a\tb\"", "t(ab)"},
      {"\uE000", "t(\uE000)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.query), c.tokens) << c.query;
}

TEST(SearchQueryTokenizerTest, KeepsGivingEndAfterTheLastToken) {
  SearchQueryTokenizer tokenizer("a");
  EXPECT_EQ(tokenizer.NextToken().Text, "a");
  // Each further call scans again from the end of the input, which must clear the text and set End
  // anew.
  for (int i = 0; i < 3; ++i) {
    const Token token = tokenizer.NextToken();
    EXPECT_EQ(token.Type, TokenType::End);
    EXPECT_EQ(token.Text, "");
  }
}

}  // namespace
}  // namespace KestrinCore
