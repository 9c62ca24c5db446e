/*
 * Picks the desktop launcher for a view; asking may build the view's frame.
 */
#include "sessions/view.h"

namespace Kestrin {

DesktopLauncher& LauncherOf(View* view) {
  ViewFrameCore* frame = view != nullptr ? view->GetFrameCore() : nullptr;
  return frame != nullptr ? frame->GetLauncher() : SystemDesktopLauncher();
}

}  // namespace Kestrin
