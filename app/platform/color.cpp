/*
 * Converts the stored 32-bit colour to and from QColor, reading the application palette afresh for
 * each system colour so that a changed palette takes effect at the next call.
 */
#include "platform/color.h"

#include <QGuiApplication>
#include <QPalette>

namespace Kestrin {
namespace {

// The Windows system-colour indices that have a counterpart in the desktop palette.
QColor SystemColor(uint32_t index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 5:
      return palette.color(QPalette::Base);  // window background
    case 8:
      return palette.color(QPalette::Text);  // window text
    case 13:
      return palette.color(QPalette::Highlight);
    case 14:
      return palette.color(QPalette::HighlightedText);
    case 15:
      return palette.color(QPalette::Button);  // button face
    case 18:
      return palette.color(QPalette::ButtonText);
    case 16:
      return palette.color(QPalette::Mid);  // button shadow
    case 17:
      return palette.color(QPalette::PlaceholderText);  // grey text
    case 23:
      return palette.color(QPalette::ToolTipText);
    case 24:
      return palette.color(QPalette::ToolTipBase);
    // An index without a counterpart falls back to the window colour.
    default:
      return palette.color(QPalette::Window);
  }
}

}  // namespace

Color Color::FromQColor(const QColor& color) {
  // An invalid QColor becomes none; for a valid one the alpha channel is dropped.
  if (!color.isValid()) return Color(kNone);
  return FromRgb(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                 static_cast<uint8_t>(color.blue()));
}

QColor Color::ToQColor() const {
  // Without this test the bits would be read as RGB: none would come out white and the default
  // colour black.
  if (IsNone() || value_ == kDefault) return QColor();
  // For example, 0xFF00000D gives index 13, the highlight.
  if (IsSystem()) return SystemColor(value_ & 0xFF);
  return QColor(value_ & 0xFF, (value_ >> 8) & 0xFF, (value_ >> 16) & 0xFF);
}

Color Color::ToRgb() const {
  if (!IsSystem()) return *this;
  return FromQColor(ToQColor());
}

}  // namespace Kestrin
