#include "widgets/keyboard_grab_events.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>

namespace Kestrin {

namespace {

// The top bit of an event's type marks one sent by another client.
constexpr uint8_t kEventTypeMask = 0x7F;

uint8_t EventType(const void* xcbEvent) {
  return static_cast<const xcb_generic_event_t*>(xcbEvent)->response_type & kEventTypeMask;
}

// Asks only windows that have a native window already: winId() would make one.
bool IsProgramWindow(uint32_t id) {
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle() != nullptr && window->winId() == id) return true;
  return false;
}

uint32_t FocusWindowId() {
  QWindow* focus = QGuiApplication::focusWindow();
  return focus != nullptr && focus->handle() != nullptr ? static_cast<uint32_t>(focus->winId()) : 0;
}

}  // namespace

bool IsKeyboardGrabFocusChange(const void* xcbEvent) {
  const uint8_t type = EventType(xcbEvent);
  if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) return false;
  // Focus-in and focus-out events share one layout.
  const uint8_t mode = static_cast<const xcb_focus_in_event_t*>(xcbEvent)->mode;
  return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
}

bool RedirectKeyOfUnknownWindow(void* xcbEvent, const std::function<bool(uint32_t)>& isKnown,
                                uint32_t focusWindow) {
  const uint8_t type = EventType(xcbEvent);
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // Key presses and releases share one layout.
  auto* key = static_cast<xcb_key_press_event_t*>(xcbEvent);
  if (focusWindow == 0 || key->event == focusWindow || isKnown(key->event)) return false;
  key->event = focusWindow;
  return true;
}

bool KeyboardGrabEventFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                                qintptr*) {
  if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
  if (IsKeyboardGrabFocusChange(message)) return true;
  RedirectKeyOfUnknownWindow(message, IsProgramWindow, FocusWindowId());
  return false;
}

void InstallKeyboardGrabEventFilter(QCoreApplication& application) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // Lives as long as the run: the application holds filters until it is gone.
  static KeyboardGrabEventFilter filter;
  application.installNativeEventFilter(&filter);
}

}  // namespace Kestrin
