// The note editor page in the real engine: the program's package and scheme, the page's channel
// and the pane view over an offscreen browser. Each scenario runs in a process of its own, as the
// engine's schemes go before the application object.
#include "editor/editor_page.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <tinyxml2.h>

#include "base/file_locations.h"
#include "editor/browser_utils.h"
#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/editor_bridge.h"
#include "editor/editor_page_test_support.h"
#include "editor/note_editor_pane_view.h"
#include "platform/test_application.h"
#include "startup/app.h"
#include "startup/app_impl.h"
#include "startup/app_scheme_handler.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"
#include "startup/stream_holder.h"

namespace Kestrin {
namespace {

using namespace page_test;

// A press and release as the user's mouse makes them, where the engine takes its input.
void ClickInPage(QWidget& browser, const QPointF& at) {
  QWidget* input = browser.focusProxy();
  ASSERT_NE(input, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, browser.mapToGlobal(at.toPoint()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, browser.mapToGlobal(at.toPoint()),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(input, &press);
  QCoreApplication::sendEvent(input, &release);
}

TEST(EditorPageTest, TemplateTakesSevenValuesAndAFreshNoncePerFill) {
  const QString pageTemplate = QStringLiteral(
      "<meta content=\"script-src 'nonce-KESTRIN_PAGE_NONCE'\">%s|%s|%s|%s|%s|%s|%s"
      "<script nonce=\"KESTRIN_PAGE_NONCE\"></script>");
  EditorStartPage start{"prism.css", "N", "C", true, "{}", "X", "{o: 1}"};
  const QString first = FillEditorStartPage(pageTemplate, start);
  const QString second = FillEditorStartPage(pageTemplate, start);
  EXPECT_TRUE(first.contains("prism.css|N|C|true|{}|X|{o: 1}"));
  EXPECT_FALSE(first.contains(kEditorPageNonceMark));
  EXPECT_NE(first, second);
  const QString nonce = first.section("nonce-", 1).left(32);
  EXPECT_EQ(first.count(nonce), 2);
  EXPECT_TRUE(FillEditorStartPage("%s %s", start).isNull());

  EXPECT_EQ(BuildEditorPageContext("b'<"),
            "{inlineSuffix: '-inline-em3c3lskvqg3chlv', notebookId: 'b\\'\\x3C'}");
  EditorOptionValues options;
  options.editorFormats = "{f: 1}";
  options.backgroundColor = "rgb(1, 2, 3)";
  options.defaultIndentPx = 24;
  options.tabSpaces = 3;
  EXPECT_EQ(BuildEditorOptions(options),
            "{editorFormats: {f: 1}, backgroundColor: 'rgb(1, 2, 3)', readOnly: false, "
            "optimizedWidth: false, ctrlClick: true, autoIndent: true, indentation: '24px', "
            "tabSpaces: 3, spellcheck: true, collectingHeadings: false, markdownFormatting: true}");
  EXPECT_EQ(BuildCursorPosition("/0/<1>'", 5), "{startPath: '/0/\\x3C1>\\'', startOffset: 5}");
  EXPECT_EQ(BuildNoteLoaderScript({"N", "", "rgb(1, 2, 3)", "{}", true, false}),
            "var note = new KESTRIN.Note('N', ''); \n"
            "noteLoader = new KESTRIN.NoteLoader(note); \n"
            "noteUpdater = new KESTRIN.NoteUpdater(note, editor); \n"
            "editor.setUpdateHandler(null); \n"
            "editor.setBackgroundColor('rgb(1, 2, 3)'); \n"
            "editor.setCursorPosition({}); \n"
            "editor.setNoteLoaderAndReload(noteLoader, true, false); \n"
            "editor.setUpdateHandler(noteUpdater); \n");
}

TEST(EditorPageTest, PackageHoldsThePageAndItsEngine) {
  InOwnProcess([] {
    PageRun run;
    const QString page = theApp->LoadResourceText(kEditorPageTemplate);
    EXPECT_EQ(page.count("%s"), kEditorPagePlaceholders);
    EXPECT_FALSE(theApp->LoadResourceText("Vendor/tinymce/tinymce.min.js").isEmpty());
    EXPECT_FALSE(theApp->LoadResourceText("Vendor/PrismJS/prism.css").isEmpty());
    EXPECT_FALSE(theApp->LoadResourceText("Vendor/PrismJS/prism-dark.css").isEmpty());
  });
}

TEST(EditorPageTest, LoadsANoteTypedTextComesBackAndTheNextNoteGoesThroughTheLoader) {
  InOwnProcess([] {
    PageRun run;
    const QByteArray first = "<p>Grüße aus Köln 🦅</p>";
    ASSERT_TRUE(run.Open("note-1", "content-1", first));
    run.pane->SetLoaded(true);
    EXPECT_EQ(run.Content(), QString::fromUtf8(first));
    EXPECT_TRUE(
        run.Page().url().toString().startsWith("kestrin://app/?session-id=1&note-id=note-1"));

    // Typed keys reach the note as an update with its id.
    RunScript(run.Page(), "editor.moveCaretToEnd(); editor.editor_.focus();");
    run.browser->setFocus();
    TypeText(*run.browser, QStringLiteral("ä!"));
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* update = run.receiver.Last("note", "/update");
          return update && Pair(*update, "update") == "true";
        },
        10000));
    const NoteEditorRequest& update = *run.receiver.Last("note", "/update");
    EXPECT_EQ(Pair(update, "noteId"), "note-1");
    EXPECT_EQ(Pair(update, "disconnect"), "false");
    EXPECT_EQ(Pair(update, "save"), "<absent>");
    EXPECT_EQ(update.body, QByteArray("<p>Grüße aus Köln 🦅ä!</p>"));

    // The text is taken when asked, before the clear that follows.
    run.receiver.requests.clear();
    RunScript(run.Page(),
              "editor.setModified(false); editor.saveAndDisconnect(5); editor.clear();");
    ASSERT_TRUE(WaitFor([&] { return run.receiver.Last("note", "/update") != nullptr; }, 10000));
    const NoteEditorRequest& last = *run.receiver.Last("note", "/update");
    EXPECT_EQ(Pair(last, "disconnect"), "true");
    // The program's mark comes back with the save it asked for.
    EXPECT_EQ(Pair(last, "save"), "5");
    EXPECT_EQ(last.body, QByteArray("<p>Grüße aus Köln 🦅ä!</p>"));

    // Another note, in the same page.
    run.rules.contents["content-2"] = "<p>Zweite Notiz</p>";
    const int loads = run.receiver.Count("command", "/loaded");
    run.pane->ExecuteJavaScript(
        BuildNoteLoaderScript({"note-2", "content-2", "rgb(250, 240, 230)",
                               BuildCursorPosition("/0/0", 3), true, false}));
    ASSERT_TRUE(WaitFor([&] { return run.Content() == "<p>Zweite Notiz</p>"; }, 10000));
    EXPECT_EQ(run.receiver.Count("command", "/loaded"), loads);
    EXPECT_EQ(RunScript(run.Page(), "document.body.style.backgroundColor").toString(),
              "rgb(250, 240, 230)");
    EXPECT_EQ(RunScript(run.Page(), "editor.editor_.selection.getRng().startOffset").toInt(), 3);
    RunScript(run.Page(), "editor.setModified(false); editor.saveAndPing(6);");
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* u = run.receiver.Last("note", "/update");
          return u && Pair(*u, "noteId") == "note-2";
        },
        10000));
    EXPECT_EQ(run.receiver.Last("note", "/update")->body, QByteArray("<p>Zweite Notiz</p>"));
    EXPECT_EQ(Pair(*run.receiver.Last("note", "/update"), "save"), "6");
    // State reports reach the report receiver.
    EXPECT_TRUE(WaitFor([&] { return !run.receiver.reports.empty(); }, 5000));
  });
}

