// The "&Debug" menu of a main window: small developer tools against the active view and the open
// notebooks. Only a debug build has it, and even there every window hides it; items that need an
// active view frame do nothing without one.
#pragma once

#include <QString>

class QMenu;

namespace Kestrin {

class TMain;

inline constexpr const char* kSandboxMessage = "This is a sample task dialog with a verification checkbox.";
inline constexpr const char* kSandboxVerification = "&Do not show this sample again";

// What the sandbox reports for the way its dialog was closed.
QString SandboxResultText(bool accepted, bool checked);

// Fills the window's Debug menu; does nothing in a release build.
void FillDebugMenu(TMain& window, QMenu& menu);

}  // namespace Kestrin
