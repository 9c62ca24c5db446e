// Turns a notebook's password protection on or off and sets its new password. The form is never
// preset with the current password. After a result of 1 the caller reads IsProtected and
// TakePassword; the latter clears both edits. Unchecked with a result of 1 means the protection
// is to be removed.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "commands/modal_dialog.h"

namespace Kestrin {

class TSecurityDialog : public ModalDialog {
 public:
  static constexpr int kMaxPasswordLength = 80;

  explicit TSecurityDialog(QWidget* owner = nullptr);

  bool IsProtected() const { return ProtectionEdit->isChecked(); }
  void SetProtected(bool on);
  QString TakePassword();

  QCheckBox* ProtectionEdit;
  QLabel* PasswordLabel;
  QLineEdit* PasswordEdit;
  QLabel* ConfirmPasswordLabel;
  QLineEdit* ConfirmPasswordEdit;
  QLabel* RememberLabel;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ProtectionEditClick();
  void UpdateOkButton();
  void OkButtonClick();
};

}  // namespace Kestrin