// The engine marks the document dirty only when it adds an undo level: the keys typed after the
// page's first update of a typing run still reach the next update, and the disconnect.
TEST(EditorPageTest, KeysTypedAfterAnUpdateOfTheSameTypingRunAreSentToo) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("note-1", "content-1", "<p>Start</p>"));
    run.pane->SetLoaded(true);
    RunScript(run.Page(), "editor.moveCaretToEnd(); editor.editor_.focus();");
    run.browser->setFocus();
    // The text of the last update that carried text.
    const auto lastBody = [&] {
      for (auto it = run.receiver.requests.rbegin(); it != run.receiver.requests.rend(); ++it)
        if (it->host == "note" && it->path == "/update" && Pair(*it, "update") == "true")
          return it->body;
      return QByteArray();
    };
    TypeText(*run.browser, QStringLiteral(" a"));
    ASSERT_TRUE(WaitFor([&] { return lastBody().contains(" a<"); }, 10000));
    TypeText(*run.browser, QStringLiteral("b"));
    ASSERT_TRUE(WaitFor([&] { return lastBody().contains(" ab<"); }, 10000))
        << lastBody().toStdString();
    TypeText(*run.browser, QStringLiteral("c"));
    ASSERT_TRUE(WaitFor([&] { return run.Content().contains("abc"); }, 10000));
    RunScript(run.Page(), "editor.saveAndDisconnect(7);");
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* u = run.receiver.Last("note", "/update");
          return u != nullptr && Pair(*u, "save") == "7";
        },
        10000));
    EXPECT_EQ(Pair(*run.receiver.Last("note", "/update"), "disconnect"), "true");
    // Whether the timed update or the disconnect took it, the last text sent holds every key.
    EXPECT_EQ(lastBody(), QByteArray("<p>Start abc</p>"));
  });
}

// The engine sends this scheme no Referer: the page shows the notebook's pictures from addresses
// that name its session, and the text it sends names them as stored.
TEST(EditorPageTest, StoredPicturesShowAndKeepTheirStoredNames) {
  InOwnProcess([] {
    PageRun run;
    const QString picture = QStringLiteral("0e000000-0000-4000-8000-000000000002");
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    run.rules.contents[picture] = png.data();
    const QByteArray stored =
        "<p>Pier <img src=\"" + picture.toUtf8() + ".png\" alt=\"pier\" /></p>";
    ASSERT_TRUE(run.Open("note-1", "content-1", stored));
    run.pane->SetLoaded(true);
    ASSERT_TRUE(WaitFor(
        [&] {
          return RunScript(run.Page(), "document.querySelector('#kestrin-editor img').naturalWidth")
                     .toInt() == 6;
        },
        10000))
        << RunScript(run.Page(), "document.querySelector('#kestrin-editor img').src")
               .toString()
               .toStdString();
    EXPECT_EQ(run.Content(), QString::fromUtf8(stored));

    // A picture the program inserts shows as well, and is sent by its stored name.
    RunScript(run.Page(),
              QStringLiteral("editor.moveCaretToEnd(); editor.insertPicture('%1.png', 6, 4);")
                  .arg(picture));
    ASSERT_TRUE(WaitFor(
        [&] {
          return RunScript(run.Page(),
                           "Array.from(document.querySelectorAll('#kestrin-editor img'))"
                           ".every(function (i) { return i.naturalWidth === 6; }) && "
                           "document.querySelectorAll('#kestrin-editor img').length === 2")
              .toBool();
        },
        10000));
    EXPECT_FALSE(run.Content().contains(QStringLiteral("session-id")))
        << run.Content().toStdString();
  });
}

