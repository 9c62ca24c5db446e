// System-wide hot keys: keys grabbed from the X server for the whole desktop session, so they
// reach the program whichever window has the focus. Only an X11 session offers such grabs
// (through Qt's xcb connection); a Wayland session gives ordinary programs no way to take a key
// from other windows, so there every registration fails and the program says so.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <functional>
#include <map>
#include <vector>

#include "platform/shortcut.h"

namespace Kestrin {

// Whether the session lets the program grab keys: the application runs on X11.
bool AreSystemHotKeysAvailable();

class SystemHotKeys : public QAbstractNativeEventFilter {
 public:
  // Called with the identifier of the hot key pressed, on the UI thread.
  using Handler = std::function<void(int id)>;
  explicit SystemHotKeys(Handler handler);
  ~SystemHotKeys() override;
  SystemHotKeys(const SystemHotKeys&) = delete;
  SystemHotKeys& operator=(const SystemHotKeys&) = delete;

  // Grabs the key under the identifier, replacing what the identifier held. False (and the
  // identifier then holds nothing) without X11, for no key or a key the keyboard lacks, and
  // when another program holds the key. With the Super key the combination also needs it (the
  // program's fixed keys; a user-set key never includes it).
  bool Register(int id, ShortCut shortcut, bool withSuper = false);
  void Unregister(int id);
  void UnregisterAll();
  bool IsRegistered(int id) const;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Grab {
    uint8_t keycode = 0;
    uint16_t modifiers = 0;
  };
  void Release(const Grab& grab);

  Handler handler_;
  std::map<int, Grab> grabs_;
};

// The X keysym of a virtual-key code; 0 for a key without one.
uint32_t VirtualKeyToKeysym(int virtualKey);
// The first key code of the X keyboard whose unshifted symbol is the keysym; 0 without X11 or
// when the keyboard has none.
uint8_t FindKeycodeOfKeysym(uint32_t keysym);

}  // namespace Kestrin
