/*
 * Finds who handles a command identifier and passes the call on. Each lookup asks the application
 * object afresh, so no bucket, container or client pointer is kept between calls. Execution and
 * state queries share the same first step, the application bucket, and differ in the fallback: a
 * state query may be given a container, execution may not. Tracking is a separate step after
 * execution.
 */
#include "commands/command_routing.h"

#include <unordered_set>

#include "base/command_ids.h"
#include "commands/shared_main_core.h"

namespace Kestrin {
namespace {

Command* FindApplicationCommand(const std::string& id) {
  SharedMainCore* core = GetSharedMainCore();
  CommandBucket* bucket = core == nullptr ? nullptr : core->GetCommandBucket();
  return bucket == nullptr ? nullptr : bucket->Find(id);
}

// Their commands send events with more attributes themselves.
bool IsTrackedElsewhere(const std::string& id) {
  static const std::unordered_set<std::string> untracked = {CommandIds::Application::Import,
                                                            CommandIds::View::Export};
  return untracked.count(id) != 0;
}

}  // namespace

CommandContainer* ActiveWindowCommandContainer() {
  SharedMainCore* core = GetSharedMainCore();
  return core == nullptr ? nullptr : core->GetActiveCommandContainer();
}

void ExecuteCommand(const std::string& id, CommandArgs* args) {
  CommandArgs none;
  // The substitute record lives on this stack frame, so it is valid only until the call returns.
  if (args == nullptr) args = &none;
  if (Command* command = FindApplicationCommand(id)) {
    command->Execute(id, args);
    // Stops here so that a window command under the same identifier does not run as well.
    return;
  }
  if (CommandContainer* window = ActiveWindowCommandContainer()) window->Execute(id, args);
}

void ExecuteAndTrackCommand(const std::string& id, CommandArgs* args) {
  ExecuteCommand(id, args);
  if (!IsTrackedElsewhere(id)) TrackCommandUsage(id);
}

void TrackCommandUsage(const std::string& id) {
  TrackAnalyticsEvent(MakeCommandAnalyticsEvent(id));
}

void TrackAnalyticsEvent(const AppAnalyticsEvent& event) {
  SharedMainCore* core = GetSharedMainCore();
  if (AppAnalyticsClient* client = core == nullptr ? nullptr : core->GetAnalyticsClient())
    client->Track(event);
}

CommandState GetCommandState(const std::string& id, CommandArgs* args,
                             CommandContainer* container) {
  CommandArgs none;
  if (args == nullptr) args = &none;
  if (Command* command = FindApplicationCommand(id)) return MakeCommandState(*command, args);
  // The active window is asked for only when the caller named no container.
  if (container == nullptr) container = ActiveWindowCommandContainer();
  return container == nullptr ? DefaultCommandState() : container->GetState(id, args);
}

}  // namespace Kestrin