// A replacement made by the page is sent within the save delay, as typed text is.
TEST(EditorPageTest, AReplaceAllIsSentAsTypingIs) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("note-1", "content-1", "<p>one two one</p>"));
    run.pane->SetLoaded(true);
    EXPECT_EQ(
        RunScript(run.Page(), "editor.replaceAll('one', 'three', false, 'down', true)").toInt(), 2);
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* u = run.receiver.Last("note", "/update");
          return u != nullptr && Pair(*u, "update") == "true";
        },
        10000));
    EXPECT_EQ(run.receiver.Last("note", "/update")->body, QByteArray("<p>three two three</p>"));
  });
}

// A new table takes the typing in its first cell; the engine's own link and find dialogs and its
// table toolbar never show, as the program's commands own those keys.
TEST(EditorPageTest, ANewTableTakesTypingInItsFirstCellAndTheEnginesOwnDialogsNeverShow) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("note-1", "content-1", "<p>Before</p>"));
    run.pane->SetLoaded(true);
    RunScript(
        run.Page(),
        "editor.moveCaretToEnd(); editor.editor_.focus(); editor.insertTable(2, 2, true, 40);");
    run.browser->setFocus();
    TypeText(*run.browser, QStringLiteral("x"));
    ASSERT_TRUE(WaitFor([&] { return run.Content().contains(QStringLiteral("x")); }, 10000));
    EXPECT_EQ(
        RunScript(run.Page(), "document.querySelector('#kestrin-editor td').textContent.trim()")
            .toString(),
        QStringLiteral("x"))
        << run.Content().toStdString();
    EXPECT_FALSE(run.Content().contains(QStringLiteral("data-kx")));

    QWidget* target = run.browser->focusProxy() ? run.browser->focusProxy() : run.browser.get();
    for (const Qt::Key key : {Qt::Key_K, Qt::Key_F}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
      QCoreApplication::sendEvent(target, &press);
      QCoreApplication::sendEvent(target, &release);
    }
    RunScript(run.Page(), "editor.editor_.nodeChanged();");
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(
        RunScript(run.Page(), "document.querySelectorAll('.tox-dialog, .tox-pop').length").toInt(),
        0);
  });
}

// Nothing new, nothing sent: a save of an unchanged note carries no text.
TEST(EditorPageTest, ASaveOfAnUnchangedNoteSendsNoText) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("note-1", "content-1", "<p>Kept</p>"));
    run.pane->SetLoaded(true);
    RunScript(run.Page(), "editor.saveAndPing(3);");
    ASSERT_TRUE(WaitFor([&] { return run.receiver.Last("note", "/update") != nullptr; }, 10000));
    EXPECT_EQ(Pair(*run.receiver.Last("note", "/update"), "update"), "false");
    EXPECT_TRUE(run.receiver.Last("note", "/update")->body.isEmpty());
  });
}

// The person leaves a note and, before the next one has loaded, that one too: the notebook's
// refusal of the first note's text comes after both, and the text waits for its note.
TEST(EditorPageTest, ATextRefusedAfterTheNextNoteWasLeftWhileLoadingComesBackWithItsNote) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("note-1", "content-1", "<p>Stored</p>"));
    run.pane->SetLoaded(true);
    RunScript(run.Page(), "editor.moveCaretToEnd(); editor.editor_.focus();");
    run.browser->setFocus();
    TypeText(*run.browser, QStringLiteral(" typed"));
    ASSERT_TRUE(WaitFor([&] { return run.Content() == "<p>Stored typed</p>"; }, 10000));
    run.rules.contents["content-2"] = "<p>Second</p>";
    const auto load = [&](const char* note, const char* content) {
      return BuildNoteLoaderScript(
          {note, content, "rgb(255, 255, 255)", BuildNoCursorPosition(), true, false});
    };
    // One task: the second note is left while its text is still on its way.
    RunScript(run.Page(),
              QStringLiteral("editor.saveAndDisconnect(5);") + load("note-2", "content-2") +
                  QStringLiteral("editor.saveAndDisconnect(6);") + load("note-1", "content-1"));
    ASSERT_TRUE(WaitFor([&] { return run.Content() == "<p>Stored</p>"; }, 10000));
    RunScript(run.Page(), "editor.keepUnstored('note-1');");
    EXPECT_TRUE(WaitFor([&] { return run.Content() == "<p>Stored typed</p>"; }, 10000))
        << run.Content().toStdString();
  });
}

