/*
 * Exercises the document engine on small documents built in code: item order and offsets, styles,
 * bookmarks, undo kinds, saving and loading, nested tables, link scanning, the editor widget and
 * the held layout. Most tests add content, act through the caret or a selection, and then check
 * the items, the plain text or the saved bytes. Item indexes in the checks depend on the order of
 * the calls before them, so an added line or bookmark shifts the later ones. The last test takes
 * imported tables through the RTF, DOCX and plain text writers.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextFrame>
#include <QTextTable>

#include "editor/docx_writer.h"
#include "editor/rich_doc.h"
#include "editor/rich_doc_test_support.h"
#include "editor/rich_edit.h"
#include "editor/rich_html_import.h"
#include "editor/rich_text_io.h"
#include "editor/rich_utils.h"
#include "editor/rtf_codec.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Asks for the test application before each test, since the widgets and text layout used below
// need a Qt application object.
class RichDocTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
};

// Fixes how content is cut into items. A style change, a line break, a picture and a table each
// begin a new item, an empty paragraph is a text item of its own, and the eighth item is the empty
// block that follows the table.
TEST_F(RichDocTest, ItemsAndOffsetsOfTextPictureAndTableDocuments) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("Hello"));
  doc.AddText(QStringLiteral("link"), 1, QStringLiteral("http://a.example"));
  doc.AddLineBreak();
  doc.AddText(QStringLiteral("x"));
  doc.AddParagraph(QString());
  doc.AddPicture(Picture(20, 10), true);
  doc.AddTable(2, 2);
  const std::vector<RichItem> items = doc.Items();
  // Stops the test on a different count, because the loop below reads the array of eight kinds by
  // the same index.
  ASSERT_EQ(items.size(), 8u);
  const RichItemKind kinds[] = {RichItemKind::Text,  RichItemKind::Text, RichItemKind::Break,
                                RichItemKind::Text,  RichItemKind::Text, RichItemKind::Picture,
                                RichItemKind::Table, RichItemKind::Text};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].kind, kinds[i]) << i;
  EXPECT_EQ(items[1].tag, QStringLiteral("http://a.example"));
  EXPECT_EQ(items[1].textStyle, 1);
  EXPECT_TRUE(items[4].paragraphStart);
  EXPECT_TRUE(items[4].text.isEmpty());
  // Text from 1 to length + 1, the others from 0 to 1.
  EXPECT_EQ(RichDoc::LastOffset(items[0]), 6);
  EXPECT_EQ(RichDoc::FirstOffset(items[5]), 0);
  EXPECT_EQ(RichDoc::LastOffset(items[5]), 1);
  // Three places that do not exist: offset 0 of a text, which starts at 1; offset 7, one past the
  // last offset of "Hello"; and an item number beyond the end.
  EXPECT_EQ(doc.Position(0, 0), -1);
  EXPECT_EQ(doc.Position(0, 7), -1);
  EXPECT_EQ(doc.Position(9, 1), -1);
  // Offset 2 stands before the "e" of "Hello" and offset 3 after the "li" of "link", so the
  // selection joins "ello" and "li" across the two items.
  ASSERT_TRUE(doc.SetSelection(0, 2, 1, 3));
  EXPECT_EQ(doc.Caret().selectedText(), QStringLiteral("elloli"));
  int item = 0;
  int offset = 0;
  doc.CaretItem(item, offset);
  // The caret is the moving end of the selection, hence the second pair of arguments.
  EXPECT_EQ(item, 1);
  EXPECT_EQ(offset, 3);
  EXPECT_TRUE(doc.HasContent());
}

// Content is not the same as visible text: a fresh document has none, but two empty paragraphs
// count, and so does a lone picture.
TEST_F(RichDocTest, ContentOfSmallDocuments) {
  RichDoc empty;
  EXPECT_FALSE(empty.HasContent());
  RichDoc twoEmpty;
  twoEmpty.AddParagraph(QString());
  twoEmpty.AddParagraph(QString());
  EXPECT_TRUE(twoEmpty.HasContent());
  RichDoc picture;
  picture.AddPicture(Picture(4, 4));
  EXPECT_TRUE(picture.HasContent());
}

TEST_F(RichDocTest, StyleSheetOfStandardPairs) {
  RichStyleSheet sheet = StandardStyleSheet();
  ASSERT_EQ(sheet.textStyles.size(), 63u);
  ASSERT_EQ(sheet.paraStyles.size(), 63u);
  EXPECT_TRUE(sheet.textStyles[1].hyperlink);
  EXPECT_FALSE(sheet.textStyles[0].hyperlink);
  // Names are matched without regard to case, and an unknown name gives -1 rather than the default
  // style 0.
  EXPECT_EQ(sheet.FindTextStyleByName(QStringLiteral("hyperLINK")), 1);
  EXPECT_EQ(sheet.FindTextStyleByName(QStringLiteral("nothing")), -1);
  EXPECT_EQ(sheet.FindTextStyle(sheet.textStyles[1]), 1);

  RichStyleSheet grown = sheet;
  grown.textStyles.resize(70);
  grown.paraStyles.resize(66);
  // Index 62 is the last of the 63 standard styles, so the reset must leave it alone and mark 63
  // to 69 as not standard.
  ResetStylesFrom63(grown);
  EXPECT_TRUE(grown.textStyles[62].standard);
  EXPECT_FALSE(grown.textStyles[63].standard);
  EXPECT_FALSE(grown.textStyles[69].standard);
  // The second sheet is brought back to the first: the extra 7 text styles and 3 paragraph styles
  // go.
  ResetRichViewStyles(sheet, grown);
  EXPECT_EQ(grown.textStyles.size(), 63u);
  EXPECT_EQ(grown.paraStyles.size(), 63u);
  EXPECT_TRUE(grown.textStyles[1].hyperlink);
}

// Builds one document with nearly every kind of content and checks that Load restores what Save
// wrote, first feature by feature and then byte for byte.
TEST_F(RichDocTest, TagsBookmarksBreaksListsAndTablesSurviveTheScratchFormat) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("first"));
  doc.AddText(QStringLiteral("tagged"), 1, QStringLiteral("kestrin://note/1"));
  doc.AddParagraph(QStringLiteral("second"));
  doc.AddParagraph(QString());
  doc.AddHorizontalLine();
  // Item 3 is the empty paragraph at this point. Its bookmark is set first because the next one
  // splits "second" into three items and would move it to index 5.
  doc.SetSelection(3, 1, 3, 1);
  doc.InsertBookmark(QStringLiteral("empty"));
  // The bookmark splits its run: "se", "c", "ond".
  doc.SetSelection(2, 3, 2, 3);
  doc.InsertBookmark(QStringLiteral("mark"));
  ASSERT_EQ(doc.Items()[3].bookmark, QStringLiteral("mark"));
  // Item 2 is now "se", the start of the second paragraph.
  doc.SetPageBreakBefore(2, true);
  doc.SetSelection(0, 1, 0, 1);
  // List style 1 at level 2, read back from the copy below.
  doc.ApplyList(1, 2);
  QTextTable* table = doc.AddTable(1, 2);
  QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
  cell.insertText(QStringLiteral("cell"));
  doc.AddPicture(Picture(7, 3), true);

  // Bookmarks come in document order, not in the order they were inserted.
  EXPECT_EQ(doc.Bookmarks(), (QStringList{QStringLiteral("mark"), QStringLiteral("empty")}));
  RichDoc copy;
  ASSERT_TRUE(copy.Load(doc.Save()));
  EXPECT_EQ(copy.PlainText(), doc.PlainText());
  EXPECT_EQ(copy.TagAt(1), QStringLiteral("kestrin://note/1"));
  EXPECT_EQ(copy.Bookmarks(), (QStringList{QStringLiteral("mark"), QStringLiteral("empty")}));
  EXPECT_TRUE(copy.PageBreakBefore(2));
  // Item 4 is "ond", which shares its paragraph with item 2, so the break applies to it as well.
  EXPECT_TRUE(copy.PageBreakBefore(4));
  EXPECT_FALSE(copy.PageBreakBefore(0));
  ASSERT_TRUE(copy.GoToBookmark(QStringLiteral("mark")));
  int level = 0;
  // GoToBookmark may have left the caret in another paragraph; the list is on the first.
  copy.Caret().setPosition(0);
  EXPECT_EQ(copy.ListStyleAtCaret(&level), 1);
  EXPECT_EQ(level, 2);
  const std::vector<RichItem> items = copy.Items();
  ASSERT_EQ(items.size(), doc.Items().size());
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].kind, doc.Items()[i].kind) << i;
  // The line was the fifth item when added and is the seventh now, after the two extra items from
  // the split.
  EXPECT_EQ(items[6].kind, RichItemKind::Line);
  // Equal bytes also cover properties that are not checked one by one above.
  EXPECT_EQ(copy.Save(), doc.Save());

  copy.RemoveBookmarks();
  EXPECT_TRUE(copy.Bookmarks().isEmpty());
  // Removing bookmarks must leave link tags alone, although both are attached to text.
  EXPECT_EQ(copy.TagAt(1), QStringLiteral("kestrin://note/1"));

  RichDoc refused;
  refused.AddParagraph(QStringLiteral("old"));
  // A refused load still drops the old content, so a caller cannot count on the previous text
  // after a false result.
  EXPECT_FALSE(refused.Load("{\"content\":[]}"));
  EXPECT_FALSE(refused.HasContent());
}

// With a table nested in a cell, the caret belongs to the inner one; outside both there is none.
TEST_F(RichDocTest, InnermostCellHoldsTheCaret) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("before"));
  QTextTable* outer = doc.AddTable(2, 2);
  doc.Caret() = outer->cellAt(1, 1).firstCursorPosition();
  EXPECT_EQ(doc.TableAtCaret(), outer);
  // Inserting leaves the caret inside the new table, as the next check relies on.
  QTextTable* inner = doc.InsertTable(1, 3);
  EXPECT_EQ(doc.TableAtCaret(), inner);
  EXPECT_EQ(inner->format().border(), 1);
  EXPECT_EQ(inner->format().cellPadding(), 2);
  EXPECT_EQ(inner->format().width(), QTextLength(QTextLength::PercentageLength, 100));
  doc.Caret().setPosition(0);
  EXPECT_EQ(doc.TableAtCaret(), nullptr);
  // A table without rows is refused with a null pointer, the case InsertRichTable has to handle.
  EXPECT_EQ(doc.InsertTable(0, 2), nullptr);
  // The cell's own items, the nested table among them.
  const std::vector<RichItem> cellItems =
      RichDoc::ItemsIn(outer->cellAt(1, 1).firstCursorPosition(), QTextCursor());
  // The nested table stands between two text items, the blocks before and after it in the cell.
  ASSERT_EQ(cellItems.size(), 3u);
  EXPECT_EQ(cellItems[1].kind, RichItemKind::Table);
  EXPECT_EQ(cellItems[1].table, inner);
}

TEST_F(RichDocTest, UndoKindsGiveTheCaptions) {
  RichDoc doc;
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::None);
  EXPECT_EQ(doc.UndoCaption(), QStringLiteral("&Undo"));
  doc.InsertText(QStringLiteral("abc"));
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::Typing);
  EXPECT_EQ(doc.UndoCaption(), QStringLiteral("&Undo Typing"));
  doc.BeginEdit(RichUndoKind::Custom);
  // Custom wins over this inner kind when the undo kind is read below.
  doc.BeginEdit(RichUndoKind::Format);  // joins the outer block
  doc.Caret().insertText(QStringLiteral("d"));
  doc.Caret().insertBlock();
  doc.EndEdit();
  doc.EndEdit();
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::Custom);
  // A custom edit without a caption shows the bare "&Undo".
  EXPECT_EQ(doc.UndoCaption(), QStringLiteral("&Undo"));
  doc.BeginEdit(RichUndoKind::Custom, QStringLiteral("Replace All"));
  doc.Caret().insertText(QStringLiteral("e"));
  doc.EndEdit();
  EXPECT_EQ(doc.UndoCaption(), QStringLiteral("&Undo Replace All"));
  // Takes back "Replace All" only; the edit below it is custom as well, so the kind does not
  // change.
  doc.Undo();
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::Custom);
  // The letter "d" and the new block go together, as the nested blocks make a single step, and
  // typing is on top again.
  doc.Undo();
  EXPECT_EQ(doc.PlainText(), QStringLiteral("abc"));
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::Typing);
  doc.Redo();
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::Custom);
}

TEST_F(RichDocTest, PageBreakTwiceRestoresTheDocument) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("one"));
  doc.AddParagraph(QStringLiteral("two"));
  const QByteArray before = doc.Save();
  doc.SetPageBreakBefore(1, true);
  // Makes sure that the break reaches the saved form at all; without this the equality below could
  // hold for the wrong reason.
  EXPECT_NE(doc.Save(), before);
  doc.SetPageBreakBefore(1, false);
  // Switching the break off has to leave no trace in the format, since even a stored "off" would
  // change the bytes.
  EXPECT_EQ(doc.Save(), before);
}

// Style numbers mean something only within one sheet, so a paste has to carry the style itself and
// find or add it in the target.
TEST_F(RichDocTest, SelectionPastedIntoAnotherSheetKeepsItsLook) {
  RichStyleSheet custom = StandardStyleSheet();
  RichTextStyle red;
  red.name = QStringLiteral("*Red");
  red.color = Qt::red;
  red.standard = false;
  custom.textStyles.push_back(red);
  RichDoc source(custom);
  source.AddParagraph(QStringLiteral("plain "));
  // The added style has index 63, right after the standard ones at 0 to 62.
  source.AddText(QStringLiteral("red"), 63);
  // From before the "i" of "plain " to the end of "red", which is "in red" over two styles.
  source.SetSelection(0, 4, 1, 4);
  const QByteArray clip = source.SaveSelection();

  RichDoc target;
  target.InsertText(QStringLiteral(">"));
  ASSERT_TRUE(target.InsertScratch(clip));
  EXPECT_EQ(target.PlainText(), QStringLiteral(">in red"));
  EXPECT_EQ(target.UndoKind(), RichUndoKind::Paste);
  const int index = target.Styles().FindTextStyleByName(QStringLiteral("*red"));
  // The target began with the standard styles only, so the pasted style must have been added after
  // them.
  ASSERT_GE(index, 63);
  EXPECT_FALSE(target.Styles().textStyles[index].standard);
  EXPECT_EQ(target.Items().back().textStyle, index);
  EXPECT_FALSE(target.InsertScratch("not a document"));
}

TEST_F(RichDocTest, AddressesBecomeLinksInCellsToo) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("see www.example.org, or write to a.b@example.com"));
  QTextTable* table = doc.AddTable(1, 1);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("https://x.example/p?q=1."));
  // Two addresses in the paragraph and one in the cell.
  EXPECT_EQ(ScanRichViewUrls(doc), 3);
  EXPECT_EQ(doc.UndoKind(), RichUndoKind::Format);
  const int steps = doc.Document().availableUndoSteps();
  const std::vector<RichItem> items = doc.Items();
  EXPECT_EQ(items[1].text, QStringLiteral("www.example.org"));
  // The tag repeats a web address as written, while a mail address gets the mailto: prefix.
  EXPECT_EQ(items[1].tag, QStringLiteral("www.example.org"));
  EXPECT_EQ(items[3].tag, QStringLiteral("mailto:a.b@example.com"));
  const std::vector<RichItem> cell =
      RichDoc::ItemsIn(table->cellAt(0, 0).firstCursorPosition(), QTextCursor());
  ASSERT_FALSE(cell.empty());
  // The full stop that ends the sentence is not part of the address.
  EXPECT_EQ(cell[0].tag, QStringLiteral("https://x.example/p?q=1"));
  // Nothing new: no edit at all.
  EXPECT_EQ(ScanRichViewUrls(doc), 0);
  // An edit without changes would leave the user an undo step that does nothing, so the count must
  // stay the same.
  EXPECT_EQ(doc.Document().availableUndoSteps(), steps);
  // One step makes them all.
  doc.Undo();
  // The text is one run again: paragraph, table and the block after the table.
  EXPECT_EQ(doc.Items().size(), 3u);
}

// Text put in through the widget must land in the engine's document and be recorded there as
// typing, although it does not pass through the document's own InsertText.
TEST_F(RichDocTest, EditorWidgetEditsTheEngineDocument) {
  auto edit = std::make_unique<RichEdit>();
  edit->Doc().AddParagraph(QStringLiteral("abc"));
  QTextCursor cursor = edit->textCursor();
  cursor.movePosition(QTextCursor::End);
  edit->setTextCursor(cursor);
  edit->insertPlainText(QStringLiteral("d"));
  EXPECT_EQ(edit->Doc().PlainText(), QStringLiteral("abcd"));
  EXPECT_EQ(edit->Doc().UndoKind(), RichUndoKind::Typing);
  edit->TakeCaret();
  edit->Doc().InsertBookmark(QStringLiteral("b"));
  EXPECT_EQ(edit->Doc().Bookmarks(), QStringList{QStringLiteral("b")});
  edit.reset();
}

// A load holds the layout while it inserts: the shown document must come out laid out as one
// whose lines went in without the hold, and nested holds give the page back only at the last.
TEST_F(RichDocTest, TextLoadedWhileTheLayoutIsHeldIsLaidOutLikeText) {
  QByteArray text;
  for (int line = 0; line < 300; ++line)
    text += "A line of text that wraps at some width " + QByteArray::number(line) + "\n";
  auto loaded = CreateHiddenRichViewEdit(StandardStyleSheet());
  auto typed = CreateHiddenRichViewEdit(StandardStyleSheet());
  InsertTextStreamDirect(loaded->Doc(), text);
  // The text ends in a line break, and skipping empty parts avoids an extra line for it. Each line
  // is followed by a new block, so this document ends in an empty one.
  for (const QString& line : QString::fromUtf8(text).split(QChar('\n'), Qt::SkipEmptyParts)) {
    typed->Doc().Caret().insertText(line, typed->Doc().CharFormat(0));
    typed->Doc().Caret().insertBlock(typed->Doc().BlockFormat(0), typed->Doc().CharFormat(0));
  }
  // A held layout has a null page size, so this tells that loading released its hold.
  EXPECT_FALSE(loaded->document()->pageSize().isNull());
  // A rough lower bound of 10 units a line, which fails if the lines were not laid out at all; the
  // comparison below alone would accept two equally empty layouts.
  EXPECT_GT(loaded->document()->documentLayout()->documentSize().height(), 300 * 10);
  EXPECT_EQ(loaded->document()->documentLayout()->documentSize(),
            typed->document()->documentLayout()->documentSize());

  RichDoc& doc = loaded->Doc();
  const QSizeF page = doc.Document().pageSize();
  doc.HoldLayout();
  doc.HoldLayout();
  // One release for two holds: the page must still be null.
  doc.ReleaseLayout();
  EXPECT_TRUE(doc.Document().pageSize().isNull());
  doc.ReleaseLayout();
  // One release more than there were holds must change nothing.
  doc.ReleaseLayout();
  EXPECT_EQ(doc.Document().pageSize(), page);
}

// Every table of the frame and below, each with the frame it stands in.
void CollectTables(QTextFrame* frame, std::vector<std::pair<QTextTable*, QTextFrame*>>& tables) {
  for (auto it = frame->begin(); !it.atEnd(); ++it)
    if (QTextFrame* child = it.currentFrame()) {
      // The table is listed with the frame being walked, so a nested table gets the outer table as
      // its parent.
      if (auto* table = qobject_cast<QTextTable*>(child)) tables.emplace_back(table, frame);
      // Descends into tables as well as other frames, or tables inside cells would be missed.
      CollectTables(child, tables);
    }
}

// Pages as the export reads a note back (already cleaned, into an empty document, in one edit):
// a manual's page and its navigation table with rows of unequal width and spanned rows, nested
// tables, empty cells, a table in a list, a spanned column, tables that start or end the
// document, and a spanned cell that ends in a table.
TEST_F(RichDocTest, EveryTableShapeKeepsItsFollowingBlockAndWalksIntoEveryWriter) {
  struct Case {
    const char* body;
    // Words that must come through both the RTF round trip and the plain text output.
    std::vector<const char*> words;
  };
  const Case cases[] = {
      {"<div><div><div><div><h1>1.&#160;AUTHORS</h1></div></div></div><div><br/><table><tr>"
       "<td>&lt;&lt;&#160;Distribution Documents&#160;</td><td>Up</td><td>&#160;2.&#160;NEWS"
       "&#160;&gt;&gt;</td></tr><tr><td>Home</td></tr></table></div>",
       {"AUTHORS", "Distribution", "Up", "NEWS", "Home"}},
      {"<p>Program.<br/><br/>&#160;</p><div><br/><table><tr><td rowspan=\"2\">&lt;&lt;&#160;"
       "Back</td><td>Up</td><td rowspan=\"2\">&#160;Next</td></tr><tr><td>Home</td></tr>"
       "</table></div>",
       {"Program.", "Back", "Up", "Next", "Home"}},
      {"<table><tr><td>outer<table><tr><td>inner</td><td></td></tr></table></td><td>second</td>"
       "</tr></table>",
       {"outer", "inner", "second"}},
      {"<p>before</p><table><tr><td></td><td></td></tr><tr><td></td><td>lone</td></tr></table>",
       {"before", "lone"}},
      {"<ul><li>item<table><tr><td>listed</td></tr></table></li><li>next</li></ul>",
       {"item", "listed", "next"}},
      {"<table><tr><td colspan=\"2\">wide</td></tr><tr><td>left</td><td>right</td></tr></table>"
       "<table><tr><td>again</td></tr></table>",
       {"wide", "left", "right", "again"}},
      {"<p>text<br/><br/></p><table><tr><td>end</td></tr></table>", {"text", "end"}},
      {"<table><tr><td colspan=\"2\">spanning<table><tr><td>held</td></tr></table></td></tr>"
       "<tr><td>under</td><td>it</td></tr></table>",
       {"spanning", "held", "under", "it"}},
  };
  for (const Case& c : cases) {
    // Names the body in a failure message, as all cases share the same checks.
    SCOPED_TRACE(c.body);
    RichDoc doc;
    HtmlImporter importer(doc, QString(), nullptr);
    importer.SetCleaned(true);
    importer.Import(QByteArray("<html><body>") + c.body + "</body></html>", QString());

    // Qt keeps a block after every frame; its cursors fail on a table without one.
    std::vector<std::pair<QTextTable*, QTextFrame*>> tables;
    CollectTables(doc.Document().rootFrame(), tables);
    // Without tables the loop below would check nothing and pass.
    ASSERT_FALSE(tables.empty());
    for (const auto& [table, parent] : tables)
      EXPECT_LT(table->lastPosition(), parent->lastPosition());

    int marks = 0;
    for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next()) {
      // A block's length includes its separator, so 1 means empty; "end" has length 4.
      if (block.length() <= 1) continue;
      doc.Caret().setPosition(block.position());
      doc.InsertBookmark(QStringLiteral("mark%1").arg(++marks));
    }
    // Each mark must be found again, whatever table or cell it was set in.
    EXPECT_EQ(doc.Bookmarks().size(), marks);
    const QString text = doc.PlainText();
    doc.RemoveBookmarks();
    EXPECT_TRUE(doc.Bookmarks().isEmpty());
    // Bookmarks split runs of text, and neither setting nor removing them may alter the text
    // itself.
    EXPECT_EQ(doc.PlainText(), text);

    const QByteArray rtf = WriteRtf(doc);
    RichDoc back;
    // Ends the test on a failed read, since the word checks below would only repeat the failure.
    ASSERT_EQ(ReadRtf(rtf, back), RtfReadResult::Read);
    EXPECT_FALSE(WriteDocx(doc).isEmpty());
    const QString plain = QString::fromUtf8(SaveTextStream(doc));
    for (const char* word : c.words) {
      // Looks only for the presence of a word; its order and its cell are not checked.
      EXPECT_TRUE(back.PlainText().contains(QLatin1String(word))) << "RTF: " << word;
      EXPECT_TRUE(plain.contains(QLatin1String(word))) << "text: " << word;
    }
  }
}

}  // namespace
}  // namespace Kestrin
