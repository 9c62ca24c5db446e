/*
 * Paints a known style and the clear entry into small images through the delegate, without showing
 * a combo, and tells the two apart by the colour of one pixel.
 */
#include "panes/text_style_combo_delegate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(NoteListAppearanceTest, StyleComboDrawsStylesInTheirLooksAndTheClearEntryPlain) {
  EnsureTestApplication();
  TextStyleLook heading;
  // Larger than kMaxFontSize, so painting has to cap it.
  heading.font.setPointSize(30);
  heading.backgroundColor = QColor(255, 0, 0);
  // Right alignment also keeps the name away from the left edge, where the pixel is read.
  heading.alignment = Qt::AlignRight;
  TextStyleComboDelegate delegate(
      [&](const QString& name) -> std::optional<TextStyleLook> {
        if (name == QStringLiteral("Heading")) return heading;
        return std::nullopt;
      },
      [] { return QStringLiteral("Heading"); }, 1.0);
  QComboBox combo;
  combo.addItems({QStringLiteral("Heading"), QStringLiteral("<Clear All>")});
  combo.setItemDelegate(&delegate);

  auto render = [&](int row) {
    QImage image(200, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = combo.palette();
    option.widget = &combo;
    delegate.paint(&painter, option, combo.model()->index(row, 0));
    return image;
  };
  const QImage style = render(0);
  // At scale 1 the text area starts at (1, 1), inside the frame, so (6, 2) lies in it.
  EXPECT_EQ(QColor(style.pixel(6, 2)), QColor(255, 0, 0));  // the text area in its background
  const QImage plain = render(1);
  // The lookup knows only Heading, so this row takes the plain path and its palette fill.
  EXPECT_NE(QColor(plain.pixel(6, 2)), QColor(255, 0, 0));
  EXPECT_EQ(TextStyleComboDelegate::DisplayText(QStringLiteral("<Clear All>")),
            QStringLiteral("Clear All"));
  EXPECT_EQ(TextStyleComboDelegate::DisplayText(QStringLiteral("Heading")),
            QStringLiteral("Heading"));
}

}  // namespace
}  // namespace Kestrin
