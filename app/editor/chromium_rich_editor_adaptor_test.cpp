// The browser editor's cached state and statements, without a page: a recording adaptor stands
// in for the page and the clipboard.
#include "editor/chromium_rich_editor_adaptor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "editor/table_properties.h"
#include "sessions/note_facade.h"
#include "widgets/clipboard_formats.h"

// Drives the browser editor's adaptor without a browser. Tests feed it reports and read the cached
// state back, or call an action and compare the script text it sends. RecordingAdaptor makes this
// possible by overriding the adaptor's four protected virtual functions, so scripts, page answers,
// clipboard reads and retry waits stay inside the test object. The table dialog's fill and collect
// functions work on a caret state produced by the same kind of report. Most statements are
// compared as whole strings, so a change of spacing, quoting or order shows up here. The QString
// printer sits in Qt's namespace because GoogleTest finds it by argument-dependent lookup.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
QT_END_NAMESPACE

namespace Kestrin {
namespace {

// Scripts are recorded and not run, so the cached state changes only through Report or through the
// adaptor's own code. A test sets the answer, the clipboard and the busy count before the call
// that uses them.
class RecordingAdaptor : public ChromiumRichEditorAdaptor {
 public:
  // The browser is null. Anything the base constructor calls reaches the base's own virtual
  // functions, because the overrides are not in place yet, so the recording starts empty.
  explicit RecordingAdaptor(SkippedPicturesReporter reportSkippedPictures = {})
      : ChromiumRichEditorAdaptor(nullptr, std::move(reportSkippedPictures)) {}

  // Calls HandleReport directly, with no bridge or event loop in between, so the state is up to
  // date when this returns. Pairs keep the order given, and a value with UTF-8 bytes comes out as
  // the characters they encode.
  void Report(const char* path, std::vector<std::pair<const char*, const char*>> pairs) {
    EditorReport report;
    report.path = path;
    for (const auto& [key, value] : pairs) report.pairs.push_back({key, value});
    HandleReport(report);
  }
  // Gives an empty string when nothing was sent, so a comparison fails cleanly; back() on an empty
  // vector would be undefined behaviour.
  QString Last() const { return scripts.empty() ? QString() : scripts.back(); }

  // Statements sent without waiting and statements evaluated for an answer share this list, in
  // call order.
  std::vector<QString> scripts;
  // Returned for every evaluated statement. Left invalid, it stands for no page or no answer in
  // time.
  QVariant answer;
  // Borrowed: the test's QMimeData has to live as long as calls may read it.
  const QMimeData* clipboard = nullptr;
  // The number of clipboard reads that still come back null, whichever method makes them; each
  // such read uses one up.
  int busyAttempts = 0;
  // The requested delays in milliseconds. They are recorded and not slept, so the retry tests take
  // no real time.
  std::vector<int> waits;

 protected:
  void ExecuteScript(const QString& script) override { scripts.push_back(script); }
  // Recording here too lets Last() show the statement of a call that waits, such as ReplaceAll.
  // The timeout is ignored because the answer is immediate.
  QVariant EvaluateScript(const QString& script, int) override {
    scripts.push_back(script);
    return answer;
  }
  // A busy clipboard and one that was never set look the same to the adaptor: both are null.
  const QMimeData* ClipboardData() override {
    if (busyAttempts > 0) {
      --busyAttempts;
      return nullptr;
    }
    return clipboard;
  }
  void WaitBeforeRetry(int milliseconds) override { waits.push_back(milliseconds); }
};

// The exact wrapper of a change transaction. The statements come joined by newlines, each with its
// own semicolon and with no newline after the last one; the nodeChanged call runs as the last step
// inside the transaction.
QString Transaction(const QString& statements) {
  return "editor.editorChangeTransaction(function() {\n" + statements +
         "\neditor.editor_.nodeChanged();\n});";
}

// These values are what callers see between creating the editor and the page's first report:
// editable, caret in plain text, nothing selected and nothing to undo.
TEST(ChromiumRichEditorAdaptorTest, BeforeAnyReportTheStartValuesHold) {
  RecordingAdaptor editor;
  EXPECT_TRUE(editor.IsEditable());
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::Text));
  EXPECT_FALSE(editor.IsCaretAt(CaretContext::Table));
  EXPECT_FALSE(editor.CanMergeCells());
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_FALSE(editor.CanCut());
  EXPECT_TRUE(editor.CanSelectAll());
  // The browser adaptor does not override CanCopy, so this answer comes from its base class.
  EXPECT_FALSE(editor.CanCopy());
  EXPECT_TRUE(editor.GetCurrentLink().isEmpty());
  EXPECT_EQ(editor.GetEditorKind(), kBrowserEditorKind);
  // -1 marks a padding that was not reported, which keeps it apart from a real padding of 0.
  EXPECT_EQ(editor.GetCaretState().cellsHorizontalPadding, -1);
  EXPECT_EQ(editor.GetCaretState().tableBorderColor.Value(), kColorNotReported);
  // Without a clipboard there is nothing to paste.
  EXPECT_FALSE(editor.CanPaste());
  QMimeData text;
  text.setText("x");
  editor.clipboard = &text;
  EXPECT_TRUE(editor.CanPaste());
}

