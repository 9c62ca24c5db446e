/*
 * Checks the shared editor helpers on small documents built in memory: cloning and copying, hidden
 * and panel editors, the style reset, picture fitting, caret queries, and the item and cell
 * walkers. Tests build their own documents and share only the application object the fixture asks
 * for. SetSelection takes pairs of item index and offset, and in text offset 1 lies before the
 * first character. The walkers are watched through a small recording subclass, whose list of
 * visited texts is compared with the expected order.
 */
#include <gtest/gtest.h>

#include <QTextTable>
#include <QWidget>

#include "editor/rich_doc_test_support.h"
#include "editor/rich_utils.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

class RichUtilsTest : public ::testing::Test {
 protected:
  // Widgets and text layout in Qt need an application object, so it has to exist before a test
  // body creates an editor.
  void SetUp() override { EnsureTestApplication(); }
};

TEST_F(RichUtilsTest, ClonesKeepTheSheetAndTheirModesText) {
  RichStyleSheet sheet = StandardStyleSheet();
  // Stored as "Mine" and looked up as "mine" below, so the lookup shows both that the sheet was
  // carried over and that names match without regard to case.
  sheet.textStyles[3].name = QStringLiteral("Mine");
  RichDoc source(sheet);
  source.AddParagraph(QStringLiteral("alpha beta"));
  source.AddParagraph(QStringLiteral("gamma"));
  EXPECT_TRUE(CloneRichViewEdit(source, 0)->PlainText().isEmpty());
  EXPECT_TRUE(CloneRichViewEdit(source, 1)->PlainText().isEmpty());  // nothing selected
  EXPECT_EQ(CloneRichViewEdit(source, 2)->PlainText(), source.PlainText());
  // Offset 7 in "alpha beta" lies before the "b" and offset 3 in "gamma" after "ga", which gives
  // "beta", a paragraph break and "ga".
  source.SetSelection(0, 7, 1, 3);
  const std::unique_ptr<RichDoc> part = CloneRichViewEdit(source, 1);
  EXPECT_EQ(part->PlainText(), QStringLiteral("beta\nga"));
  EXPECT_EQ(part->Styles().FindTextStyleByName(QStringLiteral("mine")), 3);

  RichDoc target;
  target.InsertText(QStringLiteral("x"));
  const QString before = target.PlainText();
  CopyRichViewDocument(RichDoc(), target);
  EXPECT_EQ(target.PlainText(), before);
  CopyRichViewDocument(source, target);
  // The first copied paragraph joins the text at the caret, so "x" and "alpha beta" end up on one
  // line.
  EXPECT_EQ(target.PlainText(), QStringLiteral("xalpha beta\ngamma"));
  EXPECT_EQ(target.UndoKind(), RichUndoKind::Paste);
}

TEST_F(RichUtilsTest, HiddenAndPanelEditors) {
  const std::unique_ptr<RichEdit> hidden = CreateHiddenRichViewEdit(StandardStyleSheet());
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_EQ(hidden->size(), QSize(800, 800));
  QWidget panel;
  panel.resize(300, 200);
  // A child counts as visible only while its parents are shown, so the panel is shown before the
  // editor's visibility is checked.
  panel.show();
  RichEdit* shown = CreateRichViewEditOnPanel(&panel, StandardStyleSheet());
  EXPECT_EQ(shown->parentWidget(), &panel);
  EXPECT_TRUE(shown->isReadOnly());
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->cursorWidth(), 0);
}

TEST_F(RichUtilsTest, StandardResetKeepsOnlyUsedStyles) {
  RichStyleSheet sheet = StandardStyleSheet();
  RichTextStyle extra;
  extra.name = QStringLiteral("*Extra");
  extra.standard = false;
  sheet.textStyles.push_back(extra);  // 63
  sheet.textStyles.push_back(extra);  // 64
  sheet.paraStyles.resize(65);
  // No text uses style 9 directly; it has to survive because paragraph style 7, which is in use,
  // names it as its default.
  sheet.paraStyles[7].defaultTextStyle = 9;
  RichDoc doc(sheet);
  doc.AddParagraph(QStringLiteral("plain"));
  doc.AddParagraph(QStringLiteral("head"), 64, 7);
  ResetRichViewStandardStyles(doc);
  const RichStyleSheet& reset = doc.Styles();
  // Text 0, 9 (the heading's default) and 64; paragraphs 0 and 7.
  ASSERT_EQ(reset.textStyles.size(), 3u);
  ASSERT_EQ(reset.paraStyles.size(), 2u);
  for (const RichTextStyle& style : reset.textStyles) EXPECT_TRUE(style.standard);
  // Text styles 0, 9 and 64 are renumbered 0, 1 and 2, and paragraph styles 0 and 7 become 0 and
  // 1. The default of 9 must follow to 1, and the items below to their new numbers.
  EXPECT_EQ(reset.paraStyles[1].defaultTextStyle, 1);
  const std::vector<RichItem> items = doc.Items();
  EXPECT_EQ(items[1].textStyle, 2);
  EXPECT_EQ(items[1].paraStyle, 1);
  EXPECT_EQ(reset.TextStyle(2).name, QStringLiteral("*Extra"));
}

