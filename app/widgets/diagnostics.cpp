/*
 * Measures elapsed time from one start point shared by the whole process and puts the last system
 * error into words.
 */
#include "widgets/diagnostics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace Kestrin {
namespace {

using Clock = std::chrono::system_clock;

// The start begins at the clock's epoch and is replaced by each StartTiming, so timings cannot be
// nested: an inner one moves the start of the outer.
Clock::time_point& StartTime() {
  static Clock::time_point start{};
  return start;
}

}  // namespace

void StartTiming() { StartTime() = Clock::now(); }

int64_t GetElapsedMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - StartTime()).count();
}

QString FormatTiming(const QString& operation) {
  const QString name = operation.isEmpty() ? QStringLiteral("Operation") : operation;
  return QStringLiteral("%1 took %2 milliseconds.").arg(name).arg(GetElapsedMilliseconds());
}

QString GetLastErrorText() {
  // Copied before anything else, because the calls that build the text may change errno. On Linux,
  // error 2 reads "2 - No such file or directory".
  const int error = errno;
  QString text = QString::number(static_cast<unsigned>(error));
  const char* description = std::strerror(error);
  if (description && *description)
    text += QStringLiteral(" - ") + QString::fromLocal8Bit(description);
  return text;
}

void RaiseTestException() {
  // A division by zero would be undefined behaviour here rather than a catchable error.
  throw std::overflow_error("Division by zero");
}

}  // namespace Kestrin
