#include "panes/panes_registration.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "panes/tree_editor_hint.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"

namespace Kestrin {
namespace {

// The program's run as main composes it, in a home of its own: 0 when the hint window worked
// during the run and was gone after it.
int RunComposedProgram() {
  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder.path() + "/.local/share").toUtf8());
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  static bool shownDuringRun = false;
  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterPanes(registry);
  registry.AddStartUp([] {
    TreeEditorHint* hint = GetTreeEditorHint();
    hint->Clear();
    hint->AddText(QStringLiteral("comment"));
    hint->Format();
    hint->ShowHintWindow();
    shownDuringRun = hint->isVisible() && GetTreeEditorHint() == hint;
  });
  char program[] = "kestrin";
  char minimized[] = "/m";
  char* argv[] = {program, minimized, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  return exitCode == 0 && shownDuringRun && !HasTreeEditorHint() ? 0 : 1;
}

TEST(ProgramEntryPanesTest, TheHintWindowLivesForTheRunOnly) {
  // In a process of its own, where no other test made an application object.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunComposedProgram()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