// The page tells the program of the person's touch, which closes an open menu: a press in the
// text is one, the text taking the focus the program gives it as a note loads is none.
TEST(EditorPageTest, APressInTheTextIsATouchAndTheFocusGivenToItIsNone) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("note-1", "content-1", "<p>Touched</p>"));
    run.pane->SetLoaded(true);
    run.browser->setFocus();
    RunScript(run.Page(), "editor.focusText();");
    ASSERT_TRUE(
        WaitFor([&] { return RunScript(run.Page(), "document.hasFocus()").toBool(); }, 10000));
    EXPECT_TRUE(
        RunScript(run.Page(), "document.activeElement === editor.editor_.getBody()").toBool());
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(run.receiver.Count("command", "/editor-touch"), 0);

    ClickInPage(*run.browser, QPointF(20, 10));
    ASSERT_TRUE(
        WaitFor([&] { return run.receiver.Count("command", "/editor-touch") == 1; }, 10000));
  });
}
// Once a text was sent, a later save sends nothing while the document stays as it was, and any
// change to it goes out with the next save, also one made without the engine's dirty mark.
TEST(EditorPageTest, ASaveAfterASentTextSendsEveryLaterChangeOfTheDocumentAndNothingElse) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("note-1", "content-1", "<p>One</p><p>Two</p>"));
    run.pane->SetLoaded(true);
    RunScript(run.Page(), "editor.moveCaretToEnd(); editor.editor_.focus();");
    run.browser->setFocus();
    TypeText(*run.browser, QStringLiteral(" a"));
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* update = run.receiver.Last("note", "/update");
          return update && Pair(*update, "update") == "true";
        },
        10000));
    int mark = 0;
    // The update the save with the next mark brought.
    const auto save = [&](const QString& change) {
      ++mark;
      RunScript(run.Page(), change + QStringLiteral("; editor.saveAndPing(%1);").arg(mark));
      const bool sent = WaitFor(
          [&] {
            const NoteEditorRequest* u = run.receiver.Last("note", "/update");
            return u && Pair(*u, "save") == QString::number(mark);
          },
          10000);
      return sent ? *run.receiver.Last("note", "/update") : NoteEditorRequest();
    };
    const NoteEditorRequest unchanged = save(QString());
    EXPECT_EQ(Pair(unchanged, "update"), "false");
    EXPECT_TRUE(unchanged.body.isEmpty());

    struct Case {
      const char* change;
      QByteArray sent;
    };
    const Case cases[] = {
        {"root.firstChild.firstChild.data = 'Eins'", "<p>Eins</p>\n<p>Two a</p>"},
        {"root.firstChild.setAttribute('class', 'kept')",
         "<p class=\"kept\">Eins</p>\n<p>Two a</p>"},
        {"root.appendChild(document.createElement('p')).textContent = 'Three'",
         "<p class=\"kept\">Eins</p>\n<p>Two a</p>\n<p>Three</p>"},
    };
    for (const Case& c : cases) {
      const NoteEditorRequest update =
          save(QStringLiteral("var root = editor.editor_.getBody(); ") + c.change);
      EXPECT_EQ(Pair(update, "update"), "true") << c.change;
      EXPECT_EQ(update.body, c.sent) << c.change;
      const NoteEditorRequest again = save(QString());
      EXPECT_EQ(Pair(again, "update"), "false") << c.change;
    }
  });
}

// The page sends what the library reads as its own markup: void elements closed, so a note that
// holds a picture keeps it through the passes that read the saved text.
TEST(EditorPageTest, TypingIntoANoteWithAPictureSendsXmlClosedMarkup) {
  InOwnProcess([] {
    PageRun run;
    const QByteArray stored =
        "<p>Pier <img src=\"0e000000-0000-4000-8000-000000000001.png\" alt=\"pier\" width=\"40\">"
        "<br>at dusk</p><hr><p><input type=\"checkbox\" checked>done</p>";
    ASSERT_TRUE(run.Open("note-1", "content-1", stored));
    run.pane->SetLoaded(true);
    RunScript(run.Page(), "editor.moveCaretToEnd(); editor.editor_.focus();");
    run.browser->setFocus();
    TypeText(*run.browser, QStringLiteral(" today"));
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* update = run.receiver.Last("note", "/update");
          return update && Pair(*update, "update") == "true" && update->body.contains("today");
        },
        10000));
    const QByteArray body = run.receiver.Last("note", "/update")->body;
    EXPECT_EQ(body, QByteArray("<p>Pier <img src=\"0e000000-0000-4000-8000-000000000001.png\" "
                               "alt=\"pier\" width=\"40\" /><br />at dusk</p>\n<hr />\n<p><input "
                               "checked=\"checked\" type=\"checkbox\" />done today</p>"));
    // Well-formed for a strict XML reader, which the unclosed forms are not.
    tinyxml2::XMLDocument document;
    const QByteArray wrapped = "<body>" + body + "</body>";
    EXPECT_EQ(document.Parse(wrapped.constData(), size_t(wrapped.size())), tinyxml2::XML_SUCCESS)
        << body.toStdString();
  });
}