TEST(ChromiumRichEditorAdaptorTest, FontReportsReplaceTheFontState) {
  RecordingAdaptor editor;
  // Covers a fraction, a lower-case name and an empty colour in one report; each is normalised
  // before it is cached.
  editor.Report("/font", {{"bold", "true"},
                          {"italic", "false"},
                          {"size", "12.9"},
                          {"name", "times new roman"},
                          {"color", "rgb(255, 0, 0)"},
                          {"bgcolor", ""}});
  FontFormatting all;
  // The caller marks the properties it wants, and the query takes away the marks of those the
  // state does not know. HasProperty afterwards therefore means the value is known.
  all.AddAllProperties();
  editor.GetFontFormatting(all);
  EXPECT_TRUE(all.HasProperty(FontProperty::Bold) && all.HasStyle(FontStyle::Bold));
  EXPECT_FALSE(all.HasStyle(FontStyle::Italic));
  // Truncated: 12.9 gives 12, where rounding would give 13.
  EXPECT_EQ(all.GetSize(), 12);
  // The page may report the name in lower case; the first letter of each word is raised.
  EXPECT_EQ(all.GetName(), "Times New Roman");
  EXPECT_TRUE(all.HasProperty(FontProperty::Color));
  EXPECT_EQ(all.GetColor(), Color::FromRgb(255, 0, 0));
  EXPECT_TRUE(editor.IsCurrentColor(Color::FromRgb(255, 0, 0)));
  // No colour set on the text is known too: the automatic one, none.
  EXPECT_TRUE(all.HasProperty(FontProperty::BackgroundColor));
  EXPECT_TRUE(all.GetBackgroundColor().IsNone());
  // The state does hold "none" here, yet asking whether none is the current background answers
  // false.
  EXPECT_FALSE(editor.IsCurrentBackgroundColor(Color(Color::kNone)));

  // The next report starts from nothing; a size that is no number stays unknown, and applying a
  // copy of that state sends no size.
  editor.Report("/font", {{"size", "large"}, {"color", "#00ff00"}});
  FontFormatting copy;
  copy.AddAllProperties();
  editor.GetFontFormatting(copy);
  EXPECT_FALSE(copy.HasProperty(FontProperty::Size));
  EXPECT_FALSE(copy.HasProperty(FontProperty::Bold));
  EXPECT_FALSE(copy.HasProperty(FontProperty::BackgroundColor));
  EXPECT_TRUE(editor.IsCurrentColor(Color::FromRgb(0, 255, 0)));
  editor.scripts.clear();
  // Colour was the only property the second report made known. Without it no property is marked,
  // and applying the copy sends nothing at all, not even an empty transaction.
  copy.RemoveProperty(FontProperty::Color);
  editor.ApplyFontFormatting(copy);
  EXPECT_TRUE(editor.scripts.empty());

  // Automatic takes the text's own colour away; a picked one is written as it is.
  FontFormatting change;
  change.SetColor(Color(Color::kNone));
  change.SetBackgroundColor(Color::FromRgb(255, 255, 0));
  editor.ApplyFontFormatting(change);
  ASSERT_EQ(editor.scripts.size(), 1u);
  EXPECT_TRUE(editor.scripts[0].contains("editor.setFontColor('');"));
  EXPECT_TRUE(editor.scripts[0].contains("editor.setFontBackColor('#FFFF00');"));
}

TEST(ChromiumRichEditorAdaptorTest, ParagraphReportsTruncateAndIgnoreWhatTheyCannotRead) {
  RecordingAdaptor editor;
  editor.Report("/paragraph", {{"alignment", "justify"},
                               {"firstIndent", "-3.7"},
                               {"leftIndent", "x"},
                               {"lineSpacing", "150"},
                               {"spacingAfter", "6.5"}});
  // Starts without any property, and the query adds those the report made known.
  ParagraphFormatting p;
  editor.GetParagraphFormatting(p);
  EXPECT_EQ(p.GetAlignment(), 4);
  // Truncation goes towards zero: -3.7 gives -3, where rounding down would give -4.
  EXPECT_EQ(p.GetFirstIndent(), -3);
  // A value that is no number leaves the property unknown. Storing 0 instead would look like a
  // real indent.
  EXPECT_FALSE(p.HasProperty(ParagraphProperty::LeftIndent));
  EXPECT_EQ(p.GetLineSpacing(), 150);
  EXPECT_EQ(p.GetSpacingAfter(), 6);
  // "middle" is no paragraph alignment, so it is ignored, and the indents and spacing of the first
  // report are gone because each report replaces the whole state.
  editor.Report("/paragraph", {{"alignment", "middle"}});
  ParagraphFormatting q;
  editor.GetParagraphFormatting(q);
  EXPECT_FALSE(q.HasAnyProperty());
}

