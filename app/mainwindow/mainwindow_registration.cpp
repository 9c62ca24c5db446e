#include "mainwindow/mainwindow_registration.h"

#include <QApplication>
#include <memory>

#include "mainwindow/shared_main.h"

namespace Kestrin {
namespace {

std::unique_ptr<TSharedMain> sharedMain;

void StartMainWindow() {
  sharedMain = std::make_unique<TSharedMain>();
  if (!sharedMain->Listen()) qWarning("Kestrin: later starts cannot reach this instance");
}

void StopMainWindow() {
  if (sharedMain) sharedMain->FormDestroy();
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