// A long note's first paint lays out only its first blocks: a caret restored further down still
// shows where it is, a statement the program sends with the loader finds the whole note, and in
// the end every block is laid out.
TEST(EditorPageTest, ALongNoteShowsItsCaretAndTheProgramsStatementsWhereTheyAreAndIsLaidOutWhole) {
  InOwnProcess([] {
    PageRun run;
    QByteArray content;
    for (int i = 0; i < 10000; ++i)
      content += "<p>Absatz " + QByteArray::number(i) + " mit etwas Text</p>";
    const auto shown = [&](const char* block) {
      return RunScript(run.Page(), QStringLiteral("(() => { const r = %1.getBoundingClientRect();"
                                                  " return r.height > 0 && r.top >= 0 &&"
                                                  " r.bottom <= window.innerHeight; })()")
                                       .arg(QLatin1String(block)))
          .toBool();
    };
    const auto laidOut = [&] {
      return RunScript(run.Page(), "editor.editor_.getBody().lastElementChild.offsetHeight > 0")
          .toBool();
    };
    ASSERT_TRUE(run.Open("note-1", "content-1", content));
    EXPECT_TRUE(WaitFor(laidOut, 10000));

    const auto reload = [&](const QString& id, const QString& cursor, const QString& then) {
      run.rules.contents[id] = content;
      run.pane->ExecuteJavaScript(
          BuildNoteLoaderScript({id, id, "rgb(255, 255, 255)", cursor, true, false}) + then);
      return WaitFor(
          [&] {
            return RunScript(run.Page(), QStringLiteral("noteLoader.note.id === '%1' && "
                                                        "!editor.loading_")
                                             .arg(id))
                .toBool();
          },
          10000);
    };
    const char* deepBlock =
        "editor.editor_.dom.select('p').find((p) => p.textContent.startsWith('Absatz 5000 '))";
    const int deepIndex =
        RunScript(run.Page(), QStringLiteral("Array.prototype.indexOf.call("
                                             "editor.editor_.getBody().childNodes, %1)")
                                  .arg(QLatin1String(deepBlock)))
            .toInt();
    ASSERT_GT(deepIndex, 0);
    ASSERT_TRUE(
        reload("note-2", BuildCursorPosition(QStringLiteral("/%1/0").arg(deepIndex), 3), ""));
    EXPECT_TRUE(shown(deepBlock));
    EXPECT_TRUE(WaitFor(laidOut, 10000));
    EXPECT_TRUE(shown(deepBlock));

    ASSERT_TRUE(reload("note-3", BuildNoCursorPosition(),
                       "editor.moveCaretToEnd(); editor.scrollToSelection();"));
    EXPECT_TRUE(shown("editor.editor_.getBody().lastElementChild"));
    EXPECT_TRUE(WaitFor(laidOut, 10000));
    EXPECT_TRUE(shown("editor.editor_.getBody().lastElementChild"));
  });
}

// Run alone (see CMakeLists.txt), as the engine is short of memory and graphics beside a full
// parallel run.
TEST(EditorPageTest, DISABLED_ALargeNoteComesBackByteForByte) {
  InOwnProcess([] {
    PageRun run;
    QByteArray content;
    for (int i = 0; content.size() < 5 * 1024 * 1024; ++i) {
      if (i) content += '\n';
      // No emoji here: every one costs the engine a font fallback where the machine has no font
      // for it.
      content += "<p>Absatz " + QByteArray::number(i) + " mit Umlauten äöü und etwas Text</p>";
    }
    ASSERT_TRUE(run.Open("big", "big-content", content, BuildNoCursorPosition(), 120000));
    RunScript(run.Page(), "editor.setModified(false); editor.saveAndPing();");
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* u = run.receiver.Last("note", "/update");
          return u && Pair(*u, "update") == "true";
        },
        120000));
    const QByteArray& body = run.receiver.Last("note", "/update")->body;
    EXPECT_EQ(body.size(), content.size());
    EXPECT_TRUE(body == content);
  });
}

