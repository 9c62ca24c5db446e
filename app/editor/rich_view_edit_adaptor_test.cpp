/*
 * Drives RichViewEditAdaptor the way a user would and checks the outcome both through the adaptor
 * and in the RichDoc beneath it. A test types or builds content, places the document's caret,
 * calls an adaptor command, then compares text, items, styles or saved bytes. The caret is often
 * set on the document itself, and ShowCaret then follows before the adaptor is asked anything.
 * Dialogs are answered by callbacks handed to the adaptor or by timers that fire inside the modal
 * loop. A few plain TESTs check the split dialog, the picture-fit arithmetic and the paragraph
 * style lookup without an adaptor.
 */
#include "editor/rich_view_edit_adaptor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>
#include <QTimer>

#include "base/exceptions.h"
#include "editor/rich_doc_formatting.h"
#include "editor/rich_doc_pictures.h"
#include "editor/rich_doc_tables.h"
#include "editor/rich_doc_test_support.h"
#include "editor/rich_formatting.h"
#include "editor/rich_spelling.h"
#include "editor/rich_utils.h"
#include "editor/split_cells_dialog.h"
#include "editor/symbol_picker.h"
#include "platform/test_application.h"
#include "sessions/note_facade.h"

namespace Kestrin {
namespace {

// Gives each test a fresh hidden editor with the standard style sheet and an adaptor over it, so
// no text, undo history or added style passes from one test to the next.
class RichViewEditAdaptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object has to exist before the editor, because Qt does not allow a widget to
    // be created without one.
    EnsureTestApplication();
    edit_ = CreateHiddenRichViewEdit(StandardStyleSheet());
    adaptor_ = std::make_unique<RichViewEditAdaptor>(edit_.get(), false);
  }
  RichDoc& Doc() { return edit_->Doc(); }
  void Type(const QString& text) { adaptor_->InsertText(text); }

  // Declared before the adaptor, which is built on a raw pointer to it. Members are destroyed in
  // reverse order, so the adaptor goes first and never outlives its editor.
  std::unique_ptr<RichEdit> edit_;
  std::unique_ptr<RichViewEditAdaptor> adaptor_;
};

TEST_F(RichViewEditAdaptorTest, ContentAndSelectAllFollowTheItems) {
  // The build step works on the document directly, so the adaptor has to judge content it did not
  // insert itself. Items decide, not characters: a lone picture, a lone table and two empty
  // paragraphs all count as content.
  struct Case {
    const char* name;
    std::function<void(RichDoc&)> build;
    bool content;
  };
  const Case cases[] = {
      {"empty", [](RichDoc&) {}, false},
      {"picture only", [](RichDoc& d) { d.AddPicture(Picture(4, 4)); }, true},
      {"table only", [](RichDoc& d) { d.AddTable(1, 1); }, true},
      {"two empty paragraphs",
       [](RichDoc& d) {
         d.AddParagraph(QString());
         d.AddParagraph(QString());
       },
       true},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's one document, so each has to start from an emptied one.
    Doc().Clear();
    c.build(Doc());
    EXPECT_EQ(adaptor_->HasContent(), c.content) << c.name;
    EXPECT_EQ(adaptor_->CanSelectAll(), c.content) << c.name;
  }
  // Copying is left to the editor's own handling: the adaptor never offers it.
  Type(QStringLiteral("text"));
  adaptor_->SelectAll();
  EXPECT_FALSE(adaptor_->CanCopy());
  EXPECT_TRUE(adaptor_->CanCut());
  // The selection is still in place here; making the editor read-only is enough to withdraw
  // cutting and deleting.
  adaptor_->SetEditable(false);
  EXPECT_FALSE(adaptor_->CanCut());
  EXPECT_FALSE(adaptor_->CanDelete());
  // A plain character position is not supported by MoveCaretTo and throws, whereas a named target
  // such as kCaretToDocumentEnd is accepted in a later test.
  EXPECT_THROW(adaptor_->MoveCaretTo(2), NotImplementedException);
  EXPECT_EQ(adaptor_->GetEditorKind(), kRichViewEditorKind);
}

