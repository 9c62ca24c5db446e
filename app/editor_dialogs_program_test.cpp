// The editor's dialogs through the program's real start: the link dialog lists the notes of a
// real window's sections and its note link goes into the real editor page, and the View find
// commands make and show the window's one find dialog, whose search selects the hit in the page.
// Each run happens in a process of its own, as the browser engine starts once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/editor_adaptor.h"
#include "commands/application_windows.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_panes.h"
#include "editor/find_replace_dialog.h"
#include "editor/hyperlink_dialog.h"
#include "forms/view_frame.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/app_link_utils.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace editor_dialogs_program_test {

// What OpenNotebook hands to a test. The pointers are borrowed from the running program and are of
// use only while it runs; alpha and beta are the ids of the two top-level notes.
struct Notebook {
  TMain* main = nullptr;
  View* view = nullptr;
  TViewFrame* frame = nullptr;
  QWebEnginePage* page = nullptr;
  AutoUuid alpha;
  AutoUuid beta;
};

// Answers the empty text until the editor has been created and is ready, so callers can poll from
// the start without a script error.
QString PageText(QWebEnginePage& page) {
  return RunScript(page, QStringLiteral(
                             "window.editor && editor.isReady() ? editor.root_().textContent : ''"))
      .toString();
}

// A section "Tasks" with "Alpha" (and its child) and "Beta", open in the first window, with
// Alpha shown in the editor page. False when any step failed.
bool OpenNotebook(Notebook& notebook) {
  const QString file = QDir::current().filePath(QStringLiteral("Dialogs.knb"));
  if (!OpenOrCreateNotebookFile(file, true, QString())) return false;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return false;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  // The order of these calls fixes the tree that the link test expects: Alpha, its child one level
  // below, then Beta.
  KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
  const NoteFacade alpha(outline->AddTopLevelNote(), &manager);
  alpha.SetTitle(QStringLiteral("Alpha"));
  alpha.SetContentUtf8("<p>some words here</p>");
  const NoteFacade child(outline->AddLastChild(alpha.GetNote()), &manager);
  child.SetTitle(QStringLiteral("Alpha child"));
  const NoteFacade beta(outline->AddTopLevelNote(), &manager);
  beta.SetTitle(QStringLiteral("Beta"));
  notebook.alpha = AutoUuid(alpha.GetNote()->GetId());
  notebook.beta = AutoUuid(beta.GetNote()->GetId());
  manager.Flush();

  notebook.main = MainWindowOf(GetMainFormCollection()->GetAll()[0].Get());
  if (notebook.main == nullptr) return false;
  notebook.main->show();
  Window* window = notebook.main->As<MainWindowRole>().GetWindow();
  // The view is looked up by session and section id, so the section must exist by now.
  notebook.view = window->FindSectionView(session, section->GetId());
  if (notebook.view == nullptr) return false;
  window->ActivateView(notebook.view);
  // Lets the work queued by showing the window and activating the view run before the frame is
  // asked for.
  QApplication::processEvents();
  notebook.frame = dynamic_cast<TViewFrame*>(notebook.view->GetFrameCore());
  if (notebook.frame == nullptr) return false;
  // The browser widget is found by its object name; renaming it in the frame makes this function
  // answer false.
  auto* browser = notebook.frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  if (browser == nullptr) return false;
  notebook.page = browser->page();
  notebook.view->GetActiveNoteList()->SelectNote(notebook.alpha.Get());
  notebook.frame->ScheduleShowNoteText(0);
  // The text must match exactly, so an empty page or another note's content does not pass. The
  // second wait is for an editor that takes changes, as the link test inserts into it. Together
  // they may last 40 seconds.
  return WaitFor([&] { return PageText(*notebook.page) == QStringLiteral("some words here"); },
                 30000) &&
         WaitFor([&] { return notebook.frame->GetNoteEditorAdaptor()->IsEditable(); }, 10000);
}

// Runs the first function inside the started program and the second after the program has ended,
// so the two can share plain values only, not windows or pages. The result becomes the exit code
// of the test's process: 2 when the home folder could not be prepared, otherwise what RunReporting
// answers for the checks.
int RunInProgram(const std::function<void()>& run, const std::function<void()>& check) {
  // Declared first, so the folder is removed only after the program has ended and the checks have
  // run.
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  const int result = RunRealProgram([&run] {
    ProgramSharedMain()->FormCreate();
    run();
  });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    check();
  });
}

