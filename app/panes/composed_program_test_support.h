// What the panes' program tests share: a run of the program as main composes it with the
// settings, sessions, commands, panes, main window and views, in a home of its own, inspected
// from within the run; the first check that fails ends the inspection and fails the run.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "commands/commands_registration.h"
#include "commands/window_view_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/mainwindow_registration.h"
#include "panes/panes_registration.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/views_registration.h"

namespace Kestrin {

// Empty when every check held, else the first that failed.
inline QString inspectionFailure = QStringLiteral("did not run");

#define CHECK(condition)                                       \
  if (!(condition)) {                                          \
    ::Kestrin::inspectionFailure = QStringLiteral(#condition); \
    return;                                                    \
  }

// The title of the window's active view, empty without one.
inline QString ActiveTitle(TMain& window) {
  View* view = window.As<WindowViewHost>().GetActiveView();
  return view != nullptr ? view->GetTitle() : QString();
}

// 0 when the program ran and `inspect`, given the folder of the run's notebooks, cleared the
// failure; the failed check is printed. `adding` adds the test's own items to the registry after
// the program's.
inline int RunProgramAndInspect(void (*inspect)(const QString& folder),
                                const std::function<void(ProgramRegistry&)>& adding = {}) {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return -1;

  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterSessions(registry);
  RegisterCommands(registry);
  RegisterPanes(registry);
  RegisterMainWindow(registry);
  RegisterViews(registry);
  if (adding) adding(registry);
  const QString notebooks = folder.path();
  registry.SetRun([notebooks, inspect] { inspect(notebooks); });
  char program[] = "kestrin";
  char minimized[] = "/m";
  char* argv[] = {program, minimized, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  if (!inspectionFailure.isEmpty()) fprintf(stderr, "failed: %s\n", qPrintable(inspectionFailure));
  return exitCode == 0 && inspectionFailure.isEmpty() ? 0 : 1;
}

}  // namespace Kestrin
