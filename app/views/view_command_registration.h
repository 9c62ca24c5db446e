// The table of a view's commands: one object of every View command class, made for the view and
// its frame and added to the view's bucket under its identifier, in the table's order.
#pragma once

#include <string>
#include <vector>

#include "base/command_bucket.h"
#include "sessions/view.h"

namespace Kestrin {

void RegisterViewCommands(CommandBucket& bucket, View& view, ViewFrameCore& frame);
// The identifiers of the table, in its order.
std::vector<std::string> GetViewCommandIds();

}  // namespace Kestrin
