#include "value_types/keyboard_shortcut_impl.h"

namespace KestrinCore {

KeyboardModifiers* KeyboardModifiersImpl::Clone() const {
  return new KeyboardModifiersImpl(alt_, control_, meta_, shift_);
}

bool KeyboardModifiersImpl::Equals(const KeyboardModifiers& other) const {
  return alt_ == other.IsAlt() && control_ == other.IsControl() && meta_ == other.IsMeta() &&
         shift_ == other.IsShift();
}

KeyboardShortcutImpl::KeyboardShortcutImpl(uint8_t key, const KeyboardModifiers& modifiers)
    : key_(key), modifiers_(modifiers.Clone()) {}

bool KeyboardShortcutImpl::Equals(const KeyboardShortcut& other) const {
  return key_ == other.GetKey() && modifiers_->Equals(other.GetModifiers());
}

const KeyboardModifiersImpl& EmptyKeyboardModifiers() {
  static const KeyboardModifiersImpl* const instance = new KeyboardModifiersImpl();
  return *instance;
}

const KeyboardShortcutImpl& EmptyKeyboardShortcut() {
  static const KeyboardShortcutImpl* const instance =
      new KeyboardShortcutImpl(0, EmptyKeyboardModifiers());
  return *instance;
}

}  // namespace KestrinCore
