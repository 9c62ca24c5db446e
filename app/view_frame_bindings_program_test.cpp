// The view frame's buttons, items and drop-downs bound to the main window's actions and menus,
// through the program's real start on a real notebook.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace view_frame_bindings_program_test {

// Carries what RunChecks sees inside the running program out to the expectations, which are
// evaluated after the program has ended. The flags start at the value that fails, so a step that
// was not reached cannot pass by accident.
struct Outcome {
  // Keeps this text if the callback is not called, takes the text of the condition that stopped
  // the checks, and is cleared by the last line of RunChecks. An empty string therefore means the
  // checks ran to their end.
  QString failure = QStringLiteral("did not run");
  // Control name → whether it runs the named main-window action.
  std::vector<std::pair<QString, bool>> bound;
  bool notePopupOnMoreButton = false;
  bool notePopupOnMultiSelectButton = false;
  bool newPerspectivePopupOnNewButton = false;
  bool itemFollowsActionText = false;
  bool itemFollowsDisabledAction = false;
  bool filterSetBeforeClear = false;
  bool filterEmptyAfterClear = false;
  QString attachmentCaption;
  QString attachmentHint;
  bool attachmentMenuShown = false;
  bool browserMenuHidden = false;
  bool browserMenuBack = false;
};

// Records the condition's source text and leaves the enclosing function, so it needs a variable
// named outcome in scope and a function that returns void. A null window, for example, is reported
// as "window != nullptr".
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

void RunChecks(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Bound.knb"));
  MakeTasksNotebook(file, QStringLiteral("Alpha"), {QStringLiteral("a")});
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  QApplication::processEvents();
  View* view = window->As<MainWindowRole>().GetWindow()->GetActiveView();
  CHECK(view != nullptr && view->GetFrameCore() != nullptr);
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  CHECK(frame != nullptr);

  const std::pair<const char*, const char*> buttons[] = {
      {"EditorModeButton", "ViewToggleEditorMode"},
      {"NoteListTagsClearButton", "ViewClearNoteListTags"},
      {"PerspectivesButton", "ViewTogglePerspectives"},
      {"WebGoPreviousButton", "WebGoPrevious"},
      {"WebHomeButton", "WebHome"},
      {"WebGoButton", "WebGoLink"}};
  for (const auto& [control, action] : buttons) {
    auto* button = frame->findChild<QToolButton*>(QString::fromLatin1(control));
    // Compares action pointers, so a different action with the same caption does not count. A
    // button that is not found is recorded as unbound instead of stopping the run, which lets one
    // run report several wrong bindings by control name.
    outcome.bound.emplace_back(
        QString::fromLatin1(control),
        button != nullptr && button->defaultAction() != nullptr &&
            button->defaultAction() == window->FindAction(QString::fromLatin1(action)));
  }
  // QAbstractButton has no menu() of its own, so the button is narrowed to one of the two classes
  // that do. The result is null for an unknown name and for a button without a menu.
  auto menuOf = [frame](const char* name) -> QMenu* {
    auto* button = frame->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (auto* tool = qobject_cast<QToolButton*>(button)) return tool->menu();
    if (auto* push = qobject_cast<QPushButton*>(button)) return push->menu();
    return nullptr;
  };
  QMenu* notePopup = window->FindMenu(QStringLiteral("NotePopupMenu"));
  // The null test on the window's menu matters: menuOf also returns null on failure, and two nulls
  // would compare equal.
  outcome.notePopupOnMoreButton =
      notePopup != nullptr && menuOf("MoreNoteOptionsButton") == notePopup;
  outcome.notePopupOnMultiSelectButton =
      notePopup != nullptr && menuOf("MultiSelectMoreNoteOptionsButton") == notePopup;
  QMenu* newPerspective = window->FindMenu(QStringLiteral("NewPerspectivePopupMenu"));
  outcome.newPerspectivePopupOnNewButton =
      newPerspective != nullptr && menuOf("NewPerspectiveButton") == newPerspective;

  // An item shows the action's caption and follows its state.
  auto* renameItem = frame->findChild<QAction*>(QStringLiteral("TagRenameFromEditorMenuItem"));
  QAction* rename = window->FindAction(QStringLiteral("RenameTag"));
  CHECK(renameItem != nullptr && rename != nullptr);
  // The caption must not be empty, since two blank captions would match without any binding.
  outcome.itemFollowsActionText = !rename->text().isEmpty() && renameItem->text() == rename->text();
  auto* deleteItem = frame->findChild<QAction*>(QStringLiteral("DeleteAttachmentMenuItem"));
  QAction* deleteAttachment = window->FindAction(QStringLiteral("DeleteDefaultAttachment"));
  CHECK(deleteItem != nullptr && deleteAttachment != nullptr);
  // QAction signals a change only when its state really changes. Enabling first makes the second
  // call a real change even if the action was disabled from the start.
  deleteAttachment->setEnabled(true);
  deleteAttachment->setEnabled(false);
  outcome.itemFollowsDisabledAction = !deleteItem->isEnabled();

  // The clear button runs the window's command on this view.
  StringCommandArgs tag(QStringLiteral("a"));
  ExecuteCommand("View.ToggleNoteListTag", &tag);
  // Proves that the filter held something, so that finding it empty after the click says something
  // about the button.
  outcome.filterSetBeforeClear = !view->GetViewSession()->GetNoteListTags().empty();
  auto* clear = frame->findChild<QToolButton*>(QStringLiteral("NoteListTagsClearButton"));
  CHECK(clear != nullptr);
  // Brings the action's state up to date before the click, because click() does nothing on a
  // disabled button and a tool button takes its enabled state from its default action.
  window->GetActionUpdater().UpdateActions(
      {window->FindAction(QStringLiteral("ViewClearNoteListTags"))});
  clear->click();
  QApplication::processEvents();
  outcome.filterEmptyAfterClear = view->GetViewSession()->GetNoteListTags().empty();

  // The web toolbar's drop-downs: the attachment's with its shortened name, or the browser's.
  auto* attachmentMenu = frame->findChild<QToolButton*>(QStringLiteral("AttachmentMenu"));
  auto* browserMenu = frame->findChild<QToolButton*>(QStringLiteral("BrowserMenu"));
  CHECK(attachmentMenu != nullptr && browserMenu != nullptr);
  auto* bar = frame->findChild<QToolBar*>(QStringLiteral("WebToolbar"));
  CHECK(bar != nullptr);
  // A widget on a bar shows through its bar item.
  auto shown = [bar](QWidget* widget) {
    for (QAction* item : bar->actions())
      if (bar->widgetForAction(item) == widget) return item->isVisible();
    return false;
  };
  // The name has 38 characters. The caption is expected to have 32 including the two dots at its
  // end, while the tool tip keeps the full name.
  const QString name = QStringLiteral("A rather long attachment file name.pdf");
  frame->ShowAttachmentMenu(name);
  outcome.attachmentCaption = attachmentMenu->text();
  outcome.attachmentHint = attachmentMenu->toolTip();
  outcome.attachmentMenuShown = shown(attachmentMenu);
  outcome.browserMenuHidden = !shown(browserMenu);
  frame->ShowBrowserMenu();
  // Both halves are needed: the browser's drop-down has to return and the attachment's has to go,
  // as the two replace each other.
  outcome.browserMenuBack = shown(browserMenu) && !shown(attachmentMenu);
  outcome.failure.clear();
}

