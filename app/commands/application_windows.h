// The open main windows as the rest of the program walks them, and the settings that apply to
// every window at once: keeping windows on top, the theme, usage statistics, starting with the
// desktop session, and each window's parts that follow the settings. UI thread only.
#pragma once

#include <QString>
#include <vector>

#include "api/collections.h"
#include "commands/main_core.h"
#include "commands/main_form_collection.h"
#include "commands/window.h"

class QWidget;

namespace Kestrin {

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

// From the last window to the first, then the reminder window when one is installed; position,
// size and visibility are kept. Then the active window is brought to the front.
void SetAllWindowsTopMost(bool topMost);
// The window SetAllWindowsTopMost also switches; null while there is none.
using ReminderWindowSource = QWidget* (*)();
void SetReminderWindowSource(ReminderWindowSource source);

// The application's settings, the top-most state, then every window's own.
void ApplyOptionsToAllWindows();
// Theme, usage statistics, the autostart entry, the shared list styles.
void ApplyApplicationOptions();
void ApplyOptionsToWindow(WindowToolbars& window);
// Captions "&1 " ... "&9 ", "&A " ... "&O " with the user's state names; pictures of the state
// numbers, a text that is no number showing state 0.
void BuildStateIconsMenu(WindowToolbars& window);

// The autostart entry starts the program minimised.
inline constexpr char16_t kStartMinimizedArgument[] = u"/m";

}  // namespace Kestrin
