#include "base/held_input_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace Kestrin {

namespace {

// How often an idle wait asks again whether to stop.
constexpr int kSliceMs = 5;

// The longest a turn of long work keeps the work waiting while calls keep coming.
constexpr int kLongWorkTurnMs = 40;
// How long a turn waits for the next call of a run; a screen reader sends it well within this.
constexpr int kNextCallWaitMs = 3;

int longWorkTurnDepth = 0;

bool IsClosingDown() {
  return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}

// Counts the calls delivered from other threads (the D-Bus connections' among them).
class CallCounter final : public QObject {
 public:
  CallCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~CallCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

class LongWorkTurn {
 public:
  LongWorkTurn() { ++longWorkTurnDepth; }
  ~LongWorkTurn() { --longWorkTurnDepth; }
  LongWorkTurn(const LongWorkTurn&) = delete;
  LongWorkTurn& operator=(const LongWorkTurn&) = delete;
};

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

void RunLongWorkTurn() {
  if (IsClosingDown()) return;
  const LongWorkTurn turn;
  const CallCounter calls;
  QElapsedTimer elapsed;
  elapsed.start();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  int seen = 0;
  // Without calls the turn ends at once: the work pays nothing when no one is asking.
  while (calls.Count() > seen && elapsed.elapsed() < kLongWorkTurnMs && !IsClosingDown()) {
    seen = calls.Count();
    const QDeadlineTimer quiet(kNextCallWaitMs);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kNextCallWaitMs);
    while (calls.Count() == seen && !quiet.hasExpired() && !IsClosingDown())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

bool RunLongWorkTurnsUntil(const std::function<bool()>& done) {
  const LongWorkTurn turn;
  QTimer tick;
  tick.setInterval(kSliceMs);
  tick.start();
  while (!done()) {
    if (IsClosingDown()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

bool IsLongWorkTurnRunning() { return longWorkTurnDepth > 0; }

}  // namespace Kestrin
