// Keyboard shortcuts: a virtual-key code byte with its modifier keys, the shared modifier sets
// and their exported creators.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/export.h"
#include "api/mixins.h"

namespace KestrinCore {

// Four flags; the shared sets never set Meta, only a stored shortcut can.
class KeyboardModifiers : public Destroyable,
                          public Cloneable<KeyboardModifiers>,
                          public Equatable<KeyboardModifiers> {
 public:
  void Destroy() override = 0;
  ~KeyboardModifiers() override = default;
  virtual bool IsAlt() const = 0;
  virtual bool IsControl() const = 0;
  virtual bool IsMeta() const = 0;
  virtual bool IsShift() const = 0;
  // True when no flag is set.
  virtual bool IsEmpty() const = 0;
};

// Equal when the key codes and all four modifier flags are.
class KeyboardShortcut : public Destroyable,
                         public Cloneable<KeyboardShortcut>,
                         public Equatable<KeyboardShortcut> {
 public:
  void Destroy() override = 0;
  ~KeyboardShortcut() override = default;
  // The virtual-key code; 0 is no key.
  virtual uint8_t GetKey() const = 0;
  // Owned by the shortcut.
  virtual const KeyboardModifiers& GetModifiers() const = 0;
  // True for key code 0, whatever the modifiers.
  virtual bool IsEmpty() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// A new shortcut holding a clone of the modifiers; the caller destroys it. Null only when it
// could not be made.
KESTRIN_CORE_API KestrinCore::KeyboardShortcut* CreateKeyboardShortcut(
    uint8_t key, const KestrinCore::KeyboardModifiers& modifiers);

// Shared objects that stay the library's.
KESTRIN_CORE_API const KestrinCore::KeyboardShortcut* GetEmptyKeyboardShortcut();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetEmptyKeyboardModifiers();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetAltKeyboardModifiers();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetAltControlKeyboardModifiers();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetAltControlShiftKeyboardModifiers();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetAltShiftKeyboardModifiers();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetControlKeyboardModifiers();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetControlShiftKeyboardModifiers();
KESTRIN_CORE_API const KestrinCore::KeyboardModifiers* GetShiftKeyboardModifiers();
}
