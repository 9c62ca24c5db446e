#include "startup/program_entry.h"

#include <QApplication>
#include <QStringList>

#include "base/fixed_names.h"
#include "platform/command_line.h"

namespace Kestrin {

int RunProgram(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(ProductName.toString());
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  SetCommandLineArguments(arguments);
  return 0;
}

}  // namespace Kestrin
