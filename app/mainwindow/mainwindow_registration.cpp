#include "mainwindow/mainwindow_registration.h"

#include <QApplication>
#include <memory>

#include "commands/application_commands.h"
#include "commands/notebook_open.h"
#include "commands/web_clips.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"

namespace Kestrin {
namespace {

std::unique_ptr<TSharedMain> sharedMain;

void StartMainWindow() {
  sharedMain = std::make_unique<TSharedMain>();
  RegisterApplicationCommands(*sharedMain->GetApplicationBucket());
  if (!sharedMain->Listen()) qWarning("Kestrin: later starts cannot reach this instance");
  SetMainWindowFactory([](SharedMainCore&) -> MainCore* { return CreateMainWindow(); });
  SetClipHandlers(&HandleFieldsClip, &HandleJsonClip);
  SetReopenNotebookHandler(&ReopenNotebook);
}

void StopMainWindow() {
  if (sharedMain) sharedMain->FormDestroy();
  // What the exit path has not freed (a run that ended without it).
  FreeMainWindows();
  SetClipHandlers({}, {});
  SetReopenNotebookHandler({});
  SetMainWindowFactory({});
  sharedMain.reset();
}

// Every start-up step is done, so the services hear the started event.
void RunEventLoop() {
  sharedMain->FormCreate();
  QApplication::exec();
}

}  // namespace

void RegisterMainWindow(ProgramRegistry& registry) {
  registry.AddStartUp(&StartMainWindow);
  registry.SetRun(&RunEventLoop);
  registry.AddShutDown(&StopMainWindow);
}

}  // namespace Kestrin
