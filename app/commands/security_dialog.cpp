#include "commands/security_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "startup/app.h"

namespace Kestrin {

TSecurityDialog::TSecurityDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("PasswordProtection"));
  setWindowTitle(tr("Password Protection"));
  SetHelpKeyword(QStringLiteral("security-dialog"));
  auto* pages = new QTabWidget(this);
  auto* page = new QWidget(pages);
  pages->addTab(page, tr("Security"));
  ProtectionEdit = new QCheckBox(tr("Pro&tect this notebook with a password"), page);
  PasswordLabel = new QLabel(tr("&Password:"), page);
  PasswordEdit = new QLineEdit(page);
  ConfirmPasswordLabel = new QLabel(tr("&Confirm password:"), page);
  ConfirmPasswordEdit = new QLineEdit(page);
  for (QLineEdit* edit : {PasswordEdit, ConfirmPasswordEdit}) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kMaxPasswordLength);
  }
  PasswordLabel->setBuddy(PasswordEdit);
  ConfirmPasswordLabel->setBuddy(ConfirmPasswordEdit);
  RememberLabel = new QLabel(
      tr("WARNING: Passwords cannot be recovered! If you lose your password, you won't be able to "
         "access your notebook! Passwords are case-sensitive!"),
      page);
  RememberLabel->setWordWrap(true);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(ProtectionEdit);
  pageLayout->addWidget(PasswordLabel);
  pageLayout->addWidget(PasswordEdit);
  pageLayout->addWidget(ConfirmPasswordLabel);
  pageLayout->addWidget(ConfirmPasswordEdit);
  pageLayout->addWidget(RememberLabel);
  pageLayout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(buttons);

  connect(ProtectionEdit, &QCheckBox::toggled, this, [this] { ProtectionEditClick(); });
  connect(PasswordEdit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(ConfirmPasswordEdit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  ProtectionEditClick();
}

void TSecurityDialog::SetProtected(bool on) {
  ProtectionEdit->setChecked(on);
  ProtectionEditClick();
}

QString TSecurityDialog::TakePassword() {
  const QString password = PasswordEdit->text();
  PasswordEdit->clear();
  ConfirmPasswordEdit->clear();
  return password;
}

void TSecurityDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  ProtectionEdit->setFocus();
}

void TSecurityDialog::ProtectionEditClick() {
  const bool on = ProtectionEdit->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{
           PasswordLabel, PasswordEdit, ConfirmPasswordLabel, ConfirmPasswordEdit, RememberLabel})
    control->setEnabled(on);
  UpdateOkButton();
}

void TSecurityDialog::UpdateOkButton() {
  OkButton->setEnabled(!ProtectionEdit->isChecked() ||
                       (!PasswordEdit->text().isEmpty() && !ConfirmPasswordEdit->text().isEmpty()));
}

void TSecurityDialog::OkButtonClick() {
  // Exact comparison: passwords are case-sensitive.
  if (PasswordEdit->text() == ConfirmPasswordEdit->text()) {
    done(kModalOk);
    return;
  }
  const QString message = LoadResString(Reconst::ErrorPasswordsDoNotMatch);
  if (theApp != nullptr) theApp->ShowInformation(message);
}

}  // namespace Kestrin
