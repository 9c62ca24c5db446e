#include "commands/service_requests.h"

namespace Kestrin {
namespace {

ReminderWindowRequest& ReminderRequest() {
  static ReminderWindowRequest request;
  return request;
}

}  // namespace

void SetReminderWindowRequest(ReminderWindowRequest request) { ReminderRequest() = std::move(request); }

void RequestReminderWindow() {
  if (ReminderRequest()) ReminderRequest()();
}

}  // namespace Kestrin
