// Formatting of the engine's documents through the editor-neutral records: the style pair at the
// caret or over the selection, named styles applied, font and paragraph records read over the
// selection and applied as "*" styles, indents, lists, and the current item the caret is on.
#pragma once

#include <QString>
#include <vector>

#include "base/font_formatting.h"
#include "editor/rich_doc.h"

namespace Kestrin {

// The items of the caret's level (its innermost cell, or the main text) and the caret item
// among them with its 1-based offset; index -1 when there is none.
struct RichCaretItem {
  std::vector<RichItem> items;
  int index = -1;
  int offset = -1;
  const RichItem* Item() const { return index >= 0 ? &items[size_t(index)] : nullptr; }
};
// At the caret's position, or at the selection's start.
RichCaretItem CurrentRichItem(const RichDoc& doc, bool atSelectionStart = false);
// Selects the whole item at the index of the caret's level.
void SelectRichItem(RichDoc& doc, const RichCaretItem& at, int index);

// The paragraph style equal to the base style with the record applied, whose pair's text style
// is no "*" style, found from index 0 or added (not standard, without a name).
int FindOrAddParaStyle(RichStyleSheet& sheet, int styleNo, const ParagraphFormatting& formatting);

// The common standard style name of the selection or the caret; empty when mixed or none.
QString GetRichStyleName(const RichDoc& doc);
// The named style on the selection; without one a paragraph-level style formats the whole
// caret item and keeps the caret, a character-level one becomes the typing style. An unknown
// name changes nothing.
void ApplyRichStyle(RichDoc& doc, const QString& name);

// The marked properties filled from the selection's text (or the typing style), those that
// differ unmarked.
void GetRichFontFormatting(const RichDoc& doc, FontFormatting& formatting);
void GetRichParagraphFormatting(const RichDoc& doc, ParagraphFormatting& formatting);
// The record applied to every paragraph of the selection (table cells included) as one edit.
void ApplyRichParagraphFormatting(RichDoc& doc, const ParagraphFormatting& formatting);

// In a list: a level deeper (false at level 9 and more) or shallower (level 0 leaves the list);
// elsewhere the left indent by the step; decreasing answers false when nothing is indented.
bool IncreaseRichIndent(RichDoc& doc, int step);
bool DecreaseRichIndent(RichDoc& doc, int step);
// The first-line indent at a paragraph start without a selection, off lists; else as above.
bool IncreaseRichFirstIndent(RichDoc& doc, int step);
bool DecreaseRichFirstIndent(RichDoc& doc, int step);
inline constexpr int kRichMaxListLevel = 9;

}  // namespace Kestrin
