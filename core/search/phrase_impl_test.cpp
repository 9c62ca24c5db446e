/*
 * Checks how typed markers are parsed, how a phrase is written under each wildcard support, and
 * that copies are independent. The first two tests run over tables and name the input text when a
 * row fails; the third changes a phrase after cloning it.
 */
#include "search/phrase_impl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/object_deleter.h"

namespace KestrinCore {
namespace {

TEST(PhraseImplTest, ParsesTheWildcardMarkers) {
  struct Case {
    const char* text;
    const char* phraseText;
    WildcardPosition position;
  };
  // "**" has two characters, too few to lose both ends, so only the trailing star goes and "*"
  // remains as the text. "*a*" is the shortest input read as Both.
  const Case cases[] = {
      {"foo", "foo", WildcardPosition::None},     {"foo*", "foo", WildcardPosition::Trailing},
      {"*foo", "foo", WildcardPosition::Leading}, {"*foo*", "foo", WildcardPosition::Both},
      {"*", "*", WildcardPosition::None},         {"**", "*", WildcardPosition::Trailing},
      {"*a*", "a", WildcardPosition::Both},       {"a*", "a", WildcardPosition::Trailing},
      {"", "", WildcardPosition::None},
  };
  for (const Case& c : cases) {
    const PhraseImpl phrase = ParsePhrase(c.text);
    EXPECT_EQ(phrase.Text(), c.phraseText) << c.text;
    EXPECT_EQ(phrase.GetWildcardPosition(), c.position) << c.text;
  }
}

TEST(PhraseImplTest, FormatsForEachWildcardSupport) {
  struct Case {
    const char* text;
    WildcardPosition position;
    const char* none;
    const char* trailingOnly;
    const char* full;
  };
  using P = WildcardPosition;
  // Each row has one phrase and its three expected forms. In "it's" the apostrophe has two
  // effects: it is doubled for SQL and, being punctuation, it also brings the double quotes.
  const Case cases[] = {
      {"foo", P::None, "foo", "foo", "foo"},
      {"foo", P::Leading, "foo", "foo", "*foo"},
      {"foo", P::Trailing, "foo", "foo*", "foo*"},
      {"foo", P::Both, "foo", "foo*", "*foo*"},
      {"a b", P::Trailing, "\"a b\"", "\"a b\"*", "\"a b\"*"},
      {"it's", P::None, "\"it''s\"", "\"it''s\"", "\"it''s\""},
      {"e-mail", P::None, "\"e-mail\"", "\"e-mail\"", "\"e-mail\""},
      {"a\"b", P::None, "\"a\"b\"", "\"a\"b\"", "\"a\"b\""},
      {"a+b", P::None, "\"a+b\"", "\"a+b\"", "\"a+b\""},
      {"a~b", P::None, "\"a~b\"", "\"a~b\"", "\"a~b\""},
      // A math symbol other than the six, and the no-break space (a separator).
      {"a\u00D7b", P::None, "a\u00D7b", "a\u00D7b", "a\u00D7b"},
      {"a\u00A0b", P::None, "\"a\u00A0b\"", "\"a\u00A0b\"", "\"a\u00A0b\""},
  };
  for (const Case& c : cases) {
    // Built directly and not by ParsePhrase, so a change in parsing cannot alter these results.
    const PhraseImpl phrase(c.text, c.position);
    EXPECT_EQ(FormatPhrase(phrase, WildcardSupport::None), c.none) << c.text;
    EXPECT_EQ(FormatPhrase(phrase, WildcardSupport::TrailingOnly), c.trailingOnly) << c.text;
    EXPECT_EQ(FormatPhrase(phrase, WildcardSupport::Full), c.full) << c.text;
  }
}

TEST(PhraseImplTest, ClonesAndAssignsCopies) {
  PhraseImpl phrase("foo", WildcardPosition::Leading);
  // Clone returns a new object that belongs to the caller, so a DestroyingPtr holds it.
  const DestroyingPtr<Phrase> clone(phrase.Clone());
  // With a shared text the clone would read "bar" after this. The assigned temporary is gone by
  // the next line, so phrase needs a copy of its text as well.
  phrase = PhraseImpl("bar", WildcardPosition::None);
  EXPECT_STREQ(clone->GetText().c_str(), "foo");
  EXPECT_EQ(clone->GetWildcardPosition(), WildcardPosition::Leading);
  EXPECT_STREQ(phrase.GetText().c_str(), "bar");
}

}  // namespace
}  // namespace KestrinCore
