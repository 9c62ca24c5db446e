// The browser editor adaptor over the real editor page: every statement it sends runs in the
// page without a script error, and the page's document shows the effect. Each scenario runs in
// a process of its own.
#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/editor_page_test_support.h"
#include "editor/table_properties.h"
#include "sessions/note_facade.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

using namespace page_test;

// The adaptor whose statements are run inside a catch that records what they raise; errors
// raised later (timers, promises) are recorded by the page's own handlers.
class CheckedAdaptor : public ChromiumRichEditorAdaptor {
 public:
  using ChromiumRichEditorAdaptor::ChromiumRichEditorAdaptor;
  // The scripts as the adaptor produced them, without the added catch and in the order they were
  // sent. The statement test names the last one when a step leaves an error behind.
  std::vector<QString> sent;

 protected:
  // The script stands on lines of its own, so a line comment at its end cannot swallow the closing
  // brace. The catch keeps the stack where there is one and otherwise the raised value itself, so
  // a thrown string or null is recorded as well. A script that does not parse never enters the
  // try, so this catch cannot see it.
  void ExecuteScript(const QString& script) override {
    sent.push_back(script);
    ChromiumRichEditorAdaptor::ExecuteScript(
        "try {\n" + script + "\n} catch (e) { kxErrors.push(String(e && e.stack || e)); }");
  }
};

// Run once per page, before the first wrapped statement. The pieces join into one line of script,
// so a line comment inside the quotes would cut off all that follows. kxCaret looks up the editor
// when called, not when defined. It answers false, with the caret left where it was, if the
// selector has no n-th element, and nodeChanged tells the editor of a caret that was moved by
// script.
constexpr char kErrorRecorder[] =
    "window.kxErrors = [];"
    "window.addEventListener('error', function (e) { kxErrors.push(String(e.message)); });"
    "window.addEventListener('unhandledrejection', function (e) {"
    "  kxErrors.push(String(e.reason)); });"
    // Puts the caret after the first character of the n-th element the selector finds, or at
    // its start when it holds no text.
    "window.kxCaret = function (selector, n) {"
    "  var ed = editor.editor_; var el = ed.getBody().querySelectorAll(selector)[n || 0];"
    "  if (!el) return false; var r = ed.dom.createRng();"
    "  var t = document.createTreeWalker(el, NodeFilter.SHOW_TEXT).nextNode();"
    "  if (t) r.setStart(t, Math.min(1, t.length)); else r.setStart(el, 0);"
    "  r.collapse(true); ed.selection.setRng(r); ed.nodeChanged(); return true; };";

// One open editor page with an error recorder in it and a checked adaptor over it. Statements
// under test go through the adaptor; Eval, Caret and WaitTrue talk to the page directly, so they
// are neither wrapped nor added to the sent list.
class EditingRun : public PageRun {
 public:
  // The recorder has to be in the page before the adaptor sends anything: the catch around each
  // statement writes to kxErrors and would itself raise an error if that did not exist. What the
  // page raises while Open is still loading it comes before the recorder and is not in Errors().
  bool Start(const QByteArray& content) {
    if (!Open(QStringLiteral("6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e01"),
              QStringLiteral("6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e02"), content))
      return false;
    RunScript(Page(), kErrorRecorder);
    adaptor = std::make_unique<CheckedAdaptor>(browser.get());
    return true;
  }
  // Moves the caret into the n-th match, counted from 0 in document order; false means there is no
  // such element and nothing moved. The selector is put between single quotes, so it must not hold
  // one itself.
  bool Caret(const QString& selector, int n = 0) {
    return RunScript(Page(), QStringLiteral("kxCaret('%1', %2)").arg(selector).arg(n)).toBool();
  }
  QVariant Eval(const QString& script) { return RunScript(Page(), script); }
  // The script may be evaluated many times before it is true, so it should only look and not
  // change the page. Its value is that of its last expression, which allows a "var a = ...;" in
  // front; the "!!" in the callers turns a found element or null into a plain true or false.
  bool WaitTrue(const QString& script, int ms = 10000) {
    return WaitFor([&] { return Eval(script).toBool(); }, ms);
  }
  // Reading does not empty the list: errors add up until a test sets kxErrors to a new array, so a
  // check at the end of a test covers everything since Start.
  QStringList Errors() { return Eval("kxErrors").toStringList(); }

  // Null until Start has succeeded. It works on the browser held by the base class, and as a
  // member of the derived class it is destroyed first, while that browser still exists.
  std::unique_ptr<CheckedAdaptor> adaptor;
};

