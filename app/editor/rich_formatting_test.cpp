/*
 * Bolds two items, one of them linked, and checks the sheet's growth, the kept tag and the undo
 * kind, then calls the style lookup directly.
 */
#include <gtest/gtest.h>

#include "editor/rich_formatting.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(RichFormattingTest, EqualRecordsReuseTheStarStyle) {
  EnsureTestApplication();
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("plain "));
  doc.AddText(QStringLiteral("link"), 1, QStringLiteral("t"));
  FontFormatting bold;
  bold.SetStyle(FontStyle::Bold, true);
  doc.SetSelection(0, 1, 1, 5);
  ApplyFontFormatting(doc, bold);
  const size_t added = doc.Styles().textStyles.size();
  // A new document thus starts with 63 styles, and the two base styles under the selection add one
  // each.
  EXPECT_EQ(added, 65u);  // a bold normal and a bold hyperlink
  // The runs are bold already, so the lookup finds the styles they have and adds nothing.
  ApplyFontFormatting(doc, bold);
  EXPECT_EQ(doc.Styles().textStyles.size(), added);
  const std::vector<RichItem> items = doc.Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(doc.Styles().TextStyle(items[0].textStyle).name, QStringLiteral("*Normal"));
  EXPECT_TRUE(doc.Styles().TextStyle(items[1].textStyle).bold);
  EXPECT_FALSE(doc.Styles().TextStyle(items[1].textStyle).standard);
  EXPECT_EQ(items[1].tag, QStringLiteral("t"));
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::Format);

  // Applying the base look again finds the standard style from index 0.
  FontFormatting plain;
  plain.SetStyle(FontStyle::Bold, false);
  EXPECT_EQ(FindOrAddTextStyle(doc.Styles(), items[0].textStyle, plain), 0);
  FontFormatting both;
  both.SetStyle(FontStyle::Subscript, true);
  both.SetStyle(FontStyle::Superscript, true);
  both.SetSize(12);
  // Subscript sets the shift to -25 and superscript then overwrites it with 25; size 12 is stored
  // doubled, as 24.
  const int shifted = FindOrAddTextStyle(doc.Styles(), 0, both);
  EXPECT_EQ(doc.Styles().TextStyle(shifted).verticalShift, 25);
  EXPECT_EQ(doc.Styles().TextStyle(shifted).sizeDoubled, 24);
}

}  // namespace
}  // namespace Kestrin
