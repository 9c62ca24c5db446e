// The note editor through the program's real start: the program's engine, scheme and notebook
// rules serve a real note to the editor page, and the browser editor adaptor formats it and
// takes the change back. The run happens in a process of its own, as the engine starts once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "commands/notebook_open.h"
#include "editor/browser_utils.h"
#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/editor_page.h"
#include "editor/note_editor_pane_view.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/note_facade.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "startup/app.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"
#include "startup/program_entry.h"
#include "startup/stream_holder.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace editor_program_test {

// Runs the note editor from end to end inside a started program. RunEditorScenario prepares a home
// folder, starts the program and hands it EditARealNote, which builds a note, loads it into a
// browser page, formats one word and undoes that. Each step writes its result into an Outcome,
// which is checked only after the program has returned. A run that stops early leaves the later
// fields at their defaults, so a step that was never reached reads as failed.
struct Outcome {
  bool opened = false;
  bool loaded = false;
  bool bold = false;
  int size = 0;
  bool undone = false;
  QString content;
};

// Returns at the first step without which the rest has no meaning: no open notebook, or a page
// that never shows the note. Everything in between goes through the same objects the program uses,
// so the order of setup below matters.
void EditARealNote(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Editor.knb"));
  outcome.opened = OpenOrCreateNotebookFile(file, true, QString());
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (!outcome.opened || session == nullptr) return;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  const NoteFacade note(manager.GetOutline(section->GetId())->AddTopLevelNote(), &manager);
  note.SetContentUtf8("<p>some words here</p>");
  manager.Flush();

  // The editor page as the note editor pane loads it.
  QWebEngineView browser;
  browser.resize(800, 600);
  // The pane and the adaptor both hold the browser, so they are declared after it; locals are
  // destroyed in reverse order and the browser goes last.
  const std::unique_ptr<NoteEditorPaneView> pane =
      CreateNoteEditorPaneView(&browser, &browser, AppPageUrlBase.toString(), GetBrowserProfile());
  ChromiumRichEditorAdaptor editor(&browser);
  browser.show();
  const QString noteId = UuidToUnicodeString(note.GetNote()->GetId());
  EditorStartPage start;
  start.cssName = QStringLiteral("prism.css");
  start.noteId = noteId;
  start.contentResourceId = UuidToUnicodeString(note.GetContentResourceId().Get());
  start.hasContent = true;
  start.cursorPosition = BuildNoCursorPosition();
  start.pageContext = BuildEditorPageContext(QString());
  start.editorOptions = BuildEditorOptions({});
  const QString html = FillEditorStartPage(theApp->LoadResourceText(kEditorPageTemplate), start);
  auto stream = std::make_unique<QBuffer>();
  stream->setData(html.toUtf8());
  // The same key goes into the stream holder here and into the page address below; the two must
  // match. The stream is put in place before LoadUrl, so it is there when the page asks for it.
  const QString key = noteId + QStringLiteral("/1");
  theApp->GetStreamHolder()->Put(key, std::move(stream));
  pane->LoadUrl(
      QStringLiteral("kestrin://app/?session-id=%1&note-id=%2&initial-content-stream-id=%3"
                     "&random=1")
          .arg(session->GetId())
          .arg(noteId, key));
  auto* page = browser.page();
  auto eval = [&](const char* script) { return RunScript(*page, QString::fromLatin1(script)); };
  // The page loads asynchronously, so this polls for up to 30 seconds. The window.editor test
  // keeps the script from failing while the page has not defined it yet, and comparing the text
  // proves that the note's content has arrived, not just an empty editor.
  outcome.loaded = WaitFor(
      [&] {
        return eval(
                   "window.editor && editor.isReady() && "
                   "editor.root_().textContent === 'some words here'")
            .toBool();
      },
      30000);
  if (!outcome.loaded) return;

  // Selects one word in the paragraph's text node. "some " fills offsets 0 to 4, so the range from
  // 5 to 10, whose end is exclusive, covers "words". The selection is made by script, so
  // nodeChanged is called to let the editor notice it.
  eval(
      "var ed = editor.editor_; var t = ed.getBody().querySelector('p').firstChild;"
      "var r = ed.dom.createRng(); r.setStart(t, 5); r.setEnd(t, 10); ed.selection.setRng(r);"
      "ed.nodeChanged();");
  // The page reports its selection back with a delay, so the formatting waits until the adaptor
  // knows of it.
  WaitFor([&] { return editor.HasSelection(); }, 5000);
  FontFormatting change;
  change.SetStyle(FontStyle::Bold, true);
  change.SetSize(14);
  editor.ApplyFontFormatting(change);
  // Waits for both parts of the change. The values are then read once more on their own, so that
  // after a timeout the expectations show which part is missing.
  WaitFor([&] { return IsFontStyleActive(editor, FontStyle::Bold) && GetFontSize(editor) == 14; },
          10000);
  outcome.bold = IsFontStyleActive(editor, FontStyle::Bold);
  outcome.size = GetFontSize(editor);
  editor.Undo();
  // Bold and size were applied as one change and a single Undo has to take back both. The wait
  // looks at bold only; a size left behind would show as extra markup in the content read next.
  outcome.undone = WaitFor([&] { return !IsFontStyleActive(editor, FontStyle::Bold); }, 10000);
  outcome.content = eval("editor.editor_.getContent()").toString();
  GetOpenCoreSessions()->Close(session->GetId());
}

// The program's start in a fresh home, past the first-run wizard; 0 without failures.
int RunEditorScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  // The outcome is captured by reference, which is sound because it lives in this function until
  // the program has returned.
  const int result = RunRealProgram([&outcome] {
    ProgramSharedMain()->FormCreate();
    EditARealNote(outcome);
  });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(outcome.opened);
    // An assertion, not an expectation: it ends the checks here, so a page that did not load is
    // reported without four further failures that follow from it.
    ASSERT_TRUE(outcome.loaded);
    EXPECT_TRUE(outcome.bold);
    EXPECT_EQ(outcome.size, 14);
    EXPECT_TRUE(outcome.undone);
    EXPECT_EQ(outcome.content, "<p>some words here</p>");
  });
}

TEST(ChromiumRichEditorAdaptorProgramTest, ARealNoteIsFormattedAndTheChangeTakenBack) {
  // With this style the child process runs the test binary anew up to the statement below, where
  // the fast style would only fork, so the program starts without threads or state inherited from
  // the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunEditorScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace editor_program_test
}  // namespace Kestrin