TEST(EditorPageEditingTest, ListsTablesLinksBookmarksPageBreaksAndSnippetsShowInTheDocument) {
  InOwnProcess([] {
    EditingRun run;
    // A failed ASSERT leaves only this lambda, which is enough: the lambda is the whole scenario.
    ASSERT_TRUE(run.Start("<p>first line</p><p>second line</p><p>third line</p>"));
    ChromiumRichEditorAdaptor& editor = *run.adaptor;

    ASSERT_TRUE(run.Caret("p", 0));
    editor.ToggleUnorderedList();
    EXPECT_TRUE(
        run.WaitTrue("!!editor.root_().querySelector('ul > li') && "
                     "editor.root_().querySelector('ul > li').textContent === 'first line'"));
    // The second toggle has to give the paragraph back, not just drop the list: the steps below
    // count paragraphs, with "p" 2 meaning the third line.
    editor.ToggleUnorderedList();
    EXPECT_TRUE(run.WaitTrue("!editor.root_().querySelector('ul')"));

    // A 2 x 2 table, its first row merged into one cell and split again.
    ASSERT_TRUE(run.Caret("p", 2));
    editor.InsertTable(2, 2, true, 0);
    ASSERT_TRUE(
        run.WaitTrue("editor.root_().querySelectorAll('table tr').length === 2 && "
                     "editor.root_().querySelectorAll('table td').length === 4"));
    // The merge works on several cells, which a caret alone cannot express. The marks on both
    // cells of the first row, with the first and last one named, describe that selection to the
    // editor.
    run.Eval(
        "var cells = editor.root_().querySelectorAll('table tr:first-child td');"
        "cells[0].setAttribute('data-mce-selected', '1');"
        "cells[0].setAttribute('data-mce-first-selected', '1');"
        "cells[1].setAttribute('data-mce-selected', '1');"
        "cells[1].setAttribute('data-mce-last-selected', '1');"
        "kxCaret('table td', 0);");
    editor.MergeCells();
    ASSERT_TRUE(
        run.WaitTrue("editor.root_().querySelectorAll('table tr:first-child td').length === 1 && "
                     "editor.root_().querySelector('table td').colSpan === 2"));
    // The selection marks are taken off the merged cell so that the split starts from the caret
    // alone.
    run.Eval(
        "editor.root_().querySelectorAll('[data-mce-selected]').forEach(function (c) {"
        "  c.removeAttribute('data-mce-selected'); }); kxCaret('table td', 0);");
    // Splitting asks the reported caret state first.
    ASSERT_TRUE(WaitFor([&] { return editor.IsCaretAt(CaretContext::Table); }, 5000));
    editor.SplitCells();
    EXPECT_TRUE(
        run.WaitTrue("editor.root_().querySelectorAll('table tr:first-child td').length === 2"));

    ASSERT_TRUE(run.Caret("p", 1));
    editor.InsertLink("The caption", "https://example.org/a?b=1&c='2'");
    // getAttribute returns the address as it was written. The href property would return it
    // resolved by the browser, which may encode characters such as the quotes, and the comparison
    // would then test the browser instead of the inserted text.
    EXPECT_TRUE(
        run.WaitTrue("var a = editor.root_().querySelector('a[href]');"
                     "!!a && a.getAttribute('href') === \"https://example.org/a?b=1&c='2'\" && "
                     "a.textContent === 'The caption'"));
    ASSERT_TRUE(run.Caret("a[href]"));
    // Moving the caret in the page and learning of it on this side are two steps, so the caption
    // is asked for only once the caret has been reported inside the link.
    ASSERT_TRUE(WaitFor([&] { return editor.IsCaretAt(CaretContext::Link); }, 5000));
    EXPECT_EQ(editor.GetCurrentLinkCaption(), "The caption");

    ASSERT_TRUE(run.Caret("p", 0));
    editor.InsertBookmark("mark1");
    EXPECT_TRUE(run.WaitTrue("!!editor.root_().querySelector('a#mark1')"));

    // A page break in and out again leaves the text as it was.
    const QString before =
        run.Eval("editor.root_().textContent.replace(/\\uFEFF/g, '')").toString();
    ASSERT_TRUE(run.Caret("p", 0));
    editor.TogglePageBreak();
    ASSERT_TRUE(run.WaitTrue("!!editor.root_().querySelector('hr.kx-page-break')"));
    // A rule element holds no text for a caret to stand in, so it is selected as a whole; the
    // second toggle then finds the break it has to take out.
    run.Eval("editor.editor_.selection.select(editor.root_().querySelector('hr.kx-page-break'));");
    editor.TogglePageBreak();
    EXPECT_TRUE(run.WaitTrue("!editor.root_().querySelector('hr.kx-page-break')"));
    // Both readings drop U+FEFF, a character without width, so one left behind around the caret
    // does not count as a change of the text.
    EXPECT_EQ(run.Eval("editor.root_().textContent.replace(/\\uFEFF/g, '')").toString(), before);

    // Python is not in Prism's core: the grammar loads from the package and highlights.
    ASSERT_TRUE(run.Caret("p", 1));
    editor.InsertOrUpdateCodeSnippet("python", "def f(x):\n    return 'x' + x\n");
    // The token elements can appear only after the grammar has loaded, so this wait covers the
    // load too. The look for "return" makes sure the highlighting kept the code's text.
    EXPECT_TRUE(
        run.WaitTrue("var pre = editor.root_().querySelector('pre.language-python');"
                     "!!pre && !!pre.querySelector('.token.keyword') && "
                     "pre.textContent.indexOf('return') >= 0"));
    // The token elements belong to the live document only. getContent is the text the note is made
    // of, and the highlighting must not get into it.
    EXPECT_TRUE(run.Eval("editor.editor_.getContent().indexOf('token') < 0").toBool());
    EXPECT_EQ(run.Errors(), QStringList());
  });
}

