/*
 * Routes a command identifier to whatever can run it or report its state, and sends usage events.
 * Three replaceable source functions supply the application's bucket, the active window's
 * container and the analytics client; they are asked again on each call, so nothing found is
 * cached. The application's bucket is searched first and the window is only the fallback.
 */
#include "base/command_routing.h"

#include <unordered_set>

#include "base/command_ids.h"

namespace Kestrin {
namespace {

// A function-local static is built on first use, so a setter may run during static initialization.
ApplicationBucketSource& BucketSource() {
  static ApplicationBucketSource source;
  return source;
}

ActiveWindowSource& WindowSource() {
  static ActiveWindowSource source;
  return source;
}

AnalyticsClientSource& ClientSource() {
  static AnalyticsClientSource source;
  return source;
}

// Null covers three cases alike: no source set, a source without a bucket, and an identifier the
// bucket lacks.
Command* FindApplicationCommand(const std::string& id) {
  const ApplicationBucketSource& source = BucketSource();
  CommandBucket* bucket = source ? source() : nullptr;
  return bucket == nullptr ? nullptr : bucket->Find(id);
}

// Their commands send events with more attributes themselves.
bool IsTrackedElsewhere(const std::string& id) {
  static const std::unordered_set<std::string> untracked = {CommandIds::Application::Import,
                                                            CommandIds::View::Export};
  return untracked.count(id) != 0;
}

}  // namespace

void SetApplicationBucketSource(ApplicationBucketSource source) {
  BucketSource() = std::move(source);
}
void SetActiveWindowSource(ActiveWindowSource source) { WindowSource() = std::move(source); }
void SetAnalyticsClientSource(AnalyticsClientSource source) { ClientSource() = std::move(source); }

CommandContainer* ActiveWindowCommandContainer() {
  const ActiveWindowSource& source = WindowSource();
  return source ? source() : nullptr;
}

void ExecuteCommand(const std::string& id, CommandArgs* args) {
  // Stands in for null arguments and lives until the command returns, so a handler must not keep
  // the pointer.
  CommandArgs none;
  if (args == nullptr) args = &none;
  if (Command* command = FindApplicationCommand(id)) {
    command->Execute(id, args);
    return;
  }
  // With no window either, the identifier is dropped silently.
  if (CommandContainer* window = ActiveWindowCommandContainer()) window->Execute(id, args);
}

void ExecuteAndTrackCommand(const std::string& id, CommandArgs* args) {
  // The command runs before the client is looked up; if it throws, no event is sent. An identifier
  // nobody handled is still tracked, since ExecuteCommand reports nothing back.
  ExecuteCommand(id, args);
  if (IsTrackedElsewhere(id)) return;
  const AnalyticsClientSource& source = ClientSource();
  AppAnalyticsClient* client = source ? source() : nullptr;
  if (client == nullptr) return;
  client->Track(MakeCommandAnalyticsEvent(id));
}

// Does not consult IsTrackedElsewhere, so even Application.Import is sent from here.
void TrackCommandUsage(const std::string& id) {
  TrackAnalyticsEvent(MakeCommandAnalyticsEvent(id));
}

void TrackAnalyticsEvent(const AppAnalyticsEvent& event) {
  const AnalyticsClientSource& source = ClientSource();
  if (AppAnalyticsClient* client = source ? source() : nullptr) client->Track(event);
}

CommandState GetCommandState(const std::string& id, CommandArgs* args,
                             CommandContainer* container) {
  CommandArgs none;
  if (args == nullptr) args = &none;
  if (Command* command = FindApplicationCommand(id)) return MakeCommandState(*command, args);
  // The caller's container replaces only the window: an application command has already answered
  // above.
  if (container == nullptr) container = ActiveWindowCommandContainer();
  return container == nullptr ? DefaultCommandState() : container->GetState(id, args);
}

}  // namespace Kestrin
