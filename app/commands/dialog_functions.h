// The dialogs between the editor's commands and their forms: each fills its form from the data,
// shows it, writes the user's choices back only when confirmed, and returns whether the user
// confirmed.
#pragma once

#include <QString>
#include <optional>

#include "base/font_formatting.h"
#include "commands/paste_special_dialog.h"

namespace KestrinCore {
class ParagraphFormatting;
}

namespace Kestrin {

class TParagraphDialog;

// "L&ines:" rounded to two decimals, halves to even; 0 for an empty edit.
double GetLineSpacingValue(const TParagraphDialog& dialog);

// The editor's paragraph format: unknown properties leave their edits empty; an emptied edit
// makes its property unknown. The note's default line spacing, when given, gets a preset of its
// own; the line spacing is a percentage (115 shows as 1.15 lines).
bool ShowParagraphDialog(ParagraphFormatting& format,
                         std::optional<float> defaultLineSpacing = std::nullopt);
// A text style's paragraph part: absent values leave their edits empty; an emptied edit (or a
// line spacing of 0) makes its value absent.
bool ShowParagraphDialogForStyle(KestrinCore::ParagraphFormatting& format,
                                 std::optional<float> defaultLineSpacing = std::nullopt);
// Lists the clipboard's forms; displayAsIcon is always false here.
bool ShowPasteSpecialDialog(PasteFormat& format, bool& displayAsIcon);
// The current time in the chosen format kind. A default kind chosen in the dialog is stored in
// "DefaultDateTimeFormat" even when the dialog is then cancelled.
bool ShowDateAndTimeDialog(QString& text);

}  // namespace Kestrin
