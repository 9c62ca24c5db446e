// The stored options text of a text style: {"kbs": <shortcut>}, or "null" without a shortcut.
#pragma once

#include <string>

#include "api/keyboard_shortcut.h"
#include "api/object_deleter.h"

namespace KestrinCore {

class TextStyle;

struct TextStyleOptions {
  DestroyingPtr<KeyboardShortcut> shortcut;
};

std::string TextStyleOptionsToJson(const TextStyle& style);
// The empty shortcut for the empty text, null, an empty document or a null "kbs". Malformed
// JSON raises nlohmann::json's parse error, a document that is no object its type error.
TextStyleOptions TextStyleOptionsFromJson(const std::string& text);

}  // namespace KestrinCore