TEST(ChromiumRichEditorAdaptorTest, CaretReportsStartFromTheResetValues) {
  RecordingAdaptor editor;
  // Flag keys such as is-table count by being present: the value "false" still puts the caret in a
  // table.
  editor.Report("/caret", {{"is-table", "false"},
                           {"table-width-points", "300.5"},
                           {"table-alignment", "center"},
                           {"table-border-color", "auto"},
                           {"table-selection-start-row", "1"},
                           {"table-selection-end-row", "two"},
                           {"cells-color", "auto"},
                           {"cells-vertical-alignment", "bottom"},
                           {"cells-horizontal-padding", "4"},
                           {"list", "ordered"},
                           {"current-link", "https://example.org/%C3%A4"},
                           {"bookmark", "b\xc3\xa4"},
                           {"type", "code-snippet"}});
  // A reference into the adaptor, not a copy, so the checks after each later report see the new
  // values through it.
  const CaretState& c = editor.GetCaretState();
  EXPECT_TRUE(c.inTable);
  EXPECT_TRUE(c.tableWidthInPoints);
  EXPECT_EQ(c.tableWidth, 300.5);
  EXPECT_EQ(c.tableAlignment, 2);
  // "auto" means different things for the two colours. The border keeps its own automatic marker
  // for the table dialog, while the cells' colour below becomes plain none.
  EXPECT_EQ(c.tableBorderColor.Value(), kColorAutomatic);
  EXPECT_EQ(c.selectionStartRow, 1);
  // "two" cannot be read as a number, so the field stays at its reset value of -1; 0 would have
  // named the first row.
  EXPECT_EQ(c.selectionEndRow, -1);
  EXPECT_TRUE(c.cellsColor.IsNone());
  EXPECT_TRUE(editor.HasCellsVerticalAlignment(kCellAlignBottom));
  EXPECT_EQ(c.cellsHorizontalPadding, 4);
  // One list value answers two questions: an ordered list is also a list.
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::OrderedList));
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::List));
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::CodeSnippet));
  // The object type is a single value, so a code snippet rules out Text, while list, table and
  // bookmark are tracked beside it.
  EXPECT_FALSE(editor.IsCaretAt(CaretContext::Text));
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::Bookmark));
  EXPECT_EQ(editor.GetCurrentBookmark(), QString::fromUtf8("b\xc3\xa4"));

  // An unknown type falls back to text, and the table, padding and alignment of the report before
  // return to their reset values.
  editor.Report("/caret", {{"cells-color", "rgb(1, 2, 3)"}, {"type", "nothing known"}});
  EXPECT_EQ(c.cellsHorizontalPadding, -1);
  EXPECT_EQ(c.cellsColor, Color::FromRgb(1, 2, 3));
  EXPECT_FALSE(c.inTable);
  EXPECT_EQ(c.tableAlignment, 1);
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::Text));
  editor.Report("/caret", {});
  // An empty report brings back "not reported", which is not the same as the none that "auto"
  // gave.
  EXPECT_EQ(c.cellsColor.Value(), kColorNotReported);
}

// Each key the page may report lands in its own field, the percent forms clearing the points mark.
TEST(ChromiumRichEditorAdaptorTest, EveryCaretKeySetsItsOwnField) {
  RecordingAdaptor editor;
  // The row and column keys carry different numbers, so a value stored in the wrong field fails a
  // check. The start row is left out and must stay -1 although the end row is reported as 9.
  editor.Report("/caret", {{"table-width-percent", "40"},
                           {"table-height-points", "12.5"},
                           {"table-left-indent", "3"},
                           {"table-border-color", "rgb(4, 5, 6)"},
                           {"table-border-width", "2"},
                           {"table-selection-start-col", "7"},
                           {"table-selection-end-col", "8"},
                           {"table-selection-end-row", "9"},
                           {"table-selection-row-height", "20"},
                           {"table-selection-col-width-points", "30"},
                           {"is-table-best-fit", ""},
                           {"cells-vertical-alignment", "middle"},
                           {"cells-vertical-padding", "5"},
                           {"is-link", ""},
                           {"current-link-caption", "c\xc3\xa4"},
                           {"resized-picture", ""},
                           {"picture-file-name", "p"},
                           {"picture-file-ext", "png"},
                           {"type", "page-break"}});
  const CaretState& c = editor.GetCaretState();
  EXPECT_EQ(c.tableWidth, 40);
  // The width came as a percentage, so 40 means 40% and not 40 points.
  EXPECT_FALSE(c.tableWidthInPoints);
  EXPECT_EQ(c.tableHeight, 12.5);
  EXPECT_EQ(c.tableLeftIndent, 3);
  EXPECT_EQ(c.tableBorderColor, Color::FromRgb(4, 5, 6));
  EXPECT_EQ(c.tableBorderWidth, 2);
  EXPECT_EQ(c.selectionStartColumn, 7);
  EXPECT_EQ(c.selectionEndColumn, 8);
  EXPECT_EQ(c.selectionStartRow, -1);
  EXPECT_EQ(c.selectionEndRow, 9);
  EXPECT_EQ(c.selectedRowsHeight, 20);
  EXPECT_EQ(c.selectedColumnsWidth, 30);
  EXPECT_TRUE(c.selectedColumnsWidthInPoints);
  EXPECT_TRUE(c.tableBestFit);
  EXPECT_EQ(c.cellsVerticalAlignment, 2);
  EXPECT_EQ(c.cellsVerticalPadding, 5);
  EXPECT_TRUE(c.isLink);
  EXPECT_EQ(c.currentLinkCaption, QString::fromUtf8("c\xc3\xa4"));
  EXPECT_TRUE(c.pictureResized);
  EXPECT_EQ(c.pictureFileName, "p");
  EXPECT_EQ(c.pictureFileExt, "png");
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::PageBreak));

  // The selected columns' width switches from 30 points to 10 percent: the number and its unit
  // mark have to change together, or 10 would be read as points.
  editor.Report(
      "/caret",
      {{"table-selection-col-width-percent", "10"}, {"list", "unordered"}, {"type", "picture"}});
  EXPECT_FALSE(c.selectedColumnsWidthInPoints);
  EXPECT_EQ(c.selectedColumnsWidth, 10);
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::UnorderedList));
  EXPECT_TRUE(editor.IsCaretAt(CaretContext::Picture));
}