// The caption describes the newest undo step. Typing has a name to show; a page break has none, so
// the caption falls back to the bare "&Undo" although there is something to undo.
TEST_F(RichViewEditAdaptorTest, UndoCaptionsNameTheKindsThatHaveANameOnly) {
  EXPECT_FALSE(adaptor_->CanUndo());
  EXPECT_EQ(adaptor_->GetUndoCaption(), QStringLiteral("&Undo"));
  Type(QStringLiteral("hello"));
  EXPECT_EQ(adaptor_->GetUndoCaption(), QStringLiteral("&Undo Typing"));
  adaptor_->TogglePageBreak();
  EXPECT_TRUE(adaptor_->CanUndo());
  EXPECT_EQ(adaptor_->GetUndoCaption(), QStringLiteral("&Undo"));
  // Takes back the page break alone, which makes the typing the newest step again and brings its
  // name back into the caption.
  adaptor_->Undo();
  EXPECT_EQ(adaptor_->GetUndoCaption(), QStringLiteral("&Undo Typing"));
  adaptor_->Undo();
  EXPECT_TRUE(adaptor_->CanRedo());
  EXPECT_EQ(adaptor_->GetRedoCaption(), QStringLiteral("&Redo Typing"));
  adaptor_->Redo();
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("hello"));
}

TEST_F(RichViewEditAdaptorTest, ReplaceAllIsOneStepAndKeepsTheSelection) {
  Type(QStringLiteral("one cat, two cat, three Cat"));
  Type(QStringLiteral("!"));
  MoveRichViewCaretToStart(Doc());
  // Selects positions 0 to 4, the text "one ", so that the search without a hit below has a
  // selection it could disturb.
  Doc().Caret().setPosition(4, QTextCursor::KeepAnchor);
  edit_->ShowCaret();
  EXPECT_EQ(adaptor_->ReplaceAll(QStringLiteral("dog"), QStringLiteral("x"), false, false, true),
            0);
  EXPECT_EQ(adaptor_->GetSelectedText(), QStringLiteral("one "));
  MoveRichViewCaretToStart(Doc());
  edit_->ShowCaret();
  // "cat" also replaces "Cat", hence three hits: the second flag, which asks for matching case, is
  // off. The call that follows turns it on and still gets three, since every "dog" is now in lower
  // case.
  EXPECT_EQ(adaptor_->ReplaceAll(QStringLiteral("cat"), QStringLiteral("dog"), true, false, true),
            3);
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("one dog, two dog, three dog!"));
  EXPECT_EQ(adaptor_->ReplaceAll(QStringLiteral("dog"), QStringLiteral("cow"), true, true, true),
            3);
  // Two ReplaceAll calls changed three places each, and two Undo calls take them back: cow to dog,
  // then dog to cat. The second also restores the capital in "Cat".
  adaptor_->Undo();
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("one dog, two dog, three dog!"));
  adaptor_->Undo();
  // The typing before the replacements stays.
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("one cat, two cat, three Cat!"));
  // Searching upward from the end finds every hit too.
  MoveRichViewCaretToEnd(Doc());
  edit_->ShowCaret();
  // The replacement contains the search text. A search that looked again at what it had just
  // written would find "cat" inside "cats", so a count of 3 and a single "s" on each word show
  // that it moves on past its own output.
  EXPECT_EQ(
      adaptor_->ReplaceAll(QStringLiteral("cat"), QStringLiteral("cats"), false, false, false), 3);
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("one cats, two cats, three cats!"));
  MoveRichViewCaretToStart(Doc());
  edit_->ShowCaret();
  EXPECT_TRUE(adaptor_->FindText(QStringLiteral("TWO"), false, false, true));
  EXPECT_EQ(adaptor_->GetSelectedText(), QStringLiteral("two"));
  EXPECT_FALSE(adaptor_->FindText(QStringLiteral("TWO"), false, true, true));
}

// A link is an item of its own with a tag and a hyperlink style. Text typed behind it must inherit
// neither, so the look is taken from the item ahead of the link.
TEST_F(RichViewEditAdaptorTest, TextTypedAfterALinkTakesTheStyleBeforeIt) {
  Type(QStringLiteral("see "));
  adaptor_->InsertLink(QStringLiteral("here"), QStringLiteral("https://example.org/"));
  Type(QStringLiteral(" now"));
  const std::vector<RichItem> items = Doc().Items();
  // "see ", "here" and " now". The assertion stops the test before the indexing below could run
  // past the end.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].text, QStringLiteral("here"));
  EXPECT_EQ(items[1].tag, QStringLiteral("https://example.org/"));
  EXPECT_TRUE(Doc().Styles().TextStyle(items[1].textStyle).hyperlink);
  EXPECT_TRUE(items[2].tag.isEmpty());
  // Compares style numbers rather than looks: the sheet's existing style is used again, not an
  // equal copy.
  EXPECT_EQ(items[2].textStyle, items[0].textStyle);
  // On the link: its target and text; removing it gives the normal look back.
  Doc().SetSelection(1, 2, 1, 2);
  edit_->ShowCaret();
  EXPECT_TRUE(adaptor_->IsCaretAt(CaretContext::Link));
  EXPECT_EQ(adaptor_->GetCurrentLink(), QStringLiteral("https://example.org/"));
  EXPECT_EQ(adaptor_->GetCurrentLinkCaption(), QStringLiteral("here"));
  adaptor_->RemoveCurrentLink();
  EXPECT_FALSE(adaptor_->IsCaretAt(CaretContext::Link));
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("see here now"));
  // Checks every item instead of a fixed index, because the number of items after the removal is
  // not part of what is tested.
  for (const RichItem& item : Doc().Items())
    EXPECT_FALSE(Doc().Styles().TextStyle(item.textStyle).hyperlink);
}

