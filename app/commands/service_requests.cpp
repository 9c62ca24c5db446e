#include "commands/service_requests.h"

namespace Kestrin {
namespace {

ReminderWindowRequest& ReminderRequest() {
  static ReminderWindowRequest request;
  return request;
}

PurgeOpenNotebooksRequest& PurgeRequest() {
  static PurgeOpenNotebooksRequest request;
  return request;
}

}  // namespace

void SetReminderWindowRequest(ReminderWindowRequest request) {
  ReminderRequest() = std::move(request);
}

void RequestReminderWindow() {
  if (ReminderRequest()) ReminderRequest()();
}

void SetPurgeOpenNotebooksRequest(PurgeOpenNotebooksRequest request) {
  PurgeRequest() = std::move(request);
}

void RequestPurgeOpenNotebooks() {
  if (PurgeRequest()) PurgeRequest()();
}

}  // namespace Kestrin
