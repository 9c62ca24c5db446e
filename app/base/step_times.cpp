#include "base/step_times.h"

#include <chrono>

namespace Kestrin {

Q_LOGGING_CATEGORY(stepTimes, "kestrin.steps", QtWarningMsg)

void LogStep(const char* what) {
  if (!stepTimes().isInfoEnabled()) return;
  // The steady clock is the system's monotonic one, which the benches read too.
  const std::chrono::duration<double, std::milli> now =
      std::chrono::steady_clock::now().time_since_epoch();
  qCInfo(stepTimes, "step %.1f %s", now.count(), what);
}

}  // namespace Kestrin
