// Requests a main window handles once its event loop runs, so the caller's own work finishes
// first. A window that cannot handle one drops it.
#pragma once

#include <QString>

#include "api/uuid.h"
#include "commands/main_window_role.h"

namespace Kestrin {

class WindowRequests : public virtual MainWindowRole {
 public:
  // Queues the rebuild of the window's revisions list: the notebook's revisions changed.
  virtual void PostRevisionsRefresh() {}
  // Open the section's view.
  virtual void PostActivateSectionView(const KestrinCore::Uuid& /*sectionId*/) {}
  // Close and reopen the notebook of the file at its place.
  virtual void PostReopenNotebook(const QString& /*fileName*/) {}
};

}  // namespace Kestrin
