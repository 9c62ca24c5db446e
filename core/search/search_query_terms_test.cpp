/*
 * Checks how raw search texts are cut into terms and how terms get their quotes. Two tests compare
 * fixed inputs with written results; the third builds random texts and holds the hand-written
 * matchers against regular expressions.
 */
#include "search/search_query_terms.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace KestrinCore {
namespace {

// The angle brackets show where a term ends: the single term "a b" gives <a b>, the terms "a" and
// "b" give <a><b>.
std::string Joined(const std::vector<std::string>& terms) {
  std::string text;
  for (const std::string& term : terms) text += "<" + term + ">";
  return text;
}

TEST(SearchQueryTermsTest, ExtractsFieldValuesPhrasesAndRuns) {
  struct Case {
    const char* query;
    const char* terms;
  };
  // A field must start its term with word bytes. In -title:"a b" the "-" comes first, so the quote
  // has no special meaning and the term ends at the blank.
  const Case cases[] = {
      {"", ""},
      {" \t\n ", ""},
      {"foo  bar", "<foo><bar>"},
      {"title:\"a b\" c", "<title:\"a b\"><c>"},
      {"\"a b\"c d", "<\"a b\"><c><d>"},
      {"\"a b", "<\"a><b>"},
      {"-title:\"a b\"", "<-title:\"a><b\">"},
      {"x-y:\"a b\"", "<x-y:\"a><b\">"},
      {"\u00E9:\"a b\"", "<\u00E9:\"a><b\">"},
      {"a\u00A0b", "<a\u00A0b>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(ExtractQueryTerms(c.query)), c.terms) << c.query;
}

TEST(SearchQueryTermsTest, QuotesTermsWithPunctuation) {
  struct Case {
    const char* term;
    const char* quoted;
  };
  // Date field names match by exact case: due keeps its value bare, Due does not. "title:" has no
  // value, so it is quoted as a whole. A lone "-" leaves an empty text after the sign and comes
  // back unchanged.
  const Case cases[] = {
      {"foo", "foo"},
      {"e-mail", "\"e-mail\""},
      {"a.b", "\"a.b\""},
      {"-a.b", "-\"a.b\""},
      {"-foo", "-foo"},
      {"title:a.b", "title:\"a.b\""},
      {"title:ab", "title:ab"},
      {"title:\"a.b\"", "title:\"a.b\""},
      {"due:2024-01-01", "due:2024-01-01"},
      {"created:day-7", "created:day-7"},
      {"Due:2024-01-01", "Due:\"2024-01-01\""},
      {"\"a.b\"", "\"a.b\""},
      {"a^b", "\"a^b\""},
      {"a`b", "\"a`b\""},
      {"a+b", "\"a+b\""},
      {"\u20AC5", "\"\u20AC5\""},
      {"a|b", "\"a|b\""},
      {"a\u00A9b", "a\u00A9b"},
      {"title:", "\"title:\""},
      {":x", "\":x\""},
      {"-", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteTermIfNeeded(c.term), c.quoted) << c.term;
}

// The hand-written matchers agree with the patterns they stand for, run by the standard
// library's ECMAScript engine over short random texts.
TEST(SearchQueryTermsTest, AgreesWithTheRegularExpressions) {
  // The order of the alternatives matters: the engine takes the first that matches, as TermEnd
  // tries a field with a quoted value, then a phrase, then a plain run.
  const std::regex termPattern("(\\w+:\"[^\"]*\")|(\"[^\"]*\")|(\\S+)");
  const std::regex fieldPattern("^([\\w]+):(.+)$");
  const std::regex quotedPattern("^\".*\"$");
  const std::regex punctuationPattern("[-.,;:!?\"'()\\[\\]{}@&%*/\\\\+<=>|~$^`#_]");
  // The word bytes a, b, _ and 1 cannot spell due or created, so the expected value below needs no
  // exception for those date fields.
  const std::string alphabet = "ab_1 :\"-.\n\r\t\x80";
  std::mt19937 random(7);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];

    std::vector<std::string> expected;
    for (std::sregex_iterator it(text.begin(), text.end(), termPattern), end; it != end; ++it) {
      expected.push_back(it->str());
    }
    ASSERT_EQ(Joined(ExtractQueryTerms(text)), Joined(expected)) << text;

    if (text.find('\x80') != std::string::npos) continue;  // not UTF-8: no categories to compare
    // Only ASCII punctuation occurs here, so a plain character class stands for the Unicode one.
    const auto quote = [&](const std::string& s) {
      const bool quoted = std::regex_match(s, quotedPattern);
      return !quoted && std::regex_search(s, punctuationPattern) ? "\"" + s + "\"" : s;
    };
    // The sign is taken off before the field pattern runs, because "^[\w]+" would not match
    // "-a:b"; it is put back in front of the result.
    const bool negated = !text.empty() && text[0] == '-';
    const std::string working = negated ? text.substr(1) : text;
    std::smatch parts;
    const std::string wanted = std::regex_match(working, parts, fieldPattern)
                                   ? parts[1].str() + ":" + quote(parts[2].str())
                                   : quote(working);
    ASSERT_EQ(QuoteTermIfNeeded(text), (negated ? "-" : "") + wanted) << text;
  }
}

}  // namespace
}  // namespace KestrinCore
