/*
 * Turns key combinations into X server key grabs and calls a handler with the identifier of the
 * one pressed. Register translates a virtual-key code to a keysym, the keysym to a key code of the
 * current keyboard, and asks for the grabs on the root window. What was granted is kept by
 * identifier in grabs_, which nativeEventFilter searches when Qt passes on a key press and which
 * Unregister uses to give the key back. All of it goes through Qt's own xcb connection; when there
 * is none, registration fails and releasing does nothing.
 */
#include "widgets/system_hot_keys.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace Kestrin {
namespace {

// Caps Lock and Num Lock must not keep a hot key from working, so every grab is made with and
// without them.
constexpr uint16_t kNumLockMask = XCB_MOD_MASK_2;
// A grab matches only its exact modifier state, so one hot key takes four grabs: plain, Caps Lock,
// Num Lock and both. Register and Release must walk the same list, or some grabs would stay
// behind.
constexpr uint16_t kIgnoredLocks[] = {0, XCB_MOD_MASK_LOCK, kNumLockMask,
                                      XCB_MOD_MASK_LOCK | kNumLockMask};
// Super is Mod4 in the usual X keyboard maps.
constexpr uint16_t kSuperMask = XCB_MOD_MASK_4;
// The modifiers that tell hot keys apart. A modifier added to a grab must be in this mask too, or
// its presses would never match in nativeEventFilter.
constexpr uint16_t kHotKeyModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | kSuperMask;
constexpr uint8_t kKeyPressEvent = XCB_KEY_PRESS;
constexpr uint8_t kSentEventFlag = 0x80;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Super is not part of a ShortCut here; Register adds it from its own argument.
uint16_t ToXModifiers(ShortCut shortcut) {
  uint16_t modifiers = 0;
  if (shortcut.HasShift()) modifiers |= XCB_MOD_MASK_SHIFT;
  if (shortcut.HasCtrl()) modifiers |= XCB_MOD_MASK_CONTROL;
  if (shortcut.HasAlt()) modifiers |= XCB_MOD_MASK_1;
  return modifiers;
}

// The first key code whose unshifted symbol is the keysym; 0 when the keyboard has none.
uint8_t FindKeycode(xcb_connection_t* connection, uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  // Key codes are bytes starting at 8 or higher, so the count fits in one: 8 to 255 gives 248.
  auto cookie =
      xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count));
  // The reply is allocated with malloc by xcb and belongs to the caller, hence the deleter.
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
      xcb_get_keyboard_mapping_reply(connection, cookie, nullptr), &std::free);
  if (!reply) return 0;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int perCode = reply->keysyms_per_keycode;
  for (int i = 0; i < count; ++i)
    for (int column = 0; column < perCode && column < 2; ++column)
      if (symbols[i * perCode + column] == keysym)
        return static_cast<uint8_t>(setup->min_keycode + i);
  return 0;
}

}  // namespace

uint8_t FindKeycodeOfKeysym(uint32_t keysym) {
  xcb_connection_t* connection = Connection();
  return connection ? FindKeycode(connection, keysym) : 0;
}

// Single keys are looked up in the switch, runs of consecutive keys by their offset in kRanges.
// For example 0x7B is 11 past 0x70 and gives 0xFFBE + 11 = 0xFFC9, F12.
uint32_t VirtualKeyToKeysym(int virtualKey) {
  struct Range {
    int firstKey;
    int lastKey;
    uint32_t firstSym;
  };
  static const Range kRanges[] = {
      {0x30, 0x39, 0x0030},  // digits
      {0x41, 0x5A, 0x0061},  // letters, as their lower-case symbols
      {0x60, 0x69, 0xFFB0},  // numeric keypad digits
      {0x70, 0x87, 0xFFBE},  // F1 to F24
  };
  switch (virtualKey) {
    case 0x08:
      return 0xFF08;  // Backspace
    case 0x09:
      return 0xFF09;  // Tab
    case 0x0D:
      return 0xFF0D;  // Return
    case 0x13:
      return 0xFF13;  // Pause
    case 0x1B:
      return 0xFF1B;  // Escape
    case 0x20:
      return 0x0020;  // Space
    case 0x21:
      return 0xFF55;  // Page Up
    case 0x22:
      return 0xFF56;  // Page Down
    case 0x23:
      return 0xFF57;  // End
    case 0x24:
      return 0xFF50;  // Home
    case 0x25:
      return 0xFF51;  // Left
    case 0x26:
      return 0xFF52;  // Up
    case 0x27:
      return 0xFF53;  // Right
    case 0x28:
      return 0xFF54;  // Down
    case 0x2C:
      return 0xFF61;  // Print
    case 0x2D:
      return 0xFF63;  // Insert
    case 0x2E:
      return 0xFFFF;  // Delete
    case 0x6A:
      return 0xFFAA;  // keypad *
    case 0x6B:
      return 0xFFAB;  // keypad +
    case 0x6D:
      return 0xFFAD;  // keypad -
    case 0x6E:
      return 0xFFAE;  // keypad .
    case 0x6F:
      return 0xFFAF;  // keypad /
    default:
      break;
  }
  for (const Range& range : kRanges)
    if (virtualKey >= range.firstKey && virtualKey <= range.lastKey)
      return range.firstSym + static_cast<uint32_t>(virtualKey - range.firstKey);
  return 0;
}

