/*
 * Answers colour and font questions by looking into the active skin, with a fixed colour as the
 * fallback at each step of the lookup. The colour-code functions index one of four parallel
 * tables, chosen by whether the active skin is the dark one. A theme change runs from
 * ApplyThemeMode through ChooseSkinName to SetActiveSkin, then to EnhanceCurrentSkin, which writes
 * two extra colours into the skin. GetSkinNamedColor and GetSkinNotebookPaneColor read those two,
 * so a skin set without that step may lack them. The active skin is the shared state; the themed
 * palettes are cached apart from it.
 */
#include "widgets/look_and_feel.h"

#include <array>
#include <cmath>
#include <vector>

#include <QPainter>
#include <QPixmap>

#include "base/program_resources.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"
#include "widgets/browser_resources.h"
#include "widgets/default_fonts.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

using Palette = std::array<uint32_t, kNoColorCode>;

// #RRGGBB, by colour code.
constexpr Palette kLightBase{0x9AC0E6, 0xF3D275, 0x8AD293, 0xF4A6A6, 0xD6A6D3, 0x99D0DF,
                             0xF1B87F, 0xF2A8D1, 0x9FB2E1, 0xB4AFDF, 0xD4B298, 0xC1DA82,
                             0xABD58B, 0x88D4C2, 0xF1B5B5, 0xC3C9CF};
// Entry i must describe the same colour code as entry i of the other three tables. An entry left
// out would still compile: std::array fills the rest with zeros, and the last code would read as
// black.
constexpr Palette kDarkBase{0x055098, 0x937200, 0x2A7931, 0xA71D28, 0x810FA9, 0x006168,
                            0xC44A01, 0xB82987, 0x364465, 0x653A98, 0x70513A, 0x5E7C2C,
                            0x44655B, 0x045840, 0x982D2D, 0x68686C};
// The tints serve GetPaletteColor alone; swatches, tabs and the nearest-colour search start from
// the base tables.
constexpr Palette kLightTint{0xECF3FA, 0xFEF8E6, 0xF1F9F3, 0xFCEEEE, 0xF9F1F8, 0xF0F8FA,
                             0xFCF3EA, 0xFDEFF7, 0xEEF1F9, 0xF2F1F9, 0xF6EDE6, 0xF5F9EB,
                             0xF2F9ED, 0xEEF8F6, 0xFDF5F5, 0xF5F7F9};
constexpr Palette kDarkTint{0x081321, 0x161104, 0x0C1C14, 0x310808, 0x14142A, 0x060E0E,
                            0x1F1205, 0x28061C, 0x101628, 0x1D0C1A, 0x231710, 0x121306,
                            0x0E1708, 0x04100F, 0x2D0B0B, 0x0E0E16};

