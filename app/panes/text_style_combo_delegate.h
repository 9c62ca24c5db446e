// The items of the main window's text-style combo: each style drawn as its name in its own font,
// colours and alignment, with a check mark on the current style; the clear entry and anything
// the notebook does not know as plain items. The main window installs it on its combo and gives
// it the notebook's styles through the lookup.
#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace KestrinCore {
class EntityManager;
}

namespace Kestrin {

struct TextStyleLook {
  QFont font;
  QColor textColor;        // invalid: the window's text colour
  QColor backgroundColor;  // invalid: the window's colour
  Qt::Alignment alignment = Qt::AlignLeft;
};

// The look of the notebook's style of that name over the base font: its cascaded character
// formatting and paragraph alignment; nothing for a name the notebook lacks.
std::optional<TextStyleLook> LookUpTextStyle(KestrinCore::EntityManager& manager,
                                             const QString& name, const QFont& base);

class TextStyleComboDelegate : public QStyledItemDelegate {
 public:
  using StyleLookup = std::function<std::optional<TextStyleLook>(const QString& name)>;
  using CurrentStyle = std::function<QString()>;
  // Design pixels of the item's parts and the largest font size a name is drawn in.
  static constexpr int kCheckSize = 16;
  static constexpr int kLeftInset = 4;
  static constexpr int kRightInset = 18;
  static constexpr int kPlainInset = 2;
  static constexpr int kMaxFontSize = 16;

  // itemHeight: the design pixels of every item, 0 for the default height.
  TextStyleComboDelegate(StyleLookup lookup, CurrentStyle current, double scaleFactor,
                         QObject* parent = nullptr, int itemHeight = 0);

  // The clear entry's stored "<Clear All>" shows as "Clear All"; other names as they are.
  static QString DisplayText(const QString& stored);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int Scaled(int pixels) const;
  void PaintStyleItem(QPainter* painter, const QStyleOptionViewItem& option, const QString& name,
                      const TextStyleLook& look) const;
  void PaintPlainItem(QPainter* painter, const QStyleOptionViewItem& option,
                      const QString& text) const;

  StyleLookup lookup_;
  CurrentStyle current_;
  double scaleFactor_;
  int itemHeight_;
};

}  // namespace Kestrin
