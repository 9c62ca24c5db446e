// The drop-down gallery of a colour picker: an automatic entry, the four 16-colour palettes and
// the user's custom colours. A click on a swatch reports its colour; the automatic entry reports
// the gallery's automatic value.
#pragma once

#include <QColor>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/color.h"

namespace Kestrin {

class ColorGallery final : public QWidget {
 public:
  static constexpr int kPaletteCount = 4;
  static constexpr int kPaletteSize = 16;

  using PickHandler = std::function<void(Color)>;
  // customColors: colour values as the settings keep them ("$RRGGBB" in the stored blue-green-red
  // order, "0x..." or decimal); others are left out.
  ColorGallery(QWidget* parent, const QString& automaticCaption, Color automaticValue,
               const QStringList& customColors, PickHandler picked);

  // The swatch that shows it is marked.
  void SetColor(Color color);
  Color GetColor() const { return color_; }
  // What the automatic entry shows.
  void SetAutomaticColor(Color color);
  // The swatches in order: the palettes row by row, then the custom colours.
  const std::vector<QToolButton*>& GetSwatches() const { return swatches_; }
  QToolButton* GetAutomaticEntry() const { return automatic_; }
  void Pick(Color color);

  static Color ParseCustomColor(const QString& text, bool* ok);

 private:
  QToolButton* MakeSwatch(Color color);

  QToolButton* automatic_ = nullptr;
  Color automaticValue_;
  Color color_{Color::kNone};
  std::vector<QToolButton*> swatches_;
  PickHandler picked_;
};

}  // namespace Kestrin