TEST(ChromiumRichEditorAdaptorTest, ChangeAndSelectionReportsChangeOnlyTheirKeys) {
  RecordingAdaptor editor;
  editor.Report("/change", {{"can-undo", "true"}, {"can-redo", "true"}, {"is-modified", "true"}});
  // Carries a single key, so redo and modified keep the values of the report before. Font,
  // paragraph and caret reports would have reset them.
  editor.Report("/change", {{"can-undo", "false"}});
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_TRUE(editor.CanRedo());
  EXPECT_TRUE(editor.IsModified());
  editor.Report("/selection", {{"has-selection", "true"}, {"clipped-selection", "x\xc3\xa9"}});
  // The style name arrives alone; the selection flag and its text have to survive it.
  editor.Report("/selection", {{"style-name", "Heading 1"}});
  EXPECT_TRUE(editor.HasSelection());
  EXPECT_TRUE(editor.CanCut());
  EXPECT_EQ(editor.GetSelectedText(), QString::fromUtf8("x\xc3\xa9"));
  EXPECT_EQ(editor.GetStyleName(), "Heading 1");
  // The page's word and the program's call: the last one wins.
  editor.Report("/selection", {{"is-editable", "false"}});
  // Cutting needs both an editable note and a selection. The selection is still there, so the
  // editable flag alone turns the answer.
  EXPECT_FALSE(editor.CanCut());
  // The cached flag changes at once, without waiting for a report, so IsEditable is right
  // immediately after the call.
  editor.SetEditable(true);
  EXPECT_TRUE(editor.IsEditable());
  EXPECT_EQ(editor.Last(), "editor.setEditable(true);");
  // A report with an unknown path is dropped whole, even when it carries a key that "/change"
  // would accept.
  editor.Report("/unknown", {{"can-undo", "true"}});
  EXPECT_FALSE(editor.CanUndo());
}

TEST(ChromiumRichEditorAdaptorTest, CaretQuestionsTheEditorCannotAnswerThrow) {
  RecordingAdaptor editor;
  // Misspelling is answered with a plain false, unlike the contexts below, which are refused.
  EXPECT_FALSE(editor.IsCaretAt(CaretContext::Misspelling));
  // Cast from plain numbers so that the loop can include 99 as well. A silent false for these
  // would look like a real answer.
  for (int context : {6, 7, 14, 15, 16, 99}) {
    EXPECT_THROW(editor.IsCaretAt(static_cast<CaretContext>(context)), NotImplementedException)
        << context;
  }
  // Target 1 moves the caret to the end; 2 is refused and not mapped to some other place.
  EXPECT_THROW(editor.MoveCaretTo(2), NotImplementedException);
  EXPECT_THROW(editor.InsertPictureFromFile("a.png"), NotImplementedException);
}

TEST(ChromiumRichEditorAdaptorTest, FormattingGoesAsOneChangeTransactionInTheFixedOrder) {
  RecordingAdaptor editor;
  // Set in a mixed order on purpose to compare: size comes first here but fifth in the script. The
  // statements follow the adaptor's fixed order, background, bold, colour, name, size, underline,
  // whatever order the caller used.
  FontFormatting font;
  font.SetSize(14);
  font.SetStyle(FontStyle::Bold, true);
  // Quoted twice. First as a CSS name, 'It\'s', with the sans-serif fallback after it; then as a
  // script string, where each quote and backslash is escaped again, giving \'It\\\'s\'.
  font.SetName("It's");
  font.SetColor(Color(Color::kNone));
  font.SetBackgroundColor(Color::FromRgb(0x12, 0xAB, 0xEF));
  // A style that is switched off is still a marked property, so it is sent as false; a style that
  // was never set is not sent.
  font.SetStyle(FontStyle::Underline, false);
  editor.ApplyFontFormatting(font);
  ASSERT_EQ(editor.scripts.size(), 1u);
  EXPECT_EQ(editor.Last(), Transaction("editor.setFontBackColor('#12ABEF');\n"
                                       "editor.setBold(true);\n"
                                       "editor.setFontColor('');\n"
                                       "editor.setFontName('\\'It\\\\\\'s\\', sans-serif');\n"
                                       "editor.setFontSizeInPt(14);\n"
                                       "editor.setUnderline(false);"));

  ParagraphFormatting paragraph;
  paragraph.SetSpacingBefore(3);
  paragraph.SetAlignment(2);
  // Negative indents are passed on as they are.
  paragraph.SetLeftIndent(-5);
  editor.ApplyParagraphFormatting(paragraph);
  EXPECT_EQ(editor.Last(), Transaction("editor.setAlignment('center');\n"
                                       "editor.setLeftIndentInPt(-5);\n"
                                       "editor.setSpacingBeforeInPt(3);"));

  ParagraphFormatting wrong;
  // 5 is outside the known alignments. The exception has to come before anything is sent, so the
  // valid left indent is not applied by half.
  wrong.SetAlignment(5);
  wrong.SetLeftIndent(1);
  editor.scripts.clear();
  EXPECT_THROW(editor.ApplyParagraphFormatting(wrong), InvalidArgumentException);
  // No property is marked, so there is no transaction either.
  editor.ApplyParagraphFormatting(ParagraphFormatting());
  EXPECT_TRUE(editor.scripts.empty());

  // Goes as a bare statement, outside the transaction that font and paragraph changes use.
  editor.ApplyStyle("Quote");
  EXPECT_EQ(editor.Last(), "editor.setStyle('Quote');");
}