// Copies of everything the link test compares. They are filled while the window and dialog exist
// and read when both are gone.
struct LinkOutcome {
  bool opened = false;
  QStringList rows;
  QStringList captions;
  QString link;
  QString expectedLink;
  QString currentLink;
  QString currentCaption;
};

// Works through the link dialog without showing it, then inserts its link into the page and reads
// it back from there. It records values and checks nothing itself; on an early return the outcome
// keeps its defaults.
void InsertNoteLink(LinkOutcome& outcome) {
  Notebook notebook;
  outcome.opened = OpenNotebook(notebook);
  if (!outcome.opened) return;
  THyperlinkDialog dialog;
  // The list of sections must be filled before one can be selected, and the section decides which
  // notes the tree shows.
  FillWindowViewsComboBox(*dialog.GetSectionEdit());
  dialog.SelectSection(notebook.view->GetId());
  dialog.SetPage(THyperlinkDialog::kNotePage);
  TreeList& tree = *dialog.GetLinkTree();
  // GetNext also visits children. Each row gets one space per level, so the child at level 1 reads
  // " Alpha child" and the nesting is compared along with the text.
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    outcome.rows << QString(node->GetLevel(), u' ') + node->GetText();
  // The first note has the focus; moving on replaces its title, not a typed caption.
  outcome.captions << dialog.GetCaption();
  // GetNextSibling steps over Alpha's child and lands on Beta, so the caption should change from
  // "Alpha" to "Beta".
  tree.SetFocusedNode(tree.GetFirstNode()->GetNextSibling());
  outcome.captions << dialog.GetCaption();
  dialog.SetCaption(QStringLiteral("See Beta"));
  // The focus goes away and comes back because a caption that still followed it would now read
  // "Beta" again. It ends on Beta, so the link has that note as its target while the typed caption
  // stays.
  tree.SetFocusedNode(tree.GetFirstNode());
  tree.SetFocusedNode(tree.GetFirstNode()->GetNextSibling());
  outcome.captions << dialog.GetCaption();
  // Closes the dialog as OK would; it was never run modally.
  dialog.done(QDialog::Accepted);
  outcome.link = dialog.GetLink();
  // Built from Beta's id independently of the dialog, so the two links agree only if the dialog
  // took the right note.
  outcome.expectedLink = CreateInternalAppLinkText(notebook.beta.Get(), QString(), QString());

  RichEditorAdaptor& editor = *notebook.frame->GetNoteEditorAdaptor();
  // The caret goes behind Alpha's text, so the link is added there and replaces nothing.
  RunScript(*notebook.page, QStringLiteral("editor.moveCaretToEnd(); editor.editor_.focus();"));
  editor.InsertOrUpdateLink(dialog.GetCaption(), outcome.link);
  WaitFor([&] { return PageText(*notebook.page).contains(QStringLiteral("See Beta")); }, 10000);
  // The caret into the link's text: the page's report names the link.
  RunScript(*notebook.page,
            QStringLiteral("var ed = editor.editor_; var a = ed.getBody().querySelector('a[href]');"
                           "if (a) { var r = ed.dom.createRng(); r.setStart(a.firstChild, 2);"
                           "r.collapse(true); ed.selection.setRng(r); ed.nodeChanged(); }"));
  // The script puts the caret between "Se" and "e" of the link's text and announces the change;
  // the adaptor learns of it later, hence the wait. If the page holds no link, the script does
  // nothing, the wait runs out after 10 seconds and the check finds an empty link.
  WaitFor([&] { return !editor.GetCurrentLink().isEmpty(); }, 10000);
  outcome.currentLink = editor.GetCurrentLink();
  outcome.currentCaption = editor.GetCurrentLinkCaption();
}

