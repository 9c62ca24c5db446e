// The JSON text of a character formatting, as the notebook stores it for formatting rules and
// formatting values. The keys and their order are part of the file format.
#pragma once

#include <string>

#include "api/character_formatting.h"

namespace KestrinCore {

// "" when nothing is set; else a compact object with the set properties under "b", "bc", "c",
// "fn", "fs", "i", "str", "sub", "sup" and "u", in that order, non-ASCII text unescaped. A
// colour is written as "#RRGGBB" and left out while it is the default colour.
std::string CharacterFormattingToJson(const CharacterFormatting& formatting);

// A new formatting that the caller destroys, with the properties found under their keys; a key
// whose value has another JSON type, or a colour that is none, is skipped. An empty text gives
// an empty formatting; text that is no JSON throws nlohmann::json::parse_error.
CharacterFormatting* CreateCharacterFormattingFromJson(const std::string& json);

}  // namespace KestrinCore
