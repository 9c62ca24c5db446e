// Hands files, web addresses and mail addresses to the desktop, and builds the tracked
// addresses of the maker's pages. Nothing goes through a shell: a file is passed as a file URL,
// and a file that runs something when opened is only opened after the user confirmed it.
#pragma once

#include <QString>

#include "platform/desktop_launcher.h"

namespace Kestrin {

// Opens the file or address with the desktop's handler. A file URL becomes its path, a blank
// text does nothing and a path with ".." is expanded first. The verb ("open", "edit") only
// names the intent: the desktop has one default handler per file type. Each takes the launcher
// that hands the target on; callers that own none get the one in use.
void ShellExecuteFile(const QString& pathOrAddress, const QString& verb,
                      DesktopLauncher& launcher = GetDesktopLauncher());
void OpenWithShell(const QString& pathOrAddress, DesktopLauncher& launcher = GetDesktopLauncher());
void EditWithShell(const QString& path, DesktopLauncher& launcher = GetDesktopLauncher());
// Lets the user choose the application that opens the file.
void OpenWithDialog(const QString& path, DesktopLauncher& launcher = GetDesktopLauncher());
// "http://" put in front of a text without a scheme.
void OpenUrlAddingScheme(const QString& text, DesktopLauncher& launcher = GetDesktopLauncher());
// "mailto:" put in front when missing.
void OpenMailAddress(const QString& text, DesktopLauncher& launcher = GetDesktopLauncher());
// The address with the tracking query of the maker's links and the content tag.
QString MakeTrackedWebUrl(const QString& address, const QString& contentTag);
void OpenHelpTopic(const QString& topic, DesktopLauncher& launcher = GetDesktopLauncher());
void OpenCompanyWebSite(DesktopLauncher& launcher = GetDesktopLauncher());
void OpenPluginsWebPage(DesktopLauncher& launcher = GetDesktopLauncher());

}  // namespace Kestrin
