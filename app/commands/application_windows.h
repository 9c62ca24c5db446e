// The open main windows as the rest of the program walks them, and the settings that apply to
// every window at once: keeping windows on top, the theme, usage statistics, starting with the
// desktop session, and each window's parts that follow the settings. UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "api/collections.h"
#include "base/program_registry.h"
#include "commands/main_form_collection.h"
#include "commands/window.h"

class QComboBox;
class QWidget;

namespace Kestrin {

class MainCore;
class WindowToolbars;

// The Window of every open main window, in the collection's order.
std::vector<Window*> GetAllWindows();
// Null when no window has the id.
Window* FindWindowById(int windowId);
// False when there is no such window; otherwise a minimised window is shown first, then the
// window is brought to the front.
bool ActivateWindowById(int windowId);
bool WindowHasView(int windowId, int viewId);
bool IsWindowOpen(int windowId);

// Over a copy of the current list; the caller destroys it. MoveNext answers false once past the
// last window and starts again at the first on the next call.
KestrinCore::Enumerator<MainCore*>* EnumerateMainForms();

// From the last window to the first, then the hidden application object's reminder window when
// there is one; position, size and visibility are kept. Then the active window is brought to
// the front.
void SetAllWindowsTopMost(bool topMost);
// The window SetAllWindowsTopMost also switches, which the background services add to the
// program's registry (the last one added is taken); it answers null while there is none.
struct ReminderWindowLookup {
  std::function<QWidget*()> window;
};
QWidget* FindReminderWindow(const ProgramRegistry& registry);

// The application's settings, the top-most state, then every window's own.
void ApplyOptionsToAllWindows();
// Theme, usage statistics, the autostart entry, the shared list styles.
void ApplyApplicationOptions();
void ApplyOptionsToWindow(WindowToolbars& window);
// Captions "&1 " ... "&9 ", "&A " ... "&O " with the user's state names; pictures of the state
// numbers, a text that is no number showing state 0.
void BuildStateIconsMenu(WindowToolbars& window);

// The views of the active window's notebook, without the templates and deleted-notes sections
// and sections in the deleted items; the view id as data, the colour code (16 without a
// section) as image, the active view selected.
void FillWindowViewsComboBox(QComboBox& box);
// Data role of the colour code on a combo item.
inline constexpr int kColorCodeRole = 0x0101;

// The autostart entry starts the program minimised.
inline constexpr char16_t kStartMinimizedArgument[] = u"/m";

}  // namespace Kestrin
