/*
 * Looks for an icon in several places, each tried only when the one before gave nothing, and
 * brings the result to exactly the size asked for. The link arrow comes last, so it lands on
 * whichever icon was found.
 */
#include "widgets/file_type_icon.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

namespace Kestrin {

QPixmap AddLinkOverlay(const QPixmap& icon) {
  QPixmap result = icon;
  // The box takes half the shorter side: a 16 by 16 icon gives size 8 and top 8. The half pixel
  // offsets below put the one-pixel frame on pixel centres, which keeps it sharp under
  // antialiasing.
  const int size = std::max(4, std::min(icon.width(), icon.height()) / 2);
  const int top = icon.height() - size;
  QPainter painter(&result);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(0.5, top + 0.5, size - 1, size - 1));
  // A bent arrow pointing up to the right, as shortcuts show.
  QPainterPath arrow;
  arrow.moveTo(2, icon.height() - 2);
  arrow.quadTo(2, top + 2, size - 2, top + 2);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 80, 200), std::max(1, size / 6)));
  painter.drawPath(arrow);
  painter.drawLine(QPointF(size - 2, top + 2),
                   QPointF(size - 2 - size / 3.0, top + 2 - size / 6.0 + 1));
  painter.drawLine(QPointF(size - 2, top + 2),
                   QPointF(size - 2 - size / 6.0, top + 2 + size / 3.0));
  return result;
}

QPixmap GetFileTypeIcon(const QString& fileName, bool link, int size) {
  // Matching by extension goes by the name and does not read the file's content.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = QFileIconProvider().icon(QFileIconProvider::File);
  QPixmap pixmap = icon.pixmap(size, size);
  // An icon may come back smaller than asked for; it is then stretched over a page of the full
  // size.
  if (pixmap.isNull() || pixmap.size() != QSize(size, size)) {
    // Offscreen and themeless desktops give nothing: a plain page stands in.
    QPixmap page(size, size);
    page.fill(Qt::transparent);
    if (!pixmap.isNull()) {
      QPainter painter(&page);
      painter.drawPixmap(QRect(0, 0, size, size), pixmap);
    } else {
      QPainter painter(&page);
      painter.setPen(Qt::darkGray);
      painter.setBrush(Qt::white);
      // For size 16 this is a page 12 pixels wide and 16 high, outline included, starting at x =
      // 2.
      painter.drawRect(QRect(size / 8, 0, size - size / 4 - 1, size - 1));
    }
    pixmap = page;
  }
  return link ? AddLinkOverlay(pixmap) : pixmap;
}

}  // namespace Kestrin
