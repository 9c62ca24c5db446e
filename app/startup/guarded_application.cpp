#include "startup/guarded_application.h"

#include "base/program_registry.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

thread_local int eventDepth = 0;

}  // namespace

EventExceptionHandler EventExceptionHandlerOf(const ProgramRegistry& registry) {
  EventExceptionHandler handler;
  for (const EventExceptionHandling& added : registry.Items<EventExceptionHandling>())
    TakeWhereSet(handler, added.handle);
  return handler;
}

void ReportEventException(std::exception_ptr exception) {
  if (const auto* application = dynamic_cast<GuardedApplication*>(QCoreApplication::instance()))
    application->Report(exception);
}

int GetEventDepth() { return eventDepth; }

GuardedApplication::GuardedApplication(int& argc, char** argv, EventExceptionHandler handler)
    : QApplication(argc, argv), handler_(std::move(handler)) {}

void GuardedApplication::Report(std::exception_ptr exception) const {
  if (!handler_) return;
  try {
    handler_(exception);
  } catch (...) {
    LogCurrentException("exception handler", __FILE__, __LINE__);
  }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  struct Depth {
    Depth() { ++eventDepth; }
    ~Depth() { --eventDepth; }
  } depth;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    LogCurrentException("event handler", __FILE__, __LINE__);
    Report(std::current_exception());
    return false;
  }
}

}  // namespace Kestrin
