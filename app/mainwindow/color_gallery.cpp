/*
 * Lays out the colour buttons in a grid: the automatic entry in row 0, one row for each palette,
 * then the custom colours. Each swatch carries its colour value as a property, which SetColor
 * compares to find the one to mark. A click only reports the colour to the handler; the current
 * colour changes through SetColor alone.
 */
#include "mainwindow/color_gallery.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

constexpr int kSwatchSize = 14;
const char* const kColorProperty = "kestrinColor";

QIcon SwatchIcon(Color color) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  const QColor shown = color.ToQColor();
  pixmap.fill(shown.isValid() ? shown : QColor(Qt::transparent));
  QPainter painter(&pixmap);
  painter.setPen(QColor(Qt::gray));
  painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
  return QIcon(pixmap);
}

// Any index other than 0 to 2 gives the dimmed palette, so a fifth palette needs its own case.
Color PaletteColor(int palette, int code) {
  switch (palette) {
    case 0:
      return GetBasePaletteColor(code);
    case 1:
      return GetPaletteColor(code, true);
    case 2:
      return GetThemedPaletteColor(code);
    default:
      return GetDimmedPaletteColor(code);
  }
}

}  // namespace

// ok must not be null. "$0000FF", "0xFF" and "255" all give 255; "$1000000" exceeds 0xFFFFFF and
// gives kNone with ok false, as does empty text.
Color ColorGallery::ParseCustomColor(const QString& text, bool* ok) {
  QString value = text.trimmed();
  int base = 10;
  if (value.startsWith(u'$')) {
    value = value.mid(1);
    base = 16;
  } else if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    value = value.mid(2);
    base = 16;
  }
  bool parsed = false;
  const uint number = value.toUInt(&parsed, base);
  *ok = parsed && number <= 0xFFFFFF;
  return Color(*ok ? number : Color::kNone);
}

ColorGallery::ColorGallery(QWidget* parent, const QString& automaticCaption, Color automaticValue,
                           const QStringList& customColors, PickHandler picked)
    : QWidget(parent), automaticValue_(automaticValue), picked_(std::move(picked)) {
  auto* layout = new QGridLayout(this);
  layout->setSpacing(1);
  layout->setContentsMargins(4, 4, 4, 4);
  automatic_ = new QToolButton(this);
  automatic_->setObjectName(QStringLiteral("AutomaticEntry"));
  automatic_->setText(automaticCaption);
  automatic_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  automatic_->setAutoRaise(true);
  automatic_->setCheckable(true);
  QObject::connect(automatic_, &QToolButton::clicked, this, [this] { Pick(automaticValue_); });
  layout->addWidget(automatic_, 0, 0, 1, kPaletteSize);
  SetAutomaticColor(automaticValue);
  for (int palette = 0; palette < kPaletteCount; ++palette)
    for (int code = 0; code < kPaletteSize; ++code)
      layout->addWidget(MakeSwatch(PaletteColor(palette, code).ToRgb()), palette + 1, code);
  // Counts accepted colours only, so a rejected text leaves no gap. The 17th has column 16 and
  // lands in row 6, column 0.
  int column = 0;
  for (const QString& text : customColors) {
    bool ok = false;
    const Color color = ParseCustomColor(text, &ok);
    if (!ok) continue;
    layout->addWidget(MakeSwatch(color), kPaletteCount + 1 + column / kPaletteSize,
                      column % kPaletteSize);
    ++column;
  }
}

QToolButton* ColorGallery::MakeSwatch(Color color) {
  auto* swatch = new QToolButton(this);
  swatch->setAutoRaise(true);
  swatch->setCheckable(true);
  swatch->setIcon(SwatchIcon(color));
  swatch->setToolTip(color.ToQColor().name());
  swatch->setProperty(kColorProperty, color.Value());
  QObject::connect(swatch, &QToolButton::clicked, this, [this, color] { Pick(color); });
  swatches_.push_back(swatch);
  return swatch;
}

// Changes the icon only: a click and SetColor still use the automaticValue_ given at construction.
void ColorGallery::SetAutomaticColor(Color color) { automatic_->setIcon(SwatchIcon(color)); }

// A colour may occur in several palettes; only the first swatch in creation order is marked. kNone
// marks no swatch, but the automatic entry is checked whenever its value matches, even beside a
// marked swatch.
void ColorGallery::SetColor(Color color) {
  color_ = color;
  automatic_->setChecked(color == automaticValue_);
  bool marked = false;
  for (QToolButton* swatch : swatches_) {
    const bool match =
        !marked && swatch->property(kColorProperty).toUInt() == color.Value() && !color.IsNone();
    swatch->setChecked(match);
    marked = marked || match;
  }
}

void ColorGallery::Pick(Color color) {
  // Calling an empty std::function would throw.
  if (picked_) picked_(color);
}

}  // namespace Kestrin
