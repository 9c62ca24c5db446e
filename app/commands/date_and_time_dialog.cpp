#include "commands/date_and_time_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Kestrin {

TDateAndTimeDialog::TDateAndTimeDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("DateAndTime"));
  setWindowTitle(tr("Date and Time"));
  FormatsEdit = new QListWidget(this);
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
  layout->addWidget(FormatsEdit);
  layout->addLayout(buttons);
  connect(FormatsEdit, &QListWidget::itemDoubleClicked, this, [this] { done(kModalOk); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  connect(DefaultButton, &QPushButton::clicked, this, [this] {
    if (FormatsEdit->currentRow() >= 0) newDefault_ = FormatsEdit->currentRow();
  });
}

}  // namespace Kestrin
