// What every role of a view frame shares: which frame it is (its view and section, the form and
// the window that hold it) and the notebook it shows. Each role derives from it virtually, so a
// frame that plays several roles (ViewFrameCore plays them all) is one frame.
#pragma once

#include <memory>

#include "base/shared_types.h"
#include "platform/desktop_launcher.h"

class QWidget;

namespace KestrinCore {
class EntityManager;
class Uuid;
}  // namespace KestrinCore

namespace Kestrin {

class CoreSession;
class View;
// The hosts of the View commands, declared with the commands (views/view_command_services.h).
struct ViewCommandServices;

class FrameRole {
 public:
  virtual ~FrameRole() = default;
  // The section the frame shows.
  virtual const KestrinCore::Uuid& GetSectionId() const = 0;

  virtual View* GetView() = 0;
  // The form that holds the frame.
  virtual QWidget* GetParentForm() = 0;
  virtual int GetWindowId() { return 0; }
  // The frame is visible while it is its window's shown view.
  virtual bool IsVisible() { return false; }
  // The hosts the frame's commands and panes use; null, none.
  virtual const ViewCommandServices* GetCommandServices() const { return nullptr; }
  // What hands the frame's files and addresses to the desktop: its window's launcher, else the
  // desktop's own.
  virtual DesktopLauncher& GetLauncher() const { return SystemDesktopLauncher(); }

  virtual KestrinCore::EntityManager* GetEntityManager() = 0;
  // Null once the notebook is closed.
  virtual CoreSession* GetCoreSession() { return nullptr; }
  // False while the notebook is reachable; when its connection is lost, asks the user to retry
  // or close it until it is reachable again (false) or closed (true).
  virtual bool CheckNotebookConnection() = 0;
  // The indicator a long import into this frame shows and polls for Esc; null shows nothing
  // and cannot be cancelled.
  virtual std::unique_ptr<CancelableProgressIndicator> NewImportProgress() { return nullptr; }
};

}  // namespace Kestrin