TEST_F(RichViewEditAdaptorTest, PageBreakAndBookmarksToggleBackToTheSameDocument) {
  Type(QStringLiteral("first"));
  // The saved bytes are the measure for "the same document": a page break toggled on and off must
  // leave no trace, not even one that the text would not show.
  const QByteArray before = Doc().Save();
  adaptor_->TogglePageBreak();
  EXPECT_TRUE(adaptor_->IsCaretAt(CaretContext::PageBreak));
  adaptor_->TogglePageBreak();
  EXPECT_FALSE(adaptor_->IsCaretAt(CaretContext::PageBreak));
  EXPECT_EQ(Doc().Save(), before);

  Doc().SetSelection(0, 2, 0, 2);
  edit_->ShowCaret();
  adaptor_->InsertBookmark(QStringLiteral("mark"));
  adaptor_->InsertBookmark(QStringLiteral("other"));  // one per item
  EXPECT_EQ(Doc().Bookmarks(), QStringList{QStringLiteral("mark")});
  MoveRichViewCaretToEnd(Doc());
  edit_->ShowCaret();
  adaptor_->ScrollToBookmark(QStringLiteral("mark"));
  EXPECT_EQ(adaptor_->GetCurrentBookmark(), QStringLiteral("mark"));
  EXPECT_TRUE(adaptor_->IsCaretAt(CaretContext::Bookmark));
  adaptor_->RemoveCurrentBookmark();
  EXPECT_TRUE(Doc().Bookmarks().isEmpty());
}

TEST_F(RichViewEditAdaptorTest, PastesTextWithLinksAndClipboardHtmlThroughTheImporter) {
  QClipboard* clipboard = QApplication::clipboard();
  // The clipboard takes ownership of the mime data in setMimeData, so it is created with new and
  // not deleted here.
  auto* text = new QMimeData;
  text->setText(QStringLiteral("go to https://example.org/ today"));
  clipboard->setMimeData(text);
  adaptor_->PasteFromClipboard(NoteFacade(nullptr, nullptr), QString(), nullptr);
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("go to https://example.org/ today"));
  bool linked = false;
  // The pasted line is split into items and the address gets its own, so the test looks for an
  // item whose tag is exactly the address, without "go to " or " today".
  for (const RichItem& item : Doc().Items())
    linked |= item.tag == QStringLiteral("https://example.org/");
  EXPECT_TRUE(linked);

  adaptor_->Clear();
  auto* html = new QMimeData;
  // "from the web" occurs only in the HTML, and the text format says something else. Finding it
  // proves that HTML is preferred when the clipboard offers both.
  html->setHtml(QStringLiteral("<html><body><p>from <b>the web</b></p></body></html>"));
  html->setText(QStringLiteral("plain fallback"));
  clipboard->setMimeData(html);
  adaptor_->PasteFromClipboard(NoteFacade(nullptr, nullptr), QString(), nullptr);
  EXPECT_TRUE(adaptor_->GetText().contains(QStringLiteral("from the web")))
      << adaptor_->GetText().toStdString();

  // The engine's own copy comes back with its styles.
  adaptor_->Clear();
  Type(QStringLiteral("bold"));
  adaptor_->SelectAll();
  FontFormatting bold;
  bold.SetStyle(FontStyle::Bold, true);
  adaptor_->ApplyFontFormatting(bold);
  // Copy works although CanCopy answers false for a selection. It also replaces the HTML left on
  // the clipboard, and what it puts there has to survive the Clear that follows.
  adaptor_->Copy();
  adaptor_->Clear();
  adaptor_->PasteFromClipboard(NoteFacade(nullptr, nullptr), QString(), nullptr);
  ASSERT_FALSE(Doc().Items().empty());
  EXPECT_TRUE(Doc().Styles().TextStyle(Doc().Items()[0].textStyle).bold);
}

