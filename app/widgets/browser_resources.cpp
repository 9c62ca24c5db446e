/*
 * Assembles CSS text from package resources, the user's font settings, the notebook's styles and
 * the theme, and returns it as readable UTF-8 streams. The editor page and the export share one
 * builder and differ only in the body class passed to it. The theme is read from a flag that
 * RefreshEditorThemeFlag sets, so a skin change shows in new sheets only after that call.
 */
#include "widgets/browser_resources.h"

#include <QBuffer>

#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/string.h"
#include "api/text_style_service.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/program_resources.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"
#include "widgets/default_fonts.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// Stays light until the first RefreshEditorThemeFlag.
bool editorThemeDark = false;

const QString kEditorBaseCss = QStringLiteral("Vendor/tinymce/skins/ui/oxide/content.min.css");
const QString kPrismFolder = QStringLiteral("Vendor/PrismJS/");
const QString kDarkLinkColor = QStringLiteral("#8AB4F8");

QString EditorResource(const char* name) {
  return EditorResourcePrefix.toString() + QLatin1String(name);
}

MemoryStreamPtr ToUtf8Stream(const QString& text) {
  auto stream = std::make_unique<QBuffer>();
  // The data goes in before the open, because QBuffer refuses setData while it is open.
  stream->setData(text.toUtf8());
  stream->open(QIODevice::ReadOnly);
  return stream;
}

QString HexColor(Color color) {
  const QColor rgb = color.ToRgb().ToQColor();
  // Each channel is padded to two digits: 0, 128, 255 gives "#0080FF".
  return QStringLiteral("#%1%2%3")
      .arg(rgb.red(), 2, 16, QLatin1Char('0'))
      .arg(rgb.green(), 2, 16, QLatin1Char('0'))
      .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace

void RefreshEditorThemeFlag() { editorThemeDark = IsDarkSkinActive(); }

QString GetNoteEditorCssFile() {
  return (editorThemeDark ? PrismDarkStyleSheet : PrismStyleSheet).toString();
}

QString GetBoldCssValue(const KestrinCore::CharacterFormatting& noteEditor) {
  const auto complete = BuildNoteEditorCharacterFormatting(noteEditor);
  // A bold value that is still unset after the formatting is completed counts as normal.
  return complete->GetBold().GetValueOr(false) ? QStringLiteral("bold") : QStringLiteral("normal");
}

QString GetItalicCssValue(const KestrinCore::CharacterFormatting& noteEditor) {
  const auto complete = BuildNoteEditorCharacterFormatting(noteEditor);
  return complete->GetItalic().GetValueOr(false) ? QStringLiteral("italic")
                                                 : QStringLiteral("normal");
}

QString BuildContentStylesCss(const KestrinCore::CharacterFormatting& noteEditor) {
  const QString style = GetItalicCssValue(noteEditor);
  const QString weight = GetBoldCssValue(noteEditor);
  const int size = GetNoteEditorFontSize(noteEditor);
  const QString family = CssFontFamilyList(GetNoteEditorFontName(noteEditor));
  const QString color = HexColor(GetNoteEditorTextColor(noteEditor));
  // The order of the arguments is the contract with the template's placeholders; changing one
  // without the other puts values into the wrong properties.
  return FormatText(GetResourceText(EditorResource("_content-styles.css")),
                    {color, family, static_cast<long long>(size), weight, style});
}

QString GetNotebookTextStylesCss(KestrinCore::TextStyleService& service, const QString& className) {
  // Both the result object and the string taken from it are owned here and destroyed on every
  // return path.
  KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::String>> result(
      service.CreateStyleDefintionsString(*ToCoreString(className)));
  if (!result || !result->IsValid()) return QString();
  const KestrinCore::DestroyingPtr<KestrinCore::String> css(result->GetValue());
  return css ? ToUnicodeString(*css) : QString();
}

// The order of the parts matters, since a later CSS rule wins over an earlier one of equal
// specificity: the user's font overrides the editor base, and the notebook's styles come after
// both. The class name limits the dark link rule to the page body and is handed to the service for
// the notebook's styles.
MemoryStreamPtr BuildEditorContentCss(KestrinCore::EntityManager& manager, const QString& className,
                                      const EditorCssSettings& settings) {
  QString css = GetResourceText(kEditorBaseCss);
  css += BuildContentStylesCss(settings.noteEditorFormatting);
  // The engine's own link blue is unreadable on a dark page; a colour set on a link still wins.
  if (editorThemeDark)
    css += QStringLiteral("\n.%1 a[href] { color: %2; }\n").arg(className, kDarkLinkColor);
  css += QStringLiteral("\n\n/* code snippets */\n");
  css += GetResourceText(kPrismFolder + GetNoteEditorCssFile());
  css += QStringLiteral("\n\n/* notebook user styles */\n");
  // A null service leaves just the heading comment of this section.
  if (KestrinCore::TextStyleService* service = manager.GetTextStyleService())
    css += GetNotebookTextStylesCss(*service, className);
  css += QStringLiteral(".mce-match-marker{ background-color: %1; }\n")
             .arg(ColorToCssRgb(settings.searchMarkColor));
  return ToUtf8Stream(css);
}

MemoryStreamPtr BuildEditorPageContentCss(KestrinCore::EntityManager& manager,
                                          const EditorCssSettings& settings) {
  return BuildEditorContentCss(manager, EditorBodyClass.toString(), settings);
}

MemoryStreamPtr BuildExportContentCss(KestrinCore::EntityManager& manager,
                                      const EditorCssSettings& settings) {
  return BuildEditorContentCss(manager, NoteBodyClass.toString(), settings);
}

MemoryStreamPtr BuildEditorSkinCss(const QString& resourcePath) {
  // The additions come last so that they win over equally specific rules of the package skin.
  return ToUtf8Stream(GetResourceText(resourcePath) + GetResourceText(EditorResource("_skin.css")));
}

}  // namespace Kestrin
