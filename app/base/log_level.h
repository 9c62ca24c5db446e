// The levels of the program's log, from fatal to none; a level lets through itself and every
// level below it.
#pragma once

namespace Kestrin {

enum class LogLevel {
  Fatal = 0,
  Error = 1,
  Warning = 2,
  Information = 3,
  Debug = 4,
  Trace = 5,
  None = 6
};

}  // namespace Kestrin
