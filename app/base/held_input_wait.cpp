#include "base/held_input_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace Kestrin {

namespace {

// How often an idle wait asks again whether to stop.
constexpr int kSliceMs = 5;

bool IsClosingDown() {
  return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}

}  // namespace

bool RunEventsHoldingInputUntil(const std::function<bool()>& stop) {
  // Wakes the loop now and then when nothing else does, so stop() is asked again.
  QTimer tick;
  tick.setInterval(kSliceMs);
  tick.start();
  while (!stop()) {
    if (IsClosingDown()) return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  return true;
}

bool WaitHoldingInput(const std::function<bool()>& done, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  RunEventsHoldingInputUntil([&] { return done() || deadline.hasExpired(); });
  return done();
}

void ProcessEventsHoldingInput() {
  if (!IsClosingDown()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace Kestrin
