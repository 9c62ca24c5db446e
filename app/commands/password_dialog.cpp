/*
 * Builds the form that asks for a notebook's password, with the notebook's path on a white panel
 * above the edit. OK can be pressed only while the edit holds text, and both buttons end the form
 * through done with their own result. TakePassword hands the text over and empties the edit, which
 * also disables OK again until something new is typed.
 */
#include "commands/password_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace Kestrin {

TGetPasswordDialog::TGetPasswordDialog(QWidget* owner, const QString& notebookFile)
    : ModalDialog(owner) {
  setObjectName(QStringLiteral("NotebookPassword"));
  setWindowTitle(tr("Notebook Password"));
  SetHelpKeyword(QStringLiteral("password-dialog"));
  auto* top = new QWidget(this);
  // A child widget does not paint its own background by default; without this the white palette
  // would not show.
  top->setAutoFillBackground(true);
  QPalette white = top->palette();
  white.setColor(QPalette::Window, Qt::white);
  top->setPalette(white);
  auto* picture = new QLabel(top);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  PasswordProtectedMessage = new QLabel(tr("Opening protected notebook:"), top);
  PasswordFileLabel = new ElidedPathLabel(top);
  PasswordFileLabel->SetPath(notebookFile);
  PasswordLabel = new QLabel(tr("Enter &Password:"), this);
  PasswordEdit = new QLineEdit(this);
  PasswordEdit->setEchoMode(QLineEdit::Password);
  // The edit cuts off anything beyond this length, pasted text included.
  PasswordEdit->setMaxLength(kMaxPasswordLength);
  // The buddy makes the label's Alt+P shortcut move the focus to the edit.
  PasswordLabel->setBuddy(PasswordEdit);
  QAction* reveal = PasswordEdit->addAction(
      style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
  reveal->setCheckable(true);
  // The button shows only its picture; screen readers and the tooltip say what it does.
  reveal->setText(tr("Show Password"));
  reveal->setToolTip(reveal->text());
  connect(reveal, &QAction::toggled, this, [this](bool shown) {
    PasswordEdit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  // The edit starts empty and textChanged fires only on a change, so the first state is set by
  // hand.
  OkButton->setEnabled(false);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* texts = new QVBoxLayout;
  texts->addWidget(PasswordProtectedMessage);
  texts->addWidget(PasswordFileLabel);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->addWidget(picture);
  topLayout->addLayout(texts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(PasswordLabel);
  layout->addWidget(PasswordEdit);
  layout->addLayout(buttons);

  connect(PasswordEdit, &QLineEdit::textChanged, this,
          [this] { OkButton->setEnabled(!PasswordEdit->text().isEmpty()); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

// The text is copied before the edit is cleared; a second call without new typing returns an empty
// string.
QString TGetPasswordDialog::TakePassword() {
  const QString password = PasswordEdit->text();
  PasswordEdit->clear();
  return password;
}

void TGetPasswordDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  // Text still in the edit is selected, so typing replaces it.
  PasswordEdit->selectAll();
  PasswordEdit->setFocus();
  // A compositor may refuse this; the dialog works without it.
  raise();
  activateWindow();
}

}  // namespace Kestrin
