/*
 * Builds the form and turns its buttons into results: OK and a double click close it with
 * kModalOk, Cancel with kModalCancel, and the default button leaves it open. The constructor
 * leaves the list empty; the caller fills it in kind order, because the form reports a row number
 * as the kind.
 */
#include "commands/date_and_time_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/format_text.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"
#include "startup/app.h"

namespace Kestrin {

TDateAndTimeDialog::TDateAndTimeDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("DateAndTime"));
  setWindowTitle(tr("Date and Time"));
  SetHelpKeyword(QStringLiteral("date-time-dialog"));
  auto* caption = new QLabel(tr("&Available formats:"), this);
  FormatsEdit = new QListWidget(this);
  caption->setBuddy(FormatsEdit);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);
  DefaultButton = new QPushButton(tr("&Default..."), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DefaultButton);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(FormatsEdit);
  layout->addLayout(buttons);
  // Answers no when there is no application object. Being a public member, it can be replaced
  // after construction.
  AskChangeDefault = [](const QString& question) {
    return theApp != nullptr && theApp->AskYesNo(question, DialogAnswer::Yes) == DialogAnswer::Yes;
  };
  connect(FormatsEdit, &QListWidget::itemDoubleClicked, this, [this] { done(kModalOk); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  connect(DefaultButton, &QPushButton::clicked, this, [this] { OnDefaultClicked(); });
}

void TDateAndTimeDialog::OnDefaultClicked() {
  QListWidgetItem* item = FormatsEdit->currentItem();
  // Without a current row there is no format to name in the question.
  if (item == nullptr || !AskChangeDefault) return;
  const QString question =
      FormatText(LoadResString(Reconst::ChangeDefaultDateFormatQuestion), {item->text()});
  // A no keeps whatever an earlier yes had chosen.
  if (AskChangeDefault(question)) newDefault_ = FormatsEdit->currentRow();
}

}  // namespace Kestrin
