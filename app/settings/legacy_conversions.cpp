/*
 * Holds two process-wide function pointers, without a lock, through which shortcut and search
 * texts are converted; passing null brings back the default, an empty ShortCut or the unchanged
 * search text.
 */
#include "settings/legacy_conversions.h"

namespace Kestrin {
namespace {

ShortCut NoShortcut(const QString&) { return ShortCut(); }

ShortcutTextParser shortcutParser = &NoShortcut;
SearchTextConversion searchConversion = nullptr;

}  // namespace

void SetLegacyShortcutParser(ShortcutTextParser parser) {
  shortcutParser = parser != nullptr ? parser : &NoShortcut;
}

ShortcutTextParser GetLegacyShortcutParser() { return shortcutParser; }

void SetLegacySearchTextConversion(SearchTextConversion conversion) {
  searchConversion = conversion;
}

QString ConvertLegacySearchText(const QString& text) {
  return searchConversion != nullptr ? searchConversion(text) : text;
}

}  // namespace Kestrin