TEST(EditorPageEditingTest, EveryStatementRunsWithoutAScriptError) {
  InOwnProcess([] {
    EditingRun run;
    // The steps below find their places by index: "p" 0 holds the three words for the word and
    // search steps, "p" 1 is "gamma", where most insertions go, and the image sits in the
    // paragraph after it.
    ASSERT_TRUE(
        run.Start("<h1>Head</h1><p>alpha beta alphabet</p><p>gamma</p>"
                  "<p><img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAf"
                  "FcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==' width='9'></p>"));
    ChromiumRichEditorAdaptor& e = *run.adaptor;
    // Every property used here is given a value, so one call makes the adaptor send the statements
    // for all of them together; the same goes for the paragraph below.
    FontFormatting font;
    font.SetBackgroundColor(Color::FromRgb(255, 255, 0));
    font.SetColor(Color::FromRgb(0, 0, 255));
    font.SetName("Courier New");
    font.SetSize(14);
    for (FontStyle style : {FontStyle::Bold, FontStyle::Italic, FontStyle::Underline,
                            FontStyle::Strikeout, FontStyle::Subscript, FontStyle::Superscript})
      font.SetStyle(style, true);
    ParagraphFormatting paragraph;
    paragraph.SetAlignment(4);
    paragraph.SetFirstIndent(10);
    paragraph.SetLineSpacing(150);
    paragraph.SetLeftIndent(20);
    paragraph.SetRightIndent(5);
    paragraph.SetSpacingAfter(6);
    paragraph.SetSpacingBefore(3);
    EditorDialogRunners dialogs;
    // Answers in place of the table dialog: it fills in the values and returns true at once, so
    // ShowTableProperties runs to its end with nobody at the screen.
    dialogs.tableProperties = [](TablePropertiesValues& v) {
      v.widthInPoints = true;
      v.width = 300;
      v.explicitHeight = true;
      v.height = 80;
      v.alignment = 2;
      v.borderColorMixed = false;
      v.borderColor = Color::FromRgb(200, 0, 0);
      v.borderWidth = 1.5;
      v.rowsHeight = TablePropertiesValues::Box::Checked;
      v.rowsHeightSize = 20;
      v.columnsWidth = TablePropertiesValues::Box::Checked;
      v.columnsWidthSize = 40;
      v.verticalAlignment = 3;
      v.verticalPadding = true;
      v.verticalPaddingSize = 2;
      v.horizontalPadding = true;
      v.horizontalPaddingSize = 3;
      v.cellColorMixed = false;
      v.cellColor = Color::FromRgb(0, 200, 0);
      return true;
    };
    e.SetDialogRunners(dialogs);

    // The steps share one page and run in this order, and many need what an earlier one left: the
    // table steps need the inserted table, the "pre" step the snippet, the last replacement the
    // word "gamma". The result of Caret is not checked, so a step moved out of its place may work
    // on another spot without failing.
    const std::vector<std::function<void()>> steps = {
        [&] {
          run.Caret("p", 0);
          e.SelectCurrentWord();
        },
        [&] { e.ApplyFontFormatting(font); },
        [&] { e.ApplyParagraphFormatting(paragraph); },
        [&] { e.ApplyStyle("h2"); },
        [&] { e.ClearFormatting(); },
        [&] {
          e.Undo();
          e.Redo();
        },
        [&] {
          e.IncreaseIndent(30);
          e.DecreaseIndent(30);
        },
        [&] {
          e.FindText("gamma", false, false, true);
          e.FindText("alpha", true, true, false);
        },
        [&] {
          e.FindAll(
              {{"alph", SearchPhrase::Kind::Postfixed}, {"gamma", SearchPhrase::Kind::Regular}});
          e.ScrollToFirstMarkedText();
        },
        [&] {
          e.ScrollToSelection();
          e.MoveCaretTo(0);
          e.MoveCaretTo(1);
        },
        [&] {
          run.Caret("p", 1);
          e.InitLinkInsert();
          e.InsertOrUpdateLink("c", "https://x/");
        },
        [&] {
          // With the caret inside the link made by the step before, the same call now meets an
          // existing link.
          run.Caret("a[href]");
          e.InsertOrUpdateLink("d", "https://y/");
          e.RemoveCurrentLink();
        },
        [&] {
          // The picture is selected as an element, since a caret can stand only beside it.
          run.Eval("editor.editor_.selection.select(editor.root_().querySelector('img'))");
          e.ResetCurrentPicture();
          e.SaveCurrentPictureTo("/tmp/x.png");
        },
        [&] {
          run.Caret("p", 1);
          e.InsertPicture(QImage(2, 3, QImage::Format_RGB32), "data:image/png;base64,iVBORw0KGgo=");
        },
        [&] {
          run.Caret("p", 1);
          e.InsertTable(3, 3, false, 50);
        },
        [&] {
          // In the fresh 3 by 3 table cell 4 is the middle one: 4 = 1 * 3 + 1, the second row's
          // second cell, with neighbours on every side. Once columns have been added the same
          // index names another cell.
          run.Caret("table td", 4);
          e.SelectTable();
          e.SelectTableColumn();
          e.SelectTableRow();
        },
        [&] {
          run.Caret("table td", 4);
          e.InsertColumnsRight();
          e.InsertColumnsLeft();
          e.InsertRowsAbove();
          e.InsertRowsBelow();
        },
        [&] {
          run.Caret("table td", 4);
          e.SetCellsColor(Color::FromRgb(1, 2, 3));
          // A second call with no colour takes the way that removes a colour, right after one was
          // set.
          e.SetCellsColor(Color(Color::kNone));
          e.SetCellsVerticalAlignment(kCellAlignBottom);
        },
        [&] {
          run.Caret("table td", 4);
          e.ToggleTableAutoFit();
          e.ToggleTableAutoFit();
        },
        [&] {
          run.Caret("table td", 4);
          // The caret's report is given time to arrive before the properties are asked for. A
          // timeout here is not a failure by itself; this test looks only at script errors.
          WaitFor([&] { return e.IsCaretAt(CaretContext::Table); }, 5000);
          e.ShowTableProperties();
        },
        [&] {
          run.Caret("table td", 4);
          e.MergeCells();
          e.SplitCells();
        },
        [&] {
          run.Caret("table td", 4);
          e.DeleteTableColumns();
          e.DeleteTableRows();
        },
        [&] {
          // Cell 0 is used because it exists as long as the table has any cell at all, whatever
          // the deletions before have left.
          run.Caret("table td", 0);
          e.DeleteTable();
        },
        [&] {
          run.Caret("p", 1);
          e.InsertHorizontalLine();
          e.InsertCheckbox();
        },
        [&] {
          run.Caret("p", 1);
          e.InitInsertCodeSnippetFromSelection();
          e.InsertOrUpdateCodeSnippet("cpp", "int main() { return 0; }");
        },
        [&] {
          run.Caret("pre");
          e.EditCodeSnippet();
          e.ExportCodeSnippet();
          e.InsertOrUpdateCodeSnippet("php", "<?php echo 1; ?>");
          e.ConvertCodeSnippetToText();
        },
        [&] {
          run.Caret("p", 1);
          e.InsertBookmark("b1");
          e.ScrollToBookmark("b1");
          run.Caret("a#b1");
          e.RemoveCurrentBookmark();
        },
        [&] {
          e.TogglePageBreak();
          e.ScrollToXpath("/p[1]");
          // Not a valid XPath expression. The page has to take it without raising an error, as it
          // does an expression that finds something.
          e.ScrollToXpath("][");
          e.CollectAndSendHeadings();
        },
        [&] {
          e.ToggleOrderedList();
          e.RemoveList();
        },
        [&] {
          // Tab, line feed and, below, double quotes are characters that need care when a text is
          // placed in a script's string. Text put in unescaped would break the statement and show
          // up as an error of this step.
          e.InsertText("a\tb\nc");
          e.InsertHtml("<b>bold</b>", "", "", nullptr);
          e.InsertSourceUrl("", "https://example.org/?q=\"x\"");
        },
        [&] {
          e.SetCheckSpellingAsYouType(true);
          e.SetModified(true);
          e.SetModified(false);
        },
        [&] {
          e.SelectAll();
          e.Copy();
          e.Cut();
          // Each Undo brings back what the cut or the deletion took away, so the next statement
          // works on a note with content and the later search for "gamma" still has its text.
          e.Undo();
          e.DeleteSelection();
          e.Undo();
          e.Paste();
        },
        [&] {
          e.SetEditable(false);
          // Editing has to be switched on again here, since the steps that follow change the note.
          e.SetEditable(true);
        },
        [&] { e.ReplaceAll("gamma", "delta", true, false, true); },
        [&] { e.Clear(); },
    };
    // The number sent to the page after each step comes back as a valid value only when the page
    // has answered. It goes past the adaptor, so sent.back() is still the step's own last
    // statement.
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i]();
      // Each step's statements have run before the next one starts.
      EXPECT_TRUE(run.Eval(QStringLiteral("%1").arg(i)).isValid());
      EXPECT_EQ(run.Errors(), QStringList())
          << "step " << i << ": " << run.adaptor->sent.back().toStdString();
      // A fresh list for every step, so an error is charged to the step that raised it and not to
      // all that follow.
      run.Eval("kxErrors = []");
    }
    // The condition is never true, so this simply lets 800 ms pass. Timers and promises started by
    // the steps get that time to fail before the list is read for the last time.
    WaitFor([] { return false; }, 800);
    EXPECT_EQ(run.Errors(), QStringList());
  });
}

