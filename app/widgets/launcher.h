// Hands files, web addresses and mail addresses to the desktop, and builds the tracked
// addresses of the maker's pages. Nothing goes through a shell: a file is passed as a file URL,
// and a file that runs something when opened is only opened after the user confirmed it.
#pragma once

#include <QString>

#include "platform/desktop_launcher.h"

namespace Kestrin {

class ProgramRegistry;

// The run's launcher: the last one added to the registry, else the desktop's.
DesktopLauncher& DesktopLauncherOf(const ProgramRegistry& registry);

// Opens the file or address with the desktop's handler. A file URL becomes its path, a blank
// text does nothing and a path with ".." is expanded first. The verb ("open", "edit") only
// names the intent: the desktop has one default handler per file type. Each takes the launcher
// that hands the target on, which the caller's owner gave it.
void ShellExecuteFile(const QString& pathOrAddress, const QString& verb, DesktopLauncher& launcher);
void OpenWithShell(const QString& pathOrAddress, DesktopLauncher& launcher);
void EditWithShell(const QString& path, DesktopLauncher& launcher);
// Lets the user choose the application that opens the file.
void OpenWithDialog(const QString& path, DesktopLauncher& launcher);
// "http://" put in front of a text without a scheme.
void OpenUrlAddingScheme(const QString& text, DesktopLauncher& launcher);
// "mailto:" put in front when missing.
void OpenMailAddress(const QString& text, DesktopLauncher& launcher);
// The address with the tracking query of the maker's links and the content tag.
QString MakeTrackedWebUrl(const QString& address, const QString& contentTag);
void OpenHelpTopic(const QString& topic, DesktopLauncher& launcher);
void OpenCompanyWebSite(DesktopLauncher& launcher);
void OpenPluginsWebPage(DesktopLauncher& launcher);

}  // namespace Kestrin
