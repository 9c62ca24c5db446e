/*
 * Builds the Debug menu's items and holds the code they run. FillDebugMenu goes on to
 * AddDebugItems only where kDeveloperToolsPresent is true, and AddDebugItems turns a local table
 * into menu actions that each run a stored lambda. The lambdas keep references to the window's
 * views, requests and parts and look up the active frame or the tool at the moment of the click,
 * so these objects must live as long as the menu's actions can fire. CrashOnRequest stands apart
 * from the table and takes its exception to the crash report itself.
 */
#include "mainwindow/debug_menu.h"

#include <QMenu>
#include <QMessageBox>

#include "base/ui_texts.h"
#include "commands/shared_main_core.h"
#include "commands/window_requests.h"
#include "commands/window_view_host.h"
#include "logging/logger.h"
#include "mainwindow/main_window_parts.h"
#include "platform/res_string.h"
#include "sessions/view.h"
#include "settings/developer_tools.h"
#include "startup/app.h"
#include "startup/guarded_application.h"
#include "widgets/diagnostics.h"
#include "widgets/shared_resources.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// Runs the tool on the window's active view frame; nothing without a frame or a tool.
template <class Tool, class... Args>
void OnActiveFrame(WindowViewHost& views, const Tool& tool, Args... args) {
  ViewFrameCore* frame = views.GetActiveViewFrame();
  // An empty std::function tests false here; calling one would throw std::bad_function_call.
  if (frame == nullptr || !tool) return;
  tool(*frame, args...);
}

void RunSandbox() {
  TaskDialog dialog;
  dialog.SetIcon(TaskDialog::Information)
      .SetMessage(QString::fromLatin1(kSandboxMessage))
      .SetVerification(QString::fromLatin1(kSandboxVerification), false);
  // The dialog has to finish before IsVerificationChecked is read below, so its result is kept in
  // a variable first.
  const bool accepted = dialog.Execute();
  if (SharedMainCore* shared = GetSharedMainCore())
    shared->PostNotification(QStringLiteral("Debug"),
                             SandboxResultText(accepted, dialog.IsVerificationChecked()), 0);
}

void ReloadNotebook(WindowViewHost& views, WindowRequests& requests) {
  ViewFrameCore* frame = views.GetActiveViewFrame();
  View* view = frame != nullptr ? frame->GetView() : nullptr;
  // Covers both a window without a frame and a frame without a view.
  if (view == nullptr) return;
  try {
    requests.PostReopenNotebook(view->GetCoreSession()->GetFileName());
  } catch (const std::exception&) {
    // The notebook closed meanwhile: nothing to reload.
  }
}

void RefreshTree(WindowViewHost& views) {
  // The item needs a frame; without one it does nothing rather than fail.
  ViewFrameCore* frame = views.GetActiveViewFrame();
  if (frame == nullptr) return;
  // Starts before the branch, so either kind of rebuild is timed. FormatTiming is evaluated as an
  // argument before the box opens, so the time the box stays on screen does not count.
  StartTiming();
  if (frame->GetActiveListKind() == NoteListKind::kFlatList) {
    // A flat list without an active perspective rebuilds nothing, but the timing box still
    // appears.
    if (KestrinCore::Perspective* perspective = frame->GetView()->GetActivePerspective())
      frame->RebuildNoteList(*perspective, true);
  } else {
    frame->RebuildOutlineTree();
  }
  QMessageBox::information(views.GetForm(), QStringLiteral("Debug"), FormatTiming(QString()));
}

void GenerateImagesNow() {
  if (SharedResources == nullptr) return;
  // A failure ends as a warning in the log instead of leaving the menu's slot; without a logger it
  // is dropped.
  try {
    GenerateImages(*SharedResources, GetGeneratedImagesFolder());
  } catch (const std::exception& error) {
    if (Logger* logger = GetLogger())
      logger->Warning(QStringLiteral("Generate Images: ") + QString::fromUtf8(error.what()),
                      __FILE__, __LINE__);
  }
}

}  // namespace

QString SandboxResultText(bool accepted, bool checked) {
  return accepted && checked ? QStringLiteral("Accepted and checked.")
                             : QStringLiteral("Not accepted or not checked.");
}