// The DISABLED_ prefix makes GoogleTest build this test but leave it out of a run unless disabled
// tests are asked for.
TEST(EditorPageEditingTest, DISABLED_FontFormattingComesBackAsAReportAndUndoTakesItBack) {
  InOwnProcess([] {
    EditingRun run;
    ASSERT_TRUE(run.Start("<p>some words here</p>"));
    ChromiumRichEditorAdaptor& editor = *run.adaptor;
    run.Eval(
        "var ed = editor.editor_; var t = ed.getBody().querySelector('p').firstChild;"
        "var r = ed.dom.createRng(); r.setStart(t, 5); r.setEnd(t, 10); ed.selection.setRng(r);"
        "ed.nodeChanged();");
    // In "some words here" the offsets 5 to 10 cover exactly "words": four letters and a blank
    // come before it. The adaptor answers from what the page reports, so the text is read only
    // after the selection has arrived.
    ASSERT_TRUE(WaitFor([&] { return editor.HasSelection(); }, 5000));
    EXPECT_EQ(editor.GetSelectedText(), "words");

    FontFormatting change;
    change.SetStyle(FontStyle::Bold, true);
    change.SetSize(14);
    editor.ApplyFontFormatting(change);
    ASSERT_TRUE(WaitFor([&] { return IsFontStyleActive(editor, FontStyle::Bold); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return GetFontSize(editor) == 14; }, 10000));
    // The undo state comes in a report of its own, which may follow the font's.
    EXPECT_TRUE(WaitFor([&] { return editor.CanUndo(); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return editor.IsModified(); }, 10000));
    // Bold may be written as an element or as a style, and either form is accepted.
    EXPECT_TRUE(run.Eval("/<strong>words<\\/strong>|font-weight/.test(editor.editor_.getContent())")
                    .toBool());

    // Bold and size were applied by one call, and one Undo must take back both: the content has to
    // equal the original text exactly.
    editor.Undo();
    EXPECT_TRUE(WaitFor([&] { return !IsFontStyleActive(editor, FontStyle::Bold); }, 10000));
    EXPECT_EQ(run.Eval("editor.editor_.getContent()").toString(), "<p>some words here</p>");
    EXPECT_EQ(run.Errors(), QStringList());
  });
}

