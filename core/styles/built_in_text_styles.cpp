/*
 * Holds the fixed table of built-in text styles and answers lookups in it by identifier. The found
 * check and the name and definition getters all go through FindOriginalTextStyleData, so a miss
 * gives them one shared unknown record instead of an error. The table is a constant with static
 * storage, so the returned references stay valid for the whole run.
 */
#include "styles/built_in_text_styles.h"

namespace KestrinCore {
namespace {

constexpr uint8_t kDigitZeroKey = 0x30;

// Relies on the digit keys having consecutive codes: digit 3 gives 0x30 + 3 = 0x33. The argument
// must stay within 0 to 9, as nothing here checks it.
constexpr BuiltInTextStyleShortcut AltShiftDigit(int digit) {
  return {static_cast<uint8_t>(kDigitZeroKey + digit), true, true};
}

constexpr BuiltInTextStyleShortcut kNoShortcut{};

// The array size is fixed by kBuiltInTextStyleCount: with a row too many the table does not
// compile, with one too few the last record would have null strings. Row order matters too, since
// BuiltInTextStyles hands the table out as it stands.
constexpr std::array<BuiltInTextStyleData, kBuiltInTextStyleCount> kBuiltInTextStyles{{
    {"Normal", "normal", "p", "line-height: 1.3;", AltShiftDigit(0), BuiltInTextStyleBase::None},
    {"Heading 1", "heading-1", "h1", "font-size: 18pt; font-weight: bold;", AltShiftDigit(1),
     BuiltInTextStyleBase::Normal},
    {"Heading 2", "heading-2", "h2", "font-size: 16pt; font-weight: bold;", AltShiftDigit(2),
     BuiltInTextStyleBase::Normal},
    {"Heading 3", "heading-3", "h3", "font-size: 14pt; font-weight: bold;", AltShiftDigit(3),
     BuiltInTextStyleBase::Normal},
    {"Heading 4", "heading-4", "h4", "font-size: 12pt; font-weight: bold;", AltShiftDigit(4),
     BuiltInTextStyleBase::Normal},
    {"Heading 5", "heading-5", "h5", "font-weight: bold;", AltShiftDigit(5),
     BuiltInTextStyleBase::Normal},
    {"Heading 6", "heading-6", "h6", "font-style: italic;", AltShiftDigit(6),
     BuiltInTextStyleBase::Normal},
    {"Link", "link", "a", "color: #00f; text-decoration: underline;", kNoShortcut,
     BuiltInTextStyleBase::None},
    {"Link - Internal", "link---internal", "a", "color: #008000;", kNoShortcut,
     BuiltInTextStyleBase::Link},
    {"Strong", "strong", "strong", "font-weight: bold;", kNoShortcut, BuiltInTextStyleBase::None},
    {"Emphasis", "emphasis", "em", "font-style: italic;", kNoShortcut, BuiltInTextStyleBase::None},
    {"Code", "code", "code", "font-family: 'Courier New';", kNoShortcut,
     BuiltInTextStyleBase::None},
    {"Quote", "quote", "q", "font-style: italic;", kNoShortcut, BuiltInTextStyleBase::None},
}};

constexpr BuiltInTextStyleData kUnknownTextStyleData{
    "Unknown", "", "", "", kNoShortcut, BuiltInTextStyleBase::None};

}  // namespace

const std::array<BuiltInTextStyleData, kBuiltInTextStyleCount>& BuiltInTextStyles() {
  return kBuiltInTextStyles;
}

const BuiltInTextStyleData& UnknownTextStyleData() { return kUnknownTextStyleData; }

KeyboardShortcutImpl ShortcutOf(const BuiltInTextStyleData& style) {
  if (style.shortcut.IsEmpty()) {
    return KeyboardShortcutImpl(0, EmptyKeyboardModifiers());
  }
  return KeyboardShortcutImpl(
      style.shortcut.keyCode,
      KeyboardModifiersImpl(style.shortcut.alt, false, false, style.shortcut.shift));
}

const BuiltInTextStyleData& FindOriginalTextStyleData(std::string_view identifier) {
  for (const auto& style : kBuiltInTextStyles) {
    if (identifier == style.identifier) return style;
  }
  return kUnknownTextStyleData;
}

bool CanFindOriginalTextStyleData(std::string_view identifier) {
  // Compares the text of the names, so no row of the table may itself be named "Unknown", or it
  // would count as missing.
  return std::string_view(FindOriginalTextStyleData(identifier).name) != kUnknownTextStyleData.name;
}

std::string GetOriginalTextStyleNameFor(std::string_view identifier) {
  return FindOriginalTextStyleData(identifier).name;
}

std::string GetOriginalTextStyleDefinitionFor(std::string_view identifier) {
  return FindOriginalTextStyleData(identifier).definition;
}

}  // namespace KestrinCore
