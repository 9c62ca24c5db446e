// Conversions of older texts that belong to other parts of the program: the text form of a
// keyboard shortcut, and the older search syntax. Those parts install their conversion here at
// start; until then only "None" (no shortcut) is known and search texts stay as they are.
#pragma once

#include <QString>

#include "platform/shortcut.h"

namespace Kestrin {

using ShortcutTextParser = ShortCut (*)(const QString& text);
using SearchTextConversion = QString (*)(const QString& text);

void SetLegacyShortcutParser(ShortcutTextParser parser);
ShortcutTextParser GetLegacyShortcutParser();
void SetLegacySearchTextConversion(SearchTextConversion conversion);
QString ConvertLegacySearchText(const QString& text);

}  // namespace Kestrin
