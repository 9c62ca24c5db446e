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

void StopMainWindow() { sharedMain.reset(); }

void RunEventLoop() { QApplication::exec(); }

}  // namespace

void RegisterMainWindow(ProgramRegistry& registry) {
  registry.AddStartUp(&StartMainWindow);
  registry.SetRun(&RunEventLoop);
  registry.AddShutDown(&StopMainWindow);
}

}  // namespace Kestrin
