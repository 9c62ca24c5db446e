// Prints what one state refresh of all of a main window's actions costs: the window is built
// offscreen, one command of every identifier answers from the application bucket, and the
// update of the visible bars that follows a keystroke or a focus change is repeated and timed.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#include "base/command_ids.h"
#include "base/test_commands.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/window_toolbars.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/main_window.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Kestrin::TestSharedMainCore applicationObject;
  Kestrin::MainFormCollection& collection = applicationObject.GetMainForms();
  Kestrin::CommandBucket bucket;
  for (const std::string& id : Kestrin::GetCommandIdentifiers()) {
    auto command = std::make_unique<Kestrin::TestCommand>();
    command->caption = QString::fromStdString(id);
    bucket.Add(id, std::move(command));
  }
  applicationObject.bucket = &bucket;

  auto* window = Kestrin::CreateMainWindow();
  window->show();
  QApplication::processEvents();
  const QList<QAction*> actions = window->As<Kestrin::WindowToolbars>().GetActionList();
  Kestrin::ActionUpdater& updater = window->GetActionUpdater();
  updater.Stop();
  // The first refresh sets every caption; later ones find nothing changed, as most updates do.
  updater.UpdateActions(actions);

  constexpr int kRounds = 200;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kRounds; ++i) updater.UpdateActions(actions);
  const double allMs = timer.nsecsElapsed() / 1e6 / kRounds;
  timer.restart();
  for (int i = 0; i < kRounds; ++i) updater.UpdateVisibleBars();
  const double barsMs = timer.nsecsElapsed() / 1e6 / kRounds;

  std::printf("actions: %lld\n", static_cast<long long>(actions.size()));
  std::printf("refresh of all actions: %.3f ms (target under 5 ms)\n", allMs);
  std::printf("one update after an input (visible toolbars and status bar buttons): %.3f ms\n",
              barsMs);

  collection.Remove(&window->Core());
  delete window;
  return allMs < 5.0 ? 0 : 1;
}