TEST(EditorPageEditingTest, ReplaceAllCountsAndKeepsToWholeWordsAndMarksStayOutOfTheText) {
  InOwnProcess([] {
    EditingRun run;
    ASSERT_TRUE(run.Start("<p>cat catalog Cat</p><p>bobcat cat</p>"));
    ChromiumRichEditorAdaptor& editor = *run.adaptor;
    // Whole words in either case: "cat", "Cat" and the last "cat" make 3. With Kind::Both below,
    // the matches inside "catalog" and "bobcat" join them, which makes 5.
    editor.FindAll({{"cat", SearchPhrase::Kind::Regular}});
    EXPECT_EQ(run.Eval("editor.root_().querySelectorAll('.kx-find-mark').length").toInt(), 3);
    editor.FindAll({{"cat", SearchPhrase::Kind::Both}});
    EXPECT_EQ(run.Eval("editor.root_().querySelectorAll('.kx-find-mark').length").toInt(), 5);
    // The marks are elements of the live document only; the serialized note must not carry them.
    EXPECT_FALSE(run.Eval("/kx-find-mark/.test(editor.editor_.getContent())").toBool());

    // With the first two flags set only "cat" as a whole word in that very case counts, so 2 are
    // replaced and "Cat" stays. With both cleared, the rest goes: "catalog", "Cat" and "bobcat", 3
    // in all, the replacement inserted as given. "Catbobcat" in the expected text is no match
    // across paragraphs: textContent joins them without a separator.
    EXPECT_EQ(editor.ReplaceAll("cat", "dog", true, true, true), 2);
    EXPECT_EQ(run.Eval("editor.root_().textContent").toString(), "dog catalog Catbobcat dog");
    EXPECT_EQ(editor.ReplaceAll("cat", "cow", false, false, true), 3);
    EXPECT_EQ(run.Eval("editor.root_().textContent").toString(), "dog cowalog cowbobcow dog");
    EXPECT_EQ(editor.ReplaceAll("zebra", "x", false, false, true), 0);
    EXPECT_EQ(run.Errors(), QStringList());
  });
}

TEST(EditorPageEditingTest, PasteTakesTheClipboardsFormatInOrderAndHostileHtmlArrivesClean) {
  InOwnProcess([] {
    EditingRun run;
    ASSERT_TRUE(run.Start("<p>start</p>"));
    RegisterProgramClipboardFormats();
    ChromiumRichEditorAdaptor& editor = *run.adaptor;
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    // A note with nothing behind it, there only because the paste call wants one.
    const NoteFacade note(nullptr, nullptr);
    // The clipboard takes ownership of the data, so the callers create it with new and never
    // delete it, nor use it after another paste. Selecting the whole body and collapsing to its
    // end puts each paste after the text already there. The closing Eval waits for the page to
    // answer once.
    auto paste = [&](QMimeData* data) {
      clipboard->setMimeData(data);
      run.Caret("p", 0);
      run.Eval(
          "var ed = editor.editor_; ed.selection.select(ed.getBody(), true);"
          "ed.selection.collapse(false);");
      editor.PasteFromClipboard(note, QString(), nullptr);
      run.Eval("0");
    };

    auto* html = new QMimeData;
    // The image's address leads nowhere, so a surviving onerror handler would run, and a surviving
    // script would run as well. Both push to kxErrors, which makes the empty list at the end of
    // the test the proof that neither did.
    html->setHtml(
        "<p id='h'>pasted <b>html</b><img src=x onerror=\"kxErrors.push('ran')\">"
        "<script>kxErrors.push('script')</script></p>");
    html->setText("plain instead");
    // The plain text and the RTF both contain "instead", so a single search tells whether either
    // was taken in place of the HTML.
    html->setData(GetClipboardFormatName(RtfClipboardFormat()), "{\\rtf1 rtf instead}");
    paste(html);
    EXPECT_TRUE(run.WaitTrue("editor.root_().textContent.indexOf('pasted html') >= 0"));
    // Half a second for the image to fail and a handler, if one were left, to run.
    WaitFor([] { return false; }, 500);
    EXPECT_FALSE(run.Eval("/onerror|<script/i.test(editor.root_().innerHTML)").toBool());
    EXPECT_EQ(run.Eval("editor.root_().textContent.indexOf('instead')").toInt(), -1);

    // No HTML: the text beside the picture wins over the picture.
    auto* text = new QMimeData;
    // Read as HTML, "<not markup>" would become a tag and vanish from textContent; finding it
    // there shows that the text was inserted as text.
    text->setText("text <not markup>");
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    text->setImageData(image);
    paste(text);
    EXPECT_TRUE(run.WaitTrue("editor.root_().textContent.indexOf('text <not markup>') >= 0"));
    EXPECT_EQ(run.Errors(), QStringList());
  });
}

