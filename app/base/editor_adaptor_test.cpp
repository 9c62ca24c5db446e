/*
 * Pins down what an editor gets when it overrides nothing optional. A nearly empty adaptor is
 * driven through two lists of lambdas, one expecting false and the other NotImplementedException,
 * with separate checks for numbers, texts and captions. The last test feeds a colour into the same
 * adaptor to see how the font interface answers. An operation whose default changes from an answer
 * to an exception, or back, has to move between the lists.
 */
#include "base/editor_adaptor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <vector>

#include "base/exceptions.h"

namespace Kestrin {
namespace {

// Overrides only what the interface leaves pure.
class BareAdaptor : public RichEditorAdaptor {
 public:
  void ApplyStyle(const QString&) override {}
  void GetFontFormatting(FontFormatting& formatting) override {
    if (reportedColor) formatting.SetColor(*reportedColor);
  }
  void ApplyFontFormatting(const FontFormatting&) override {}
  void GetParagraphFormatting(ParagraphFormatting&) override {}
  void ApplyParagraphFormatting(const ParagraphFormatting&) override {}
  // Borrowed. Null leaves the formatting passed to GetFontFormatting untouched, as an editor that
  // reports no colour would.
  const Color* reportedColor = nullptr;
};

TEST(EditorAdaptorDefaultsTest, QueriesAnswerFalseZeroOrEmpty) {
  BareAdaptor adaptor;
  // The insert, find and indent calls stand here although they act, because their default answers
  // false instead of raising.
  const std::vector<std::function<bool()>> queries = {
      [&] { return adaptor.CanUndo(); },
      [&] { return adaptor.CanRedo(); },
      [&] { return adaptor.CanCut(); },
      [&] { return adaptor.CanCopy(); },
      [&] { return adaptor.CanPaste(); },
      [&] { return adaptor.CanDelete(); },
      [&] { return adaptor.CanSelectAll(); },
      [&] { return adaptor.IsEditable(); },
      [&] { return adaptor.IsModified(); },
      [&] { return adaptor.IsFocused(); },
      [&] { return adaptor.HasContent(); },
      [&] { return adaptor.HasSelection(); },
      [&] { return adaptor.IsCaretAt(CaretContext::Table); },
      [&] { return adaptor.IsMultiLineSelection(); },
      [&] { return adaptor.FindText("a", false, false, true); },
      [&] { return adaptor.IncreaseIndent(1); },
      [&] { return adaptor.DecreaseFirstIndent(1); },
      [&] { return adaptor.IsCaretInLinkText(); },
      [&] { return adaptor.IsPictureResized(); },
      [&] { return adaptor.CanMergeCells(); },
      [&] { return adaptor.HasCellsVerticalAlignment(kCellAlignTop); },
      [&] { return adaptor.IsTableAutoFit(); },
      [&] { return adaptor.InsertRtfFile("a", "b"); },
      [&] { return adaptor.InsertDocxFile("a", "b"); },
      [&] { return adaptor.InsertRvfFile("a"); },
  };
  // The index in the message counts the lambdas from 0, so "query 12" is IsCaretAt.
  for (size_t i = 0; i < queries.size(); ++i) EXPECT_FALSE(queries[i]()) << "query " << i;

  EXPECT_EQ(adaptor.GetSelStart(), 0);
  // The default is 0, not the -1 that the interface keeps for an editor that replaces without
  // counting.
  EXPECT_EQ(adaptor.ReplaceAll("a", "b", false, false, true), 0);
  EXPECT_EQ(adaptor.ReservedImportOperation(), 0);
  EXPECT_EQ(adaptor.ClientToScreen(QPoint(7, -3)), QPoint(7, -3));
  // InsertHtml and InsertHtmlFile return a document title, so their default is an empty text and
  // no exception.
  for (const QString& text :
       {adaptor.GetSelectedText(), adaptor.GetText(), adaptor.GetCurrentLink(),
        adaptor.GetCurrentLinkCaption(), adaptor.GetPictureFileName(), adaptor.GetPictureFileExt(),
        adaptor.GetCodeSnippetLanguage(), adaptor.GetCurrentBookmark(),
        adaptor.InsertHtml("<p>x</p>", "", "", nullptr), adaptor.InsertHtmlFile("a", "b", nullptr)})
    EXPECT_TRUE(text.isEmpty());
}

TEST(EditorAdaptorDefaultsTest, CaptionsHaveNoTrailingBlankAndStyleNameIsOneAnswer) {
  BareAdaptor adaptor;
  EXPECT_EQ(adaptor.GetUndoCaption(), QStringLiteral("&Undo"));
  EXPECT_EQ(adaptor.GetRedoCaption(), QStringLiteral("&Redo"));
  // The call through the base reference must reach the same override as the call on the adaptor
  // itself.
  StyleFormatter& styles = adaptor;
  EXPECT_EQ(styles.GetStyleName(), adaptor.GetStyleName());
}

TEST(EditorAdaptorDefaultsTest, ActionsRaiseNotImplemented) {
  BareAdaptor adaptor;
  QBuffer stream;
  // A bool result does not decide the list: LoadFromStream, PasteBitmap and PasteMetafile raise by
  // default, while InsertRtfFile above answers false. MoveCaretTo gets both named targets, 0 and
  // 1, and the undefined 2, and raises for all three.
  const std::vector<std::function<void()>> actions = {
      [&] { adaptor.Undo(); },
      [&] { adaptor.Redo(); },
      [&] { adaptor.InsertText("x"); },
      [&] { adaptor.Cut(); },
      [&] { adaptor.Paste(); },
      [&] { adaptor.Clear(); },
      [&] { adaptor.SetEditable(true); },
      [&] { adaptor.SetFocus(); },
      [&] { adaptor.AddWordToDictionary("w"); },
      [&] { adaptor.MoveCaretTo(0); },
      [&] { adaptor.MoveCaretTo(1); },
      [&] { adaptor.MoveCaretTo(2); },
      [&] { adaptor.GetEditorKind(); },
      [&] { adaptor.LoadFromStream(stream); },
      [&] { adaptor.PasteBitmap(); },
      [&] { adaptor.PasteMetafile(); },
      [&] { adaptor.SaveTextToStream(stream); },
      [&] { adaptor.FindAll({}); },
      [&] { adaptor.ReservedLinkOperation(); },
      [&] { adaptor.InsertLink("c", "u"); },
      [&] { adaptor.InsertTable(2, 2, true, 0); },
      [&] { adaptor.SetCellsColor(Color(Color::kNone)); },
      [&] { adaptor.InsertBookmark("b"); },
      [&] { adaptor.CollectAndSendHeadings(); },
  };
  for (size_t i = 0; i < actions.size(); ++i)
    EXPECT_THROW(actions[i](), NotImplementedException) << "action " << i;
}

TEST(EditorAdaptorDefaultsTest, ExplicitColorNeedsAReportedColor) {
  BareAdaptor adaptor;
  FontFormatter& font = adaptor;
  const Color red = Color::FromRgb(255, 0, 0);
  // Nothing has been reported yet, so no match may be claimed even for a valid colour.
  EXPECT_FALSE(font.IsCurrentColor(red));
  adaptor.reportedColor = &red;
  EXPECT_TRUE(font.IsCurrentColor(red));
  // With red reported, kNone is a different value and must not match.
  EXPECT_FALSE(font.IsCurrentColor(Color(Color::kNone)));
}

}  // namespace
}  // namespace Kestrin
