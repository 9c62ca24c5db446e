/*
 * Shortens the words only in the style option used for measuring or drawing; text() stays whole,
 * so sizeHint() still measures the full words.
 */
#include "widgets/eliding_tool_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

namespace Kestrin {

ElidingToolButton::ElidingToolButton(QWidget* parent) : QToolButton(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidingToolButton::minimumSizeHint() const {
  // Room for the first letters and the ellipsis.
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text =
      fontMetrics().elidedText(text(), Qt::ElideRight, fontMetrics().horizontalAdvance(u'M') * 4);
  const QSize content = fontMetrics().size(Qt::TextShowMnemonic, option.text);
  return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this);
}

void ElidingToolButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  const int whole = sizeHint().width();
  if (width() < whole) {
    // What the button lacks in width is taken from the words alone, and icon and padding keep
    // their room. With a hint of 120, a width of 90 and words 80 wide, 80 - 30 leaves 50.
    const int room = fontMetrics().horizontalAdvance(option.text) - (whole - width());
    option.text = fontMetrics().elidedText(option.text, Qt::ElideRight, std::max(0, room));
  }
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

}  // namespace Kestrin
