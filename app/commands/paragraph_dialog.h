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
  // The line spacing items, in the order of LineEdit.
  enum LineItem : int { kSingle = 0, kOneAndHalf = 1, kDouble = 2, kMultiple = 3 };

  explicit TParagraphDialog(std::optional<float> extra = std::nullopt);

  // The value the caller passed, handed on untouched.
  std::optional<float> GetExtra() const { return extra_; }
  // Picks the LineEdit item that matches LineSpacingAtEdit.
  void LineSpacingAtEditChange();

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

 private:
  void LineEditChange();

  std::optional<float> extra_;
  bool updatingLine_ = false;
};

}  // namespace Kestrin
