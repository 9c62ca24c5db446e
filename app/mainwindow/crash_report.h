// What the program adds to a crash report, and the report files themselves: an exception that
// escaped an event handler, or reached std::terminate, leaves a text file in the local data
// folder's "Crash Reports" folder with the exception, the program's state lines and the program
// fields. A fatal signal writes only text prepared beforehand, with async-signal-safe calls.
// Reports hold nothing of the user's notes, the clipboard or any password.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <utility>
#include <vector>

namespace Kestrin {

// "Last Windows Error=", "Last Commit Error=", "Last Caught Error=", "Recent Commands=",
// "Edition=", "Build=", "Updating=", "Open Windows=", in this order.
QStringList GetCrashReportLines();
// AppName, AppNameWithEdition, AppVersion, AppBuild, AppChannel.
std::vector<std::pair<QString, QString>> GetCrashReportFields();

// The clipboard's own failure is shown to the user and makes no report.
bool IsClipboardException(std::exception_ptr exception);
// "<type>: <message>" of the exception, for the report.
QString DescribeException(std::exception_ptr exception);
// The exception's message as the user is shown it, without its type.
QString DescribeExceptionForUser(std::exception_ptr exception);
// Whether the exception is a write a notebook refused: the program's own failed commit, the
// library's, or another exception in the engine's words for a file it could not write.
bool IsStorageFailureException(std::exception_ptr exception);

// The folder reports go to; empty while there is no application object.
QString GetCrashReportFolder();
// Writes one report; the path, or empty when it could not be written.
QString WriteCrashReport(const QString& folder, const QString& exceptionText);

// std::terminate and the fatal signals write a report into the folder. The signal's text is
// prepared now and again at each RefreshCrashReportText.
void InstallCrashHandlers(const QString& folder);
void RefreshCrashReportText();
void UninstallCrashHandlers();

}  // namespace Kestrin