void CrashOnRequest() {
  // The null test comes first, so the question is asked only when there is an application to ask
  // it. Any answer but Yes ends here.
  if (theApp == nullptr || theApp->AskYesNo(LoadResString(Reconst::DebugCrashQuestion),
                                            DialogAnswer::Yes) != DialogAnswer::Yes)
    return;
  // The error is caught at once because std::current_exception gives it only while a handler is
  // active; the catch-all takes it whatever its type.
  try {
    RaiseTestException();
  } catch (...) {
    ReportEventException(std::current_exception());
  }
}

void FillDebugMenu(WindowViewHost& views, WindowRequests& requests, const MainWindowParts& parts,
                   QMenu& menu) {
  if (kDeveloperToolsPresent) AddDebugItems(views, requests, parts, menu);
}

void AddDebugItems(WindowViewHost& views, WindowRequests& requests, const MainWindowParts& parts,
                   QMenu& menu) {
  // One row per item. Rows that leave out afterCrash get false and land before the crash item.
  struct Item {
    const char* name;
    const char* caption;
    std::function<void()> run;
    bool afterCrash = false;
  };
  const Item items[] = {
      {"DebugSandboxFunctionMenuItem", "&Sandbox Function", [] { RunSandbox(); }},
      {"DebugReloadNotebookMenuItem", "Reload Notebook",
       [&views, &requests] { ReloadNotebook(views, requests); }},
      {"DebugRefreshMenuItem", "&Refresh Tree", [&views] { RefreshTree(views); }},
      {"DebugFillDatesMenuItem", "Fill Dates",
       [&views, &parts] { OnActiveFrame(views, parts.noteTools.fillDates); }},
      {"DebugRemoveTextsMenuItem", "Remove Texts",
       [&views, &parts] { OnActiveFrame(views, parts.noteTools.removeTexts); }},
      {"DebugPurgeOpenNotebooksMenuItem", "Purge Open Notebooks",
       [&parts] {
         // Read at the click, not when the menu is built, so a purge tool set later is still
         // found.
         if (const auto& purge = parts.purgeOpenNotebooks) purge();
       }},
      {"DebugGenerateDiaryUsMenuItem", "Generate Diary (US)",
       [&views, &parts] { OnActiveFrame(views, parts.noteTools.generateDiary, false); }},
      {"DebugGenerateDiaryMenuItem", "Generate Diary (Non-US)",
       [&views, &parts] { OnActiveFrame(views, parts.noteTools.generateDiary, true); }},
      {"DebugGenerateImagesMenuItem", "Generate Images", [] { GenerateImagesNow(); }},
      {"DebugTinyMceInterfaceMenuItem", "Toggle &Tiny Mce Interface",
       [&views] {
         if (ViewFrameCore* frame = views.GetActiveViewFrame()) frame->ToggleEditorFullScreen();
       },
       true},
      {"DebugChromiumToolsMenuItem", "Show &Debug Tools (Editor)",
       [&views, &parts] { OnActiveFrame(views, parts.frameTools.showEditorDevTools); }, true},
      {"DebugChromiumBrowserToolsMenuItem", "Show Debug Tools (&Browser)",
       [&views, &parts] { OnActiveFrame(views, parts.frameTools.showBrowserDevTools); }, true},
  };
  // The crash item comes from the window's actions; these go around it, as the menu lists them.
  QAction* crash = nullptr;
  // If no action has this name, crash stays null and every item is appended in table order.
  for (QAction* action : menu.actions())
    if (action->objectName() == QLatin1String("DebugCrash")) crash = action;
  for (const Item& item : items) {
    auto* action = new QAction(QString::fromLatin1(item.caption), &menu);
    // Inserting before the same action each time keeps the table's order: A then B gives A, B,
    // DebugCrash. A null position appends, which puts the last three rows behind the crash item.
    menu.insertAction(item.afterCrash ? nullptr : crash, action);
    action->setObjectName(QString::fromLatin1(item.name));
    action->setToolTip(QString::fromLatin1(item.caption).remove(u'&'));
    // The connection keeps its own copy of run, so the table may go out of scope when this method
    // returns. The menu as context ends the connection when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, &menu, item.run);
  }
}

}  // namespace Kestrin
