/*
 * Builds the whole dialog in the constructor for the case of an open notebook, then adapts it at
 * the first show when a new notebook has to be named. From then on, clicks on the choices and
 * edits of the name run UpdateOkButton, which holds OK back while a needed name is missing.
 * OkButtonClick closes with kModalOk, in new-notebook mode only after nameCheck has turned the
 * first choice's name into a path. Without that mode the name edit stays hidden and nameCheck is
 * not called.
 */
#include "commands/open_legacy_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

constexpr QSize kClientSize(390, 190);

}  // namespace

TOpenLegacyDialog::TOpenLegacyDialog(QWidget* owner, bool newNotebookMode)
    : ModalDialog(owner), newNotebookMode_(newNotebookMode) {
  setObjectName(QStringLiteral("OpenLegacyDialog"));
  setWindowTitle(QStringLiteral("Import Topics"));
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Some of the selected files are from older Kestrin version."),
                      this);
  Label2 = new QLabel(QStringLiteral("How do you want to import them:"), this);
  SingleNotebookEdit =
      new QRadioButton(QStringLiteral("As &sections in the current notebook"), this);
  SingleNotebookEdit->setChecked(true);
  SingleNotebookNameEdit = new QLineEdit(this);
  SingleNotebookNameEdit->setPlaceholderText(QStringLiteral("(Type new notebook name here)"));
  SingleNotebookNameEdit->hide();
  NameAfterButton(SingleNotebookNameEdit, SingleNotebookEdit);
  NewNotebookEdit =
      new QRadioButton(QStringLiteral("As sections in separate, new &notebooks"), this);
  for (QWidget* control : std::initializer_list<QWidget*>{Label1, Label2, SingleNotebookEdit,
                                                          SingleNotebookNameEdit, NewNotebookEdit})
    layout->addWidget(control);
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // The clicked signal is not sent by setChecked, so the default choice made above runs no
  // handler.
  for (QRadioButton* radio : {SingleNotebookEdit, NewNotebookEdit})
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateOkButton(); });
  connect(SingleNotebookNameEdit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  resize(kClientSize);
}

void TOpenLegacyDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  // A show event comes again after each hide, but the caption and the edit are to be set up once
  // only.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TOpenLegacyDialog::FormShow() {
  if (newNotebookMode_) {
    SingleNotebookEdit->setText(LoadResString(Reconst::ImportLegacyIntoNewNotebookCaption));
    // The layout keeps the second choice's gap, now below the name edit.
    SingleNotebookNameEdit->show();
  }
  // The name is still empty here, so in new-notebook mode the dialog opens with OK disabled until
  // a name is typed or the second choice is taken.
  UpdateOkButton();
}

void TOpenLegacyDialog::UpdateOkButton() {
  if (!newNotebookMode_) return;
  const QString name = SingleNotebookNameEdit->text();
  // The second choice needs no name. For the first, "   " counts as blank, and the hint typed in
  // as a name is refused too.
  OkButton->setEnabled(NewNotebookEdit->isChecked() ||
                       (!IsBlank(name) && name != SingleNotebookNameEdit->placeholderText()));
}

void TOpenLegacyDialog::OkButtonClick() {
  if (newNotebookMode_ && SingleNotebookEdit->isChecked()) {
    // " Work " is checked as "Work", while the edit keeps what was typed. With no nameCheck set
    // the answer is empty, so the first choice cannot be accepted. Each attempt overwrites
    // notebookFile, so a refused one leaves it empty.
    notebookFile = nameCheck ? nameCheck(SingleNotebookNameEdit->text().trimmed()) : QString();
    if (notebookFile.isEmpty()) return;
  }
  done(kModalOk);
}

}  // namespace Kestrin
