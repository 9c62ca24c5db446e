// The password of a protected notebook being opened. The caller reads the password with
// TakePassword after a result of 1, which also clears the edit, so the form may be shown again
// after a wrong password without the old text lingering in it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "commands/modal_dialog.h"
#include "widgets/elided_path_label.h"

namespace Kestrin {

class TGetPasswordDialog : public ModalDialog {
 public:
  static constexpr int kMaxPasswordLength = 80;

  TGetPasswordDialog(QWidget* owner, const QString& notebookFile);

  QString TakePassword();

  QLabel* PasswordProtectedMessage;
  ElidedPathLabel* PasswordFileLabel;
  QLabel* PasswordLabel;
  QLineEdit* PasswordEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace Kestrin
