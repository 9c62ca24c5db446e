// Timestamps along an everyday road (a new note, a switch of notes), off unless asked for with
// QT_LOGGING_RULES="kestrin.steps.info=true". Each line carries the monotonic clock in
// milliseconds, the clock a bench reads for the X event it sends, so the steps line up with the
// screen's changes it sees. UI thread or any: the log is thread-safe.
#pragma once

#include <QLoggingCategory>

namespace Kestrin {

Q_DECLARE_LOGGING_CATEGORY(stepTimes)

// One line "step <ms> <what>", when the category is on.
void LogStep(const char* what);

}  // namespace Kestrin