// Exit code 2 marks a home folder that could not be prepared, before the program starts. The
// temporary folder is declared first, so it outlives the program's run and is removed when the
// function returns.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunChecks(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Stops here when the checks broke off, as the remaining fields would then hold only their
    // initial values and bury the real cause.
    ASSERT_EQ(outcome.failure, QString());
    for (const auto& [control, bound] : outcome.bound) EXPECT_TRUE(bound) << control.toStdString();
    EXPECT_TRUE(outcome.notePopupOnMoreButton);
    EXPECT_TRUE(outcome.notePopupOnMultiSelectButton);
    EXPECT_TRUE(outcome.newPerspectivePopupOnNewButton);
    EXPECT_TRUE(outcome.itemFollowsActionText);
    EXPECT_TRUE(outcome.itemFollowsDisabledAction);
    EXPECT_TRUE(outcome.filterSetBeforeClear);
    EXPECT_TRUE(outcome.filterEmptyAfterClear);
    EXPECT_EQ(outcome.attachmentCaption.size(), 32) << outcome.attachmentCaption.toStdString();
    EXPECT_TRUE(outcome.attachmentCaption.endsWith(QStringLiteral("..")));
    EXPECT_EQ(outcome.attachmentHint, QStringLiteral("A rather long attachment file name.pdf"));
    EXPECT_TRUE(outcome.attachmentMenuShown);
    EXPECT_TRUE(outcome.browserMenuHidden);
    EXPECT_TRUE(outcome.browserMenuBack);
  });
}

// The program runs in a child process, which the threadsafe style starts by executing the test
// binary afresh, so its global state does not reach other tests. The parent sees just the exit
// code that RunScenario returns.
TEST(ViewFrameBindingsProgramTest, TheFramesControlsRunTheMainWindowsActionsAndMenus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace view_frame_bindings_program_test
}  // namespace Kestrin
