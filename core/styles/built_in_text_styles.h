// The built-in text styles that every notebook carries, and the lookup of a built-in style's
// original name and definition by its identifier.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "value_types/keyboard_shortcut_impl.h"

namespace KestrinCore {

// Which of the notebook's styles a built-in style is based on.
enum class BuiltInTextStyleBase : int32_t { None = 0, Normal = 1, Link = 2 };

// A shortcut as the key code (the digit keys are 0x30 to 0x39) and the modifiers; key 0 without
// modifiers is no shortcut.
struct BuiltInTextStyleShortcut {
  uint8_t keyCode = 0;
  bool alt = false;
  bool shift = false;

  constexpr bool IsEmpty() const { return keyCode == 0 && !alt && !shift; }
};

struct BuiltInTextStyleData {
  const char* name;
  // What the CSS identifier of the name gives: the style's identifier in a notebook.
  const char* identifier;
  const char* wrapperTag;
  const char* definition;
  BuiltInTextStyleShortcut shortcut;
  BuiltInTextStyleBase base;
};

inline constexpr int32_t kBuiltInTextStyleCount = 13;

// The style's shortcut as a keyboard-shortcut value: Alt+Shift with the key, or a copy of the
// empty shortcut.
KeyboardShortcutImpl ShortcutOf(const BuiltInTextStyleData& style);

// In the order in which a new notebook receives them.
const std::array<BuiltInTextStyleData, kBuiltInTextStyleCount>& BuiltInTextStyles();
// Answered for an identifier that no built-in style has: name "Unknown", no tag, no definition.
const BuiltInTextStyleData& UnknownTextStyleData();

// The first built-in style with exactly this identifier (identifiers are lower case), else the
// unknown record.
const BuiltInTextStyleData& FindOriginalTextStyleData(std::string_view identifier);
bool CanFindOriginalTextStyleData(std::string_view identifier);
std::string GetOriginalTextStyleNameFor(std::string_view identifier);
std::string GetOriginalTextStyleDefinitionFor(std::string_view identifier);

}  // namespace KestrinCore
