// What a keyboard grab does to the X events the program gets. While a client holds the X
// keyboard grab, the server reports the focus as moved to the grab window (mode Grab) and back
// when it lets go (mode Ungrab), and reports every key on the grab window. Qt's pop-ups grab the
// keyboard and keep their focus themselves, and a menu opened and run in one burst of keys
// (Alt+I, Enter, then a title) shows two faults of Qt's xcb platform:
// - It takes the grab's focus reports for activations, and reads them late: once the menu has
//   gone it activates the hidden menu and deactivates the main window, which closes the
//   in-place editor the menu's command just opened. A hot key grabbed on the root window does
//   the same on every press. Such reports are dropped, so only real focus changes activate a
//   window.
// - Keys typed before the server learns of the ungrab come on the menu's window, which Qt may
//   have destroyed by then; Qt drops keys of a window it does not know. Those keys go to the
//   program's focus window instead, where the person is typing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <cstdint>
#include <functional>

class QCoreApplication;

namespace Kestrin {

// Whether the xcb event is a focus change that only a keyboard grab or its end caused.
bool IsKeyboardGrabFocusChange(const void* xcbEvent);

// Moves a key event of a window that isKnown denies to focusWindow; true when it moved it. None
// moves without a focus window (0).
bool RedirectKeyOfUnknownWindow(void* xcbEvent, const std::function<bool(uint32_t)>& isKnown,
                                uint32_t focusWindow);

class KeyboardGrabEventFilter final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

// Once for the run, on the UI thread; nothing off X11.
void InstallKeyboardGrabEventFilter(QCoreApplication& application);

}  // namespace Kestrin