TEST_F(RichViewEditAdaptorTest, StreamsRoundTripAndTheSymbolGoesInItsFont) {
  // The input mixes both line endings. Reading turns "\r\n" into one paragraph break, and saving
  // writes it as a plain "\n", so no "\r" may be left between the two words.
  QByteArray bytes = "alpha\r\nbeta\n";
  // QBuffer works on the caller's array without owning it, so the bytes have to live as long as
  // the buffer is read.
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  adaptor_->InsertTextFromStream(in);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  adaptor_->SaveTextToStream(out);
  EXPECT_TRUE(out.data().startsWith("alpha\nbeta"));

  EditorDialogRunners dialogs;
  // Stands in for the symbol dialog. It checks the choice the adaptor proposes, changes only the
  // character and returns true for OK, so the font of the inserted text must still be the proposed
  // one.
  dialogs.symbol = [](QWidget*, SymbolChoice& choice) {
    EXPECT_EQ(choice.fontName, QStringLiteral("Symbol"));
    EXPECT_EQ(choice.charCode, 183);
    choice.charCode = 0x3A9;
    return true;
  };
  // Has to come before InsertSymbol, which asks the runner for its answer.
  adaptor_->SetDialogRunners(dialogs);
  adaptor_->Clear();
  adaptor_->InsertSymbol();
  EXPECT_EQ(adaptor_->GetText(), QString(QChar(0x3A9)));
  EXPECT_EQ(Doc().Styles().TextStyle(Doc().Items()[0].textStyle).fontName,
            QStringLiteral("Symbol"));
}

// A load into an empty editor opens at the top of the text; into one with text it goes in at
// the caret, which ends after it.
TEST_F(RichViewEditAdaptorTest, LoadedTextOpensAtItsTopAndGoesInAtTheCaretOtherwise) {
  QByteArray bytes = "one\ntwo www.example.org\n";
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  adaptor_->LoadTextFromStream(in);
  EXPECT_EQ(adaptor_->GetText(), QStringLiteral("one\ntwo www.example.org\n"));
  // The caret is back at 0 instead of behind the loaded text, and nothing is selected: this is the
  // branch for an empty editor.
  EXPECT_EQ(edit_->textCursor().position(), 0);
  EXPECT_FALSE(edit_->textCursor().hasSelection());
  // Item 0 is "one", item 1 "two " and item 2 the address. The tag is the address as it was
  // written, with no scheme put in front.
  EXPECT_EQ(Doc().TagAt(2), QStringLiteral("www.example.org"));

  // The editor now has text, so the next load takes the other branch and inserts at this caret.
  adaptor_->MoveCaretTo(kCaretToDocumentEnd);
  QByteArray more = "three\n";
  QBuffer next(&more);
  next.open(QIODevice::ReadOnly);
  adaptor_->LoadTextFromStream(next);
  EXPECT_TRUE(adaptor_->GetText().endsWith(QStringLiteral("three\n")));
  // Qt counts the closing paragraph separator as a character, so the last position a caret can
  // take is the character count minus one.
  EXPECT_EQ(edit_->textCursor().position(), Doc().Document().characterCount() - 1);
}

// --- tables ---

TEST_F(RichViewEditAdaptorTest, DeletingEveryColumnOrRowDeletesTheTable) {
  // Runs the same steps once for columns and once for rows, on a new table of 2 rows and 3 columns
  // each time.
  for (bool columns : {true, false}) {
    adaptor_->Clear();
    adaptor_->InsertTable(2, 3, true, 0);
    ASSERT_TRUE(adaptor_->IsCaretAt(CaretContext::Table));
    EXPECT_TRUE(adaptor_->IsTableAutoFit());
    QTextTable* table = Doc().TableAtCaret();
    // A bare caret in the first row's second cell: without a selection the delete commands act on
    // the caret's own column or row. That leaves 2 of 3 columns, or 1 of 2 rows.
    Doc().Caret().setPosition(table->cellAt(0, 1).firstPosition());
    edit_->ShowCaret();
    // One column (row) of several goes alone.
    if (columns)
      adaptor_->DeleteTableColumns();
    else
      adaptor_->DeleteTableRows();
    // Asked for again rather than reusing the pointer, since the deletion is what could have
    // removed the table.
    table = Doc().TableAtCaret();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(columns ? table->columns() : table->rows(), columns ? 2 : 1);
    // Selects across the direction about to be deleted, so SelectTable starts from an existing
    // cell selection and has to widen it to the whole table.
    if (columns)
      adaptor_->SelectTableRow();
    else
      adaptor_->SelectTableColumn();
    adaptor_->SelectTable();
    if (columns)
      adaptor_->DeleteTableColumns();
    else
      adaptor_->DeleteTableRows();
    EXPECT_EQ(Doc().TableAtCaret(), nullptr);
    // A null TableAtCaret could also mean that the caret merely left the table, so the items are
    // searched as well.
    for (const RichItem& item : Doc().Items()) EXPECT_NE(item.kind, RichItemKind::Table);
  }
}