bool AreSystemHotKeysAvailable() { return Connection() != nullptr; }

SystemHotKeys::SystemHotKeys(Handler handler) : handler_(std::move(handler)) {
  if (qGuiApp) qGuiApp->installNativeEventFilter(this);
}

SystemHotKeys::~SystemHotKeys() {
  UnregisterAll();
  if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

bool SystemHotKeys::Register(int id, ShortCut shortcut, bool withSuper) {
  // Done before any check, so a failed call also leaves the identifier empty.
  Unregister(id);
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || shortcut.IsNone()) return false;
  const uint32_t keysym = VirtualKeyToKeysym(shortcut.Key());
  // Keysym 0 must not be looked up: unused slots of the keyboard map hold 0 and would match it.
  const uint8_t keycode = keysym ? FindKeycode(connection, keysym) : 0;
  if (keycode == 0) return false;
  const Grab grab{keycode,
                  static_cast<uint16_t>(ToXModifiers(shortcut) | (withSuper ? kSuperMask : 0))};
  // All requests are sent before the first answer is awaited, which saves waiting on the server
  // for each one.
  std::vector<xcb_void_cookie_t> cookies;
  for (uint16_t locks : kIgnoredLocks)
    cookies.push_back(xcb_grab_key_checked(connection, 1, RootWindow(connection),
                                           static_cast<uint16_t>(grab.modifiers | locks), keycode,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  bool granted = true;
  // The loop goes on after a refusal, so that every error is collected and freed.
  for (const xcb_void_cookie_t& cookie : cookies) {
    // Another client's grab of the same key answers with an access error.
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
      granted = false;
      std::free(error);
    }
  }
  if (!granted) {
    // Some of the four grabs may have succeeded, for instance those with locks when another
    // program holds only the plain combination.
    Release(grab);
    return false;
  }
  grabs_[id] = grab;
  return true;
}

// Leaves grabs_ alone, so it also serves a grab that was never stored.
void SystemHotKeys::Release(const Grab& grab) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  for (uint16_t locks : kIgnoredLocks)
    xcb_ungrab_key(connection, grab.keycode, RootWindow(connection),
                   static_cast<uint16_t>(grab.modifiers | locks));
  // A round trip, so the key is free for other programs once this returns.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void SystemHotKeys::Unregister(int id) {
  const auto found = grabs_.find(id);
  if (found == grabs_.end()) return;
  Release(found->second);
  grabs_.erase(found);
}

void SystemHotKeys::UnregisterAll() {
  while (!grabs_.empty()) Unregister(grabs_.begin()->first);
}

bool SystemHotKeys::IsRegistered(int id) const { return grabs_.count(id) != 0; }

bool SystemHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~kSentEventFlag) != kKeyPressEvent) return false;
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  // Drops the locks and mouse buttons. Ctrl+Alt with Num Lock is 0x1C; masked with 0x4D it becomes
  // 0x0C, the stored value.
  const uint16_t modifiers = press->state & kHotKeyModifiers;
  for (const auto& [id, grab] : grabs_) {
    if (grab.keycode == press->detail && grab.modifiers == modifiers) {
      // The search ends with this call, so the handler may register or unregister keys. If two
      // identifiers share a combination, the lower one is reported.
      if (handler_) handler_(id);
      return true;
    }
  }
  return false;
}

}  // namespace Kestrin
