/*
 * Converts a style's shortcut to the stored options text and back. Both directions use IsNothing,
 * so an empty shortcut is left out when writing and read back as the empty shortcut.
 */
#include "styles/text_style_options.h"

#include <nlohmann/json.hpp>

#include "api/text_style.h"
#include "schema/built_in_tables.h"
#include "value_types/json_forms.h"

namespace KestrinCore {
namespace {

bool IsNothing(const nlohmann::json& value) {
  return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

}  // namespace

std::string TextStyleOptionsToJson(const TextStyle& style) {
  // Starts as JSON null and becomes an object only when the key is assigned.
  nlohmann::json options;
  const nlohmann::json shortcut = KeyboardShortcutToJson(style.GetOptions());
  if (!IsNothing(shortcut)) options[BuiltInTables::TextStyleOptionsShortcutKey] = shortcut;
  return options.dump(-1);
}

TextStyleOptions TextStyleOptionsFromJson(const std::string& text) {
  // A clone, because the result owns and destroys its shortcut.
  TextStyleOptions options{DestroyingPtr<KeyboardShortcut>(GetEmptyKeyboardShortcut()->Clone())};
  if (text.empty()) return options;
  const nlohmann::json document = nlohmann::json::parse(text);
  // Must precede the value() call below, which raises a type error on null and on arrays, even
  // empty ones.
  if (IsNothing(document)) return options;
  const nlohmann::json shortcut =
      document.value(BuiltInTables::TextStyleOptionsShortcutKey, nlohmann::json());
  if (IsNothing(shortcut)) return options;
  options.shortcut.reset(KeyboardShortcutFromJson(shortcut));
  return options;
}

}  // namespace KestrinCore
