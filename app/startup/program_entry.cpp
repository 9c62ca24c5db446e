#include "startup/program_entry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/localization_hook.h"
#include "logging/logger.h"
#include "logging/poco_logger.h"
#include "platform/command_line.h"
#include "startup/app_impl.h"
#include "startup/app_scheme_handler.h"
#include "startup/engine_set_up.h"
#include "startup/guarded_application.h"
#include "startup/screen_cursors.h"
#include "startup/single_instance.h"

namespace Kestrin {
namespace {

constexpr int kEngineFailedExitCode = 1;

void Log(LogLevel level, const char* text, int line) {
  Logger* logger = GetLogger();
  if (logger == nullptr || !logger->IsEnabled(level)) return;
  if (level == LogLevel::Information) {
    logger->Information(QString::fromLatin1(text), __FILE__, line);
  } else {
    logger->Trace(QString::fromLatin1(text), __FILE__, line);
  }
}

// The running program's folder, known before the application object exists, so the steps before
// it already see the right folders (and the portable marker).
QString RunningProgramFolder() {
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// A relative HOME would put the settings, the notebooks and the browser engine's profile below
// whatever folder a later step runs in, and the engine's profile link would point nowhere, which
// leaves the editor page waiting for good. It is taken from the folder the program starts in; a
// relative XDG folder is invalid by the base-directory rules and is dropped.
void MakeHomeFoldersAbsolute() {
  const QString home = QFile::decodeName(qgetenv("HOME"));
  if (!home.isEmpty() && QDir::isRelativePath(home)) {
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(home));
    qWarning("Kestrin: the home folder '%s' is relative; using '%s'", qPrintable(home),
             qPrintable(absolute));
    qputenv("HOME", QFile::encodeName(absolute));
  }
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                           "XDG_RUNTIME_DIR"}) {
    const QString folder = QFile::decodeName(qgetenv(name));
    if (!folder.isEmpty() && QDir::isRelativePath(folder)) qunsetenv(name);
  }
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// The logger and its message log live from the start of the run to its end, at level None
// unless the settings raise it.
class LoggingScope {
 public:
  LoggingScope() { CreateLogger(); }
  ~LoggingScope() { DestroyLogger(); }
  LoggingScope(const LoggingScope&) = delete;
  LoggingScope& operator=(const LoggingScope&) = delete;
};

// The folders the program works in. The temporary one is private to the user; false when it
// cannot be made so, and then nothing below it is made or deleted.
bool CreateApplicationFolders() {
  QDir().mkpath(GetAppFolder(AppFolderKind::UserConfiguration));
  QDir().mkpath(GetAppFolder(AppFolderKind::LocalData));
  if (!PrepareTempFolder()) return false;
  QDir().mkpath(GetEditAttachmentsFolder());
  QDir().mkpath(GetTempResourcesFolder());
  return true;
}

// Over the main window once the event loop runs, and without holding up the start: the
// program goes on behind it.
void ShowEngineFolderNotice() {
  const QString notice = EngineFolderNotice();
  if (notice.isEmpty()) return;
  QWidget* owner = QApplication::activeWindow();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (owner == nullptr && widget->isVisible() && qobject_cast<QMainWindow*>(widget))
      owner = widget;
  }
  auto* box =
      new QMessageBox(QMessageBox::Warning, ProductName.toString(), notice, QMessageBox::Ok, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->show();
}

// The process-wide objects of the run, made in the order of start-up and freed in reverse.
class AppLifecycle {
 public:
  AppLifecycle(int& argc, char** argv, const ProgramRegistry& registry) : registry_(registry) {
    InitializeAppFolders(RunningProgramFolder());
    registry_.RunBeforeApplication();
    RegisterAppSchemes();
    SetEngineSwitches();
    ChooseSoftwareRendering();
    Log(LogLevel::Trace, "Browser schemes registered", __LINE__);
    application_ =
        std::make_unique<GuardedApplication>(argc, argv, EventExceptionHandlerOf(registry));
    RestoreRenderingEnvironment();
    QApplication::setApplicationName(ProductName.toString());
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    SetCommandLineArguments(arguments);
    theApp = new AppImpl(AppAnalyticsFactoryOf(registry_));
    Log(LogLevel::Trace, "Application object created", __LINE__);
    NameEngineSubProcess(
        QFileInfo(GetShippedFilePath(EngineSubProcessFileName.toString(), ShippedFolder::Helpers))
            .path());
    registry_.RunBeforeEngine();
    if (!SetUpBrowserEngine(AppRequestRulesOf(registry_))) return;
    engineStarted_ = true;
    Log(LogLevel::Trace, "Browser engine set up", __LINE__);
    registry_.RunStartUp();
    Log(LogLevel::Trace, "Settings loaded", __LINE__);
    temporaryFolder_ = CreateApplicationFolders();
    Log(LogLevel::Trace, "Application folders created", __LINE__);
    InstallCursors();
    Log(LogLevel::Trace, "Cursors installed", __LINE__);
    Log(LogLevel::Information, "Application started", __LINE__);
  }

  ~AppLifecycle() {
    if (engineStarted_) {
      // From here on a newcomer waits for the lock instead of handing over.
      SignalExiting();
      Log(LogLevel::Trace, "Exiting signalled", __LINE__);
      DestroyCursors();
      Log(LogLevel::Trace, "Cursors destroyed", __LINE__);
      // Only what lies below the program's own folder goes, and only when the folder is ours.
      if (temporaryFolder_) DeleteFolderContents(GetAppFolder(AppFolderKind::Temporary));
      Log(LogLevel::Trace, "Temporary folder emptied", __LINE__);
      registry_.RunShutDown();
      Log(LogLevel::Trace, "Settings released", __LINE__);
    }
    delete theApp;
    theApp = nullptr;
    Log(LogLevel::Trace, "Application object deleted", __LINE__);
    ReleaseBrowserEngine();
    Log(LogLevel::Trace, "Browser engine released", __LINE__);
    Log(LogLevel::Information, "Application exited", __LINE__);
  }

  AppLifecycle(const AppLifecycle&) = delete;
  AppLifecycle& operator=(const AppLifecycle&) = delete;

  bool IsRunning() const { return engineStarted_; }

 private:
  const ProgramRegistry& registry_;
  std::unique_ptr<QApplication> application_;
  bool engineStarted_ = false;
  bool temporaryFolder_ = false;
};

}  // namespace

int RunProgram(int argc, char** argv, const ProgramRegistry& registry) {
  MakeHomeFoldersAbsolute();
  // Before anything loads a UI text, so every text passes the hook.
  InstallResStringHook();
  SetCommandLineArguments(ArgumentsOf(argc, argv));
  ScopedInstanceLock instance;
  if (!instance.Acquire()) return instance.ExitCode();
  int exitCode = 0;
  {
    LoggingScope logging;
    AppLifecycle lifecycle(argc, argv, registry);
    if (lifecycle.IsRunning()) {
      QTimer::singleShot(0, qApp, &ShowEngineFolderNotice);
      registry.Run();
    } else {
      exitCode = kEngineFailedExitCode;
    }
  }
  // The last step of shutting down; the lock goes with this function.
  CloseExitingEvent();
  return exitCode;
}

}  // namespace Kestrin
