#include "mainwindow/debug_menu.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>

#include "commands/shared_main_core.h"
#include "logging/logger.h"
#include "mainwindow/main_window.h"
#include "sessions/view.h"
#include "settings/developer_tools.h"
#include "widgets/shared_resources.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

void RunSandbox() {
  TaskDialog dialog;
  dialog.SetIcon(TaskDialog::Information)
      .SetMessage(QString::fromLatin1(kSandboxMessage))
      .SetVerification(QString::fromLatin1(kSandboxVerification), false);
  const bool accepted = dialog.Execute();
  if (SharedMainCore* shared = GetSharedMainCore())
    shared->PostNotification(QStringLiteral("Debug"), SandboxResultText(accepted, dialog.IsVerificationChecked()), 0);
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
  QElapsedTimer stopwatch;
  stopwatch.start();
  if (frame->GetNoteListKind() == NoteListKind::kFlatList) {
    if (KestrinCore::Perspective* perspective = frame->GetView()->GetActivePerspective())
      frame->RebuildNoteList(*perspective, true);
  } else {
    frame->RebuildOutlineTree();
  }
  QMessageBox::information(&window, QStringLiteral("Debug"),
                           QStringLiteral("%1 took %2 milliseconds.")
                               .arg(QStringLiteral("Operation"))
                               .arg(stopwatch.elapsed()));
}

void GenerateImagesNow() {
  if (SharedResources == nullptr) return;
  try {
    GenerateImages(*SharedResources, GetGeneratedImagesFolder());
  } catch (const std::exception& error) {
    if (Logger* logger = GetLogger())
      logger->Warning(QStringLiteral("Generate Images: ") + QString::fromUtf8(error.what()), __FILE__, __LINE__);
  }
}

}  // namespace

QString SandboxResultText(bool accepted, bool checked) {
  return accepted && checked ? QStringLiteral("Accepted and checked.") : QStringLiteral("Not accepted or not checked.");
}

void FillDebugMenu(TMain& window, QMenu& menu) {
  if (!kDeveloperToolsPresent) return;
  struct Item {
    const char* name;
    const char* caption;
    std::function<void()> run;
  };
  const Item items[] = {
      {"DebugSandboxFunctionMenuItem", "&Sandbox Function", [] { RunSandbox(); }},
      {"DebugReloadNotebookMenuItem", "Reload Notebook", [&window] { ReloadNotebook(window); }},
      {"DebugRefreshMenuItem", "&Refresh Tree", [&window] { RefreshTree(window); }},
      {"DebugGenerateImagesMenuItem", "Generate Images", [] { GenerateImagesNow(); }},
  };
  for (const Item& item : items) {
    QAction* action = menu.addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setToolTip(QString::fromLatin1(item.caption).remove(u'&'));
    QObject::connect(action, &QAction::triggered, &menu, item.run);
  }
}

}  // namespace Kestrin
