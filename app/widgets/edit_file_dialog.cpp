#include "widgets/edit_file_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "platform/file_in_use.h"
#include "widgets/launcher.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// The program's texts break lines with CR alone.
QString WithLineBreaks(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

}  // namespace

TEditFileDialog::TEditFileDialog(QString filePath, DesktopLauncher& launcher, QWidget* owner)
    : BaseDialog(owner), filePath_(std::move(filePath)), launcher_(&launcher) {
  SetHelpLauncher(launcher);
  setWindowTitle(QStringLiteral("Edit Attachment"));
  setModal(true);
  MessageLabel = new QLabel(this);
  MessageLabel->setWordWrap(true);
  MessageLabel->setText(WithLineBreaks(FormatText(LoadResString(Reconst::EditAttachmentFileCaption),
                                                  {QFileInfo(filePath_).fileName()})));
  SaveButton = new QPushButton(QStringLiteral("&Save Changes"), this);
  SaveButton->setDefault(true);
  CancelButton = new QPushButton(LoadResString(Reconst::CancelButtonCaption), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MessageLabel);
  layout->addLayout(buttons);
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditFileDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  if (opened_) return;
  opened_ = true;
  // A file that would run something is never handed to the desktop: the user opens it in a
  // program of their choice, and the dialog says so.
  if (RunsProgramsWhenOpened(filePath_)) {
    MessageLabel->setText(WithLineBreaks(FormatText(
        LoadResString(Reconst::EditedFileNotOpenedCaption), {QFileInfo(filePath_).fileName()})));
    return;
  }
  // The desktop has no separate edit handler: the file's default application opens it.
  EditWithShell(filePath_, *launcher_);
}

void TEditFileDialog::SaveButtonClick() {
  QFile file(filePath_);
  if (!IsFileInUse(filePath_) && file.open(QIODevice::ReadOnly)) {
    file.close();
    accept();
    return;
  }
  TaskDialog()
      .SetCaption(ProductName.toString())
      .SetMessage(LoadResString(Reconst::ErrorCouldNotOpenEditedFile))
      .SetIcon(TaskDialog::Information)
      .NoCancelButton()
      .Execute();
}

}  // namespace Kestrin
