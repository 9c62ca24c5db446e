// The program's application object: an exception that escapes an event handler does not end
// the program. It is logged and goes to the handler the application was made with (the crash
// report and the error box), and the event loop goes on.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

#include "base/program_registry.h"

namespace Kestrin {

using EventExceptionHandler = std::function<void(std::exception_ptr exception)>;
// What a higher folder adds to the program's registry for the application it makes; the last
// one added is taken.
struct EventExceptionHandling {
  EventExceptionHandler handle;
};
EventExceptionHandler EventExceptionHandlerOf(const ProgramRegistry& registry);
// A failure caught by work that goes on, reported as an escaped one would be: to the handler of
// the application object when it is a GuardedApplication, else nowhere.
void ReportEventException(std::exception_ptr exception);
// How many event handlers run at present on the calling thread, one inside the other: 1 while a
// handler runs from the outermost event loop, more while one runs from a loop that a handler
// started (a modal dialog's, or a wait for the editor page). Only this application counts; 0
// under any other.
int GetEventDepth();
// Whether a repaint or a question of the screen reader's bridge is being handled on the calling
// thread, at any depth: what the program does by itself to show the window.
bool IsHandlingScreensQuestion();

class GuardedApplication : public QApplication {
 public:
  // An empty handler leaves the logging alone.
  GuardedApplication(int& argc, char** argv, EventExceptionHandler handler = {});
  bool notify(QObject* receiver, QEvent* event) override;
  // A handler's own exception is logged.
  void Report(std::exception_ptr exception) const;

 private:
  EventExceptionHandler handler_;
};

}  // namespace Kestrin