TEST(EditorPageEditingTest, StatementsSentRightAfterTheLoaderWorkOnTheNewNote) {
  InOwnProcess([] {
    EditingRun run;
    ASSERT_TRUE(run.Start("<p>first note, no target</p>"));
    ChromiumRichEditorAdaptor& editor = *run.adaptor;
    // The content has to be known under its resource id before the loader script asks for it.
    run.rules.contents["6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e04"] = "<p>second note with the word</p>";
    NoteLoaderValues next;
    next.noteId = "6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e03";
    next.contentResourceId = "6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e04";
    next.cursorPosition = BuildNoCursorPosition();
    next.hasContent = true;
    // Nothing waits between the loader and the two statements after it; that is the point of the
    // test. The word looked for is only in the second note, so a search run on the first one would
    // find nothing and send "/text-not-found", which is counted below.
    run.pane->ExecuteJavaScript(BuildNoteLoaderScript(next));
    editor.MoveCaretTo(kCaretToDocumentStart);
    editor.FindText("word", false, false, true);
    ASSERT_TRUE(run.WaitTrue("editor.root_().textContent.indexOf('second note') >= 0"));
    EXPECT_TRUE(run.WaitTrue("editor.editor_.selection.getContent({format: 'text'}) === 'word'"));
    EXPECT_EQ(run.receiver.Count("command", "/text-not-found"), 0);
    EXPECT_EQ(run.Errors(), QStringList());
  });
}

// A long note's timed update takes its text block by block once that equals the whole note's
// serialization, its blocks serialized in runs; after edits of every kind it still does, and a
// body holding bare text falls back to the whole.
TEST(EditorPageEditingTest, ALongNotesBlockTextEqualsTheWholeNotesAfterEdits) {
  InOwnProcess([] {
    QByteArray note;
    for (int i = 0; i < 900; ++i)
      note +=
          "<p>Line " + QByteArray::number(i) + " with <strong>bold</strong> &amp; more words</p>";
    note +=
        "<h2>Heading</h2><ul><li>one</li><li>two</li></ul>"
        "<table><tbody><tr><td>cell</td><td>&nbsp;</td></tr></tbody></table><p></p>";
    EditingRun run;
    ASSERT_TRUE(run.Start(note));
    ChromiumRichEditorAdaptor& editor = *run.adaptor;
    // The 900 lines and the empty paragraph at the end make 901, so more than 900 means the note
    // is there to its last block.
    ASSERT_TRUE(run.WaitTrue("editor.root_().querySelectorAll('p').length > 900"));
    // Serialized in runs of blocks, not a call of the serializer per block; a node put into a
    // block and taken out again while the check goes on, as the engine does with the caret's,
    // leaves the text as it was.
    run.Eval(
        "var whole = editor.editor_.getContent(), calls = 0, serializer = "
        "editor.editor_.serializer,"
        " serialize = serializer.serialize;"
        "serializer.serialize = function () { calls++; return serialize.apply(this, arguments); };"
        "editor.checkBlockTexts_(whole);"
        "var p = editor.root_().querySelector('p'); "
        "p.removeChild(p.appendChild(document.createElement('span')));");
    ASSERT_TRUE(run.WaitTrue("editor.blocksValid_ === true"));
    // The note has 904 blocks: 900 lines, the heading, the list, the table and the empty
    // paragraph. One call for each would be far above the limit. The text of the whole note was
    // taken before the counter went in, so it is not counted.
    EXPECT_LT(run.Eval("calls").toInt(), 100);
    run.Eval("serializer.serialize = serialize;");
    // Compares the text put together from blocks with a fresh serialization of the whole. It is
    // asked again after each edit, since a block whose kept text was not renewed would make the
    // two differ.
    const QString same = QStringLiteral("editor.blockText_() === editor.editor_.getContent()");
    EXPECT_TRUE(run.Eval(same).toBool());

    ASSERT_TRUE(run.Caret("p", 3));
    editor.InsertText(QStringLiteral("typed <here> "));
    ASSERT_TRUE(run.WaitTrue("editor.editor_.getContent().indexOf('typed &lt;here&gt;') > 0"));
    EXPECT_TRUE(run.Eval(same).toBool());
    ASSERT_TRUE(run.Caret("p", 10));
    // The loaded list and the one made from this paragraph make the two that are waited for.
    editor.ToggleUnorderedList();
    ASSERT_TRUE(run.WaitTrue("editor.root_().querySelectorAll('ul').length === 2"));
    EXPECT_TRUE(run.Eval(same).toBool());
    ASSERT_TRUE(run.Caret("td", 1));
    editor.InsertText(QStringLiteral("filled"));
    ASSERT_TRUE(run.WaitTrue("editor.editor_.getContent().indexOf('filled') > 0"));
    EXPECT_TRUE(run.Eval(same).toBool());
    // Taken out straight from the document, with no editor command: the block text must notice
    // changes made that way too.
    run.Eval("editor.root_().removeChild(editor.root_().querySelectorAll('p')[5]);");
    EXPECT_TRUE(run.Eval(same).toBool());

    run.Eval(
        "editor.root_().insertBefore(document.createTextNode('bare'), editor.root_().firstChild);");
    EXPECT_TRUE(run.Eval("editor.blockText_() === null").toBool());
    EXPECT_TRUE(run.Errors().isEmpty()) << run.Errors().join('\n').toStdString();
  });
}