TEST_F(RichViewEditAdaptorTest, TableWidthsCellsAndMerging) {
  adaptor_->InsertTable(2, 2, false, 0);
  QTextTable* table = Doc().TableAtCaret();
  ASSERT_NE(table, nullptr);
  // Automatic widths: the table's and every column's.
  EXPECT_EQ(table->format().width().type(), QTextLength::VariableLength);
  for (const QTextLength& width : table->format().columnWidthConstraints())
    EXPECT_EQ(width.type(), QTextLength::VariableLength);
  EXPECT_FALSE(adaptor_->IsTableAutoFit());
  adaptor_->ToggleTableAutoFit();
  EXPECT_TRUE(adaptor_->IsTableAutoFit());
  adaptor_->ToggleTableAutoFit();
  // Switching auto fit on and off again does not return to the variable widths the table began
  // with; the first column now carries a value of its own.
  EXPECT_EQ(table->format().columnWidthConstraints().value(0).rawValue(), 200);

  EXPECT_TRUE(adaptor_->HasCellsVerticalAlignment(kCellAlignTop));
  // With no cells selected, alignment and colour act on the cell holding the caret, here (0, 0).
  adaptor_->SetCellsVerticalAlignment(kCellAlignBottom);
  EXPECT_TRUE(adaptor_->HasCellsVerticalAlignment(kCellAlignBottom));
  adaptor_->SetCellsColor(Color::FromRgb(0, 255, 0));
  EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(0, 255, 0));

  EXPECT_FALSE(adaptor_->CanMergeCells());
  // One cell alone has nothing to merge with, so CanMergeCells was false above. The row supplies
  // two cells, and merging them gives a column span of 2.
  adaptor_->SelectTableRow();
  ASSERT_TRUE(adaptor_->CanMergeCells());
  adaptor_->MergeCells();
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  adaptor_->InsertRowsBelow();
  EXPECT_EQ(table->rows(), 3);
  ASSERT_TRUE(adaptor_->IsCaretAt(CaretContext::Table));
  // The caret stays in its cell.
  EXPECT_EQ(table->cellAt(edit_->textCursor()).row(), 0);
  // No splitCells runner has been set in this test, and the merged cell is still split all the way
  // back to a span of 1.
  adaptor_->SplitCells();
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
}

// The dialog asks how far to split, within the merged cell's spans; Cancel leaves the cell.
TEST_F(RichViewEditAdaptorTest, SplitCellsAsksHowFarWithinTheMergedSpans) {
  adaptor_->InsertTable(3, 3, true, 0);
  QTextTable* table = Doc().TableAtCaret();
  ASSERT_NE(table, nullptr);
  adaptor_->SelectTable();
  ASSERT_TRUE(adaptor_->CanMergeCells());
  adaptor_->MergeCells();
  ASSERT_EQ(table->cellAt(0, 0).rowSpan(), 3);
  ASSERT_EQ(table->cellAt(0, 0).columnSpan(), 3);
  int askedRows = 0;
  int askedColumns = 0;
  bool confirm = false;
  EditorDialogRunners dialogs;
  // Receives the merged cell's spans and overwrites them with the wanted split. The locals are
  // captured by reference, so setting confirm later changes the answer of the runner already
  // handed to the adaptor.
  dialogs.splitCells = [&](int& rows, int& columns) {
    askedRows = rows;
    askedColumns = columns;
    rows = 1;
    columns = 3;
    return confirm;
  };
  adaptor_->SetDialogRunners(dialogs);
  // The runner writes 1 and 3 here as well but returns false, so the numbers must be ignored and
  // the span of 3 remains.
  adaptor_->SplitCells();
  EXPECT_EQ(askedRows, 3);
  EXPECT_EQ(askedColumns, 3);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 3);
  confirm = true;
  // Splitting a 3 by 3 cell into 1 row and 3 columns divides only the width: each part is 3 / 3 =
  // 1 column wide and 3 / 1 = 3 rows high.
  adaptor_->SplitCells();
  // Three columns, each still over the three rows.
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
  EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 3);
  EXPECT_EQ(table->cellAt(0, 2).rowSpan(), 3);
}

TEST(SplitCellsDialogTest, OpensOnTheFullSplitAndKeepsWithinTheSpans) {
  EnsureTestApplication();
  int rows = 2;
  int columns = 4;
  // The dialog call blocks until it is closed, so the steps are queued beforehand. A zero timer
  // fires as soon as the dialog's own event loop runs, when the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TSplitCellsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Split Cells"));
    EXPECT_EQ(dialog->GetColumns(), 4);
    EXPECT_EQ(dialog->GetRows(), 2);
    // Selecting the old number first makes the typed digit replace it instead of being added to
    // it. 9 is more than the 2 rows available, so the field must end up at 2, while 3 columns out
    // of 4 are accepted.
    dialog->GetRowsEdit()->selectAll();
    QTest::keyClicks(dialog->GetRowsEdit(), QStringLiteral("9"));
    dialog->GetColumnsEdit()->setValue(3);
    QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(RunSplitCellsDialog(rows, columns));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  EXPECT_FALSE(RunSplitCellsDialog(rows, columns));
}

