// The program's application object: an exception that escapes an event handler does not end
// the program. It goes to the handler set here (the crash report and the error box), or is
// logged while none is set, and the event loop goes on.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace Kestrin {

using EventExceptionHandler = std::function<void(std::exception_ptr exception)>;
// Empty restores the logging alone.
void SetEventExceptionHandler(EventExceptionHandler handler);
// A failure caught by work that goes on, reported as an escaped one would be.
void ReportEventException(std::exception_ptr exception);
// How many event handlers run at present on the calling thread, one inside the other: 1 while a
// handler runs from the outermost event loop, more while one runs from a loop that a handler
// started (a modal dialog's, or a wait for the editor page). Only this application counts; 0
// under any other.
int GetEventDepth();

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace Kestrin
