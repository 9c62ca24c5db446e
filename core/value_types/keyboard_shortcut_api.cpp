// The exported shortcut creator and shared modifier sets. No exception leaves them.
#include "api/keyboard_shortcut.h"
#include "base/boundary_guard.h"
#include "value_types/keyboard_shortcut_impl.h"

using namespace KestrinCore;

namespace {

const KeyboardModifiers* Shared(bool alt, bool control, bool shift) {
  // Each exported getter keeps its set in a function-local static, made once.
  return new KeyboardModifiersImpl(alt, control, false, shift);
}

}  // namespace

extern "C" {

KeyboardShortcut* CreateKeyboardShortcut(uint8_t key, const KeyboardModifiers& modifiers) {
  return Guard("CreateKeyboardShortcut", nullptr,
               [&]() -> KeyboardShortcut* { return new KeyboardShortcutImpl(key, modifiers); });
}

const KeyboardShortcut* GetEmptyKeyboardShortcut() {
  return Guard("GetEmptyKeyboardShortcut", nullptr,
               [&]() -> const KeyboardShortcut* { return &EmptyKeyboardShortcut(); });
}

const KeyboardModifiers* GetEmptyKeyboardModifiers() {
  return Guard("GetEmptyKeyboardModifiers", nullptr,
               [&]() -> const KeyboardModifiers* { return &EmptyKeyboardModifiers(); });
}

const KeyboardModifiers* GetAltKeyboardModifiers() {
  return Guard("GetAltKeyboardModifiers", nullptr, [&]() -> const KeyboardModifiers* {
    static const KeyboardModifiers* const instance = Shared(true, false, false);
    return instance;
  });
}

const KeyboardModifiers* GetAltControlKeyboardModifiers() {
  return Guard("GetAltControlKeyboardModifiers", nullptr, [&]() -> const KeyboardModifiers* {
    static const KeyboardModifiers* const instance = Shared(true, true, false);
    return instance;
  });
}

const KeyboardModifiers* GetAltControlShiftKeyboardModifiers() {
  return Guard("GetAltControlShiftKeyboardModifiers", nullptr, [&]() -> const KeyboardModifiers* {
    static const KeyboardModifiers* const instance = Shared(true, true, true);
    return instance;
  });
}

const KeyboardModifiers* GetAltShiftKeyboardModifiers() {
  return Guard("GetAltShiftKeyboardModifiers", nullptr, [&]() -> const KeyboardModifiers* {
    static const KeyboardModifiers* const instance = Shared(true, false, true);
    return instance;
  });
}

const KeyboardModifiers* GetControlKeyboardModifiers() {
  return Guard("GetControlKeyboardModifiers", nullptr, [&]() -> const KeyboardModifiers* {
    static const KeyboardModifiers* const instance = Shared(false, true, false);
    return instance;
  });
}

const KeyboardModifiers* GetControlShiftKeyboardModifiers() {
  return Guard("GetControlShiftKeyboardModifiers", nullptr, [&]() -> const KeyboardModifiers* {
    static const KeyboardModifiers* const instance = Shared(false, true, true);
    return instance;
  });
}

const KeyboardModifiers* GetShiftKeyboardModifiers() {
  return Guard("GetShiftKeyboardModifiers", nullptr, [&]() -> const KeyboardModifiers* {
    static const KeyboardModifiers* const instance = Shared(false, false, true);
    return instance;
  });
}

}  // extern "C"
