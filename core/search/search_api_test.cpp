/*
 * Exercises the search query functions of the API on plain strings. Small helpers wrap each input
 * in a StringImpl, call the function and turn what comes back into standard values, so the
 * expectations compare text and flags. The cases run from judging a query, through building
 * match-all, match-none and field queries, to extracting phrases and quoting terms. Several built
 * queries are passed back to the validity check, since a query the library writes must also parse.
 */
#include "api/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/object_deleter.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"

namespace KestrinCore {
namespace {

using OwnedString = DestroyingPtr<String>;

// Takes ownership of s. The text is copied into the result before the owner destroys the string,
// and a null pointer becomes "(null)", so it shows up as a failed comparison.
std::string Take(String* s) {
  const OwnedString owned(s);
  return owned ? owned->c_str() : "(null)";
}

bool Valid(const std::string& query) {
  const StringImpl text(query);
  return IsValidSearchQuery(text);
}

bool NegativeOnly(const std::string& query) {
  const StringImpl text(query);
  return IsNegativeOnlySearchQuery(text);
}

TEST(SearchApiTest, TellsValidAndNegativeOnlyQueries) {
  struct Case {
    const char* query;
    bool valid;
    bool negativeOnly;
  };
  // One positive phrase is enough to stop a query from being negative-only: "a OR NOT b" has a,
  // whereas "NOT (a OR b)" negates its whole group. Invalid queries, such as a lone operator or an
  // unclosed quote, answer false to both questions.
  const Case cases[] = {
      {"", false, false},           {"AND", false, false},       {"a NOT", false, false},
      {"-", false, false},          {"foo", true, false},        {"foo -bar", true, false},
      {"-foo", true, true},         {"NOT foo", true, true},     {"-foo -bar", true, true},
      {"NOT (a OR b)", true, true}, {"a OR NOT b", true, false}, {"\"abc", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Valid(c.query), c.valid) << c.query;
    EXPECT_EQ(NegativeOnly(c.query), c.negativeOnly) << c.query;
  }
}

TEST(SearchApiTest, MatchesEverythingOrNothingThroughTheAlwaysTrueColumn) {
  EXPECT_EQ(Take(CreateFindAllQuery()), "alwaystrue:\xEE\x80\x80");
  EXPECT_EQ(Take(CreateFindNothingQuery()), "alwaystrue:\xEE\x80\x81");
  // Both parse into one term of that field.
  EXPECT_TRUE(Valid(Take(CreateFindAllQuery())));
  EXPECT_TRUE(Valid(Take(CreateFindNothingQuery())));

  const StringImpl negative("-foo");
  // The added term matches every note, which gives the negation something to subtract from. As
  // that term is positive, the result no longer counts as negative-only.
  EXPECT_EQ(Take(ConvertToFakeNegativeOnlyQuery(negative)), "alwaystrue:\uE000 -foo");
  EXPECT_FALSE(NegativeOnly("alwaystrue:\uE000 -foo"));
  // A query with a positive phrase, an empty one and an invalid one come back as they were.
  for (const char* unchanged : {"foo -bar", "", "AND"}) {
    const StringImpl query(unchanged);
    EXPECT_EQ(Take(ConvertToFakeNegativeOnlyQuery(query)), unchanged);
  }
}

std::string FieldQuery(const std::vector<std::string>& terms, const char* field,
                       WildcardPosition position) {
  // The list's release policy destroys the strings, so nothing here deletes them.
  VectorList<String*, DestroyReleasePolicy> list;
  for (const std::string& term : terms) list.Add(new StringImpl(term));
  const StringImpl fieldText(field);
  return Take(CreateQueryForTermsWithFieldSpecifier(list, fieldText, position));
}

TEST(SearchApiTest, BuildsQueriesForTermsWithAField) {
  using P = WildcardPosition;
  // Parentheses appear from two terms on, and quotes only where a term needs them, as with the
  // blank in "a b".
  EXPECT_EQ(FieldQuery({"a", "b"}, "tag", P::None), "tag:(a b)");
  EXPECT_EQ(FieldQuery({"a"}, "tag", P::None), "tag:a");
  EXPECT_EQ(FieldQuery({"a b"}, "tag", P::None), "tag:\"a b\"");
  EXPECT_EQ(FieldQuery({"a", "b"}, "tag", P::Trailing), "tag:(a* b*)");
  EXPECT_EQ(FieldQuery({"a", "b"}, "tag", P::Leading), "tag:(*a *b)");
  // The apostrophe is doubled inside the quotes, and the wildcards stay outside them.
  EXPECT_EQ(FieldQuery({"it's"}, "tag", P::Both), "tag:*\"it''s\"*");
  EXPECT_EQ(FieldQuery({}, "tag", P::None), "");
  EXPECT_EQ(FieldQuery({"a"}, "", P::None), "");

  const StringImpl term("note");
  const StringImpl title("title");
  const StringImpl none("");
  EXPECT_EQ(Take(CreateQueryForTermWithFieldSpecifier(term, title, P::Trailing)), "title:note*");
  EXPECT_EQ(Take(CreateQueryForTermWithFieldSpecifier(term, none, P::Trailing)), "");
  // An empty field gives an empty query, but an empty term still leaves the bare specifier.
  EXPECT_EQ(Take(CreateQueryForTermWithFieldSpecifier(none, title, P::None)), "title:");

  // Parsed again, the parentheses are punctuation: only the first term keeps the field.
  const StringImpl several("tag:(a b)");
  EXPECT_TRUE(IsValidSearchQuery(several));
}

TEST(SearchApiTest, FieldQueriesOfTermsWithQuotesParseWhenFedBack) {
  using P = WildcardPosition;
  struct Case {
    std::vector<std::string> terms;
    const char* expected;
  };
  // Each double quote in a term becomes a blank: say "hi" ends up with two blanks before hi, its
  // own and the quote's, and one after it.
  const Case cases[] = {
      {{"say \"hi\""}, "title:\"say  hi \""},
      {{"\""}, "title:\" \""},
      {{"a\"b", "c"}, "title:(\"a b\" c)"},
  };
  for (const Case& c : cases) {
    const std::string query = FieldQuery(c.terms, "title", P::None);
    EXPECT_EQ(query, c.expected);
    EXPECT_TRUE(Valid(query)) << query;
  }
}

// Answers each phrase as its text followed by the number of its wildcard position: b* gives "b2",
// *x gives "x1" and a plain a gives "a0".
std::vector<std::string> PositivePhrases(const char* query) {
  const StringImpl text(query);
  const DestroyingPtr<DestroyableList<Phrase*>> phrases(ExtractPositivePhrasesForContent(text));
  std::vector<std::string> result;
  for (int32_t i = 0; i < phrases->GetCount(); ++i) {
    const Phrase* phrase = phrases->Get(i);
    result.push_back(phrase->GetText().c_str() +
                     std::to_string(static_cast<int>(phrase->GetWildcardPosition())));
  }
  return result;
}

TEST(SearchApiTest, ExtractsThePositivePhrasesOfTheNoteText) {
  using V = std::vector<std::string>;
  // Phrases without a field or with text: are kept; those of another column and negated ones are
  // dropped.
  EXPECT_EQ(PositivePhrases("foo title:bar -baz text:qux"), (V{"foo0", "qux0"}));
  EXPECT_EQ(PositivePhrases("a NEAR b* NEAR c"), (V{"a0", "b2", "c0"}));
  // body is an alias of text, so x is kept. Text with a capital is not the text field, so w is
  // left out.
  EXPECT_EQ(PositivePhrases("body:*x NOT (y OR z) Text:w"), (V{"x1"}));
  EXPECT_EQ(PositivePhrases("title:"), V{});
}

TEST(SearchApiTest, QuotesTermsWithPunctuation) {
  struct Case {
    const char* query;
    const char* quoted;
  };
  // A leading minus and a field stay outside the added quotes. Values of date fields such as due
  // and created keep their punctuation bare, quoted phrases are not quoted twice, and a tab comes
  // back as a blank.
  const Case cases[] = {
      {"foo bar", "foo bar"},
      {"e-mail", "\"e-mail\""},
      {"-e-mail a.b", "-\"e-mail\" \"a.b\""},
      {"title:a.b", "title:\"a.b\""},
      {"due:2024-01-01 created:day-7", "due:2024-01-01 created:day-7"},
      {"\"a.b c\" title:\"x.y z\"", "\"a.b c\" title:\"x.y z\""},
      {"foo\tbar", "foo bar"},
      {"  ", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const StringImpl query(c.query);
    EXPECT_EQ(Take(QuotePunctuationTerms(query)), c.quoted) << c.query;
  }
}

}  // namespace
}  // namespace KestrinCore
