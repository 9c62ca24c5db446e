#include "startup/guarded_application.h"

#include "logging/logger.h"

namespace Kestrin {
namespace {

thread_local int eventDepth = 0;

EventExceptionHandler& Handler() {
  static EventExceptionHandler handler;
  return handler;
}

}  // namespace

void SetEventExceptionHandler(EventExceptionHandler handler) { Handler() = std::move(handler); }

void ReportEventException(std::exception_ptr exception) {
  if (const EventExceptionHandler& handler = Handler()) {
    try {
      handler(exception);
    } catch (...) {
      LogCurrentException("exception handler", __FILE__, __LINE__);
    }
  }
}

int GetEventDepth() { return eventDepth; }

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  struct Depth {
    Depth() { ++eventDepth; }
    ~Depth() { --eventDepth; }
  } depth;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    LogCurrentException("event handler", __FILE__, __LINE__);
    ReportEventException(std::current_exception());
    return false;
  }
}

}  // namespace Kestrin
