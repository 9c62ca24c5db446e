// The arguments the program was started with, without the program itself. The program entry
// records them once; the command-line queries of the program read them from here.
#pragma once

#include <QStringList>

namespace Kestrin {

void SetCommandLineArguments(const QStringList& arguments);
const QStringList& GetCommandLineArguments();

}  // namespace Kestrin
