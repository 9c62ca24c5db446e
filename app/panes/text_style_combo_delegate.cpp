/*
 * Turns a notebook's text style into a look and paints combo items from such looks.
 * LookUpTextStyle gathers font, colours and alignment from the style's cascaded formatting,
 * leaving a colour invalid where the style sets none. The delegate never touches the notebook
 * itself: for each item, paint asks its lookup callback for a look and hands the item to the
 * styled or the plain painter. Sizes are design pixels that go through Scaled, and invalid colours
 * are replaced from the palette only while painting.
 */
#include "panes/text_style_combo_delegate.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

#include "api/character_formatting.h"
#include "api/color.h"
#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/paragraph_formatting.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "base/ui_texts.h"
#include "interop/core_formatting.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"

namespace Kestrin {

// Gives nothing for an empty or unknown name, or when the manager has no style repository or style
// service. A style without formatting of its own still gets a look, in the base font and
// left-aligned.
std::optional<TextStyleLook> LookUpTextStyle(KestrinCore::EntityManager& manager,
                                             const QString& name, const QFont& base) {
  KestrinCore::TextStyleRepository* styles = manager.GetTextStyleRepository();
  KestrinCore::TextStyleService* service = manager.GetTextStyleService();
  const KestrinCore::TextStyle* style =
      styles != nullptr && !name.isEmpty() ? styles->FindByName(*ToCoreString(name)) : nullptr;
  if (style == nullptr || service == nullptr) return std::nullopt;
  TextStyleLook look;
  look.font = base;
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      service->CascadedCharacterFormattingFrom(*style));
  if (formatting) {
    // Starts as none, so a style that sets no text colour leaves look.textColor invalid and the
    // painter falls back to the palette.
    Color text(Color::kNone);
    ApplyCharacterFormatting(*formatting, look.font, text);
    if (!text.IsNone()) look.textColor = text.ToQColor();
    // A default or empty background counts as no background. Passing its components on would make
    // a valid colour and paint over the palette's.
    if (formatting->HasBackgroundColor() && !formatting->GetBackgroundColor().IsDefault() &&
        !formatting->GetBackgroundColor().IsEmpty())
      look.backgroundColor = QColor(formatting->GetBackgroundColor().GetRed(),
                                    formatting->GetBackgroundColor().GetGreen(),
                                    formatting->GetBackgroundColor().GetBlue());
  }
  const KestrinCore::DestroyingPtr<KestrinCore::ParagraphFormatting> paragraph(
      service->CascadedParagraphFormattingFrom(*style));
  // An unset alignment keeps the left alignment the look starts with.
  if (paragraph && !paragraph->GetAlignment().IsNull())
    look.alignment = ToVclAlignment(paragraph->GetAlignment().GetValue());
  return look;
}

// A scale factor of zero or below becomes 1.0, so no size collapses or turns negative. Either
// callback may be empty; both are tested before they are called.
TextStyleComboDelegate::TextStyleComboDelegate(StyleLookup lookup, CurrentStyle current,
                                               double scaleFactor, QObject* parent, int itemHeight)
    : QStyledItemDelegate(parent),
      lookup_(std::move(lookup)),
      current_(std::move(current)),
      scaleFactor_(scaleFactor > 0 ? scaleFactor : 1.0),
      itemHeight_(itemHeight) {}

QSize TextStyleComboDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Only the height is replaced; the width stays the one measured by the base class.
  if (itemHeight_ > 0) size.setHeight(Scaled(itemHeight_));
  return size;
}

int TextStyleComboDelegate::Scaled(int pixels) const {
  // Rounds to the nearest pixel, halves away from zero: 18 at a scale of 1.25 is 22.5 and gives
  // 23.
  return static_cast<int>(std::lround(pixels * scaleFactor_));
}

QString TextStyleComboDelegate::DisplayText(const QString& stored) {
  if (stored == LoadResString(Reconst::ClearAllStylesPlaceholder)) {
    return LoadResString(Reconst::ClearAllStylesCaption);
  }
  return stored;
}

void TextStyleComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  const QString name = index.data(Qt::DisplayRole).toString();
  // An invalid index has row -1 and is drawn plain without asking the lookup. The lookup gets the
  // stored name, while DisplayText is applied to plain items only.
  const std::optional<TextStyleLook> look =
      index.row() >= 0 && lookup_ ? lookup_(name) : std::nullopt;
  // Both helpers change the pen, and one the font, so the painter's state is put back for the next
  // item.
  painter->save();
  if (look) {
    PaintStyleItem(painter, option, name, *look);
  } else {
    PaintPlainItem(painter, option, DisplayText(name));
  }
  painter->restore();
}

void TextStyleComboDelegate::PaintStyleItem(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QString& name, const TextStyleLook& look) const {
  const QPalette& palette = option.palette;
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const QRect rect = option.rect;
  // Fills the whole item first. The text area is painted over it later, so the highlight of a
  // selected style remains only as a thin frame and behind the check mark.
  painter->fillRect(rect, palette.color(selected ? QPalette::Highlight : QPalette::Window));
  const int frame = Scaled(1);
  const QRect inner = rect.adjusted(frame, frame, -frame, -frame);

  // The check mark square at the right, vertically centred.
  const int check = Scaled(kCheckSize);
  QStyleOptionViewItem mark = option;
  // In an item 200 wide and 24 high at scale 1, the square starts at x 183 and y 4, since right()
  // is 199.
  mark.rect = QRect(rect.right() - check, rect.top() + (rect.height() - check) / 2, check, check);
  // Both flags are cleared first, so that exactly one of them is set, whatever state the view
  // passed in.
  mark.state = (mark.state & ~(QStyle::State_On | QStyle::State_Off)) |
               (current_ && current_() == name ? QStyle::State_On : QStyle::State_Off);
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &mark, painter, option.widget);

  // In the same example the area ends at x 181, just short of the mark, so the style's background
  // doesn't run under it.
  const QRect textArea = inner.adjusted(0, 0, -check - frame, 0);
  painter->fillRect(textArea, look.backgroundColor.isValid() ? look.backgroundColor
                                                             : palette.color(QPalette::Base));
  QFont font = look.font;
  // A font sized in pixels reports a point size of -1 and so passes this cap unchanged.
  if (font.pointSizeF() > kMaxFontSize) font.setPointSizeF(kMaxFontSize);
  painter->setFont(font);
  painter->setPen(look.textColor.isValid() ? look.textColor : palette.color(QPalette::Text));
  const QRect textRect = rect.adjusted(Scaled(kLeftInset), frame, -Scaled(kRightInset), -frame);
  // Vertical flags are dropped because the name is centred vertically in any case. With no
  // horizontal flag left, the name goes to the left.
  const Qt::Alignment horizontal = look.alignment & Qt::AlignHorizontal_Mask;
  painter->drawText(
      textRect, (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
      name);
}

// Here the selection colour fills the whole item and the text switches to its matching colour,
// unlike a styled item, which keeps its own colours when selected.
void TextStyleComboDelegate::PaintPlainItem(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QString& text) const {
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const QPalette& palette = option.palette;
  painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
  painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(option.rect.adjusted(Scaled(kPlainInset), 0, -Scaled(kPlainInset), 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace Kestrin
