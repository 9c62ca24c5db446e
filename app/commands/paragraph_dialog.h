// The paragraph form: alignment, indents, spaces and line spacing, every number of which may be
// left empty (a value the selection does not share, or one the style does not set).
#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <optional>

#include "commands/modal_dialog.h"

namespace Kestrin {

// A spin edit that may be empty; emptying it is how the user says "not set".
class OptionalSpinEdit : public QDoubleSpinBox {
 public:
  OptionalSpinEdit(QWidget* parent, double minimum, double maximum, double step, int decimals);

  bool IsEmpty() const;
  void SetEmpty();
  void SetNumber(double value);
  QLineEdit* Edit() const { return lineEdit(); }

 protected:
  QValidator::State validate(QString& text, int& position) const override;
  QString textFromValue(double value) const override;
  void fixup(QString& text) const override;
  void stepBy(int steps) override;

 private:
  // The spin box rewrites its text from its value on many occasions; while empty, that text
  // stays empty.
  bool empty_ = true;
};

class TParagraphDialog : public ModalDialog {
 public:
  // The designed line spacing items, in the order of LineEdit before a default is inserted.
  enum LineItem : int { kSingle = 0, kOneAndHalf = 1, kDouble = 2, kMultiple = 3 };
  // "Multiple" stands for a value no edit can reach, so it never matches a typed one.
  static constexpr float kMultipleLines = 1000.0f;
  static constexpr double kSmallestLines = 0.1;

  // A default line spacing that no preset has gets a preset of its own, in value order.
  explicit TParagraphDialog(std::optional<float> defaultLineSpacing = std::nullopt);

  std::optional<float> GetDefaultLineSpacing() const { return defaultLineSpacing_; }
  // The value in lines that a LineEdit item stands for.
  float GetLineItemValue(int item) const;
  // Picks the LineEdit item that matches LineSpacingAtEdit; values below 0.1 become 0.1.
  void LineSpacingAtEditChange();
  // Leaving the edit with 0 in it empties it: a line spacing of 0 is never returned.
  void LineSpacingAtEditExit();
  void done(int result) override;

  QComboBox* AlignmentEdit;
  QComboBox* LineEdit;
  OptionalSpinEdit* LeftIndentEdit;
  OptionalSpinEdit* RightIndentEdit;
  OptionalSpinEdit* FirstLineIndentEdit;
  OptionalSpinEdit* BeforeEdit;
  OptionalSpinEdit* AfterEdit;
  OptionalSpinEdit* LineSpacingAtEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LineEditChange();

  std::optional<float> defaultLineSpacing_;
  bool updatingLine_ = false;
};

// "%s lines" with the value in two significant digits and the locale's decimal separator.
QString LineSpacingText(double lines);

}  // namespace Kestrin
