/*
 * Reads small pieces of markup into tinyxml2 documents, walks them with the extractor and compares
 * the counts with figures worked out by hand. One extractor serves all documents of a test, which
 * puts Reset to the proof as well. The last test needs no markup: it adds and clones statistics
 * objects through the exported functions.
 */
#include "markup/nodus_text_stats_extractor.h"

#include <string>

#include <gtest/gtest.h>

#include "api/object_deleter.h"
#include "api/text_stats.h"
#include "markup/nodus_elements.h"
#include "markup/nodus_reader.h"

namespace KestrinCore {
namespace {

TEST(NodusTextStatsExtractorTest, CountsParagraphsWordsAndCharacters) {
  struct Case {
    const char* markup;
    int32_t paragraphs, words, nonSpace, characters;
  };
  // In the case of the two spaced words the characters are 2 + 3 + 3 + 6 + 2 = 16, and 9 of them
  // are letters. The line break in "one\ntwo" is no separator, so it is one of the 7 non-space
  // characters and joins both halves into a single word.
  const Case cases[] = {
      {"<p>Hello world</p>", 1, 2, 10, 11},
      {"<p>a&nbsp;b</p>", 1, 2, 2, 3},
      {"<p>a&amp;b</p>", 1, 1, 3, 3},
      {"<p>one\ntwo</p>", 1, 1, 7, 7},
      {"<p>  two   spaces  </p>", 1, 2, 9, 16},
      {"<body><h1>T</h1><table><tr><th>h</th><td>d</td></tr></table></body>", 2, 3, 3, 3},
      {"<div><li>x</li><h6/><p/></div>", 4, 1, 1, 1},
      // Words count per text node: a word split by inline markup counts twice.
      {"<p>wo<b>rd</b></p>", 1, 2, 4, 4},
      // U+3000 and U+2029 are separators, the tab is none.
      {"<p>a\xE3\x80\x80"
       "b\xE2\x80\xA9"
       "c\td</p>",
       1, 3, 5, 7},
      {"<p>caf\xC3\xA9 \xF0\x9F\x98\x80</p>", 1, 2, 5, 6},
      {"<p></p>", 1, 0, 0, 0},
  };
  NodusTextStatsExtractor extractor;
  for (const Case& c : cases) {
    tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
    ASSERT_EQ(ReadNodus(document, c.markup), NodusReading::AsWritten) << c.markup;
    // Without this the counts of the case before would be carried into the next one.
    extractor.Reset();
    document.Accept(&extractor);
    EXPECT_FALSE(extractor.IsModified());
    DestroyingPtr<TextStats> stats = extractor.GetStats();
    EXPECT_EQ(stats->GetParagraphCount(), c.paragraphs) << c.markup;
    EXPECT_EQ(stats->GetWordCount(), c.words) << c.markup;
    EXPECT_EQ(stats->GetNonSpaceCharacterCount(), c.nonSpace) << c.markup;
    EXPECT_EQ(stats->GetCharacterCount(), c.characters) << c.markup;
  }
}

TEST(NodusTextStatsExtractorTest, BlanksKeptForARewriteAreNoText) {
  NodusTextStatsExtractor extractor;
  for (const char* markup : {"<body><p>Hello <b>big</b> <i>world</i></p></body>",
                             "<body>\n  <p>Hello <b>big</b> <i>world</i></p>\n</body>"}) {
    // The blanks are kept on reading, so they reach the extractor as text nodes made of protected
    // references, which it has to pass over.
    tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
    ASSERT_EQ(ReadNodus(document, markup, NodusBlanks::Kept), NodusReading::AsWritten);
    extractor.Reset();
    document.Accept(&extractor);
    DestroyingPtr<TextStats> stats = extractor.GetStats();
    EXPECT_EQ(stats->GetParagraphCount(), 1) << markup;
    EXPECT_EQ(stats->GetWordCount(), 3) << markup;
    // The texts give 6 + 3 + 5 = 14; the blank between the b and i elements would make it 15 if it
    // counted.
    EXPECT_EQ(stats->GetCharacterCount(), 14) << markup;
  }
}

TEST(NodusTextStatsExtractorTest, ExportedStatisticsAddAndClone) {
  DestroyingPtr<TextStats> total(CreateEmptyTextStats());
  DestroyingPtr<TextStats> part(CreateTextStats(1, 2, 10, 11));
  // Add can be chained, so the part goes in twice: 1, 2, 10 and 11 become 2, 4, 20 and 22, read
  // from the clone.
  total->Add(*part).Add(*part);
  DestroyingPtr<TextStats> copy(total->Clone());
  EXPECT_EQ(copy->GetParagraphCount(), 2);
  EXPECT_EQ(copy->GetWordCount(), 4);
  EXPECT_EQ(copy->GetNonSpaceCharacterCount(), 20);
  EXPECT_EQ(copy->GetCharacterCount(), 22);
}

}  // namespace
}  // namespace KestrinCore
