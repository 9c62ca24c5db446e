// Hands files and addresses to the desktop: the user's default application opens them, or the
// user chooses one. Nothing here goes through a shell; files and addresses travel as URLs or
// as single arguments.
#pragma once

#include <QString>
#include <QUrl>

namespace Kestrin {

class DesktopLauncher {
 public:
  virtual ~DesktopLauncher() = default;
  // Opens the URL with the desktop's handler for its scheme; false when none accepted it.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // Lets the user choose the application that opens a local file.
  virtual bool OpenWith(const QString& filePath) = 0;
  // Asks the user a yes/no question; true when confirmed.
  virtual bool Confirm(const QString& question) = 0;
};

// The desktop's own launcher. It holds nothing, so one object serves the whole run.
DesktopLauncher& SystemDesktopLauncher();

// The program registry's kind: the launcher a run hands files and addresses to (borrowed; it
// outlives the run). The widgets folder adds the desktop's; a later item, such as a test's,
// replaces it.
struct DesktopLauncherItem {
  DesktopLauncher* launcher = nullptr;
};

}  // namespace Kestrin
