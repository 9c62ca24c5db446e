// The exported shortcut creator and shared modifier sets. No exception leaves them.
#include "api/keyboard_shortcut.h"
#include "value_types/keyboard_shortcut_impl.h"

using namespace KestrinCore;

namespace {

const KeyboardModifiers* Shared(bool alt, bool control, bool shift) {
  // Each exported getter keeps its set in a function-local static, made once.
  return new KeyboardModifiersImpl(alt, control, false, shift);
}

}  // namespace

extern "C" {

KeyboardShortcut* CreateKeyboardShortcut(uint8_t key, const KeyboardModifiers* modifiers) {
  try {
    return new KeyboardShortcutImpl(key, modifiers ? *modifiers : EmptyKeyboardModifiers());
  } catch (...) {
    return nullptr;
  }
}

const KeyboardShortcut* GetEmptyKeyboardShortcut() {
  try {
    return &EmptyKeyboardShortcut();
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetEmptyKeyboardModifiers() {
  try {
    return &EmptyKeyboardModifiers();
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetAltKeyboardModifiers() {
  try {
    static const KeyboardModifiers* const instance = Shared(true, false, false);
    return instance;
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetAltControlKeyboardModifiers() {
  try {
    static const KeyboardModifiers* const instance = Shared(true, true, false);
    return instance;
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetAltControlShiftKeyboardModifiers() {
  try {
    static const KeyboardModifiers* const instance = Shared(true, true, true);
    return instance;
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetAltShiftKeyboardModifiers() {
  try {
    static const KeyboardModifiers* const instance = Shared(true, false, true);
    return instance;
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetControlKeyboardModifiers() {
  try {
    static const KeyboardModifiers* const instance = Shared(false, true, false);
    return instance;
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetControlShiftKeyboardModifiers() {
  try {
    static const KeyboardModifiers* const instance = Shared(false, true, true);
    return instance;
  } catch (...) {
    return nullptr;
  }
}

const KeyboardModifiers* GetShiftKeyboardModifiers() {
  try {
    static const KeyboardModifiers* const instance = Shared(false, false, true);
    return instance;
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
