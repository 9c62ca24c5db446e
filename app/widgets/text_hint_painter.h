// Shows an edit's hint text (its placeholder text) only while the edit is empty and has no
// focus, in the soft text colour of the skin. The edit draws the hint itself: the painter hands it
// the hint when it is due and takes it away otherwise, and a placeholder that other code sets
// later becomes the new hint, so there is never a second one.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace Kestrin {

class TextHintPainter : public QObject {
 public:
  // Owned by the edit.
  explicit TextHintPainter(QLineEdit* edit);

  const QString& GetHint() const { return hint_; }
  // Whether the edit shows its hint now.
  bool IsHintShown() const { return shown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsHintDue() const;
  void Update();
  void ApplyColor();

  QLineEdit* edit_;
  QString hint_;
  // What the painter last gave the edit as its placeholder.
  QString given_;
  bool shown_ = false;
};

// The edit's painter; null when it has none.
TextHintPainter* FindTextHintPainter(const QLineEdit* edit);
// Attaches a painter unless the edit has one; returns it.
TextHintPainter* AttachTextHintPainter(QLineEdit* edit);
// A painter for every line edit inside the widget, the inner edits of spin and combo boxes too.
void AttachTextHintPainters(QWidget* widget);

}  // namespace Kestrin
