// A tool button whose words give way in a narrow bar: cut at their end with an ellipsis, never in
// the middle of a letter, and whole in the tool tip and for a screen reader.
#pragma once

#include <QToolButton>

namespace Kestrin {

class ElidingToolButton : public QToolButton {
 public:
  explicit ElidingToolButton(QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace Kestrin