TEST_F(RichUtilsTest, FittingShrinksWidePicturesOutsideTables) {
  RichDoc doc;
  SetRichViewPageLayout(doc, 100, 10, 10, 10, 10);
  const int width = GetPageTextWidth(doc);
  // The 50 pixel picture has to be narrower than the page text, or the case of a picture that
  // already fits would test nothing.
  ASSERT_GT(width, 100);
  doc.AddPicture(Picture(50, 20, Qt::blue), true);
  doc.AddPicture(Picture(width * 2, 100), true);
  QTextTable* table = doc.AddTable(1, 1);
  const QString name = QStringLiteral("wide");
  doc.Document().addResource(QTextDocument::ImageResource, QUrl(name), Picture(width * 3, 30));
  QTextImageFormat wide;
  wide.setName(name);
  wide.setWidth(width * 3);
  wide.setHeight(30);
  table->cellAt(0, 0).firstCursorPosition().insertImage(wide);
  EXPECT_EQ(FitPicturesToPageWidth(doc), doc.ItemCount());
  // A cursor reports the format of the character before its position, so the position is put one
  // past the picture.
  auto formatAt = [&](int position) {
    QTextCursor cursor(&doc.Document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat().toImageFormat();
  };
  const std::vector<RichItem> items = doc.Items();
  EXPECT_EQ(formatAt(items[0].start).width(), 50);
  EXPECT_EQ(formatAt(items[1].start).width(), width);
  // The picture was twice the page text's width and 100 high; halving both sides gives a height of
  // 50.
  EXPECT_EQ(formatAt(items[1].start).height(), 50);
  EXPECT_EQ(formatAt(table->cellAt(0, 0).firstPosition()).width(), width * 3);
}

TEST_F(RichUtilsTest, CaretQueriesAndMoves) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("ab"));
  doc.AddText(QStringLiteral("link"), 1, QStringLiteral("t"));
  doc.AddParagraph(QStringLiteral("end"));
  // The end of "ab" and the start of "link" are one document position, so both link queries hold
  // although the offset is given in the plain item.
  doc.SetSelection(0, 3, 0, 3);
  EXPECT_TRUE(IsCaretBeforeLink(doc));
  EXPECT_TRUE(IsCaretAtLinkStart(doc));
  EXPECT_FALSE(IsCaretAtParagraphStart(doc));
  doc.SetSelection(1, 5, 1, 5);
  EXPECT_TRUE(IsCaretAtLinkEnd(doc));
  doc.SetSelection(2, 1, 2, 1);
  EXPECT_TRUE(IsCaretAtParagraphStart(doc));
  EXPECT_TRUE(IsCaretAtLineStart(doc));
  EXPECT_FALSE(IsCaretAtLinkEnd(doc));
  EXPECT_EQ(GetListKind(doc), 0);
  doc.ApplyList(0);
  EXPECT_EQ(GetListKind(doc), 1);
  doc.ApplyList(1);
  EXPECT_EQ(GetListKind(doc), 2);
  EXPECT_FALSE(IsCaretInTable(doc));

  MoveRichViewCaretToEnd(doc);
  // The character count includes the end mark of the last paragraph, so the last caret position is
  // one less.
  EXPECT_EQ(doc.Caret().position(), doc.Document().characterCount() - 1);
  SelectPenultimateItem(doc);
  EXPECT_EQ(doc.Caret().selectedText(), QStringLiteral("link"));
  RichDoc empty;
  SelectPenultimateItem(empty);
  EXPECT_FALSE(empty.Caret().hasSelection());
}

// Records the texts visited, in order, and whether the opening and closing hooks ran.
class Collect : public RichViewSelectedItemsIterator {
 public:
  using RichViewSelectedItemsIterator::RichViewSelectedItemsIterator;
  QStringList seen;
  bool began = false;
  bool ended = false;

 protected:
  // The assignment yields true, which also lets the walk go on.
  bool Begin() override { return began = true; }
  void End() override { ended = true; }
  bool Visit(const RichItem& item) override {
    seen << (item.kind == RichItemKind::Table ? QStringLiteral("#table") : item.text);
    return true;
  }
};

TEST_F(RichUtilsTest, SelectedItemsLeaveOutItemsTouchedAtTheirEdges) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("one"));
  doc.AddText(QStringLiteral("two"), 1, QStringLiteral("t"));
  doc.AddText(QStringLiteral("three"));
  QTextTable* table = doc.AddTable(1, 2);
  table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
  doc.AddParagraph(QStringLiteral("last"));
  // From the end of "one" to the start of "three": "two" alone.
  doc.SetSelection(0, 4, 2, 1);
  Collect middle(doc);
  middle.Run();
  EXPECT_EQ(middle.seen, QStringList{QStringLiteral("two")});
  EXPECT_TRUE(middle.began && middle.ended);
  // Across the table, every cell entered.
  doc.SetSelection(2, 3, 4, 2);
  Collect across(doc);
  across.Run();
  // "three" and "last" are only partly selected and still count. The table comes before its cells,
  // and the empty first cell gives an empty text.
  EXPECT_EQ(across.seen, (QStringList{"three", "#table", "", "cell", "last"}));
  // A cell selection visits the cells selected.
  QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
  // A cursor whose ends lie in different cells of one table selects whole cells, not a run of
  // text.
  cells.setPosition(table->cellAt(0, 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
  doc.Caret() = cells;
  Collect inCells(doc);
  inCells.Run();
  EXPECT_EQ(inCells.seen, (QStringList{"", "cell"}));

  int visited = 0;
  ForEachCell(table, [&](const QTextTableCell&, bool first) {
    EXPECT_EQ(first, visited == 0);
    ++visited;
    // Answering false at the first cell must end the walk, so one visit is counted in a table of
    // two cells.
    return false;
  });
  EXPECT_EQ(visited, 1);
}

}  // namespace
}  // namespace Kestrin