TEST(HyperlinkDialogProgramTest, ANoteOfTheWindowsSectionBecomesALinkInTheEditorPage) {
  // In this style the child process starts the test binary afresh and runs just this test, rather
  // than going on from a fork of the parent. The engine thus starts in a clean process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The body runs in the child process, and only its exit code comes back. A failed check inside
  // must therefore turn into a code other than 0 for the test to fail here.
  EXPECT_EXIT(std::exit([] {
                LinkOutcome outcome;
                return RunInProgram(
                    [&] { InsertNoteLink(outcome); },
                    [&] {
                      // Stops the checks when the notebook did not open; the comparisons below
                      // would only report default values.
                      ASSERT_TRUE(outcome.opened);
                      EXPECT_EQ(outcome.rows, (QStringList{"Alpha", " Alpha child", "Beta"}));
                      EXPECT_EQ(outcome.captions, (QStringList{"Alpha", "Beta", "See Beta"}));
                      EXPECT_EQ(outcome.link, outcome.expectedLink);
                      // The link as the page reports it, after going through the editor, must
                      // still equal the one built from the note's id.
                      EXPECT_EQ(outcome.currentLink, outcome.expectedLink);
                      EXPECT_EQ(outcome.currentCaption, "See Beta");
                    });
              }()),
              ::testing::ExitedWithCode(0), "");
}

// The page numbers start at -1, which is no page of the dialog, so a run that ended early cannot
// look like a success.
struct FindOutcome {
  bool opened = false;
  bool madeOnFind = false;
  bool visible = false;
  int findPage = -1;
  bool sameOnReplace = false;
  int replacePage = -1;
  QString selected;
};

// Opens the dialog by command, switches it by a second command and searches by a third, noting
// after each step what the window shows.
void FindThroughTheViewCommands(FindOutcome& outcome) {
  Notebook notebook;
  outcome.opened = OpenNotebook(notebook);
  if (!outcome.opened) return;
  // The main window is made active before each command, since the dialog may have become the
  // active window once shown.
  QApplication::setActiveWindow(notebook.main);
  ExecuteCommand("View.Find", nullptr);
  auto* dialog =
      dynamic_cast<TFindReplaceDialog*>(notebook.main->As<WindowPanes>().FindFindReplaceDialog());
  // The dialog must be a child of this very main window, not a free-standing one.
  outcome.madeOnFind = dialog != nullptr && dialog->parentWidget() == notebook.main;
  if (dialog == nullptr) return;
  outcome.visible = dialog->isVisible();
  outcome.findPage = dialog->GetPages()->currentIndex();
  QApplication::setActiveWindow(notebook.main);
  ExecuteCommand("View.Replace", nullptr);
  // Compares addresses: the second command has to reuse the dialog and turn its page, not make
  // another.
  outcome.sameOnReplace = notebook.main->As<WindowPanes>().FindFindReplaceDialog() == dialog;
  outcome.replacePage = dialog->GetPages()->currentIndex();

  // "Find Next" of the window searches with the dialog's text.
  dialog->GetFindWhatEdit(TFindReplaceDialog::kFindPage)->setEditText(QStringLiteral("words"));
  QApplication::setActiveWindow(notebook.main);
  // The text went into the field of the find page while the replace page was in front, and the
  // command must still search for it. Alpha's text "some words here" holds a single hit.
  ExecuteCommand("View.FindNext", nullptr);
  RichEditorAdaptor& editor = *notebook.frame->GetNoteEditorAdaptor();
  // The selection is made in the page and reported back later, so it is polled. After 10 seconds
  // whatever is selected gets recorded and the check decides.
  WaitFor([&] { return editor.GetSelectedText() == QStringLiteral("words"); }, 10000);
  outcome.selected = editor.GetSelectedText();
}

TEST(FindReplaceDialogProgramTest, TheViewCommandsShowTheWindowsOneDialogAndSearchThePage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A process of its own again, so this run shares no engine, windows or notebook with the link
  // test.
  EXPECT_EXIT(std::exit([] {
                FindOutcome outcome;
                return RunInProgram([&] { FindThroughTheViewCommands(outcome); },
                                    [&] {
                                      ASSERT_TRUE(outcome.opened);
                                      EXPECT_TRUE(outcome.madeOnFind);
                                      EXPECT_TRUE(outcome.visible);
                                      EXPECT_EQ(outcome.findPage, TFindReplaceDialog::kFindPage);
                                      EXPECT_TRUE(outcome.sameOnReplace);
                                      EXPECT_EQ(outcome.replacePage,
                                                TFindReplaceDialog::kReplacePage);
                                      EXPECT_EQ(outcome.selected, "words");
                                    });
              }()),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace editor_dialogs_program_test
}  // namespace Kestrin
