// Text style CSS: reading and writing the formatting objects of the style dialogs, the cascade
// through base styles, and the style sheet of the editor page.
#pragma once

#include <optional>
#include <string>

#include "api/nullable.h"
#include "styles/text_style_mapper.h"

namespace KestrinCore {

class CharacterFormatting;
class ParagraphFormatting;

// "0" is 0; else the first number with "pt" or "px" (decimals allowed, px as 72/96 of a
// point, truncated). Anything else (1.2em) is unset, as is a number with more than nine digits
// before or after its point.
Nullable<int16_t> ReadCssLength(const std::string& value);
// "0" is 0; else the first "<digits><any><digits>"; else unset.
Nullable<float> ReadCssNumber(const std::string& value);

// New objects that the caller destroys.
CharacterFormatting* CharacterFormattingFromCss(const std::string& css);
ParagraphFormatting* ParagraphFormattingFromCss(const std::string& css);
// The definition with the character (paragraph) properties rewritten from the formatting; a
// property the formatting leaves unset goes, so the base style's value comes back, unless its
// value is one the reader cannot read (a length in em), which stays as it was.
std::string ApplyCharacterFormattingToCss(const std::string& definition,
                                          const CharacterFormatting& formatting);
std::string ApplyParagraphFormattingToCss(const std::string& definition,
                                          const ParagraphFormatting& formatting);

// The style's definition completed by those of up to ten bases, nearer bases first. Nothing
// when the id is not among the records.
std::optional<std::string> CascadedDefinition(const TextStyleDataMap& records,
                                              const std::string& id);
// The sheet of every style under the scope class; nothing when the scope is no identifier.
// Only checked identifiers, element names and declarations are printed, so stored text can
// neither add rules nor end the style element.
std::optional<std::string> StyleSheetText(const TextStyleDataMap& records,
                                          const std::string& scope);
// True for a CSS identifier the sheet may print: letters, digits, "-", "_" and non-ASCII, not
// starting with a digit.
bool IsPrintableCssIdentifier(const std::string& text);

}  // namespace KestrinCore
