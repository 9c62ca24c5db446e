// Colours and fonts of panes, dialogs, tabs and editor pages, answered at every call from the
// active skin, the formatting settings passed in and four fixed palettes indexed by colour code
// (0 to 15; 16 and above mean no colour). Callers never keep an answer across a theme change.
#pragma once

#include <QIcon>
#include <QString>

#include "api/character_formatting.h"
#include "api/object_deleter.h"
#include "platform/color.h"
#include "widgets/skin.h"

namespace Kestrin {

inline const QString SoftTextColorName = QStringLiteral("AppContentSoftTextColor");
inline const QString GrayscaleHighlightColorName = QStringLiteral("AppGrayscaleHighlightColor");
inline const QString BrushMajorPaletteColorName = QStringLiteral("Brush Major");
inline const QString PaintDeepShadowPaletteColorName = QStringLiteral("Paint Deep Shadow");

inline constexpr int kNoColorCode = 16;

// Case-sensitive: only the dark skin's exact name is dark.
bool IsDarkSkin(const Skin& skin);
bool IsDarkSkinActive();

// The skin's colour, or the fixed value when no skin is active (or it lacks the name).
Color GetSkinContentColor();
Color GetSkinPanelColor();
Color GetSkinContentTextColor();
Color GetSkinPanelTextColor();
Color GetSkinNamedColor();
Color GetSkinNotebookPaneColor();
Color GetSkinSelectionColor();
Color GetSkinSelectionTextColor();
Color GetSkinLayoutControlColor();
Color GetSkinQuestionColor();
Color GetSkinWarningColor();
Color GetSkinWindowTextColor();
Color GetSkinDisabledTextColor();
Color GetSkinStatusBarHotTextColor();

Color GetContrastingSkinTextColor(Color background);
Color GetSkinAccentColor();
Color GetFaintSelectionColor();
Color GetFainterSelectionColor();
Color GetLinkColorForBackground(Color background);

// Note backgrounds: the dark tint in the dark skin unless forceLight.
Color GetPaletteColor(int code, bool forceLight);
Color GetThemedPaletteColor(int code);
Color GetBasePaletteColor(int code);
// A square of the code's base colour with a transparent margin; transparent for "no colour".
QIcon GetColorCodeSwatch(int code);
Color GetViewTabColor(int code);
Color GetViewTabActiveColor(int code);
Color GetDimmedPaletteColor(int code);
// The colour code (0 to 16) nearest to the colour: greys by lightness, others by hue and chroma.
int FindNearestPaletteIndex(Color color);

// The tree-pane and note-editor formatting settings complete with their defaults.
QString GetTreePaneFontName(const KestrinCore::CharacterFormatting& treePane);
int GetTreePaneFontSize(const KestrinCore::CharacterFormatting& treePane);
bool IsTreePaneBold(const KestrinCore::CharacterFormatting& treePane);
bool IsTreePaneItalic(const KestrinCore::CharacterFormatting& treePane);
// A stored black never shows as black in the dark skin.
Color GetTreePaneTextColor(const KestrinCore::CharacterFormatting& treePane);
QString GetNoteEditorFontName(const KestrinCore::CharacterFormatting& noteEditor);
int GetNoteEditorFontSize(const KestrinCore::CharacterFormatting& noteEditor);
Color GetNoteEditorTextColor(const KestrinCore::CharacterFormatting& noteEditor);
// The background settings ("TreePaneColor", "EditorPaneColor"): in the dark skin white, none
// and the window colour give the layout-control colour.
Color GetThemedWindowColor(Color treePaneColor);
Color GetThemedEditorBackColor(Color editorPaneColor);
// A caller-owned copy with every property set; the settings' record is left as it is.
KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> BuildTreePaneCharacterFormatting(
    const KestrinCore::CharacterFormatting& treePane);
KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> BuildNoteEditorCharacterFormatting(
    const KestrinCore::CharacterFormatting& noteEditor);

// The skin name for a "UiThemeModeNew" value: dark for "DarkMode", and for "SystemMode" when
// the desktop prefers dark; light otherwise.
QString ChooseSkinName(const QString& themeMode);
// Sets the chosen skin when it differs from the active one, then enhances and repaints it and
// lets the editor pages follow it.
// True when the skin changed.
bool ApplyThemeMode(const QString& themeMode);

// Adds the program's two colours to the active skin, replaces the drop-down button pictures and
// adjusts the navigation pane, then repaints; nothing without a skin.
void EnhanceCurrentSkin();
void SetOrAddSkinColor(Skin& skin, const QString& colorName, Color color);
Color GetSkinPaletteColor(const Skin& skin, const QString& colorName, Color defaultColor);

}  // namespace Kestrin
