/*
 * Keeps the whole path in path_ and gives QLabel only a shortened form as its text, worked out
 * again for a new path and after a resize.
 */
#include "widgets/elided_path_label.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace Kestrin {
namespace {

// The widest a path asks to be, in device-independent pixels (Qt scales them).
constexpr int kMaxPreferredWidth = 360;

}  // namespace

ElidedPathLabel::ElidedPathLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ElidedPathLabel::SetPath(const QString& path) {
  path_ = path;
  setToolTip(path);
  updateGeometry();
  ShowElided();
}

QSize ElidedPathLabel::sizeHint() const {
  // Only the height is taken from QLabel. Its width follows the text already shortened, so a label
  // once narrowed would not ask for its full width again.
  const QSize base = QLabel::sizeHint();
  const int full = fontMetrics().horizontalAdvance(path_) + 2 * margin() + 2 * frameWidth();
  return {std::min(full, kMaxPreferredWidth), base.height()};
}

QSize ElidedPathLabel::minimumSizeHint() const { return {1, QLabel::minimumSizeHint().height()}; }

void ElidedPathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowElided();
}

void ElidedPathLabel::ShowElided() {
  const int room = contentsRect().width() - 2 * margin();
  const QString shown = fontMetrics().elidedText(path_, Qt::ElideMiddle, std::max(room, 0));
  // Setting a text can start a new layout pass, so an unchanged one is not set again.
  if (shown != text()) setText(shown);
}

}  // namespace Kestrin