TEST(ChromiumRichEditorAdaptorTest, EachOperationSendsItsStatement) {
  // An operation and the full list of statements it sends, in order. An empty list demands that
  // nothing is sent.
  struct Case {
    std::function<void(RichEditorAdaptor&)> run;
    std::vector<QString> statements;
  };
  // Points to watch: link calls take caption then address but send address then caption; the
  // indent calls send the step before the command that uses it; autoFit true is written as 1; a
  // tab becomes three &nbsp; and a plain space. InsertText uses insertRawHtml, while InsertHtml
  // uses insertHtml.
  const Case cases[] = {
      {[](auto& e) { e.Undo(); }, {"editor.undo();"}},
      {[](auto& e) { e.SetModified(true); }, {"editor.setModified(false);"}},
      {[](auto& e) { e.SetCheckSpellingAsYouType(true); },
       {"editor.setCheckSpellingAsYouType(true);"}},
      {[](auto& e) { e.MoveCaretTo(1); }, {"editor.moveCaretToEnd();"}},
      {[](auto& e) { e.IncreaseIndent(24); },
       {"editor.setIndentationInPx(24);", "editor.indentSelection();"}},
      {[](auto& e) { e.DecreaseIndent(24); },
       {"editor.setIndentationInPx(24);", "editor.outdentSelection();"}},
      {[](auto& e) {
         // Phrases go as one array. The kind becomes a type word, and the quote in a'b is escaped
         // so that it does not end the script string.
         e.FindAll({{"a'b", SearchPhrase::Kind::Regular}, {"c", SearchPhrase::Kind::Both}});
       },
       {"editor.findAll([{string: 'a\\'b', type: 'regular'},{string: 'c', type: 'both'}]);"}},
      {[](auto& e) { e.InsertLink("Caption", "https://x/"); },
       {"editor.insertLink('https://x/', 'Caption');"}},
      {[](auto& e) { e.InsertOrUpdateLink("C", "u"); }, {"editor.insertOrUpdateLink('u', 'C');"}},
      {[](auto& e) { e.InsertPicture(QImage(7, 5, QImage::Format_RGB32), "kestrin://app/p.png"); },
       {"editor.insertPicture('kestrin://app/p.png', 7, 5);"}},
      {[](auto& e) { e.InsertTable(2, 3, true, 40); }, {"editor.insertTable(2, 3, 1, 40);"}},
      {[](auto& e) { e.InsertColumnsLeft(); }, {"editor.insertTableColumnBefore();"}},
      {[](auto& e) { e.InsertRowsAbove(); }, {"editor.insertTableRowBefore();"}},
      {[](auto& e) { e.SetCellsColor(Color::FromRgb(1, 2, 3)); },
       {"editor.setSelectedCellsColor('rgb(1, 2, 3)');"}},
      {[](auto& e) { e.SetCellsColor(Color(Color::kNone)); },
       {"editor.setSelectedCellsColor('');"}},
      {[](auto& e) { e.SetCellsVerticalAlignment(kCellAlignMiddle); },
       {"editor.setSelectedCellsVerticalAlignment('middle');"}},
      {[](auto& e) { e.MergeCells(); }, {"editor.mergeSelectedCells();"}},
      {[](auto& e) { e.SelectTableColumn(); }, {"editor.selectCurrentCol();"}},
      {[](auto& e) { e.InsertOrUpdateCodeSnippet("python", "print('x')\n"); },
       {"editor.insertOrUpdateCodeSnippet('python', 'print(\\'x\\')\\n');"}},
      {[](auto& e) { e.InsertBookmark("b1"); }, {"editor.insertBookmark('b1');"}},
      {[](auto& e) { e.ScrollToBookmark("b1"); }, {"editor.scrollToBookmarkAndMoveCaret('b1');"}},
      {[](auto& e) { e.ScrollToXpath("/p[2]"); }, {"editor.scrollToXpath('/p[2]', 0, true);"}},
      {[](auto& e) { e.TogglePageBreak(); }, {"editor.togglePageBreak();"}},
      {[](auto& e) { e.InsertText("a\tb"); }, {"editor.insertRawHtml('a&nbsp;&nbsp;&nbsp; b');"}},
      {[](auto& e) { e.InsertHtml("<b>\xc3\xa4</b>", "", "", nullptr); },
       {QString::fromUtf8("editor.insertHtml('<b>\xc3\xa4</b>');")}},
      // Nothing: the caret is in no list and no table.
      {[](auto& e) { e.RemoveList(); }, {}},
      {[](auto& e) { e.SplitCells(); }, {}},
      {[](auto& e) { e.FitPictureToWidth(); }, {}},
  };
  for (const Case& c : cases) {
    // A fresh adaptor for each case, so no state or statement carries over to the next one.
    RecordingAdaptor editor;
    c.run(editor);
    EXPECT_EQ(editor.scripts, c.statements)
        << (c.statements.empty() ? "" : c.statements[0].toStdString());
  }

  RecordingAdaptor editor;
  // Now the caret is in a list and a table, so the two calls that sent nothing above do send.
  // RemoveList toggles the kind of list that was reported, here the unordered one.
  editor.Report("/caret", {{"list", "unordered"}, {"is-table", ""}});
  editor.RemoveList();
  editor.SplitCells();
  EXPECT_EQ(editor.scripts, (std::vector<QString>{"editor.toggleUnorderedList();",
                                                  "editor.splitSelectedCells();"}));
  // True comes back although no page answered: the search is sent without waiting for its result.
  // Backwards picks findPrevious, and the flags change places, match case first and whole word
  // second.
  EXPECT_TRUE(editor.FindText("it's", true, false, false));
  EXPECT_EQ(editor.Last(), "editor.findPrevious('it\\'s', false, true);");
}