// Splits a packed table value into channels: 0xF4A6A6 becomes red 244, green 166, blue 166.
constexpr Color Hex(uint32_t rrggbb) {
  return Color::FromRgb((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// Codes outside 0 to 15 have two answers: this one from the tint and themed functions,
// kNoColorBase from the base function.
constexpr Color kNoColorTint = Hex(0xEBEBEB);
constexpr Color kNoColorBase = Hex(0xE5E5E5);
constexpr Color kWhite = Hex(0xFFFFFF);
constexpr Color kBlue = Hex(0x0000FF);
constexpr Color kLightLink = Hex(0xA6CAF0);
constexpr Color kAccent = Hex(0x000080);
constexpr Color kGrey = Hex(0x808080);
constexpr Color kWindow{Color::kWindow};
constexpr Color kWindowText{Color::kWindowText};
constexpr Color kBtnFace{Color::kBtnFace};
constexpr Color kInfoBk{0xFF000018};
constexpr Color k3DLight{0xFF000016};

// Fractions handed to the colour helpers. The unit tests repeat 0.05 and 0.1 as literals, so a
// change here needs one there.
constexpr double kThemedLightBrighten = 0.05;
constexpr double kThemedDarkDarken = 0.1;
constexpr double kViewTabBrighten = 0.1;
constexpr double kDimmedDarken = 0.1;
// Below this chroma the hue of a colour is too unstable to compare, so FindNearestPaletteIndex
// decides by lightness instead.
constexpr double kGreyChroma = 5.0;
constexpr double kWhiteLightness = 90.0;
// Both the answer for greys and the end of the hue search, which therefore covers codes 0 to 14.
constexpr int kSilverCode = 15;
// Percentage of the text colour in the soft text blend: black text on white gives 40% of 255,
// which is 102, or #666666.
constexpr int kSoftTextWeight = 60;
constexpr int kTreePaneFontSize = 9;
constexpr int kNoteEditorFontSize = 10;

// Compared with QString's case-sensitive ==, so "darkmode" is an unknown mode and ends up light.
const QString kDarkModeName = QStringLiteral("DarkMode");
const QString kSystemModeName = QStringLiteral("SystemMode");

// Guards each table access by code; negative codes are refused as well as 16 and above.
bool IsColorCode(int code) { return code >= 0 && code < kNoColorCode; }

// Built on first use; a theme switch never rebuilds them.
const std::vector<Color>& ThemedPalette(bool dark) {
  static std::vector<Color> light, darkTable;
  std::vector<Color>& table = dark ? darkTable : light;
  // Emptiness marks a table that is not built yet. One pass adds all 16 entries, so the loop runs
  // once per theme, and the returned reference stays good because the tables are static.
  if (table.empty()) {
    for (int i = 0; i < kNoColorCode; ++i)
      table.push_back(dark ? DarkenTColor(Hex(kDarkBase[i]), kThemedDarkDarken)
                           : BrightenTColor(Hex(kLightBase[i]), kThemedLightBrighten));
  }
  return table;
}

// Returns the colour by value, so no caller holds a pointer into a skin that a theme switch may
// replace.
Color SkinColor(const QString& name, Color fallback) {
  const Skin* skin = GetActiveSkin();
  if (!skin) return fallback;
  const Color* color = skin->FindColor(name);
  return color ? *color : fallback;
}

// Looks two levels deep, group and then property. A missing skin, group or property each leads to
// the fallback; find is used so that a lookup never adds an entry.
Color SkinProperty(const QString& group, const QString& property, Color fallback) {
  const Skin* skin = GetActiveSkin();
  const SkinGroup* found = skin ? skin->FindGroup(group) : nullptr;
  if (!found) return fallback;
  const auto it = found->properties.find(property);
  return it == found->properties.end() ? fallback : it->second;
}

// The same lookup one level deeper: the element is found by group and name together, then the
// property within it.
Color SkinElementProperty(const QString& group, const QString& element, const QString& property,
                          Color fallback) {
  Skin* skin = GetActiveSkin();
  const SkinElement* found = skin ? skin->FindElement(group, element) : nullptr;
  if (!found) return fallback;
  const auto it = found->properties.find(property);
  return it == found->properties.end() ? fallback : it->second;
}

// The match is exact: under the dark skin #FFFFFF becomes the layout-control colour, while #FEFEFE
// comes back as it is. Under a light skin, or with none, the setting passes through untouched.
Color ThemedBackground(Color setting) {
  if (!IsDarkSkinActive()) return setting;
  if (setting == kWhite || setting.IsNone() || setting == kWindow)
    return GetSkinLayoutControlColor();
  return setting;
}

// Works on a clone and fills just the properties that the source lacks. The Has tests keep
// explicit values apart from absent ones: a source with bold on and size 14 keeps both and
// receives the other eight defaults.
KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> Complete(
    const KestrinCore::CharacterFormatting& source, const QString& fontName, int fontSize) {
  KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> result(source.Clone());
  if (!result->HasFontName()) result->SetFontName(*ToCoreString(fontName));
  if (!result->HasFontSize()) result->SetFontSize(static_cast<int16_t>(fontSize));
  // The system colours are stored as the RGB values they have at this moment, so a finished record
  // does not follow a later change of the desktop colours.
  if (!result->HasColor()) result->SetColor(*ToCoreColor(kWindowText));
  if (!result->HasBackgroundColor()) result->SetBackgroundColor(*ToCoreColor(kWindow));
  if (!result->HasBold()) result->SetBold(false);
  if (!result->HasItalic()) result->SetItalic(false);
  if (!result->HasSubscript()) result->SetSubscript(false);
  if (!result->HasSuperscript()) result->SetSuperscript(false);
  if (!result->HasStrikeout()) result->SetStrikeout(false);
  if (!result->HasUnderline()) result->SetUnderline(false);
  return result;
}

// Does nothing when the skin has no such element in its "Bars" group.
void LoadElementPicture(Skin& skin, const QString& element, const QString& resource) {
  SkinElement* found = skin.FindElement(QStringLiteral("Bars"), element);
  if (!found) return;
  MemoryStreamPtr stream = GetResourceStream(resource);
  // Decoded into a local first, because a failed QImage::load leaves the image null and would wipe
  // the element's picture.
  QImage image;
  // A picture missing from the package leaves the element's own.
  if (stream && stream->size() > 0 && stream->seek(0) && image.load(stream.get(), nullptr))
    found->image = image;
}

}  // namespace

bool IsDarkSkin(const Skin& skin) { return skin.name == DarkSkinName; }

// No active skin counts as light, which is why the palette functions give light colours before any
// theme is applied.
bool IsDarkSkinActive() {
  const Skin* skin = GetActiveSkin();
  return skin && IsDarkSkin(*skin);
}

Color GetSkinContentColor() { return SkinColor(QStringLiteral("ContentColor"), kWindow); }
// Panel and content share one skin entry and differ in the fallback alone.
Color GetSkinPanelColor() { return SkinColor(QStringLiteral("ContentColor"), kBtnFace); }
Color GetSkinContentTextColor() {
  return SkinColor(QStringLiteral("ContentTextColor"), kWindowText);
}
Color GetSkinPanelTextColor() { return SkinColor(QStringLiteral("ContentTextColor"), kBtnFace); }
// The entry is written by EnhanceCurrentSkin. Without it the answer falls back twice: to the
// skin's content text colour, then to the system window text.
Color GetSkinNamedColor() { return SkinColor(SoftTextColorName, GetSkinContentTextColor()); }
Color GetSkinNotebookPaneColor() { return SkinColor(GrayscaleHighlightColorName, kBtnFace); }
Color GetSkinSelectionColor() {
  return SkinColor(QStringLiteral("SelectionColor"), Color(Color::kHighlight));
}
Color GetSkinSelectionTextColor() {
  return SkinColor(QStringLiteral("SelectionTextColor"), Color(Color::kHighlightText));
}
Color GetSkinLayoutControlColor() {
  return SkinColor(QStringLiteral("LayoutControlColor"), kBtnFace);
}
Color GetSkinQuestionColor() {
  // This and the next few colours are properties of a skin group, not entries of the skin's colour
  // table.
  return SkinProperty(QStringLiteral("Common"), QStringLiteral("Question"), kBlue);
}
Color GetSkinWarningColor() {
  return SkinProperty(QStringLiteral("Common"), QStringLiteral("Warning"), kInfoBk);
}
Color GetSkinWindowTextColor() {
  return SkinProperty(QStringLiteral("Common"), QStringLiteral("WindowText"), kWindowText);
}
Color GetSkinDisabledTextColor() {
  return SkinProperty(QStringLiteral("Editors"), QStringLiteral("TextDisabledColor"), kGrey);
}
Color GetSkinStatusBarHotTextColor() {
  return SkinElementProperty(QStringLiteral("Bars"), QStringLiteral("StatusBar"),
                             QStringLiteral("TextColorHot"), kWindowText);
}

Color GetContrastingSkinTextColor(Color background) {
  return EnsureColorContrast(GetSkinContentTextColor(), background);
}
// The accent is checked against the content colour, so it suits text on content areas and not
// necessarily on panels.
Color GetSkinAccentColor() { return EnsureColorContrast(kAccent, GetSkinContentColor()); }
Color GetFaintSelectionColor() { return ScaleColorLuminance(GetSkinSelectionColor(), 0.06, 100); }
Color GetFainterSelectionColor() {
  return ScaleColorLuminance(ColorToGray(GetSkinSelectionColor()), 0.02, 100);
}
// Picks one of two fixed colours: #0000FF on white, #A6CAF0 on black.
Color GetLinkColorForBackground(Color background) {
  return HasSufficientContrast(kBlue, background) ? kBlue : kLightLink;
}

Color GetPaletteColor(int code, bool forceLight) {
  if (!IsColorCode(code)) return kNoColorTint;
  // forceLight wins over the skin: code 0 under the dark skin gives #081321, but #ECF3FA when
  // forced.
  return Hex(!forceLight && IsDarkSkinActive() ? kDarkTint[code] : kLightTint[code]);
}

Color GetThemedPaletteColor(int code) {
  if (!IsColorCode(code)) return kNoColorTint;
  return ThemedPalette(IsDarkSkinActive())[code];
}

// The unmodified table colour; GetThemedPaletteColor gives the same entry brightened or darkened.
Color GetBasePaletteColor(int code) {
  if (!IsColorCode(code)) return kNoColorBase;
  return Hex(IsDarkSkinActive() ? kDarkBase[code] : kLightBase[code]);
}

// The colour is taken at the time of the call, so an icon made before a theme switch keeps its old
// colour and has to be requested again.
QIcon GetColorCodeSwatch(int code) {
  constexpr int kSwatchSize = 16;
  constexpr int kMargin = 2;
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  // A new QPixmap has undefined content, so it is cleared even when no square follows.
  pixmap.fill(Qt::transparent);
  if (IsColorCode(code)) {
    // Leaves a 12 by 12 square inside the 16 pixel icon. The painter ends with this block, before
    // the pixmap is passed to the icon.
    QPainter painter(&pixmap);
    painter.fillRect(kMargin, kMargin, kSwatchSize - 2 * kMargin, kSwatchSize - 2 * kMargin,
                     GetBasePaletteColor(code).ToQColor());
  }
  return QIcon(pixmap);
}

// Without a colour code the inactive tab is the layout colour, brightened in a light skin and
// plain in the dark one. GetViewTabActiveColor does the reverse, so change the two together or the
// active tab may stop standing out.
Color GetViewTabColor(int code) {
  if (IsColorCode(code)) return GetThemedPaletteColor(code);
  const Color layout = GetSkinLayoutControlColor();
  return IsDarkSkinActive() ? layout : BrightenTColor(layout, kViewTabBrighten);
}

Color GetViewTabActiveColor(int code) {
  if (IsColorCode(code)) return GetBasePaletteColor(code);
  const Color layout = GetSkinLayoutControlColor();
  return IsDarkSkinActive() ? BrightenTColor(layout, kViewTabBrighten) : layout;
}

// Needs no range check of its own: a code without colour dims #E5E5E5.
Color GetDimmedPaletteColor(int code) {
  return DarkenColorLuminance(GetBasePaletteColor(code), kDimmedDarken);
}

// Compares with the light base table under either skin, so a given colour maps to the same code
// whatever the theme. Lightness plays no part once a colour counts as coloured.
int FindNearestPaletteIndex(Color color) {
  const LchColor lch = ColorToLch(color);
  // #EEEEEE is light enough to mean no colour (16); #808080 and black become 15.
  if (lch.chroma < kGreyChroma)
    return lch.lightness >= kWhiteLightness ? kNoColorCode : kSilverCode;
  int best = 0;
  double bestDistance = 0;
  for (int i = 0; i < kSilverCode; ++i) {
    const LchColor entry = ColorToLch(Hex(kLightBase[i]));
    // Hue is an angle, so the shorter way round counts: 350 and 10 differ by 340, which becomes
    // 20.
    double hue = std::fabs(lch.hue - entry.hue);
    if (hue > 180.0) hue = 360.0 - hue;
    // Chroma weighs half as much as hue: 10 degrees and 20 units of chroma apart gives 10 + 10 =
    // 20.
    const double distance = hue + 0.5 * std::fabs(lch.chroma - entry.chroma);
    // The first entry seeds the search, so the initial 0 is never compared; the strict < lets the
    // lower code win a tie.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// An unset and an empty font name are treated alike, and both give the default.
QString GetTreePaneFontName(const KestrinCore::CharacterFormatting& treePane) {
  const QString name = ToUnicodeString(treePane.GetFontName());
  return name.isEmpty() ? GetDefaultUiFontName() : name;
}

int GetTreePaneFontSize(const KestrinCore::CharacterFormatting& treePane) {
  return treePane.GetFontSize().GetValueOr(kTreePaneFontSize);
}

bool IsTreePaneBold(const KestrinCore::CharacterFormatting& treePane) {
  return treePane.GetBold().GetValueOr(false);
}

bool IsTreePaneItalic(const KestrinCore::CharacterFormatting& treePane) {
  return treePane.GetItalic().GetValueOr(false);
}

Color GetTreePaneTextColor(const KestrinCore::CharacterFormatting& treePane) {
  // An unset colour is mapped to 0, the value of stored black, so both take the branch below. The
  // note editor has no such rule and returns a stored black unchanged.
  const Color stored = treePane.HasColor() ? FromCoreColor(treePane.GetColor()) : Color(0);
  if (stored.Value() == 0) return IsDarkSkinActive() ? GetSkinContentTextColor() : kWindowText;
  return stored;
}

QString GetNoteEditorFontName(const KestrinCore::CharacterFormatting& noteEditor) {
  const QString name = ToUnicodeString(noteEditor.GetFontName());
  return name.isEmpty() ? GetDefaultContentFontName() : name;
}

int GetNoteEditorFontSize(const KestrinCore::CharacterFormatting& noteEditor) {
  return noteEditor.GetFontSize().GetValueOr(kNoteEditorFontSize);
}

Color GetNoteEditorTextColor(const KestrinCore::CharacterFormatting& noteEditor) {
  return noteEditor.HasColor() ? FromCoreColor(noteEditor.GetColor()) : kWindowText;
}

Color GetThemedWindowColor(Color treePaneColor) { return ThemedBackground(treePaneColor); }
Color GetThemedEditorBackColor(Color editorPaneColor) { return ThemedBackground(editorPaneColor); }

KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> BuildTreePaneCharacterFormatting(
    const KestrinCore::CharacterFormatting& treePane) {
  return Complete(treePane, GetDefaultUiFontName(), kTreePaneFontSize);
}

KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> BuildNoteEditorCharacterFormatting(
    const KestrinCore::CharacterFormatting& noteEditor) {
  return Complete(noteEditor, GetDefaultContentFontName(), kNoteEditorFontSize);
}

// The desktop is asked for its preference only in system mode, since && stops earlier otherwise.
// Unknown and empty modes give the light skin.
QString ChooseSkinName(const QString& themeMode) {
  const bool dark =
      themeMode == kDarkModeName || (themeMode == kSystemModeName && IsSystemUsingDarkApps());
  return dark ? DarkSkinName : LightSkinName;
}

bool ApplyThemeMode(const QString& themeMode) {
  const QString name = ChooseSkinName(themeMode);
  const Skin* active = GetActiveSkin();
  // Must be worked out before SetActiveSkin, after which the active skin would already carry the
  // new name.
  const bool changed = !active || active->name != name;
  if (changed) SetActiveSkin(CreateBuiltInSkin(name));
  // Runs even when the skin stays, so its derived colours are computed again and the widgets
  // repainted.
  EnhanceCurrentSkin();
  RefreshEditorThemeFlag();
  return changed;
}

// Overwrites an existing entry, which lets EnhanceCurrentSkin run repeatedly on one skin.
void SetOrAddSkinColor(Skin& skin, const QString& colorName, Color color) {
  skin.colors[colorName] = color;
}

// Reads the "Default" palette of the given skin, which need not be the active one.
Color GetSkinPaletteColor(const Skin& skin, const QString& colorName, Color defaultColor) {
  const auto palette = skin.palettes.find(QStringLiteral("Default"));
  if (palette == skin.palettes.end()) return defaultColor;
  const auto color = palette->second.find(colorName);
  return color == palette->second.end() ? defaultColor : color->second;
}

// Safe to repeat: each step assigns a value and none builds on the result of an earlier run.
// Elements that the skin lacks are passed over.
void EnhanceCurrentSkin() {
  Skin* skin = GetActiveSkin();
  if (!skin) return;
  const bool dark = IsDarkSkin(*skin);
  SetOrAddSkinColor(
      *skin, GrayscaleHighlightColorName,
      GetSkinPaletteColor(
          *skin, dark ? BrushMajorPaletteColorName : PaintDeepShadowPaletteColorName, kBtnFace));
  // Read back through the active skin, which is the one being changed. It serves both as the blend
  // partner and as the background for the contrast check.
  const Color content = GetSkinContentColor();
  SetOrAddSkinColor(*skin, SoftTextColorName,
                    EnsureColorContrast(
                        BlendColors(GetSkinContentTextColor(), content, kSoftTextWeight), content));
  LoadElementPicture(*skin, QStringLiteral("PopupMenuDropDownButtonArrow"),
                     QStringLiteral("Skins\\Office 2019\\PopupMenuDropDownButtonArrow_Image.png"));
  LoadElementPicture(*skin, QStringLiteral("PopupMenuDropDownButtonLabel"),
                     QStringLiteral("Skins\\Office 2019\\PopupMenuDropDownButtonLabel_Image.png"));
  if (SkinElement* groupClient =
          skin->FindElement(QStringLiteral("NavPane"), QStringLiteral("GroupClient"))) {
    // Without a container border colour the right border is still one unit thick, with no colour.
    const Color* border = skin->FindColor(QStringLiteral("ContainerBorderColor"));
    groupClient->borders[kBorderRight] = {border ? *border : Color(Color::kNone), 1};
  }
  if (!dark) {
    if (SkinElement* selected =
            skin->FindElement(QStringLiteral("NavPane"), QStringLiteral("ItemSelected")))
      selected->color = k3DLight;
  }
  // Comes last so that the repaint sees all the changes above.
  RefreshRootLookAndFeel();
}

}  // namespace Kestrin
