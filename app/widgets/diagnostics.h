// Development aids: timing an operation, debug output and the text of the last system error.
#pragma once

#include <QString>
#include <cstdint>

namespace Kestrin {

void StartTiming();
// Whole milliseconds since StartTiming (since the process-wide start of 0 before it ran).
int64_t GetElapsedMilliseconds();
// "<operation> took <n> milliseconds."; an empty operation reads "Operation".
QString FormatTiming(const QString& operation);
// errno as decimal text, followed by " - " and the system's description when it has one.
QString GetLastErrorText();
// Raises the error the crash reporting is tried with.
[[noreturn]] void RaiseTestException();

}  // namespace Kestrin
