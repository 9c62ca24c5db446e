/*
 * Builds the colour menu and reports what the user picks. Swatches, the automatic entry and the
 * colour dialog all end in Choose, which hides the menu and calls the caller's function. Choose
 * does not touch color_ or mixed_: the caller uses Mark, or SetGalleryColor, to bring the check
 * marks and that state in line with the colour in force.
 */
#include "widgets/fixed_palette_color_gallery.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace Kestrin {
namespace {

constexpr int kSwatchSize = 14;
constexpr int kGlyphSize = 16;
constexpr uint32_t kFrameColor = 0x808080;
// Each swatch carries its colour value under this property, which is how Mark finds the swatch to
// check.
const char* const kColorProperty = "kestrinColor";

QIcon SwatchIcon(Color color) {
  QPixmap pixmap(kSwatchSize, kSwatchSize);
  pixmap.fill(color.ToQColor());
  QPainter painter(&pixmap);
  painter.setPen(Color(kFrameColor).ToQColor());
  // drawRect with a one-pixel pen paints one pixel more than the given width, hence the - 1: the
  // lines fall on pixels 0 and 13 of 14.
  painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
  return QIcon(pixmap);
}

// A transparent ring, a grey frame, and the colour inside unless it is itself a marker.
QIcon AutomaticGlyph(Color color) {
  QPixmap pixmap(kGlyphSize, kGlyphSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The outline runs from pixel 1 to pixel 14 of 16, which leaves one transparent pixel on every
  // side.
  const QRect frame(1, 1, kGlyphSize - 3, kGlyphSize - 3);
  if (!color.IsNone() && color.Value() != Color::kDefault)
    painter.fillRect(frame, color.ToQColor());
  painter.setPen(Color(kFrameColor).ToQColor());
  painter.drawRect(frame);
  return QIcon(pixmap);
}

}  // namespace

// The prefix picks the base and the remaining digits must parse as a whole: "$123456" gives
// 0x123456 and "255" gives 0x0000FF, which is red. "bad", a lone "$" and values above 0xFFFFFF
// fail, and color is then left as it was.
bool TFixedPaletteColorGalleryItem::ParseCustomColor(const QString& text, Color& color) {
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
  if (!parsed || number > 0xFFFFFF) return false;
  color = Color(number);
  return true;
}

TFixedPaletteColorGalleryItem::TFixedPaletteColorGalleryItem(QMenu* menu, QStringList* customColors,
                                                             const QString& automaticCaption,
                                                             GalleryColorChosen chosen)
    : QWidget(menu), menu_(menu), customColors_(customColors), chosen_(std::move(chosen)) {
  setObjectName(QStringLiteral("FixedPaletteColorGallery"));
  // The menu is the parent of this action and of moreColors_, but neither is in it yet:
  // CreateFixedPaletteColorGallery adds them, in display order.
  automatic_ = new QAction(AutomaticGlyph(Color(Color::kNone)), automaticCaption, menu);
  automatic_->setCheckable(true);
  connect(automatic_, &QAction::triggered, this, [this] { Choose(Color(Color::kNone)); });

  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  grid->setContentsMargins(4, 4, 4, 4);
  int index = 0;
  for (const uint32_t value : kFixedPaletteColors) {
    // Index 13, for example, lands in row 1, column 5.
    grid->addWidget(AddSwatch(Color(value)), index / kGalleryColumns, index % kGalleryColumns);
    ++index;
  }
  if (customColors_ != nullptr) {
    // The forty palette colours fill rows 0 to 4; 40 / 8 + 1 starts the custom colours in row 6
    // and leaves row 5 without swatches.
    int row = index / kGalleryColumns + 1;
    int column = 0;
    for (const QString& text : *customColors_) {
      Color color;
      // An entry that does not parse takes no cell but stays in the caller's list. Swatches are
      // made only here, so a colour added later by the dialog gets none in this gallery.
      if (!ParseCustomColor(text, color)) continue;
      grid->addWidget(AddSwatch(color), row, column);
      if (++column == kGalleryColumns) {
        column = 0;
        ++row;
      }
    }
    moreColors_ = new QAction(tr("&More Colors..."), menu);
    connect(moreColors_, &QAction::triggered, this, [this] { ChooseMoreColors(); });
  }
}

QToolButton* TFixedPaletteColorGalleryItem::AddSwatch(Color color) {
  auto* swatch = new QToolButton(this);
  swatch->setAutoRaise(true);
  swatch->setCheckable(true);
  swatch->setIcon(SwatchIcon(color));
  swatch->setProperty(kColorProperty, color.Value());
  connect(swatch, &QToolButton::clicked, this, [this, color] { Choose(color); });
  swatches_.push_back(swatch);
  return swatch;
}

QToolButton* TFixedPaletteColorGalleryItem::GetMarkedSwatch() const {
  for (QToolButton* swatch : swatches_)
    if (swatch->isChecked()) return swatch;
  return nullptr;
}

// Stores the state first, because IsAutomaticMarked at the end reads it.
void TFixedPaletteColorGalleryItem::Mark(Color color, bool mixed) {
  color_ = color;
  mixed_ = mixed;
  bool found = false;
  for (QToolButton* swatch : swatches_) {
    // At most one swatch is checked. A custom colour may equal a palette colour, and then the
    // palette swatch wins because it comes first.
    const bool marked = !mixed && !found &&
                        swatch->property(kColorProperty).toUInt() == color.Value() &&
                        !color.IsNone();
    swatch->setChecked(marked);
    found = found || marked;
  }
  automatic_->setChecked(IsAutomaticMarked());
}

void TFixedPaletteColorGalleryItem::SetAutomaticColor(Color color) {
  automatic_->setIcon(AutomaticGlyph(color));
}

void TFixedPaletteColorGalleryItem::Choose(Color color) {
  // A click on a widget inside a menu does not close the menu as a normal entry does, so it is
  // hidden here, before the caller's function runs.
  if (menu_ != nullptr) menu_->hide();
  if (chosen_) chosen_(*this, color);
}

void TFixedPaletteColorGalleryItem::ChooseMoreColors() {
  if (customColors_ != nullptr) {
    // The slot advances only for entries that parse, so bad ones leave no gaps; entries beyond the
    // dialog's number of slots are not passed on.
    int slot = 0;
    for (const QString& text : *customColors_) {
      Color color;
      if (slot < QColorDialog::customCount() && ParseCustomColor(text, color))
        QColorDialog::setCustomColor(slot++, color.ToQColor());
    }
  }
  // Neither the automatic nor the mixed state offers a colour to begin with, so startColor_ stands
  // in, white unless the caller set another.
  const Color start = IsAutomaticMarked() || mixed_ ? startColor_ : color_;
  const QColor picked = QColorDialog::getColor(start.ToQColor(), window());
  // An invalid colour means the dialog was cancelled: nothing is added or reported.
  if (!picked.isValid()) return;
  const Color color = Color::FromQColor(picked);
  if (customColors_ != nullptr) {
    // Six digits padded with zeros, in the form ParseCustomColor reads back: red, 0x0000FF,
    // becomes "$0000FF". Upper case matters because the list is searched by exact text.
    const QString text = QStringLiteral("$%1").arg(color.Value(), 6, 16, QChar(u'0')).toUpper();
    if (!customColors_->contains(text)) customColors_->append(text);
  }
  Choose(color);
}

TFixedPaletteColorGalleryItem* CreateFixedPaletteColorGallery(QMenu* menu,
                                                              QStringList* customColors,
                                                              const QString& automaticCaption,
                                                              GalleryColorChosen chosen) {
  auto* gallery =
      new TFixedPaletteColorGalleryItem(menu, customColors, automaticCaption, std::move(chosen));
  menu->addAction(gallery->GetAutomaticEntry());
  // A menu holds only actions, so the swatch grid needs this wrapper; the action takes over the
  // gallery and belongs to the menu.
  auto* item = new QWidgetAction(menu);
  item->setDefaultWidget(gallery);
  menu->addAction(item);
  if (QAction* more = gallery->GetMoreColorsEntry()) menu->addAction(more);
  return gallery;
}

void SetGalleryColor(TFixedPaletteColorGalleryItem* gallery, Color color, bool mixed) {
  if (gallery != nullptr) gallery->Mark(color, mixed);
}

// Sets only where the colour dialog starts; the automatic entry's glyph changes through
// SetAutomaticColor.
void SetDefaultColor(TFixedPaletteColorGalleryItem* gallery, Color color) {
  if (gallery != nullptr) gallery->SetDialogStartColor(color);
}

}  // namespace Kestrin
