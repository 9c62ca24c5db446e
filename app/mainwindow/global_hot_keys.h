// The program's ten system-wide hot keys: six fixed Super+Ctrl keys and the four keys the user
// chose in the options, each bringing the active window back or running an application command.
// The grabs go through a registrar, so the registration order and the choice of keys are
// testable without a display. UI thread only.
#pragma once

#include <array>
#include <memory>

#include "platform/shortcut.h"

namespace Kestrin {

class Options;
class SystemHotKeys;

enum HotKeyId : int {
  kActivateHotKey = 100,       // Super+Ctrl+M
  kQuickPasteHotKey = 102,     // Super+Ctrl+Q
  kActivateAltHotKey = 103,    // Super+Ctrl+I
  kQuickPasteAltHotKey = 104,  // Super+Ctrl+U
  kNewNoteHotKey = 105,        // Super+Ctrl+T
  kAutoPasteHotKey = 101,      // Super+Ctrl+A
  kActivateUserHotKey = 110,
  kAutoPasteUserHotKey = 111,
  kQuickPasteUserHotKey = 112,
  kNewNoteUserHotKey = 113,
};

// Every id, in the order of registration.
inline constexpr std::array<int, 10> kHotKeyOrder = {100, 103, 110, 105, 113,
                                                     101, 111, 102, 104, 112};

class HotKeyRegistrar {
 public:
  virtual ~HotKeyRegistrar() = default;
  // False when the key cannot be had; nobody is told.
  virtual bool Register(int id, ShortCut shortcut, bool withSuper) = 0;
  virtual void Unregister(int id) = 0;
};

// The grabs of the X server; every registration fails where the session offers none.
std::unique_ptr<HotKeyRegistrar> MakeSystemHotKeyRegistrar(SystemHotKeys& hotKeys);

class GlobalHotKeys {
 public:
  explicit GlobalHotKeys(HotKeyRegistrar& registrar) : registrar_(registrar) {}
  // The fixed keys, and the user's keys that are not none.
  void Register(const Options& options);
  // All ten, also those that were never registered.
  void Unregister();
  // Changed options take effect.
  void Reregister(const Options& options);

 private:
  HotKeyRegistrar& registrar_;
};

// What a pressed hot key does: nothing during the exit; the activating keys show the active
// window also while a modal dialog is open; the others run their command only without one.
void HandleHotKey(int id);

}  // namespace Kestrin
