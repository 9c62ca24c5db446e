/*
 * Checks a whole run of the program in two ways. The first test calls RunProgram inside its own
 * process, where registered steps can note which globals exist at their moment; the log file then
 * shows the order of the steps between. The second starts the built executable, ends it through a
 * second start with "/je", and judges the run by its exit code, its output and the folders it
 * leaves. Both work in temporary folders that serve as home and run-time folder.
 */
#include "startup/program_entry.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "base/localization_hook.h"
#include "base/ui_texts.h"
#include "build_paths.h"
#include "logging/logger.h"
#include "platform/command_line.h"
#include "startup/app.h"
#include "startup/engine_set_up.h"
#include "startup/screen_cursors.h"

namespace Kestrin {
namespace {

// The flags checked at the end of the test start at the value that fails their check, so a step
// that never ran cannot pass.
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
  // The log is opened below by its bare name, so this has to be the working folder before the run
  // begins.
  QDir::setCurrent(folder.path());
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder.path() + "/.local/share").toUtf8());
  // Chromium refuses to run as root while its sandbox is on.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  // Lies beside the folder that the run empties at its end; a clean-up one level too high would
  // take this file with it.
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
  // Catches the moment when the cursors are gone but the application object still lives. The hand
  // cursor is installed without a package picture, so a missing picture cannot be the reason for
  // its absence.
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
  const char* steps_in_order[] = {"Browser schemes registered",  "Application object created",
                                  "Browser engine set up",       "Settings loaded",
                                  "Application folders created", "Cursors installed",
                                  "Application started",         "Exiting signalled",
                                  "Cursors destroyed",           "Temporary folder emptied",
                                  "Settings released",           "Application object deleted",
                                  "Browser engine released",     "Application exited"};
  // Each search begins where the last step was found, so a step logged too early is not found
  // again. If "Settings loaded" stood only before "Browser engine set up", indexOf would give -1
  // and the check would fail, even with at still 0. A step not found leaves at unchanged, so the
  // later ones are still checked.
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

  // Leaves the temporary folder before its destructor removes it, and gives later tests the
  // working folder they expect.
  QDir::setCurrent(previous);
  EXPECT_EQ(GetLoadResStringFunc(), &LoadResStringHook);
  EXPECT_EQ(LoadResString(Reconst::UntitledNoteTitle), QStringLiteral("Note"));
  EXPECT_EQ(GetCommandLineArguments(),
            (QStringList{QStringLiteral("/m"), QStringLiteral("/home/user/Unfiled Notes.knb")}));
}

// Every folder below the root, relative to it.
QStringList FoldersBelow(const QString& root) {
  QStringList folders;
  // Hidden is needed because .config and .local begin with a dot; without it they and everything
  // below them would go unchecked.
  QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) folders << QDir(root).relativeFilePath(it.next());
  folders.sort();
  return folders;
}

TEST(ProgramStartTest, AFreshStartMakesOnlyItsOwnFoldersAndItsEngineDoesNotComplain) {
  QTemporaryDir home;
  QTemporaryDir runtime;
  ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // Listed before the program runs, to be compared with the same listing afterwards.
  const QStringList programFolder =
      QDir(QString::fromUtf8(BuildPaths::ProgramDir())).entryList(QDir::AllEntries | QDir::Hidden);
  // Not a first start: the welcome wizard would wait for an answer.
  ASSERT_TRUE(QDir().mkpath(home.path() + "/.config/Kestrin 8"));
  QFile settings(home.path() + "/.config/Kestrin 8/settings.json");
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write("{\"Options\": {\"ShowWelcome\": false}}");
  // Closing writes the buffered text to disk, which must happen before the program reads it.
  settings.close();
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With these unset the program falls back on its default places below HOME. The test above sets
  // two of them in this very process, and they would otherwise be inherited and lead out of this
  // home.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    environment.remove(name);
  environment.insert("HOME", home.path());
  environment.insert("XDG_RUNTIME_DIR", runtime.path());
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  if (::geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(home.path());
  // Puts both output streams into one, so that a complaint is found below whichever stream it went
  // to.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QString::fromUtf8(BuildPaths::Program()), {QStringLiteral("/m")});
  // The program runs until a later start asks it to exit.
  const QString socket = runtime.path() + QStringLiteral("/Kestrin 8 Instance/KestrinMain7");
  // The socket file shows that the program is listening. Up to 600 waits of 100 ms give it about a
  // minute, and the loop ends early if the program has already stopped.
  for (int i = 0; i < 600 && !QFileInfo(socket).exists() && process.state() != QProcess::NotRunning;
       ++i)
    process.waitForFinished(100);
  QProcess exit;
  exit.setProcessEnvironment(environment);
  exit.setWorkingDirectory(home.path());
  // This start only passes the exit request on and ends, so the first process is waited for
  // separately. Its own exit code of 0 proves little, since "/je" also gives 0 when nothing runs.
  exit.start(QString::fromUtf8(BuildPaths::Program()), {QStringLiteral("/je")});
  ASSERT_TRUE(exit.waitForFinished(60000));
  EXPECT_EQ(exit.exitCode(), 0);
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString output = QString::fromUtf8(process.readAll());
  EXPECT_EQ(process.exitCode(), 0) << output.toStdString();

  // The engine's sub-processes have their application object.
  EXPECT_FALSE(output.contains("Please instantiate")) << output.toStdString();
  // Nothing was written beside the executables: no locale folder of a sub-process.
  EXPECT_EQ(
      QDir(QString::fromUtf8(BuildPaths::ProgramDir())).entryList(QDir::AllEntries | QDir::Hidden),
      programFolder);
  // The folders of the configuration, the local data and the notebooks, with the parents they
  // needed; the browser profile keeps its files in its own two folders, nowhere else.
  const QStringList allowed = {".config",
                               ".config/Kestrin 8",
                               ".config/Kestrin 8/Browser",
                               ".local",
                               ".local/share",
                               ".local/share/Kestrin 8",
                               ".local/share/Kestrin 8/Browser",
                               "Documents",
                               "Documents/Kestrin Notebooks"};
  for (const QString& folder : FoldersBelow(home.path())) {
    // The prefixes end in a slash, so a sibling such as "Browser2" is not accepted along with the
    // contents of "Browser".
    const bool inTable = allowed.contains(folder) ||
                         folder.startsWith(".config/Kestrin 8/Browser/") ||
                         folder.startsWith(".local/share/Kestrin 8/Browser/");
    EXPECT_TRUE(inTable) << folder.toStdString();
  }
  // The loop above only rules folders out and would pass on an empty home; these two have to
  // exist.
  EXPECT_TRUE(QFileInfo(home.filePath("Documents/Kestrin Notebooks")).isDir());
  EXPECT_TRUE(QFileInfo(home.filePath(".config/Kestrin 8/Browser")).isDir());
}

}  // namespace
}  // namespace Kestrin
