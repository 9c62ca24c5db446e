#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include "base/localization_hook.h"
#include "base/ui_texts.h"
#include "logging/logger.h"
#include "platform/command_line.h"
#include "startup/app.h"
#include "startup/engine_set_up.h"
#include "startup/screen_cursors.h"

namespace Kestrin {
namespace {

struct Observed {
  bool appDuringRun = false;
  bool engineDuringRun = false;
  bool cursorsDuringRun = false;
  bool appBeforeExit = false;
  bool cursorsBeforeExit = true;
};
Observed observed;

TEST(ProgramEntryTest, StartsAndShutsDownInOrderAndLeavesNothingBehind) {
  char program[] = "kestrin";
  char minimized[] = "/m";
  char file[] = "/home/user/Unfiled Notes.knb";
  char* argv[] = {program, minimized, file, nullptr};
  int argc = 3;
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder.path() + "/.local/share").toUtf8());
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  QFile keep(folder.filePath(QStringLiteral("keep.txt")));
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.close();

  ProgramRegistry registry;
  // A normal run logs nothing; this one follows every step.
  registry.AddBeforeApplication([] { GetLogger()->SetLevel(LogLevel::Trace); });
  registry.AddStartUp([] {
    observed.appDuringRun = theApp != nullptr;
    observed.engineDuringRun = GetBrowserProfile() != nullptr;
  });
  registry.AddShutDown([] {
    observed.appBeforeExit = theApp != nullptr;
    observed.cursorsBeforeExit = HasScreenCursor(HandPointCursor);
  });
  EXPECT_EQ(RunProgram(argc, argv, registry), 0);

  EXPECT_TRUE(observed.appDuringRun);
  EXPECT_TRUE(observed.engineDuringRun);
  EXPECT_TRUE(observed.appBeforeExit);
  EXPECT_FALSE(observed.cursorsBeforeExit);
  EXPECT_EQ(theApp, nullptr);
  EXPECT_EQ(GetBrowserProfile(), nullptr);
  EXPECT_EQ(GetLogger(), nullptr);

  QFile log(QStringLiteral("Kestrin.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  const char* steps_in_order[] = {
      "Browser schemes registered", "Application object created", "Browser engine set up",
      "Settings loaded", "Application folders created", "Cursors installed", "Application started",
      "Exiting signalled", "Cursors destroyed", "Temporary folder emptied", "Settings released",
      "Application object deleted", "Browser engine released", "Application exited"};
  qsizetype at = 0;
  for (const char* step : steps_in_order) {
    const qsizetype found = text.indexOf(QLatin1String(step), at);
    EXPECT_GE(found, at) << step;
    if (found >= 0) at = found;
  }

  // The private temporary folder was made and left empty; the instance folder holds no marker
  // or lock.
  const QFileInfo temporary(folder.filePath(QStringLiteral("Kestrin 8")));
  EXPECT_TRUE(temporary.isDir());
  EXPECT_EQ(temporary.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  EXPECT_TRUE(QDir(temporary.filePath()).isEmpty());
  EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Kestrin 8 Instance"))).isEmpty());
  // Only its own temporary folder was emptied.
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("keep.txt"))));

  QDir::setCurrent(previous);
  EXPECT_EQ(GetLoadResStringFunc(), &LoadResStringHook);
  EXPECT_EQ(LoadResString(Reconst::UntitledNoteTitle), QStringLiteral("Note"));
  EXPECT_EQ(GetCommandLineArguments(),
            (QStringList{QStringLiteral("/m"), QStringLiteral("/home/user/Unfiled Notes.knb")}));
}

}  // namespace
}  // namespace Kestrin