// A long note loaded as the engine writes it takes its text block by block without ever being
// serialized whole: its blocks are checked against the loaded text while the page is idle, and
// the first key's update is then the engine's serialization still. One loaded in another form
// (an empty paragraph, which the engine writes with a space in it) waits for an update of the
// whole note.
TEST(EditorPageEditingTest, ALongNoteLoadedAsTheEngineWritesItIsCheckedBlockByBlockFromItsLoad) {
  // Each form gets a process and a page of its own; the flag is captured by value.
  for (const bool engineForm : {true, false}) {
    InOwnProcess([engineForm] {
      QByteArrayList blocks;
      for (int i = 0; i < 900; ++i)
        blocks << "<p>Line " + QByteArray::number(i) + " with <strong>bold</strong><br />words</p>";
      blocks << "<h2>Heading</h2>"
             << "<ul>\n<li>one</li>\n<li>two</li>\n</ul>";
      if (!engineForm) blocks << "<p></p>";
      EditingRun run;
      // The line feed between blocks is part of the form the engine writes. Without it the loaded
      // text would differ from the serialization, and the first case would not be in the engine's
      // form either.
      ASSERT_TRUE(run.Start(blocks.join('\n')));
      ASSERT_TRUE(run.WaitTrue("editor.root_().querySelectorAll('p').length >= 900"));
      if (!engineForm) {
        // blocksValid_ is also false while a check is still going on, so it is read only when no
        // check is pending. The return below leaves the lambda, not the loop.
        ASSERT_TRUE(run.WaitTrue("editor.blockCheck_ === null"));
        EXPECT_FALSE(run.Eval("editor.blocksValid_").toBool());
        return;
      }
      ASSERT_TRUE(run.WaitTrue("editor.blocksValid_ === true"));
      ASSERT_TRUE(run.Caret("p", 7));
      run.adaptor->InsertText(QStringLiteral("typed"));
      ASSERT_TRUE(run.WaitTrue("editor.root_().textContent.indexOf('typed') >= 0"));
      EXPECT_TRUE(run.Eval("editor.blockText_() === editor.editor_.getContent()").toBool());
      EXPECT_TRUE(run.Errors().isEmpty()) << run.Errors().join('\n').toStdString();
    });
  }
}

// A typing run copies none of the note: not as it starts, not on its first key and not when the
// page reports that there is something to undo. Undo still takes back exactly what each run typed.
TEST(EditorPageEditingTest, TypingRunsCopyNoneOfTheNoteAndUndoTakesEachRunBack) {
  InOwnProcess([] {
    QByteArray note;
    for (int i = 0; i < 300; ++i) note += "<p>Line " + QByteArray::number(i) + " of the note</p>";
    EditingRun run;
    ASSERT_TRUE(run.Start(note));
    const QString original = run.Content();
    run.pane->SetLoaded(true);
    // No timed text is sent, which serializes the note: what is left copying it is the undo
    // manager's.
    run.Eval(
        "editor.setUpdateHandler(null); editor.moveCaretToEnd(); editor.editor_.focus();"
        "var kxHtml = Object.getOwnPropertyDescriptor(Element.prototype, 'innerHTML');"
        "window.kxCopies = 0; window.kxWhere = '';"
        "Object.defineProperty(editor.root_(), 'innerHTML', {configurable: true,"
        "  get: function () {"
        "    kxCopies++; kxWhere = new Error().stack; return kxHtml.get.call(this); },"
        "  set: function (v) { kxHtml.set.call(this, v); }});");
    // Keys reach the page only if the widget has the focus; the focus given to the editor in the
    // page is a separate matter.
    run.browser->setFocus();
    const QString last = QStringLiteral("editor.root_().lastElementChild.textContent");
    const auto lastIs = [&](const char* text) {
      return run.WaitTrue(last + QStringLiteral(" === '%1'").arg(QLatin1String(text)));
    };
    // The last paragraph as it is now, for the message of a failed check.
    const auto shown = [&] { return run.Eval(last).toString().toStdString(); };

    TypeText(*run.browser, QStringLiteral(" ab"));
    ASSERT_TRUE(lastIs("Line 299 of the note ab")) << shown();
    // The reports of the caret's state follow the keys.
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(run.Eval("editor.editor_.undoManager.hasUndo()").toBool());
    // The property put on the root element counts each reading of its innerHTML and passes it on,
    // so the page behaves as before. On a failure the stack of the last reader is printed, which
    // names the place that copied the note.
    EXPECT_EQ(run.Eval("kxCopies").toInt(), 0) << run.Eval("kxWhere").toString().toStdString();

    // A move ends the run; the next keys are a run of their own.
    QWidget* target = run.browser->focusProxy() ? run.browser->focusProxy() : run.browser.get();
    // The keys go to the focus proxy where the browser widget has one, as that is the widget that
    // takes its input.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent leftUp(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &left);
    QCoreApplication::sendEvent(target, &leftUp);
    TypeText(*run.browser, QStringLiteral("c"));
    // The first run left " ab" at the end; one step to the left puts the caret between "a" and
    // "b", so "c" gives " acb".
    ASSERT_TRUE(lastIs("Line 299 of the note acb")) << shown();

    // Two runs, two levels: the first Undo takes out "c" alone, the second the whole " ab" with
    // its blank. The Redo at the end brings back only the first run.
    run.adaptor->Undo();
    EXPECT_TRUE(lastIs("Line 299 of the note ab")) << shown();
    run.adaptor->Undo();
    EXPECT_TRUE(lastIs("Line 299 of the note")) << shown();
    EXPECT_EQ(run.Content(), original);
    EXPECT_FALSE(run.Eval("editor.editor_.undoManager.hasUndo()").toBool());
    run.adaptor->Redo();
    EXPECT_TRUE(lastIs("Line 299 of the note ab")) << shown();
    EXPECT_TRUE(run.Errors().isEmpty()) << run.Errors().join('\n').toStdString();
  });
}

