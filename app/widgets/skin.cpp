/*
 * Builds the two built-in skins from colour tables, owns the active one and turns it into the
 * application's palette and tooltip style sheet. CreateBuiltInSkin makes a skin, SetActiveSkin
 * stores it, and RefreshRootLookAndFeel then applies it; until that last call nothing on screen
 * changes. The desktop's palette is saved on the first refresh and put back when a refresh finds
 * no skin. Colours are looked up by name, and one that is missing travels as an invalid QColor,
 * which leaves the widget style's own colour in place.
 */
#include "widgets/skin.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <optional>

#include "widgets/theme_pictures.h"

namespace Kestrin {
namespace {

// Splits 0xRRGGBB into its bytes: 0xCDE6F7 gives red 0xCD, green 0xE6 and blue 0xF7.
constexpr Color SkinHex(uint32_t rrggbb) {
  return Color::FromRgb((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// The colours that differ between the two built-in skins.
struct SkinTable {
  // The tables below fill these fields by position and all have one type, so inserting or moving a
  // field without changing both tables shifts the colours with no compile error.
  Color content, contentText, selection, selectionText, layoutControl, containerBorder;
  Color question, warning, windowText, disabledText, statusBarHotText;
  Color brushMajor, paintDeepShadow, navItemSelected;
};

constexpr SkinTable kLightTable{
    SkinHex(0xFFFFFF), SkinHex(0x262626), SkinHex(0xCDE6F7), SkinHex(0x262626), SkinHex(0xF3F3F3),
    SkinHex(0xD4D4D4), SkinHex(0x0063B1), SkinHex(0xFFF4CE), SkinHex(0x262626), SkinHex(0xA6A6A6),
    SkinHex(0x000000), SkinHex(0x444444), SkinHex(0xE1E1E1), SkinHex(0xE1E1E1)};

constexpr SkinTable kDarkTable{
    SkinHex(0x262626), SkinHex(0xFFFFFF), SkinHex(0x505050), SkinHex(0xFFFFFF), SkinHex(0x1F1F1F),
    SkinHex(0x444444), SkinHex(0x6CB8F6), SkinHex(0x5C4B1A), SkinHex(0xF0F0F0), SkinHex(0x7A7A7A),
    SkinHex(0xFFFFFF), SkinHex(0x363636), SkinHex(0x0A0A0A), SkinHex(0x3D3D3D)};

std::unique_ptr<Skin> BuildSkin(const QString& name, const SkinTable& t) {
  auto skin = std::make_unique<Skin>();
  // The name does more than label the skin: RefreshRootLookAndFeel compares it with DarkSkinName
  // to choose the icon shade.
  skin->name = name;
  skin->colors = {{QStringLiteral("ContentColor"), t.content},
                  {QStringLiteral("ContentTextColor"), t.contentText},
                  {QStringLiteral("SelectionColor"), t.selection},
                  {QStringLiteral("SelectionTextColor"), t.selectionText},
                  {QStringLiteral("LayoutControlColor"), t.layoutControl},
                  {QStringLiteral("ContainerBorderColor"), t.containerBorder}};
  skin->palettes[QStringLiteral("Default")] = {
      {QStringLiteral("Brush Major"), t.brushMajor},
      {QStringLiteral("Paint Deep Shadow"), t.paintDeepShadow}};
  // Holding this reference while more groups are added is fine, because a std::map never moves its
  // entries.
  SkinGroup& common = skin->groups[QStringLiteral("Common")];
  common.properties = {{QStringLiteral("Question"), t.question},
                       {QStringLiteral("Warning"), t.warning},
                       {QStringLiteral("WindowText"), t.windowText}};
  skin->groups[QStringLiteral("Editors")].properties[QStringLiteral("TextDisabledColor")] =
      t.disabledText;
  SkinGroup& bars = skin->groups[QStringLiteral("Bars")];
  SkinElement statusBar;
  statusBar.color = t.layoutControl;
  statusBar.properties[QStringLiteral("TextColorHot")] = t.statusBarHotText;
  bars.elements[QStringLiteral("StatusBar")] = statusBar;
  // These two carry no colour or picture of their own; they are entered so that FindElement
  // returns an element to fill in rather than null.
  bars.elements[QStringLiteral("PopupMenuDropDownButtonArrow")] = SkinElement{};
  bars.elements[QStringLiteral("PopupMenuDropDownButtonLabel")] = SkinElement{};
  SkinGroup& navPane = skin->groups[QStringLiteral("NavPane")];
  navPane.elements[QStringLiteral("GroupClient")].color = t.content;
  navPane.elements[QStringLiteral("ItemSelected")].color = t.navItemSelected;
  return skin;
}

// Empty until the first refresh saves the palette. Being local to a function, it is not
// constructed before main starts.
std::optional<QPalette>& DesktopPalette() {
  static std::optional<QPalette> palette;
  return palette;
}

// The sole owner of the active skin; null means that none is set.
std::unique_ptr<Skin>& ActiveSkin() {
  static std::unique_ptr<Skin> skin;
  return skin;
}

// Gives an invalid colour for an unknown name, which SetRole skips and BuildStyleSheet tests for.
QColor Resolve(const Skin& skin, const QString& colorName) {
  const Color* color = skin.FindColor(colorName);
  return color ? color->ToQColor() : QColor();
}

QColor ResolveProperty(const Skin& skin, const QString& group, const QString& property) {
  const SkinGroup* found = skin.FindGroup(group);
  if (!found) return QColor();
  const auto it = found->properties.find(property);
  return it == found->properties.end() ? QColor() : it->second.ToQColor();
}

// Sets the role for the active, inactive and disabled groups at once; an invalid colour leaves all
// three as the style had them.
void SetRole(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
  if (color.isValid()) palette.setColor(role, color);
}

QPalette BuildPalette(const Skin& skin) {
  // Starts from the style's standard palette rather than the application's current one, which may
  // still hold the colours of the previous skin.
  QPalette palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
  const QColor content = Resolve(skin, QStringLiteral("ContentColor"));
  const QColor text = Resolve(skin, QStringLiteral("ContentTextColor"));
  const QColor layout = Resolve(skin, QStringLiteral("LayoutControlColor"));
  SetRole(palette, QPalette::Window, layout);
  SetRole(palette, QPalette::Base, content);
  SetRole(palette, QPalette::AlternateBase, layout);
  SetRole(palette, QPalette::Button, layout);
  SetRole(palette, QPalette::Text, text);
  SetRole(palette, QPalette::ButtonText, text);
  SetRole(palette, QPalette::WindowText,
          ResolveProperty(skin, QStringLiteral("Common"), QStringLiteral("WindowText")));
  SetRole(palette, QPalette::Highlight, Resolve(skin, QStringLiteral("SelectionColor")));
  SetRole(palette, QPalette::HighlightedText, Resolve(skin, QStringLiteral("SelectionTextColor")));
  SetRole(palette, QPalette::ToolTipBase, content);
  SetRole(palette, QPalette::ToolTipText, text);
  SetRole(palette, QPalette::Mid, Resolve(skin, QStringLiteral("ContainerBorderColor")));
  const QColor disabled =
      ResolveProperty(skin, QStringLiteral("Editors"), QStringLiteral("TextDisabledColor"));
  SetRole(palette, QPalette::PlaceholderText, disabled);
  // Must come after the roles above: SetRole writes the disabled group too, so set earlier these
  // colours would be overwritten and disabled text would look enabled.
  if (disabled.isValid()) {
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
      palette.setColor(QPalette::Disabled, role, disabled);
  }
  return palette;
}

QString BuildStyleSheet(const Skin& skin) {
  const QColor border = Resolve(skin, QStringLiteral("ContainerBorderColor"));
  const QColor content = Resolve(skin, QStringLiteral("ContentColor"));
  const QColor text = Resolve(skin, QStringLiteral("ContentTextColor"));
  // An invalid colour would still print as a colour name, black, so with any of the three missing
  // no rule is written at all. For the light skin the rule has text #262626 on #ffffff with a
  // #d4d4d4 border.
  if (!border.isValid() || !content.isValid() || !text.isValid()) return QString();
  return QStringLiteral("QToolTip { color: %1; background-color: %2; border: 1px solid %3; }")
      .arg(text.name(), content.name(), border.name());
}

}  // namespace

// The pointer leads into the skin's own map, so it is good only while the skin lives and the entry
// stays.
const Color* Skin::FindColor(const QString& colorName) const {
  const auto it = colors.find(colorName);
  return it == colors.end() ? nullptr : &it->second;
}

const SkinGroup* Skin::FindGroup(const QString& groupName) const {
  const auto it = groups.find(groupName);
  return it == groups.end() ? nullptr : &it->second;
}

// Looks up with find, not [], so asking for an unknown name adds nothing to the skin. The element
// can be changed through the result, unlike those of the two lookups above.
SkinElement* Skin::FindElement(const QString& groupName, const QString& elementName) {
  const auto group = groups.find(groupName);
  if (group == groups.end()) return nullptr;
  const auto element = group->second.elements.find(elementName);
  return element == group->second.elements.end() ? nullptr : &element->second;
}

// The match is exact, including case. Passing the null for an unknown name on to SetActiveSkin
// removes the active skin.
std::unique_ptr<Skin> CreateBuiltInSkin(const QString& name) {
  if (name == LightSkinName) return BuildSkin(name, kLightTable);
  if (name == DarkSkinName) return BuildSkin(name, kDarkTable);
  return nullptr;
}

QPalette GetDesktopPalette() {
  // Before the first refresh no skin has been applied from here, so the current palette stands in
  // for the saved one.
  return DesktopPalette() ? *DesktopPalette() : QGuiApplication::palette();
}

Skin* GetActiveSkin() { return ActiveSkin().get(); }

// Destroys the previous skin, so pointers obtained earlier from GetActiveSkin or its Find methods
// must not be used afterwards.
void SetActiveSkin(std::unique_ptr<Skin> skin) { ActiveSkin() = std::move(skin); }

void RefreshRootLookAndFeel() {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Also leaves when the application object is not a QApplication, which has no widgets to style.
  if (!application) return;
  // Saved once and before any setPalette below; taken on a later refresh it would record a skin's
  // colours as the desktop's.
  if (!DesktopPalette()) DesktopPalette() = QApplication::palette();
  const Skin* skin = GetActiveSkin();
  // Before the repaint, so the controls paint with the icons of the new shade.
  FollowIconTheme(skin != nullptr && skin->name == DarkSkinName);
  // The style sheet has to be cleared along with the palette, or tooltips would keep the colours
  // of the removed skin.
  if (!skin) {
    QApplication::setPalette(*DesktopPalette());
    application->setStyleSheet(QString());
    return;
  }
  QApplication::setPalette(BuildPalette(*skin));
  application->setStyleSheet(BuildStyleSheet(*skin));
}

}  // namespace Kestrin
