/*
 * Runs every event of the application inside a try block, so that an escaping exception is logged
 * and handed to the handler while the event loop goes on. Around each event, notify also keeps two
 * counters per thread, which GetEventDepth and IsHandlingScreensQuestion read.
 */
#include "startup/guarded_application.h"

#include "base/program_registry.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

thread_local int eventDepth = 0;
thread_local int askedByScreenDepth = 0;

// A repaint, or a question of the screen reader's bridge: what the program does by itself to
// show the window, never an action of the person's.
bool IsAskedByScreen(const QObject* receiver, const QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
      return true;
    case QEvent::MetaCall:
      return receiver != nullptr &&
             qstrcmp(receiver->metaObject()->className(), "AtSpiAdaptor") == 0;
    default:
      return false;
  }
}

}  // namespace

EventExceptionHandler EventExceptionHandlerOf(const ProgramRegistry& registry) {
  EventExceptionHandler handler;
  for (const EventExceptionHandling& added : registry.Items<EventExceptionHandling>())
    TakeWhereSet(handler, added.handle);
  return handler;
}

void ReportEventException(std::exception_ptr exception) {
  // The cast also gives null when there is no application object at all, and then nothing is
  // reported.
  if (const auto* application = dynamic_cast<GuardedApplication*>(QCoreApplication::instance()))
    application->Report(exception);
}

int GetEventDepth() { return eventDepth; }

bool IsHandlingScreensQuestion() { return askedByScreenDepth > 0; }

GuardedApplication::GuardedApplication(int& argc, char** argv, EventExceptionHandler handler)
    : QApplication(argc, argv), handler_(std::move(handler)) {}

void GuardedApplication::Report(std::exception_ptr exception) const {
  if (!handler_) return;
  // Report runs inside the catch block of notify, so an exception of the handler would otherwise
  // leave through Qt's event loop.
  try {
    handler_(exception);
  } catch (...) {
    LogCurrentException("exception handler", __FILE__, __LINE__);
  }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  // The destructor lowers the counters on every way out. The object stands outside the try block,
  // so the handler still sees the depth of the failed event.
  struct Depth {
    explicit Depth(bool asked) : asked(asked) {
      ++eventDepth;
      if (asked) ++askedByScreenDepth;
    }
    ~Depth() {
      --eventDepth;
      if (asked) --askedByScreenDepth;
    }
    bool asked;
  } depth(event != nullptr && IsAskedByScreen(receiver, event));
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    LogCurrentException("event handler", __FILE__, __LINE__);
    Report(std::current_exception());
    return false;
  }
}

}  // namespace Kestrin