TEST(EditorPageTest, HostileNotesLoadInert) {
  InOwnProcess([] {
    PageRun run;
    const QByteArray hostile =
        "<p>a<script>window.kestrinMarker = 1;</script></p>"
        "<p><img src=\"x.png\" onerror=\"window.kestrinMarker = 2\"></p>"
        "<iframe srcdoc=\"<script>parent.kestrinMarker = 3</script>\"></iframe>"
        "<p><a id=\"j\" href=\"javascript:window.kestrinMarker = 4\">link</a></p>"
        "<meta http-equiv=\"refresh\" content=\"0; url=https://example.com/\">"
        "<p style=\"background: url(javascript:window.kestrinMarker=5)\">styled</p>"
        "<svg><script>window.kestrinMarker = 6</script></svg>"
        "<form action=\"https://example.com/\"><input name=\"q\"></form>"
        "<object data=\"javascript:window.kestrinMarker=7\"></object>"
        "<embed src=\"https://example.com/x.swf\"><base href=\"https://example.com/\">"
        "<iframe srcdoc=\"<script>parent.document.title = 'ran'</script>\"></iframe>";
    ASSERT_TRUE(run.Open("bad", "bad-content", hostile));
    WaitFor([] { return false; }, 1500);
    EXPECT_EQ(RunScript(run.Page(), "typeof window.kestrinMarker").toString(), "undefined");
    EXPECT_EQ(RunScript(run.Page(),
                        "document.querySelectorAll('#kestrin-editor script, #kestrin-editor iframe,"
                        " #kestrin-editor object, #kestrin-editor form, meta[http-equiv=refresh],"
                        " [onerror]').length")
                  .toInt(),
              0);
    EXPECT_EQ(RunScript(run.Page(), "document.getElementById('j').hasAttribute('href')").toBool(),
              false);
    EXPECT_NE(run.Page().title(), "ran");
    EXPECT_EQ(RunScript(run.Page(), "editor.root_().textContent").toString(), "alinkstyled");
    // What the program inserts goes through the same road; the engine's own paste goes to the
    // program, not into the note.
    ChromiumRichEditorAdaptor adaptor(run.browser.get());
    adaptor.InsertHtml("<img src=\"y.png\" onerror=\"window.kestrinMarker=8\"><embed src=\"z\">",
                       QString(), QString(), nullptr);
    RunScript(run.Page(),
              "editor.editor_.execCommand('mceInsertClipboardContent', false,"
              " {html: '<img src=\"z.png\" onerror=\"window.kestrinMarker=9\">'});");
    ASSERT_TRUE(
        WaitFor([&] { return run.receiver.Last("command", "/drag-to-editor") != nullptr; }, 10000));
    EXPECT_TRUE(run.receiver.Last("command", "/drag-to-editor")->body.contains("z.png"));
    // So does HTML dropped from another program.
    RunScript(run.Page(),
              "var data = new DataTransfer();"
              "data.setData('text/html', '<p>dropped<img src=\"d.png\" "
              "onerror=\"window.kestrinMarker=10\"></p>');"
              "editor.editor_.getBody().dispatchEvent(new DragEvent('drop',"
              " {dataTransfer: data, clientX: 5, clientY: 5, bubbles: true, cancelable: true}));");
    ASSERT_TRUE(WaitFor(
        [&] {
          const NoteEditorRequest* drop = run.receiver.Last("command", "/drag-to-editor");
          return drop != nullptr && drop->body.contains("d.png");
        },
        10000));
    ASSERT_TRUE(WaitFor(
        [&] {
          return RunScript(run.Page(), "!!editor.root_().querySelector('img[src^=\"y.png\"]')")
              .toBool();
        },
        10000));
    WaitFor([] { return false; }, 1000);
    EXPECT_EQ(RunScript(run.Page(), "typeof window.kestrinMarker").toString(), "undefined");
    EXPECT_EQ(RunScript(run.Page(), "document.querySelectorAll('[onerror], embed').length").toInt(),
              0);
    EXPECT_EQ(RunScript(run.Page(),
                        "!!editor.root_().querySelector('img[src^=\"z.png\"], "
                        "img[src^=\"d.png\"]')")
                  .toBool(),
              false);
    EXPECT_TRUE(run.Page().url().toString().startsWith("kestrin://app/"));
    EXPECT_TRUE(run.listener.links.empty());
    for (const NoteEditorRequest& request : run.receiver.requests)
      EXPECT_TRUE(request.path == "/loaded" || request.path == "/update" ||
                  request.path == "/update-cursor-position" || request.path == "/editor-touch" ||
                  request.path == "/drag-to-editor")
          << request.path.toStdString();
  });
}

TEST(EditorBridgeTest, PageRequestsToTheHostsAreCancelledAndOnlyTheEditorPageReachesTheChannel) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(run.Open("n", "", QByteArray()));
    const QString xhr = QStringLiteral(
        "(() => { const r = new XMLHttpRequest(); r.open('%1', 'http://editor/probe?bold=true', "
        "false);"
        " try { r.send('body'); return 'status ' + r.status; } catch (e) { return 'failed'; } "
        "})()");
    // From the editor page they fail before any network (the page is secure, the hosts are not).
    EXPECT_EQ(RunScript(run.Page(), xhr.arg("GET")).toString(), "failed");
    EXPECT_EQ(RunScript(run.Page(), xhr.arg("POST")).toString(), "failed");
    // A path the page never reports itself: its own caret and font reports may arrive meanwhile.
    for (const EditorReport& report : run.receiver.reports) EXPECT_NE(report.path, "/probe");
    // From a plain page of the same view they reach the interceptor, which cancels both.
    {
      QWebEnginePage plain(GetBrowserProfile());
      AttachEditorBridge(&plain, AppPageUrlBase.toString());
      ASSERT_TRUE(LoadPage(plain, [&] { plain.setHtml("<p>x</p>", QUrl("http://localhost/")); }));
      EXPECT_EQ(RunScript(plain, xhr.arg("GET")).toString(), "failed");
      EXPECT_EQ(RunScript(plain, xhr.arg("post")).toString(), "failed");
      const auto& cancelled = FindEditorRequestInterceptor(&plain)->CancelledRequests();
      ASSERT_EQ(cancelled.size(), 2u);
      EXPECT_EQ(cancelled[0].method, "GET");
      EXPECT_FALSE(cancelled[0].xhrPost);
      EXPECT_TRUE(cancelled[1].xhrPost);
      EXPECT_EQ(cancelled[1].url, QUrl("http://editor/probe?bold=true"));
    }

    // The channel: reports as the page sends them, pairs decoded in URL order.
    run.receiver.reports.clear();
    RunScript(run.Page(),
              "KESTRIN.post('http://editor/caret?is-table=false&current-link=a%20b%2Bc"
              "&type=picture', '')");
    ASSERT_TRUE(WaitFor([&] { return !run.receiver.reports.empty(); }, 5000));
    const EditorReport& report = run.receiver.reports.back();
    EXPECT_EQ(report.path, "/caret");
    ASSERT_EQ(report.pairs.size(), 3u);
    EXPECT_EQ(report.pairs[0].key, "is-table");
    EXPECT_TRUE(IsPresentFlag(report.pairs, "is-table"));
    EXPECT_EQ(report.pairs[1].value, "a b+c");
    EXPECT_EQ(report.pairs[2].value, "picture");

    // A frame inside the page has no way to the channel, and runs nothing of its own.
    RunScript(run.Page(),
              "const f = document.createElement('iframe');"
              "f.srcdoc = '<script>parent.kestrinMarker = 1</script>';"
              "document.body.appendChild(f);");
    WaitFor([] { return false; }, 1000);
    EXPECT_EQ(RunScript(run.Page(), "typeof window.kestrinMarker").toString(), "undefined");
    EXPECT_EQ(RunScript(run.Page(),
                        "(() => { try { return typeof frames[0].qt; }"
                        " catch (e) { return 'blocked'; } })()")
                      .toString()
                      .toStdString() != "object",
              true);

    // Once the page shows another origin, its messages go nowhere.
    const size_t requests = run.receiver.requests.size();
    ASSERT_TRUE(LoadPage(
        run.Page(), [&] { run.Page().setHtml("<p>elsewhere</p>", QUrl("https://example.com/")); }));
    run.Bridge()->post("http://command/openlink", "https://example.com/");
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(run.receiver.requests.size(), requests);
    EXPECT_EQ(run.Bridge()->DroppedCount(), 1);
  });
}