TEST(ChromiumRichEditorAdaptorTest, ReplaceAllAnswersThePagesCountAndPassesWholeWords) {
  RecordingAdaptor editor;
  // The waiting call returns the page's count. The arguments are reordered: match case, then the
  // direction as 'down' or 'up', then whole word.
  editor.answer = 3;
  EXPECT_EQ(editor.ReplaceAll("a", "b", true, false, true), 3);
  EXPECT_EQ(editor.Last(), "editor.replaceAll('a', 'b', false, 'down', true);");
  // No answer gives -1, which callers can tell from 0 replacements.
  editor.answer = QVariant();
  EXPECT_EQ(editor.ReplaceAll("a", "b", false, true, false), -1);
  EXPECT_EQ(editor.Last(), "editor.replaceAll('a', 'b', true, 'up', false);");
}

TEST(ChromiumRichEditorAdaptorTest, APageAddressGoesIntoTheSourceLineEscaped) {
  RecordingAdaptor editor;
  // The address holds a quote and tags that would end the href attribute and start a script
  // element if they went in unescaped. It is written twice, as the link's target and as its text,
  // and both need the escaping.
  editor.InsertSourceUrl("label", "https://x/?a=1&b=\"><script>alert(1)</script>");
  const QString escaped = "https://x/?a=1&amp;b=&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;";
  EXPECT_EQ(editor.Last(), "editor.insertHtml('<p>&nbsp;</p><p>From &lt;<a href=\"" + escaped +
                               "\">" + escaped + "</a>&gt;</p>');");
}

TEST(ChromiumRichEditorAdaptorTest, PicturesSavedBeforeThePageAnswersKeepTheirOwnFiles) {
  RecordingAdaptor editor;
  // Two saves are pending at once, as happens when the user saves again before the page has posted
  // the first picture.
  editor.SaveCurrentPictureTo("/tmp/one.png");
  editor.SaveCurrentPictureTo("/tmp/two.png");
  ASSERT_EQ(editor.scripts.size(), 2u);
  // The id is the statement's first quoted argument: the part between the first and second single
  // quote.
  auto idOf = [](const QString& statement) { return statement.section(u'\'', 1, 1); };
  const QString first = idOf(editor.scripts[0]);
  const QString second = idOf(editor.scripts[1]);
  EXPECT_NE(first, second);
  // Taken in reverse order to show that the id decides and not the order of the calls. Taking also
  // forgets the entry, so asking again gives an empty name.
  EXPECT_EQ(editor.TakePictureFileName(second), "/tmp/two.png");
  EXPECT_EQ(editor.TakePictureFileName(second), "");
  EXPECT_EQ(editor.TakePictureFileName(first), "/tmp/one.png");
  EXPECT_EQ(editor.TakePictureFileName("unknown"), "");
}

