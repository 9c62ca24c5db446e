// A modal form that asks for one text (a new tag, an attachment's name). OK stays disabled while
// the trimmed text is empty; a text that equals the initial one closes as cancelled without
// asking the validator.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "commands/modal_dialog.h"

namespace Kestrin {

// (new text, initial text); false keeps the dialog open, the validator having said why.
using TextValidator = std::function<bool(const QString& newText, const QString& initialText)>;

class TInputDialog : public ModalDialog {
 public:
  explicit TInputDialog(const QString& initialText);

  // The edit's text without leading and trailing white space.
  QString GetText() const;

  TextValidator OnValidate;

  QLabel* InputTextLabel;
  QLineEdit* InputTextEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateOkButton();
  void OkButtonClick();

  QString initialText_;
  bool requireText_ = true;
};

}  // namespace Kestrin
