#include "mainwindow/mainwindow_registration.h"

#include <QApplication>
#include <memory>

#include "commands/application_commands.h"
#include "commands/notebook_open.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"
#include "sessions/core_session_impl.h"
#include "startup/guarded_application.h"

namespace Kestrin {
namespace {

std::unique_ptr<TSharedMain> sharedMain;

void StartMainWindow(const ProgramRegistry& registry) {
  TSharedMain::Parts parts;
  parts.registry = &registry;
  sharedMain = std::make_unique<TSharedMain>(std::move(parts));
  RegisterApplicationCommands(*sharedMain->GetApplicationBucket(),
                              ApplicationCommandPartsOf(registry));
  if (!sharedMain->Listen()) qWarning("Kestrin: later starts cannot reach this instance");
}

void StopMainWindow() {
  if (sharedMain) sharedMain->FormDestroy();
  // What the exit path has not freed (a run that ended without it).
  FreeMainWindows();
  sharedMain.reset();
}

// The application object outlives the hidden one, which answers while it is there.
void HandleEventException(std::exception_ptr exception) {
  if (SharedMainCore* shared = GetSharedMainCore()) shared->OnEventException(exception);
}

// Every start-up step is done, so the services hear the started event.
void RunEventLoop() {
  sharedMain->FormCreate();
  QApplication::exec();
}

}  // namespace

void RegisterMainWindow(ProgramRegistry& registry) {
  // main's registry outlives the run, and every window made from the first takes it on.
  registry.Add(MainWindowMaker{
      [&registry](SharedMainCore&) -> MainCore* { return &CreateMainWindow(&registry)->Core(); }});
  MainWindowParts parts;
  parts.reopenNotebook = &ReopenNotebook;
  registry.Add(std::move(parts));
  registry.Add(EventExceptionHandling{&HandleEventException});
  // The hidden application object hears the notebooks' undone and redone steps while it exists.
  NotebookServiceMakers services;
  services.revisionEvents = &GetSharedMainForm;
  registry.Add(std::move(services));
  // main's registry outlives the run.
  registry.AddStartUp([&registry] { StartMainWindow(registry); });
  registry.SetRun(&RunEventLoop);
  registry.AddShutDown(&StopMainWindow);
}

}  // namespace Kestrin
