#include "widgets/widgets_registration.h"

#include <QApplication>

#include "platform/desktop_launcher.h"
#include "widgets/accessible_names.h"
#include "widgets/keyboard_grab_events.h"

namespace Kestrin {

void RegisterWidgets(ProgramRegistry& registry) {
  // What the run hands files and addresses to; a test's own launcher, added later, replaces it.
  registry.Add(DesktopLauncherItem{&SystemDesktopLauncher()});
  // Before the first window, so that every control is named as it is polished.
  registry.AddStartUp([] {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
      InstallAccessibleNames(*application);
  });
  registry.AddStartUp([] {
    if (QCoreApplication* application = QCoreApplication::instance())
      InstallKeyboardGrabEventFilter(*application);
  });
}

}  // namespace Kestrin