// --- pictures ---

TEST(RichViewFormattingTest, FitArithmeticTruncatesThePercentAndLeavesBrokenPictures) {
  struct Case {
    int client, width, height;
    // Two different answers: a size of 0 by 0 means the natural size, no value at all means that
    // no fit can be worked out.
    std::optional<RichPictureSize> fitted;
  };
  // The expected sizes leave 20 of the client width free. For 520 and a picture 1000 wide that is
  // 500 / 1000 = 50 per cent, so the height is 300 * 50 / 100 = 150. For 700 by 333 the percentage
  // is cut to 71 and the height to 333 * 71 / 100 = 236, while the width is the full 500 and not
  // 71 per cent of 700. A client width of 15 leaves less than nothing, which gives no value.
  const Case cases[] = {
      {520, 1000, 300, RichPictureSize{500, 150}},
      {520, 700, 333, RichPictureSize{500, 236}},  // 71 per cent, not 71.4
      {520, 500, 100, RichPictureSize{0, 0}},      // fits: natural size
      {520, 0, 100, std::nullopt},
      {520, 100, 0, std::nullopt},
      {15, 100, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<RichPictureSize> got = FittedPictureSize(c.client, c.width, c.height);
    // Must stop the test on a mismatch, because the comparisons below read c.fitted once got has a
    // value.
    ASSERT_EQ(got.has_value(), c.fitted.has_value()) << c.width;
    if (got) {
      EXPECT_EQ(got->width, c.fitted->width) << c.width;
      EXPECT_EQ(got->height, c.fitted->height) << c.width;
    }
  }
}

TEST_F(RichViewEditAdaptorTest, PicturesAreInsertedFittedResetAndSaved) {
  QTemporaryDir folder;
  const QString broken = folder.filePath(QStringLiteral("broken.png"));
  // Opening for writing creates the file, and the temporary QFile closes it at once. The result is
  // a picture name with no bytes behind it, while "none.xyz" does not exist at all; neither may
  // insert anything.
  QFile(broken).open(QIODevice::WriteOnly);
  adaptor_->InsertPictureFromFile(broken);
  adaptor_->InsertPictureFromFile(folder.filePath(QStringLiteral("none.xyz")));
  EXPECT_FALSE(adaptor_->HasContent());

  const QString file = folder.filePath(QStringLiteral("wide.png"));
  ASSERT_TRUE(Picture(2000, 100).save(file));
  adaptor_->InsertPictureFromFile(file);
  // Inserting leaves the caret elsewhere, and the picture commands need it at the picture.
  MoveRichViewCaretToStart(Doc());
  edit_->ShowCaret();
  ASSERT_TRUE(adaptor_->IsCaretAt(CaretContext::Picture));
  EXPECT_EQ(adaptor_->GetPictureFileExt(), QStringLiteral("png"));
  EXPECT_FALSE(adaptor_->IsPictureResized());
  adaptor_->FitPictureToWidth();
  EXPECT_TRUE(adaptor_->IsPictureResized());
  adaptor_->ResetCurrentPicture();
  EXPECT_FALSE(adaptor_->IsPictureResized());
  const QString saved = folder.filePath(QStringLiteral("saved.png"));
  adaptor_->SaveCurrentPictureTo(saved);
  // The file has the picture's own 2000 by 100 pixels, whatever size it was shown at in between.
  EXPECT_EQ(QImage(saved).size(), QSize(2000, 100));
}

// --- formatting through the adaptor ---

TEST_F(RichViewEditAdaptorTest, FontFormattingOverMixedSelectionsAndTheTypingStyle) {
  Doc().AddParagraph(QStringLiteral("plain "));
  FontFormatting bold;
  bold.SetStyle(FontStyle::Bold, true);
  const int boldStyle = FindOrAddTextStyle(Doc().Styles(), 0, bold);
  Doc().AddText(QStringLiteral("bold"), boldStyle);
  // Offsets count from 1, so this runs from before "plain " to behind the fourth letter of "bold"
  // and covers both items.
  Doc().SetSelection(0, 1, 1, 5);
  edit_->ShowCaret();
  FontFormatting asked;
  // The request names the properties wanted, and the answer keeps those the whole selection agrees
  // on. Bold differs between the two items and is dropped; name and size are equal and stay.
  asked.AddAllProperties();
  adaptor_->GetFontFormatting(asked);
  EXPECT_FALSE(asked.HasProperty(FontProperty::Bold));
  EXPECT_TRUE(asked.HasProperty(FontProperty::Name));
  EXPECT_TRUE(asked.HasProperty(FontProperty::Size));
  EXPECT_EQ(asked.GetSize(), 10);

  // Without a selection the typing style answers, even where it differs from the text.
  Doc().SetSelection(0, 3, 0, 3);
  edit_->ShowCaret();
  // With a bare caret nothing in the text changes. Bold is kept for what is typed next, and the
  // query below reports it although the caret stands in plain text.
  adaptor_->ApplyFontFormatting(bold);
  FontFormatting current;
  current.AddProperty(FontProperty::Bold);
  adaptor_->GetFontFormatting(current);
  EXPECT_TRUE(current.HasProperty(FontProperty::Bold));
  EXPECT_TRUE(current.HasStyle(FontStyle::Bold));
  // Only bold was asked for, so the answer must not bring other properties along.
  EXPECT_FALSE(current.HasProperty(FontProperty::Name));
}

TEST_F(RichViewEditAdaptorTest, AHeadingStyleFormatsTheItemAtTheCaretAndKeepsTheCaret) {
  RichStyleSheet& sheet = Doc().Styles();
  sheet.textStyles[5].name = QStringLiteral("Heading 1");
  sheet.textStyles[5].bold = true;
  sheet.textStyles[5].sizeDoubled = 32;
  // Ties the paragraph style to text style 5, so that applying the heading can set both the
  // letters and the paragraph.
  sheet.paraStyles[5].defaultTextStyle = 5;
  sheet.paraStyles[5].spaceBefore = 12;
  Doc().AddParagraph(QStringLiteral("Title"));
  Doc().AddParagraph(QStringLiteral("body"));
  Doc().SetSelection(0, 3, 0, 3);
  edit_->ShowCaret();
  // Written in lower case on purpose: the name is looked up without regard to case, and
  // GetStyleName later gives the sheet's own spelling.
  adaptor_->ApplyStyle(QStringLiteral("heading 1"));
  const std::vector<RichItem> items = Doc().Items();
  EXPECT_EQ(items[0].textStyle, 5);
  EXPECT_EQ(items[0].paraStyle, 5);
  EXPECT_EQ(items[1].textStyle, 0);
  // Offset 3 is position 2 in "Title". The whole item was restyled, yet the caret stays there and
  // no selection is left behind.
  EXPECT_EQ(edit_->textCursor().position(), 2);
  EXPECT_FALSE(edit_->textCursor().hasSelection());
  EXPECT_EQ(adaptor_->GetStyleName(), QStringLiteral("Heading 1"));
  // A mixed selection has no common name; an unknown name changes nothing.
  adaptor_->SelectAll();
  EXPECT_TRUE(adaptor_->GetStyleName().isEmpty());
  const QByteArray before = Doc().Save();
  adaptor_->ApplyStyle(QStringLiteral("No such style"));
  EXPECT_EQ(Doc().Save(), before);
  // Everything is still selected from SelectAll, so the heading's text goes back to style 0 as
  // well.
  adaptor_->ClearFormatting();
  EXPECT_EQ(Doc().Items()[0].textStyle, 0);
}

TEST_F(RichViewEditAdaptorTest, IndentsShiftByTheStepAndListsStopAtTheirLevels) {
  Type(QStringLiteral("text"));
  const QByteArray before = Doc().Save();
  // The return value says whether anything changed. At an indent of 0 there is nothing to take
  // away, so the answer is false and the saved bytes stay equal.
  EXPECT_FALSE(adaptor_->DecreaseIndent(25));
  EXPECT_FALSE(adaptor_->DecreaseFirstIndent(25));
  EXPECT_EQ(Doc().Save(), before);
  EXPECT_TRUE(adaptor_->IncreaseIndent(25));
  ParagraphFormatting indents;
  indents.AddProperty(ParagraphProperty::LeftIndent);
  adaptor_->GetParagraphFormatting(indents);
  EXPECT_EQ(indents.GetLeftIndent(), 25);
  // 25 - 40 would be negative, so the indent stops at 0. The paragraph did move, and the answer is
  // therefore true.
  EXPECT_TRUE(adaptor_->DecreaseIndent(40));
  adaptor_->GetParagraphFormatting(indents);
  EXPECT_EQ(indents.GetLeftIndent(), 0);  // never below 0
  // At a paragraph start the first line moves.
  MoveRichViewCaretToStart(Doc());
  edit_->ShowCaret();
  EXPECT_TRUE(adaptor_->IncreaseFirstIndent(25));
  ParagraphFormatting first;
  first.AddProperty(ParagraphProperty::FirstIndent);
  adaptor_->GetParagraphFormatting(first);
  EXPECT_EQ(first.GetFirstIndent(), 25);

  adaptor_->ToggleUnorderedList();
  EXPECT_TRUE(adaptor_->IsCaretAt(CaretContext::UnorderedList));
  // In a list the indent commands change the level instead of the margin. The first level is 0, so
  // kRichMaxListLevel steps succeed and one more is refused.
  for (int level = 0; level < kRichMaxListLevel; ++level)
    EXPECT_TRUE(adaptor_->IncreaseIndent(25)) << level;
  EXPECT_FALSE(adaptor_->IncreaseIndent(25));
  for (int level = kRichMaxListLevel; level > 0; --level) EXPECT_TRUE(adaptor_->DecreaseIndent(25));
  EXPECT_TRUE(adaptor_->IsCaretAt(CaretContext::List));
  // After the loop the paragraph is at level 0 and still in the list; one further step takes it
  // out.
  EXPECT_TRUE(adaptor_->DecreaseIndent(25));
  EXPECT_FALSE(adaptor_->IsCaretAt(CaretContext::List));
  adaptor_->ToggleOrderedList();
  EXPECT_TRUE(adaptor_->IsCaretAt(CaretContext::OrderedList));
  adaptor_->RemoveList();
  EXPECT_FALSE(adaptor_->IsCaretAt(CaretContext::List));
}

TEST(RichViewFormattingTest, ParagraphRecordsReuseStylesAndSkipStarPairs) {
  EnsureTestApplication();
  RichStyleSheet sheet = StandardStyleSheet();
  ParagraphFormatting centred;
  centred.SetAlignment(2);
  const int first = FindOrAddParaStyle(sheet, 0, centred);
  // The sheet starts with kStandardStylePairs styles numbered from 0, so the first added one gets
  // exactly that number. Asking for the same look again must return it, not add another.
  EXPECT_EQ(first, kStandardStylePairs);
  EXPECT_FALSE(sheet.paraStyles[size_t(first)].standard);
  EXPECT_EQ(FindOrAddParaStyle(sheet, 0, centred), first);
  // A look equal to a pair whose text style is a "*" style is not taken from it.
  FontFormatting bold;
  bold.SetStyle(FontStyle::Bold, true);
  const int star = FindOrAddTextStyle(sheet, 0, bold);
  ASSERT_EQ(star, kStandardStylePairs);
  ParagraphFormatting shifted;
  shifted.ChangeLeftIndent(-10);  // below 0 becomes 0: the base look
  EXPECT_EQ(FindOrAddParaStyle(sheet, 0, shifted), 0);
  ParagraphFormatting right;
  right.SetAlignment(3);
  const int added = FindOrAddParaStyle(sheet, 0, right);
  EXPECT_EQ(added, kStandardStylePairs + 1);
  // Puts the same look at a lower number than added. A search that took the first equal look would
  // now return star, but the text style with that number is a "*" style, so the pair has to be
  // passed over.
  sheet.paraStyles[size_t(star)] = sheet.paraStyles[size_t(added)];
  EXPECT_EQ(FindOrAddParaStyle(sheet, 0, right), added);
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

TEST_F(RichViewEditAdaptorTest, LiveSpellingMarksTheWordAtTheCaret) {
  // The system dictionary is not installed on every machine, so its absence skips the test instead
  // of failing it.
  if (!OpenSystemDictionary(QStringLiteral("en_US"))) GTEST_SKIP() << "no en_US dictionary";
  edit_->show();
  Type(QStringLiteral("good wrods here"));
  EXPECT_FALSE(adaptor_->IsCaretAt(CaretContext::Misspelling));  // live spelling is off
  // The text was typed while checking was off, so switching it on has to check what is already
  // there.
  adaptor_->SetCheckSpellingAsYouType(true);
  // "good wrods here" has the misspelt word at positions 5 to 9. 7 lies inside it, and 2, used
  // further down, lies inside "good".
  Doc().Caret().setPosition(7);
  edit_->ShowCaret();
  EXPECT_TRUE(adaptor_->IsCaretAt(CaretContext::Misspelling));
  Doc().Caret().setPosition(2);
  edit_->ShowCaret();
  EXPECT_FALSE(adaptor_->IsCaretAt(CaretContext::Misspelling));
  adaptor_->SetCheckSpellingAsYouType(false);
  // The same place as in the positive check, so only the switched-off checking can change the
  // answer.
  Doc().Caret().setPosition(7);
  edit_->ShowCaret();
  EXPECT_FALSE(adaptor_->IsCaretAt(CaretContext::Misspelling));
}

}  // namespace
}  // namespace Kestrin
