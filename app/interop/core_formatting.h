// The library's character and paragraph formatting on the program's font objects: a QFont, a
// rich-text character format and the editors' font state. Only properties the formatting sets
// are written; every other property of the target stays as it was.
#pragma once

#include <Qt>

#include "api/character_formatting.h"
#include "api/paragraph_formatting.h"
#include "base/font_formatting.h"
#include "platform/color.h"

class QFont;
class QTextCharFormat;

namespace Kestrin {

// In this order: bold, colour (not when empty), font name (not when empty), size in points,
// italic, strike-out, underline. Background, subscript and superscript are not applied. A QFont
// has no colour: the text colour that goes with it is the second target.
void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting& formatting, QFont& font,
                              Color& color);
void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting& formatting,
                              QTextCharFormat& format);

// Copies every property the formatting sets, each one marking it known in the target. The
// library's default colour (the automatic text colour, no highlight) becomes none.
void ToFontFormatting(const KestrinCore::CharacterFormatting& formatting, FontFormatting& target);
// Copies every property the font state knows; the others of the target stay untouched. A colour
// of none makes the target's colour unset.
void ToCharacterFormatting(const FontFormatting& fontFormatting,
                           KestrinCore::CharacterFormatting& target);

// Centre and right keep their side; left, justify and any other value are left.
Qt::Alignment ToVclAlignment(KestrinCore::ParagraphAlignment alignment);

}  // namespace Kestrin