TEST(NoteEditorPaneTest, NavigationStaysInTheAppOriginAndSideButtonsGoBackOnce) {
  InOwnProcess([] {
    PageRun run;
    ASSERT_TRUE(LoadPage(run.Page(), [&] {
      run.pane->LoadHtml(
          "<html><body style='margin:0'><a id='out' href='https://example.com/x'"
          " style='display:block;width:200px;height:50px'>out</a>"
          "<a id='in' href='kestrin://APP/?x=1'>in</a></body></html>");
    }));
    EXPECT_EQ(run.Page().url().toString(), "kestrin://app/");
    // A click the user makes goes to the listener; the page stays.
    const QPointF at(20, 20);
    ClickInPage(*run.browser, at);
    ASSERT_TRUE(WaitFor([&] { return !run.listener.links.empty(); }, 10000));
    EXPECT_EQ(run.listener.links.front(), "https://example.com/x");
    EXPECT_EQ(run.Page().url().toString(), "kestrin://app/");

    // A script moving the page, or opening a window, gets nowhere and reaches nobody.
    WaitFor([] { return false; }, kUserGestureMs + 200);
    RunScript(run.Page(), "window.location = 'https://example.com/moved'");
    RunScript(run.Page(), "window.open('https://example.com/popup')");
    WaitFor([] { return false; }, 1500);
    EXPECT_EQ(run.Page().url().toString(), "kestrin://app/");
    EXPECT_EQ(run.listener.links.size(), 1u);
    EXPECT_GE(run.pane->Page()->DroppedNavigations(), 2);

    // Inside the origin, in any letter case, navigation goes ahead.
    ASSERT_TRUE(LoadPage(run.Page(),
                         [&] { RunScript(run.Page(), "document.getElementById('in').click()"); }));
    EXPECT_TRUE(run.Page().url().toString().startsWith("kestrin://app/?x=1"));

    // One press and release of the back button: once back.
    QMouseEvent backPress(QEvent::MouseButtonPress, at, at, run.browser->mapToGlobal(at.toPoint()),
                          Qt::BackButton, Qt::BackButton, Qt::NoModifier);
    QMouseEvent backRelease(QEvent::MouseButtonRelease, at, at,
                            run.browser->mapToGlobal(at.toPoint()), Qt::BackButton, Qt::NoButton,
                            Qt::NoModifier);
    QWidget* input = run.browser->focusProxy();
    ASSERT_NE(input, nullptr);
    QCoreApplication::sendEvent(input, &backPress);
    EXPECT_EQ(run.listener.back, 0);
    QCoreApplication::sendEvent(input, &backRelease);
    EXPECT_EQ(run.listener.back, 1);
    EXPECT_EQ(run.listener.forward, 0);
  });
}

QStringList scriptErrors;

void KeepScriptErrors(QtMsgType, const QMessageLogContext& context, const QString& text) {
  if (context.category != nullptr && QLatin1String(context.category) == QLatin1String("js"))
    scriptErrors << text;
}

