#include "startup/program_entry.h"

#include <QApplication>
#include <QStringList>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/localization_hook.h"
#include "base/logger.h"
#include "base/poco_logger.h"
#include "base/program_resources.h"
#include "platform/command_line.h"
#include "startup/engine_set_up.h"

namespace Kestrin {
namespace {

// The logger and its message log live from the start of the run to its end, at level None
// unless the settings raise it.
class LoggingScope {
 public:
  LoggingScope() { CreateLogger(); }
  ~LoggingScope() { DestroyLogger(); }
  LoggingScope(const LoggingScope&) = delete;
  LoggingScope& operator=(const LoggingScope&) = delete;
};

void LogInformation(const char* text, int line) {
  Logger* logger = GetLogger();
  if (logger && logger->IsInformationEnabled())
    logger->Information(QString::fromLatin1(text), __FILE__, line);
}

void RunStep(void (*step)()) {
  if (step != nullptr) step();
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramSteps& steps) {
  // Before anything loads a UI text, so every text passes the hook.
  InstallResStringHook();
  LoggingScope logging;
  RunStep(steps.beforeApplication);
  QApplication application(argc, argv);
  QApplication::setApplicationName(ProductName.toString());
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  SetCommandLineArguments(arguments);
  InitializeAppFolders(QApplication::applicationDirPath());
  // Read when the engine first starts, so it is set before any step may make a page.
  NameEngineSubProcess(QApplication::applicationDirPath());
  const bool temporaryFolder = PrepareTempFolder();
  OpenProgramResources();
  LogInformation("Application started", __LINE__);
  RunStep(steps.afterSetUp);

  RunStep(steps.beforeExit);
  CloseProgramResources();
  // Only what lies below the program's own folder goes, and only when the folder is ours.
  if (temporaryFolder) DeleteFolderContents(GetAppFolder(AppFolderKind::Temporary));
  LogInformation("Application exited", __LINE__);
  return 0;
}

}  // namespace Kestrin
