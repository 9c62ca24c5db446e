/*
 * Builds the dialog's controls and decides when it may close. Showing the dialog puts the initial
 * text back into the edit, and a change of the text decides anew whether OK is enabled. A click on
 * OK compares the trimmed text with the initial one, then asks the validator if one is set, and
 * only then closes with kModalOk.
 */
#include "commands/input_dialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace Kestrin {
namespace {
constexpr QSize kMinimumSize(300, 100);
}

TInputDialog::TInputDialog(const QString& initialText) : initialText_(initialText) {
  setObjectName(QStringLiteral("Input"));
  setMinimumSize(kMinimumSize);
  InputTextLabel = new QLabel(tr("&Name:"), this);
  InputTextEdit = new QLineEdit(this);
  InputTextLabel->setBuddy(InputTextEdit);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  CancelButton = new QPushButton(tr("Cancel"), this);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(OkButton, QDialogButtonBox::AcceptRole);
  buttons->addButton(CancelButton, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(InputTextLabel);
  layout->addWidget(InputTextEdit);
  layout->addStretch();
  layout->addWidget(buttons);
  connect(InputTextEdit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

QString TInputDialog::GetText() const { return InputTextEdit->text().trimmed(); }

void TInputDialog::showEvent(QShowEvent* event) {
  InputTextEdit->setText(initialText_);
  // setText emits textChanged only when the text differs, so an empty initial text in an empty
  // edit needs this call.
  UpdateOkButton();
  BaseDialog::showEvent(event);
}

void TInputDialog::UpdateOkButton() { OkButton->setEnabled(!requireText_ || !GetText().isEmpty()); }

void TInputDialog::OkButtonClick() {
  const QString text = GetText();
  // Both sides are trimmed: with the initial text "Tag", a typed " Tag " counts as unchanged.
  if (text == initialText_.trimmed()) {
    done(kModalCancel);  // nothing changed
    return;
  }
  // The validator gets the new text trimmed but the initial text just as the constructor received
  // it.
  if (OnValidate && !OnValidate(text, initialText_)) return;
  done(kModalOk);
}

}  // namespace Kestrin
