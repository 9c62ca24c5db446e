// Executing a command and asking its state by identifier: the application bucket answers first,
// then the active main window's container, which passes on what it does not hold to its panes
// and views. Both are the application object's (SharedMainCore::GetCommandBucket and
// GetActiveCommandContainer); while there is none, or it has no active main window, an
// identifier outside the application bucket is unknown (the default state; executing does
// nothing). The usage events go to the application object's usage client
// (SharedMainCore::GetAnalyticsClient); without one they are dropped. Routing runs on the UI
// thread; exceptions of command bodies pass through unchanged.
#pragma once

#include <functional>
#include <string>

#include "base/app_analytics.h"
#include "base/command_bucket.h"

namespace Kestrin {

// What a window's container asks for the active main window's container.
using ActiveWindowSource = std::function<CommandContainer*()>;

// The active main window's container; null when there is none.
CommandContainer* ActiveWindowCommandContainer();

// A null record stands for a plain CommandArgs.
void ExecuteCommand(const std::string& id, CommandArgs* args);
// Executes, then sends the usage event "command" with the attribute "id", also when nothing held
// the identifier or the command was disabled; "Application.Import" and "View.Export" send events
// of their own and none here.
void ExecuteAndTrackCommand(const std::string& id, CommandArgs* args);
// The application bucket's command first; then container when given (a main window asks for its
// own actions, active or not), else the active main window.
CommandState GetCommandState(const std::string& id, CommandArgs* args,
                             CommandContainer* container = nullptr);

// Sends the usage event "command" with the attribute "id" alone, for actions that are no command.
void TrackCommandUsage(const std::string& id);
// Hands a usage event the caller built to the usage client; nothing when there is none.
void TrackAnalyticsEvent(const AppAnalyticsEvent& event);

}  // namespace Kestrin