TEST(ChromiumRichEditorAdaptorTest, TextFilesBecomeCodeParagraphsInTheirEncoding) {
  QTemporaryDir dir;
  struct Case {
    QByteArray bytes;
    QString html;
  };
  // LF and CRLF both end a line, and a newline at the end adds no paragraph. An empty line becomes
  // &nbsp; to keep its height. A byte order mark selects the encoding and is dropped. The UTF-16
  // case passes its length, 8, because the zero bytes would otherwise end it early, and its
  // literal is split so that the hex escape does not swallow the "a". Text without a line break
  // gets no paragraph tags.
  const Case cases[] = {
      {"one\ntwo\r\nthree\n", "<p>one</p><p>two</p><p>three</p>"},
      {"\xef\xbb\xbf\xc3\xa4 b\n\nc", QString::fromUtf8("<p>\xc3\xa4 b</p><p>&nbsp;</p><p>c</p>")},
      {QByteArray("\xff\xfe"
                  "a\0\n\0b\0",
                  8),
       "<p>a</p><p>b</p>"},
      {"single <line>", "single &lt;line&gt;"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath("t.txt");
    QFile file(path);
    // The cases share one file name, so the file is truncated to drop the bytes of the case
    // before.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    // Closed before the adaptor reads the file, so that the buffered bytes are written out.
    file.close();
    RecordingAdaptor editor;
    editor.InsertTextFile(path);
    EXPECT_EQ(editor.Last(), "editor.insertRawHtml('" + c.html + "');") << c.bytes.toStdString();
  }
  RecordingAdaptor editor;
  EXPECT_THROW(editor.InsertTextFile(dir.filePath("missing.txt")), FileNotFoundException);
}

TEST(ChromiumRichEditorAdaptorTest, PastingTextRetriesABusyClipboardThreeTimes) {
  QMimeData data;
  data.setText("a  b");
  RecordingAdaptor editor;
  editor.clipboard = &data;
  // Reads one to three come back null, each followed by a longer wait, and the fourth succeeds.
  editor.busyAttempts = 3;
  editor.PasteText(0);
  EXPECT_EQ(editor.waits, (std::vector<int>{100, 200, 300}));
  // Mode 0 goes through insertHtml and mode 1 through insertRawHtml. Of two spaces the first
  // becomes &nbsp;, because HTML would collapse them into one.
  EXPECT_EQ(editor.Last(), "editor.insertHtml('a&nbsp; b');");
  editor.PasteText(1);
  EXPECT_EQ(editor.Last(), "editor.insertRawHtml('a&nbsp; b');");

  // One null read more than the retries cover. The fourth read fails, no further wait follows, and
  // the exception leaves the page untouched.
  editor.busyAttempts = 4;
  editor.waits.clear();
  editor.scripts.clear();
  EXPECT_THROW(editor.PasteText(0), ClipboardBusyException);
  EXPECT_EQ(editor.waits, (std::vector<int>{100, 200, 300}));
  EXPECT_TRUE(editor.scripts.empty());
}

TEST(ChromiumRichEditorAdaptorTest, PastingAnEmptyClipboardAsTextLeavesTheSelection) {
  QMimeData data;
  RecordingAdaptor editor;
  editor.clipboard = &data;
  // No text format at all, then text that is empty: inserting nothing would still replace the
  // selection, so neither mode may send a statement.
  for (int mode : {0, 1}) editor.PasteText(mode);
  data.setText(QString());
  for (int mode : {0, 1}) editor.PasteText(mode);
  EXPECT_TRUE(editor.scripts.empty());
}

// Notes which method was called and inserts nothing, so a paste the importer takes leaves the
// adaptor's script list empty.
class RecordingImporter : public EditorClipboardImporter {
 public:
  int PasteHtml(RichEditorAdaptor&, const NoteFacade&, const QString&) override {
    calls.push_back("html");
    return 0;
  }
  int PasteRtf(RichEditorAdaptor&, const NoteFacade&, const QString&) override {
    calls.push_back("rtf");
    // Stands for two pictures left out; the other methods return 0. This is the one result that
    // should reach the reporter.
    return 2;
  }
  int PastePicture(RichEditorAdaptor&, const NoteFacade&) override {
    calls.push_back("picture");
    return 0;
  }
  std::vector<std::string> calls;
};

TEST(ChromiumRichEditorAdaptorTest, PasteTakesTheClipboardsFormatsInOrder) {
  // Comes first because the lambdas below look the formats up by name.
  RegisterProgramClipboardFormats();
  auto type = [](ClipboardFormat format) { return GetClipboardFormatName(format); };
  auto make = [&](std::vector<std::string> kinds) {
    auto data = std::make_unique<QMimeData>();
    for (const std::string& kind : kinds) {
      if (kind == "html") data->setHtml("<b>x</b>");
      if (kind == "rtf") data->setData(type(RtfClipboardFormat()), "{\\rtf1 x}");
      if (kind == "text") data->setText("x");
      // Only the first bytes of a picture: the recording importer does not decode them, and the
      // format is chosen by what the clipboard offers.
      if (kind == "png") data->setData(type(PngClipboardFormat()), "\x89PNG");
      if (kind == "notes") data->setData(type(NotesSelectionClipboardFormat()), "ids");
    }
    return data;
  };
  // The formats offered, the importer calls expected, and the number of scripts sent. Plain text
  // is the case that bypasses the importer and sends a script itself.
  struct Case {
    std::vector<std::string> offered;
    std::vector<std::string> taken;
    int statements;
  };
  // Offered with the preferred format last, so the order on the clipboard cannot decide. Text wins
  // over the picture, and the program's private format alone pastes nothing.
  const Case cases[] = {
      {{"png", "text", "rtf", "html"}, {"html"}, 0},
      {{"png", "text", "rtf"}, {"rtf"}, 0},
      {{"png", "text"}, {}, 1},
      {{"png"}, {"picture"}, 0},
      {{"notes"}, {}, 0},
  };
  RecordingImporter importer;
  std::vector<int> reported;
  for (const Case& c : cases) {
    importer.calls.clear();
    // Declared before the editor that borrows it, so it is destroyed after it.
    const auto data = make(c.offered);
    RecordingAdaptor editor([&](int count) { reported.push_back(count); });
    editor.SetClipboardImporter(&importer);
    editor.clipboard = data.get();
    editor.PasteFromClipboard(NoteFacade(nullptr, nullptr), "book.kestrin", nullptr);
    EXPECT_EQ(importer.calls, c.taken);
    EXPECT_EQ(static_cast<int>(editor.scripts.size()), c.statements);
  }
  // One entry for five pastes: the RTF paste left out two pictures, and a count of 0 is not
  // reported.
  EXPECT_EQ(reported, std::vector<int>{2});

  // Without the importer the page takes the HTML itself, and cleans it.
  const auto data = make({"html", "text"});
  RecordingAdaptor editor;
  editor.clipboard = data.get();
  editor.PasteFromClipboard(NoteFacade(nullptr, nullptr), "", nullptr);
  EXPECT_EQ(editor.Last(), "editor.insertHtml('<b>x</b>');");
}

TEST(ChromiumRichEditorAdaptorTest, TheTableDialogSendsOnlyWhatTheUserChanged) {
  RecordingAdaptor editor;
  // Rows and columns are reported from 0 and shown from 1: rows 0 to 2 read "Rows 1 - 3", and
  // column 1 to 1 reads "Column 2" in the singular. A row height of -1 means the selected rows
  // differ, while 72 is one common width in points.
  editor.Report("/caret", {{"is-table", ""},
                           {"table-width-percent", "50"},
                           {"table-border-width", "2"},
                           {"table-selection-start-row", "0"},
                           {"table-selection-end-row", "2"},
                           {"table-selection-start-col", "1"},
                           {"table-selection-end-col", "1"},
                           {"table-selection-row-height", "-1"},
                           {"table-selection-col-width-points", "72"},
                           {"cells-vertical-alignment", "top"}});
  // Kept unchanged as the baseline; every case below edits a copy, and the difference between the
  // two decides what is sent.
  const TablePropertiesValues filled = FillTableProperties(editor.GetCaretState());
  EXPECT_EQ(filled.rowsLabel, "Rows 1 - 3 size");
  EXPECT_EQ(filled.columnsLabel, "Column 2 size");
  EXPECT_EQ(filled.rowsHeight, TablePropertiesValues::Box::Mixed);
  EXPECT_EQ(filled.columnsWidth, TablePropertiesValues::Box::Checked);
  EXPECT_TRUE(filled.columnsWidthInPoints);
  // 2 pt is not in the list: no width is chosen.
  EXPECT_EQ(filled.borderWidth, 0);
  // Neither colour was reported: both show mixed.
  EXPECT_TRUE(filled.borderColorMixed && filled.cellColorMixed);

  struct Case {
    const char* name;
    std::function<void(TablePropertiesValues&)> edit;
    QStringList statements;
  };
  // Values tied together are sent together: changing only the unit resends the old 50 as 50pt, and
  // an alignment takes the left indent along. Unchecking rows sends 0, but unchecking columns
  // sends an empty width. The reported 2 pt border is not overwritten in the unchanged case,
  // because the unmatched choice is 0 both before and after.
  const Case cases[] = {
      {"unchanged", [](auto&) {}, {}},
      {"width only",
       [](auto& v) { v.width = 75.5; },
       {"editor.setCurrentTableWidthByCss('75.5%');"}},
      {"width unit",
       [](auto& v) { v.widthInPoints = true; },
       {"editor.setCurrentTableWidthByCss('50pt');"}},
      {"height",
       [](auto& v) {
         // The height goes with its check box, which was clear because no height was reported.
         v.explicitHeight = true;
         v.height = 30;
       },
       {"editor.setCurrentTableHeightByCss('30pt');"}},
      {"alignment",
       [](auto& v) { v.alignment = 3; },
       {"editor.setCurrentTableAlignmentAndLeftIndentInPt('right', 0);"}},
      {"border colour",
       [](auto& v) {
         // The mixed mark has to be cleared along with choosing a colour; it is what says that the
         // user has not picked one.
         v.borderColorMixed = false;
         v.borderColor = Color::FromRgb(255, 0, 0);
       },
       {"editor.setSelectedTableBorderColor('#FF0000')"}},
      {"border width",
       [](auto& v) { v.borderWidth = 1.5; },
       {"editor.setSelectedTableBorderWidthInPt('1.5')"}},
      {"rows",
       [](auto& v) {
         // Moves from mixed to checked, so the size now applies to all selected rows.
         v.rowsHeight = TablePropertiesValues::Box::Checked;
         v.rowsHeightSize = 20;
       },
       {"editor.setCurrentTableSelectedRowsHeightInPt(20);"}},
      {"rows unchecked",
       [](auto& v) { v.rowsHeight = TablePropertiesValues::Box::Unchecked; },
       {"editor.setCurrentTableSelectedRowsHeightInPt(0);"}},
      {"columns unchecked",
       [](auto& v) { v.columnsWidth = TablePropertiesValues::Box::Unchecked; },
       {"editor.setCurrentTableSelectedColumnsWidthByCss('');"}},
      {"vertical",
       [](auto& v) { v.verticalAlignment = 3; },
       {"editor.setSelectedCellsVerticalAlignment('bottom');"}},
      {"padding",
       [](auto& v) {
         v.horizontalPadding = true;
         v.horizontalPaddingSize = 2.25;
       },
       {"editor.setSelectedCellsHorizontalPaddingInPt(2.25);"}},
      {"cell colour none",
       [](auto& v) { v.cellColorMixed = false; },
       {"editor.setSelectedCellsColor('')"}},
  };
  for (const Case& c : cases) {
    // Starts from the filled values each time, so a case shows the effect of its own edit alone.
    TablePropertiesValues confirmed = filled;
    c.edit(confirmed);
    EXPECT_EQ(CollectTablePropertyStatements(editor.GetCaretState(), filled, confirmed),
              c.statements)
        << c.name;
  }
  TablePropertiesValues wrong = filled;
  // 0 is below the table alignments, which run from 1 to 3, and is refused with an exception
  // instead of being sent.
  wrong.alignment = 0;
  EXPECT_THROW(CollectTablePropertyStatements(editor.GetCaretState(), filled, wrong),
               InvalidArgumentException);
  wrong = filled;
  // One past bottom, which is 3. This check throws another exception type than the table alignment
  // does.
  wrong.verticalAlignment = 4;
  EXPECT_THROW(CollectTablePropertyStatements(editor.GetCaretState(), filled, wrong),
               NotImplementedException);

  // Through the adaptor: cancelled sends nothing, a change one transaction.
  EditorDialogRunners dialogs;
  dialogs.tableProperties = [](TablePropertiesValues&) { return false; };
  // The editor gets a copy of the runners, so changing the local object later has no effect until
  // it is handed over again.
  editor.SetDialogRunners(dialogs);
  editor.ShowTableProperties();
  EXPECT_TRUE(editor.scripts.empty());
  dialogs.tableProperties = [](TablePropertiesValues& v) {
    // The reported unit was percent, so 80 is sent as 80%. The runner's true confirms the dialog,
    // and the adaptor wraps the statement in one transaction.
    v.width = 80;
    return true;
  };
  editor.SetDialogRunners(dialogs);
  editor.ShowTableProperties();
  EXPECT_EQ(editor.Last(), Transaction("editor.setCurrentTableWidthByCss('80%');"));
}

}  // namespace
}  // namespace Kestrin
