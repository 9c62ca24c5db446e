// Font records turned into the engine's text styles: a style equal to the base style with the
// record's known properties applied, found from index 0 or added as a "*" style.
#pragma once

#include <functional>

#include "base/font_formatting.h"
#include "editor/rich_doc.h"

namespace Kestrin {

int FindOrAddTextStyle(RichStyleSheet& sheet, int styleNo, const FontFormatting& formatting);
// The record applied to every text of the selection (table cells included), or to the caret's
// typing style without one, as one edit.
void ApplyFontFormatting(RichDoc& doc, const FontFormatting& formatting);
// Gives every text run of the selection (cells included) the style styleOf answers for its
// current one, keeping tags and bookmarks; pictures keep theirs. No edit block of its own.
void ApplyTextStyleToSelection(RichDoc& doc, const std::function<int(int)>& styleOf);

}  // namespace Kestrin
