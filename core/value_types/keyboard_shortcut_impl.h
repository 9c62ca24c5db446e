#pragma once

#include <cstdint>
#include <memory>

#include "api/keyboard_shortcut.h"
#include "api/object_deleter.h"

namespace KestrinCore {

class KeyboardModifiersImpl : public KeyboardModifiers {
 public:
  KeyboardModifiersImpl() = default;
  KeyboardModifiersImpl(bool alt, bool control, bool meta, bool shift)
      : alt_(alt), control_(control), meta_(meta), shift_(shift) {}

  void Destroy() override { delete this; }
  bool IsAlt() const override { return alt_; }
  bool IsControl() const override { return control_; }
  bool IsMeta() const override { return meta_; }
  bool IsShift() const override { return shift_; }
  bool IsEmpty() const override { return !alt_ && !control_ && !meta_ && !shift_; }

  KeyboardModifiers* Clone() const override;
  bool Equals(const KeyboardModifiers& other) const override;

 private:
  bool alt_ = false;
  bool control_ = false;
  bool meta_ = false;
  bool shift_ = false;
};

class KeyboardShortcutImpl : public KeyboardShortcut {
 public:
  // Keeps a clone of the modifiers.
  KeyboardShortcutImpl(uint8_t key, const KeyboardModifiers& modifiers);

  void Destroy() override { delete this; }
  uint8_t GetKey() const override { return key_; }
  const KeyboardModifiers& GetModifiers() const override { return *modifiers_; }
  bool IsEmpty() const override { return key_ == 0; }

  KeyboardShortcut* Clone() const override { return new KeyboardShortcutImpl(key_, *modifiers_); }
  bool Equals(const KeyboardShortcut& other) const override;

 private:
  uint8_t key_;
  DestroyingPtr<KeyboardModifiers> modifiers_;
};

// The shared sets, each made on first use and kept until the library unloads.
const KeyboardModifiersImpl& EmptyKeyboardModifiers();
const KeyboardShortcutImpl& EmptyKeyboardShortcut();

}  // namespace KestrinCore
