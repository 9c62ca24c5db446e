#include "startup/program_entry.h"

#include <QApplication>
#include <QStringList>

#include "base/fixed_names.h"
#include "base/localization_hook.h"
#include "platform/command_line.h"

namespace Kestrin {

int RunProgram(int argc, char** argv) {
  // Before anything loads a UI text, so every text passes the hook.
  InstallResStringHook();
  QApplication application(argc, argv);
  QApplication::setApplicationName(ProductName.toString());
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  SetCommandLineArguments(arguments);
  return 0;
}

}  // namespace Kestrin
