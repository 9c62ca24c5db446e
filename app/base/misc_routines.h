// Small routines that many modules share: rounding, the empty date, sounds, the RTF test, data
// URLs written to files and the queries of the command line.
#pragma once

#include <QIODevice>
#include <QString>
#include <string>

#include "platform/date_time.h"

namespace Kestrin {

// Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
double RoundHalfAwayFromZero(double value);
bool IsEmptyDate(const DateTime& value);
double DateTimeValue(const DateTime& value);

void PlayDefaultSystemSound();

// True when the content is longer than six bytes and begins with "{\rtf1"; six bytes alone are
// never RTF. The device's position is restored.
bool IsRtfStream(QIODevice& stream);
// The same test on a file's first bytes; raises FileNotFoundException when it cannot be opened.
bool IsRtfFile(const QString& filePath);

// Decodes the Base64 after the first "," (all of the text without one) into the file, created or
// truncated. False when the file cannot be written or the text is not Base64; what was decoded
// before the bad input stays in the file.
bool WriteBase64DataToFile(const std::string& dataUrl, const QString& filePath);

// The command-line switches: "/m", "/ja", "/jq", "/jw" and "/je", each also accepted written with
// "--" ("--ja"). On this system a path begins with "/", so any other argument is not a switch.
bool IsCommandLineSwitch(const QString& argument);
// The first argument that is not a switch; empty when none.
QString FindFirstNonSwitchArgument();
// Whether an argument is the switch, as written or in its "--" form (case-sensitive).
bool HasCommandLineSwitch(const QString& commandSwitch);

}  // namespace Kestrin
