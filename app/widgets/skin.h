// The program's skins: a named table of colours, colour palettes and control groups (each with
// colour properties and elements that carry a colour, four borders and a picture), and the root
// look and feel that holds the active skin and turns it into the application's palette and
// style sheet. Two skins are built in, one light and one dark.
#pragma once

#include <QImage>
#include <QPalette>
#include <QString>
#include <array>
#include <map>
#include <memory>

#include "platform/color.h"

namespace Kestrin {

inline const QString LightSkinName = QStringLiteral("Office2019Colorful");
inline const QString DarkSkinName = QStringLiteral("Office2019Black");

struct SkinBorder {
  Color color{Color::kNone};
  int thickness = 0;
};

enum SkinBorderSide : int { kBorderLeft = 0, kBorderTop = 1, kBorderRight = 2, kBorderBottom = 3 };

struct SkinElement {
  Color color{Color::kNone};
  std::map<QString, Color> properties;
  std::array<SkinBorder, 4> borders;
  QImage image;
};

struct SkinGroup {
  std::map<QString, Color> properties;
  std::map<QString, SkinElement> elements;
};

using SkinPalette = std::map<QString, Color>;

struct Skin {
  QString name;
  std::map<QString, Color> colors;
  std::map<QString, SkinPalette> palettes;
  std::map<QString, SkinGroup> groups;

  // Null when the skin has no colour, group or element of that name.
  const Color* FindColor(const QString& colorName) const;
  const SkinGroup* FindGroup(const QString& groupName) const;
  SkinElement* FindElement(const QString& groupName, const QString& elementName);
};

// One of the two built-in skins by name; null for any other name.
std::unique_ptr<Skin> CreateBuiltInSkin(const QString& name);

// The skin of the root look and feel; null while none is set (the fixed colours apply then).
Skin* GetActiveSkin();
// Replaces the active skin (null removes it) without repainting.
void SetActiveSkin(std::unique_ptr<Skin> skin);
// Gives the application the palette and style sheet of the active skin so every widget
// repaints with it; without a skin the desktop's own palette comes back.
void RefreshRootLookAndFeel();
// The application's palette as it was before any skin was applied.
QPalette GetDesktopPalette();

}  // namespace Kestrin
