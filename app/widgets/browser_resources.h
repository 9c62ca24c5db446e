// The style sheets the note editor page asks for, built per request from the settings, the
// notebook and the theme: the content sheet (editor base, the user's font, code snippets, the
// notebook's text styles, the search mark) and the skin sheet. The one state kept is whether the
// editor pages follow the dark skin.
#pragma once

#include <QString>

#include "api/character_formatting.h"
#include "base/resource_loader.h"
#include "platform/color.h"

namespace KestrinCore {
class EntityManager;
class TextStyleService;
}  // namespace KestrinCore

namespace Kestrin {

// What the content sheet takes from the settings ("NoteEditor..." and "SearchMarkColor").
struct EditorCssSettings {
  const KestrinCore::CharacterFormatting& noteEditorFormatting;
  Color searchMarkColor;
};

// Follows the active skin; run after every skin change.
void RefreshEditorThemeFlag();
// The code-snippet style sheet of the theme.
QString GetNoteEditorCssFile();
QString GetBoldCssValue(const KestrinCore::CharacterFormatting& noteEditor);
QString GetItalicCssValue(const KestrinCore::CharacterFormatting& noteEditor);
// The package's content-styles template filled with colour, family, size, weight and style.
QString BuildContentStylesCss(const KestrinCore::CharacterFormatting& noteEditor);
// Empty when the service fails; a notebook without the service adds no user styles.
QString GetNotebookTextStylesCss(KestrinCore::TextStyleService& service, const QString& className);
MemoryStreamPtr BuildEditorContentCss(KestrinCore::EntityManager& manager, const QString& className,
                                      const EditorCssSettings& settings);
MemoryStreamPtr BuildEditorPageContentCss(KestrinCore::EntityManager& manager,
                                          const EditorCssSettings& settings);
MemoryStreamPtr BuildExportContentCss(KestrinCore::EntityManager& manager,
                                      const EditorCssSettings& settings);
// The package text at the path followed by the program's own skin additions.
MemoryStreamPtr BuildEditorSkinCss(const QString& resourcePath);

}  // namespace Kestrin
