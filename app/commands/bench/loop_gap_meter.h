// For the benchmarks of long work on the UI thread: the longest time the event loop did not
// come round while the meter lived, as a 10 ms timer of the loop sees it. The goal for long
// work is at most 100 ms.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace Kestrin {

inline constexpr qint64 kLoopGapGoalMs = 100;

class LoopGapMeter {
 public:
  LoopGapMeter() {
    QObject::connect(&tick_, &QTimer::timeout,
                     [this] { longest_ = std::max(longest_, sinceTick_.restart()); });
    tick_.start(kTickMs);
    QCoreApplication::processEvents();
    sinceTick_.start();
  }
  // Up to now, the stretch since the last tick included.
  qint64 LongestGapMs() const { return std::max(longest_, sinceTick_.elapsed()); }

 private:
  static constexpr int kTickMs = 10;
  QTimer tick_;
  QElapsedTimer sinceTick_;
  qint64 longest_ = 0;
};

}  // namespace Kestrin
