// How a presenter runs a command by identifier: the program passes ExecuteAndTrackCommand, a test
// its own recorder.
#pragma once

#include <functional>
#include <string>

#include "base/command_args.h"

namespace Kestrin {

using CommandExecutor = std::function<void(const std::string& id, CommandArgs* args)>;

}  // namespace Kestrin
