/*
 * Runs the checker and the highlighter against the en_US dictionary installed on the machine, and
 * stops at the first assertion where there is none.
 */
#include <gtest/gtest.h>

#include <QTextBlock>

#include "editor/rich_doc.h"
#include "editor/rich_spelling.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(RichSpellingTest, SystemDictionaryMarksMisspelledWords) {
  EnsureTestApplication();
  const std::unique_ptr<SpellChecker> checker = OpenSystemDictionary(QStringLiteral("en_US"));
  ASSERT_NE(checker, nullptr);
  EXPECT_TRUE(checker->IsCorrect(QStringLiteral("house")));
  EXPECT_FALSE(checker->IsCorrect(QStringLiteral("hosue")));
  EXPECT_TRUE(checker->Suggestions(QStringLiteral("hosue")).contains(QStringLiteral("house")));
  EXPECT_EQ(OpenSystemDictionary(QStringLiteral("xx_NONE")), nullptr);
  // A checker without files is still usable and lets even a non-word pass.
  EXPECT_TRUE(SpellChecker(QStringLiteral("/nonexistent/dict")).IsCorrect(QStringLiteral("qq")));

  RichDoc doc;
  doc.AddParagraph(QStringLiteral("a good hosue"));
  SpellHighlighter highlighter(&doc.Document(), *checker);
  // The highlighter's own first pass waits for the event loop, so the marks are made here, before
  // the queries.
  highlighter.rehighlight();
  const QTextBlock block = doc.Document().firstBlock();
  // "hosue" covers positions 7 to 12; 3 lies in "good", 9 inside the misspelled word.
  EXPECT_FALSE(SpellHighlighter::IsMisspelledAt(block, 3));
  EXPECT_TRUE(SpellHighlighter::IsMisspelledAt(block, 9));
  // The marks are drawn only: the document's own formats stay.
  EXPECT_EQ(doc.Items().size(), 1u);
}

}  // namespace
}  // namespace Kestrin
