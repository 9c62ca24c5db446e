#include "mainwindow/debug_menu.h"

#include <QMenu>
#include <QMessageBox>

#include "base/ui_texts.h"
#include "commands/shared_main_core.h"
#include "logging/logger.h"
#include "mainwindow/main_window.h"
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
void OnActiveFrame(TMain& window, const Tool& tool, Args... args) {
  ViewFrameCore* frame = window.GetActiveViewFrame();
  if (frame == nullptr || !tool) return;
  tool(*frame, args...);
}

void RunSandbox() {
  TaskDialog dialog;
  dialog.SetIcon(TaskDialog::Information)
      .SetMessage(QString::fromLatin1(kSandboxMessage))
      .SetVerification(QString::fromLatin1(kSandboxVerification), false);
  const bool accepted = dialog.Execute();
  if (SharedMainCore* shared = GetSharedMainCore())
    shared->PostNotification(QStringLiteral("Debug"),
                             SandboxResultText(accepted, dialog.IsVerificationChecked()), 0);
}

void ReloadNotebook(TMain& window) {
  ViewFrameCore* frame = window.GetActiveViewFrame();
  View* view = frame != nullptr ? frame->GetView() : nullptr;
  if (view == nullptr) return;
  try {
    window.PostReopenNotebook(view->GetCoreSession()->GetFileName());
  } catch (const std::exception&) {
    // The notebook closed meanwhile: nothing to reload.
  }
}

void RefreshTree(TMain& window) {
  // The item needs a frame; without one it does nothing rather than fail.
  ViewFrameCore* frame = window.GetActiveViewFrame();
  if (frame == nullptr) return;
  StartTiming();
  if (frame->GetActiveListKind() == NoteListKind::kFlatList) {
    if (KestrinCore::Perspective* perspective = frame->GetView()->GetActivePerspective())
      frame->RebuildNoteList(*perspective, true);
  } else {
    frame->RebuildOutlineTree();
  }
  QMessageBox::information(&window, QStringLiteral("Debug"), FormatTiming(QString()));
}

void GenerateImagesNow() {
  if (SharedResources == nullptr) return;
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
  if (theApp == nullptr || theApp->AskYesNo(LoadResString(Reconst::DebugCrashQuestion),
                                            DialogAnswer::Yes) != DialogAnswer::Yes)
    return;
  try {
    RaiseTestException();
  } catch (...) {
    ReportEventException(std::current_exception());
  }
}

void FillDebugMenu(TMain& window, QMenu& menu) {
  if (kDeveloperToolsPresent) AddDebugItems(window, menu);
}

void AddDebugItems(TMain& window, QMenu& menu) {
  struct Item {
    const char* name;
    const char* caption;
    std::function<void()> run;
    bool afterCrash = false;
  };
  const Item items[] = {
      {"DebugSandboxFunctionMenuItem", "&Sandbox Function", [] { RunSandbox(); }},
      {"DebugReloadNotebookMenuItem", "Reload Notebook", [&window] { ReloadNotebook(window); }},
      {"DebugRefreshMenuItem", "&Refresh Tree", [&window] { RefreshTree(window); }},
      {"DebugFillDatesMenuItem", "Fill Dates",
       [&window] { OnActiveFrame(window, window.GetParts().noteTools.fillDates); }},
      {"DebugRemoveTextsMenuItem", "Remove Texts",
       [&window] { OnActiveFrame(window, window.GetParts().noteTools.removeTexts); }},
      {"DebugPurgeOpenNotebooksMenuItem", "Purge Open Notebooks",
       [&window] {
         if (const auto& purge = window.GetParts().purgeOpenNotebooks) purge();
       }},
      {"DebugGenerateDiaryUsMenuItem", "Generate Diary (US)",
       [&window] { OnActiveFrame(window, window.GetParts().noteTools.generateDiary, false); }},
      {"DebugGenerateDiaryMenuItem", "Generate Diary (Non-US)",
       [&window] { OnActiveFrame(window, window.GetParts().noteTools.generateDiary, true); }},
      {"DebugGenerateImagesMenuItem", "Generate Images", [] { GenerateImagesNow(); }},
      {"DebugTinyMceInterfaceMenuItem", "Toggle &Tiny Mce Interface",
       [&window] {
         if (ViewFrameCore* frame = window.GetActiveViewFrame()) frame->ToggleEditorFullScreen();
       },
       true},
      {"DebugChromiumToolsMenuItem", "Show &Debug Tools (Editor)",
       [&window] { OnActiveFrame(window, window.GetParts().frameTools.showEditorDevTools); }, true},
      {"DebugChromiumBrowserToolsMenuItem", "Show Debug Tools (&Browser)",
       [&window] { OnActiveFrame(window, window.GetParts().frameTools.showBrowserDevTools); },
       true},
  };
  // The crash item comes from the window's actions; these go around it, as the menu lists them.
  QAction* crash = nullptr;
  for (QAction* action : menu.actions())
    if (action->objectName() == QLatin1String("DebugCrash")) crash = action;
  for (const Item& item : items) {
    auto* action = new QAction(QString::fromLatin1(item.caption), &menu);
    menu.insertAction(item.afterCrash ? nullptr : crash, action);
    action->setObjectName(QString::fromLatin1(item.name));
    action->setToolTip(QString::fromLatin1(item.caption).remove(u'&'));
    QObject::connect(action, &QAction::triggered, &menu, item.run);
  }
}

}  // namespace Kestrin
