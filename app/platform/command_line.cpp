/*
 * Keeps the arguments in one function-local list, created on first use and replaced whole by each
 * set.
 */
#include "platform/command_line.h"

namespace Kestrin {
namespace {

QStringList& Arguments() {
  static QStringList arguments;
  return arguments;
}

}  // namespace

void SetCommandLineArguments(const QStringList& arguments) { Arguments() = arguments; }

const QStringList& GetCommandLineArguments() { return Arguments(); }

}  // namespace Kestrin
