/*
 * Runs the whole program once with the settings and sessions registered, and checks that the
 * session objects exist during the run and are gone afterwards. A start-up step records what it
 * sees in a static record, which is judged together with the exit code once the run has returned.
 * All this happens in a child process whose exit code is the test's result.
 */
#include "sessions/sessions_registration.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "sessions/core_session_collection.h"
#include "sessions/open_core_sessions.h"
#include "sessions/schema_monitor_service.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"

namespace Kestrin {
namespace {

struct Seen {
  bool listDuringRun = false;
  bool emptyDuringRun = false;
  bool collectionDuringRun = false;
  bool monitorTicksDuringRun = false;
};

// The program's run as main composes it, in a home of its own: 0 when the open notebooks were
// there during the run and gone after it.
int RunComposedProgram() {
  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  // A runtime directory is expected to be open to its owner alone.
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder.path() + "/.local/share").toUtf8());
  // Chromium, on which Qt WebEngine is built, refuses to run as root with its sandbox on.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  // Static, so the start-up step can reach it without a capture.
  static Seen seen;
  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterSessions(registry);
  // Added after RegisterSessions, so that the sessions' own start-up step comes before this look
  // at them.
  registry.AddStartUp([] {
    seen.listDuringRun = GetOpenCoreSessions() != nullptr;
    // The list is asked only when it exists; a missing one leaves both flags false.
    seen.emptyDuringRun = seen.listDuringRun && GetOpenCoreSessions()->IsEmpty();
    seen.collectionDuringRun = GetCoreSessionCollection() != nullptr;
    seen.monitorTicksDuringRun =
        GetSchemaMonitorService() != nullptr && GetSchemaMonitorService()->IsTimerActive();
  });
  char program[] = "kestrin";
  char minimized[] = "/m";
  char* argv[] = {program, minimized, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  const bool goneAfter = GetOpenCoreSessions() == nullptr &&
                         GetCoreSessionCollection() == nullptr &&
                         GetSchemaMonitorService() == nullptr;
  return exitCode == 0 && seen.listDuringRun && seen.emptyDuringRun && seen.collectionDuringRun &&
                 seen.monitorTicksDuringRun && goneAfter
             ? 0
             : 1;
}

TEST(ProgramEntrySessionsTest, TheRunHoldsTheOpenNotebooksAndLeavesNoneBehind) {
  // In a process of its own, where no other test made an application object.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // RunComposedProgram has returned before std::exit is called, so its temporary folder is already
  // removed by then.
  EXPECT_EXIT(std::exit(RunComposedProgram()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