// The page started before any notebook was open: the session its frame gives it, once, names its
// notebook in its address and requests, and brings the frame's options to the engine already
// running. The rich editor's statements on a page without the editor yet do nothing and log
// nothing; on the editor page they act.
TEST(EditorPageTest, APageStartedWithoutANotebookTakesItsSessionOnce) {
  InOwnProcess([] {
    PageRun run;
    qInstallMessageHandler(KeepScriptErrors);
    ChromiumRichEditorAdaptor adaptor(run.browser.get());
    adaptor.CollectAndSendHeadings();
    run.pane->ExecuteJavaScript("editor.setBackgroundColor('red');");
    RunScript(run.Page(), "0");

    EditorStartPage start;
    start.cssName = QStringLiteral("prism.css");
    start.cursorPosition = BuildNoCursorPosition();
    start.pageContext = BuildEditorPageContext(QString());
    start.editorOptions = BuildEditorOptions({});
    auto stream = std::make_unique<QBuffer>();
    stream->setData(
        FillEditorStartPage(theApp->LoadResourceText(kEditorPageTemplate), start).toUtf8());
    theApp->GetStreamHolder()->Put(QStringLiteral("without-session/1"), std::move(stream));
    run.pane->LoadUrl("kestrin://app/?made-ahead=1&initial-content-stream-id=without-session/1");
    ASSERT_TRUE(WaitFor(
        [&] { return RunScript(run.Page(), "!!window.editor && editor.isReady()").toBool(); },
        30000));
    EXPECT_EQ(
        RunScript(run.Page(), "document.querySelectorAll('link[href*=\"content.min.css\"]').length")
            .toInt(),
        0);
    EXPECT_EQ(run.receiver.Count("command", "/loaded"), 0);

    EditorOptionValues values;
    values.editorFormats = QStringLiteral("{kxq: {inline: 'span', classes: 'kxq'}}");
    values.defaultIndentPx = 30;
    values.spellcheck = false;
    EditorStartPage frames;
    frames.cssName = QStringLiteral("prism-dark.css");
    frames.pageContext = BuildEditorPageContext(QStringLiteral("book"));
    frames.editorOptions = BuildEditorOptions(values);
    run.rules.contents["content-1"] = "<p>Eins</p>";
    run.pane->ExecuteJavaScript(BuildPageSessionScript(7, frames));
    run.pane->ExecuteJavaScript(BuildNoteLoaderScript(
        {"note-1", "content-1", "rgb(1, 2, 3)", BuildNoCursorPosition(), true, false}));
    ASSERT_TRUE(WaitFor([&] { return run.Content() == "<p>Eins</p>"; }, 10000));
    EXPECT_EQ(QUrlQuery(run.Page().url()).queryItemValue("session-id"), "7");
    ASSERT_FALSE(run.rules.sessions.empty());
    EXPECT_EQ(run.rules.sessions.back(), 7u);
    EXPECT_TRUE(
        RunScript(run.Page(),
                  "!!document.querySelector("
                  "'link[href=\"Vendor/tinymce/skins/ui/oxide/content.min.css?session-id=7\"]')")
            .toBool());
    EXPECT_TRUE(
        RunScript(run.Page(),
                  "!!document.querySelector('link[href=\"Vendor/PrismJS/prism-dark.css\"]')")
            .toBool());
    EXPECT_TRUE(RunScript(run.Page(), "editor.editor_.formatter.has('kxq')").toBool());
    EXPECT_EQ(RunScript(run.Page(), "editor.editor_.options.get('indentation')").toString(),
              "30px");
    EXPECT_FALSE(RunScript(run.Page(), "editor.root_().spellcheck").toBool());
    EXPECT_EQ(RunScript(run.Page(), "document.body.style.backgroundColor").toString(),
              "rgb(1, 2, 3)");
    EXPECT_EQ(run.receiver.Count("command", "/loaded"), 1);

    // A page's notebook stays.
    RunScript(run.Page(), BuildPageSessionScript(8, frames));
    EXPECT_EQ(QUrlQuery(run.Page().url()).queryItemValue("session-id"), "7");

    adaptor.CollectAndSendHeadings();
    EXPECT_TRUE(WaitFor([&] { return run.receiver.Count("note", "/update-headings") > 0; }, 5000));
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(scriptErrors, QStringList());
  });
}

TEST(NoteEditorPaneTest, ZoomAndStatementsWithoutAPage) {
  InOwnProcess([] {
    PageRun run;
    run.pane->SetZoom(120);
    EXPECT_EQ(run.pane->GetZoom(), 120);
    run.pane->SetZoomDelayed(150, 100);
    run.pane->SetZoomDelayed(90, 100);
    EXPECT_EQ(run.pane->GetZoom(), 120);
    WaitFor([&] { return run.pane->GetZoom() != 120; }, 3000);
    EXPECT_EQ(run.pane->GetZoom(), 150);
    run.pane->SetZoomDelayed(110, 10);
    EXPECT_TRUE(WaitFor([&] { return run.pane->GetZoom() == 110; }, 3000));
    EXPECT_FALSE(run.pane->IsLoaded());
    run.pane->SetLoaded(true);
    // The render process ends: the page is no longer loaded.
    run.pane->LoadUrl("chrome://kill");
    EXPECT_TRUE(WaitFor([&] { return !run.pane->IsLoaded(); }, 15000));
    run.pane->SetSpellCheckDictionaries({"en-US"});
    EXPECT_EQ(run.Page().profile()->spellCheckLanguages(), QStringList{"en-US"});
    EXPECT_TRUE(run.pane->GetDraggedFileNames().isEmpty());

    // Without a page, statements go nowhere and nothing fails.
    QWebEngineView bare;
    NoteEditorPaneViewImpl view(&bare, &bare, AppPageUrlBase.toString(), GetBrowserProfile());
    bare.setPage(nullptr);
    view.ExecuteJavaScript("editor.undo();");
  });
}

}  // namespace
}  // namespace Kestrin