// A note's first undo level waits for its first paint. Whatever comes before it, a key of the
// person or a statement sent with the loader, is still undone back to the note as it loaded, and
// the levels of the note shown before never count for the new one.
TEST(EditorPageEditingTest, WhatActsBeforeTheFirstPaintIsUndoneBackToTheNoteAsLoaded) {
  InOwnProcess([] {
    EditingRun run;
    ASSERT_TRUE(run.Start("<p>first note</p>"));
    run.pane->SetLoaded(true);
    run.Eval("editor.setUpdateHandler(null); editor.moveCaretToEnd(); editor.editor_.focus();");
    run.browser->setFocus();
    TypeText(*run.browser, QStringLiteral(" typed"));
    // Gives the first note an undo level of its own, so that the checks below can tell whether it
    // leaks into the next note.
    ASSERT_TRUE(run.WaitTrue("editor.editor_.undoManager.hasUndo()"));

    struct Case {
      const char* name;
      // Sent in the same statement as the loader, or empty.
      const char* withLoader;
      // Typed once the note has loaded, or empty.
      const char* keys;
      const char* changed;
    };
    const Case cases[] = {
        {"a key", "", " ab", "Note 7 ab"},
        {"a statement", "editor.moveCaretToEnd(); editor.insertHtml('<p>inserted</p>');", "",
         "inserted"},
    };
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The counter gives each case an id of its own, used both for the note and for its content
      // resource.
      const QString id = QStringLiteral("6f1a3b0e-3a43-4c6b-9d0f-0a0b0c0d0e1%1").arg(n++);
      QByteArrayList blocks;
      // The last of the eight paragraphs is "Note 7", so keys typed at the end give the "Note 7
      // ab" the first case looks for.
      for (int i = 0; i < 8; ++i) blocks += "<p>Note " + QByteArray::number(i) + "</p>";
      run.rules.contents[id] = blocks.join();
      // As the engine writes it.
      const QString loaded = QString::fromLatin1(blocks.join('\n'));
      // No frame comes until the case is done: the first paint's task never runs.
      run.Eval(
          "window.kxFrames = []; window.kxFrame = window.requestAnimationFrame;"
          "window.requestAnimationFrame = function (f) { kxFrames.push(f); return 0; };");
      // The case's statement is appended to the loader and sent as one script, so nothing can come
      // between the two. The loader's statements each end with a line feed, which keeps the
      // appended one apart.
      run.pane->ExecuteJavaScript(BuildNoteLoaderScript({id, id, "rgb(255, 255, 255)",
                                                         BuildNoCursorPosition(), true, false}) +
                                  QString::fromLatin1(c.withLoader));
      ASSERT_TRUE(
          run.WaitTrue(QStringLiteral("noteLoader.note.id === '%1' && !editor.loading_").arg(id)));
      if (*c.keys) {
        // Asked before the first key: the level typed into the note shown before must already be
        // gone. The case with a statement cannot be asked this, as its change has been made by
        // now.
        EXPECT_FALSE(run.Eval("editor.editor_.undoManager.hasUndo()").toBool());
        run.Eval("editor.moveCaretToEnd(); editor.editor_.focus();");
        TypeText(*run.browser, QString::fromLatin1(c.keys));
      }
      ASSERT_TRUE(run.WaitTrue(QStringLiteral("editor.root_().textContent.indexOf('%1') >= 0")
                                   .arg(QLatin1String(c.changed))))
          << run.Content().toStdString();
      run.adaptor->Undo();
      EXPECT_TRUE(run.WaitTrue(
          QStringLiteral("editor.root_().textContent.indexOf('%1') < 0").arg(c.changed)));
      // Compared with the joined form with line feeds, though the content was served without them:
      // Content() gives the note as the engine writes it.
      EXPECT_EQ(run.Content(), loaded);
      EXPECT_FALSE(run.Eval("editor.editor_.undoManager.hasUndo()").toBool());
      // The real function goes back first, then the held frames run, so what they ask for next is
      // no longer caught and the next case starts with a page that paints again.
      run.Eval("window.requestAnimationFrame = kxFrame; kxFrames.forEach(function (f) { f(0); });");
    }
    EXPECT_TRUE(run.Errors().isEmpty()) << run.Errors().join('\n').toStdString();
  });
}

}  // namespace
}  // namespace Kestrin
