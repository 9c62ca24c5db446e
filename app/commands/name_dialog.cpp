/*
 * Builds the name form, fills it on first show and decides how it closes. The constructor only
 * creates and wires the widgets, because the caller sets the public options afterwards; showEvent
 * reads them once. Every edit of the name refreshes the rename warning and the OK button, and a
 * template selection refreshes the button too. The buttons and Esc all end in done, which saves
 * the placement before the base class closes the form.
 */
#include "commands/name_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "base/file_utils.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "settings/options.h"

namespace Kestrin {
namespace {
constexpr QSize kMinimumSize(300, 216);
const QString kPlacementKey = QStringLiteral("NewNotebookName");
const QString kTemplatePattern = QStringLiteral("*.knb");
}  // namespace

TNameDialog::TNameDialog(const QString& initialName) : initialName_(initialName) {
  setObjectName(QStringLiteral("NotebookName"));
  setWindowTitle(tr("Notebook Name"));
  setMinimumSize(kMinimumSize);
  WarningImage = new QLabel(this);
  WarningImage->setToolTip(tr("Warning"));
  WarningImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  WarningLabel =
      new QLabel(tr("Renaming notebook will invalidate any external links to it!"), this);
  WarningLabel->setWordWrap(true);
  WarningImage->hide();
  WarningLabel->hide();
  TemplatesLabel = new QLabel(tr("From &Template:"), this);
  TemplatesList = new QListWidget(this);
  TemplatesList->setSelectionMode(QAbstractItemView::SingleSelection);
  TemplatesLabel->setBuddy(TemplatesList);
  NameLabel = new QLabel(tr("&Name:"), this);
  NameEdit = new QLineEdit(this);
  NameLabel->setBuddy(NameEdit);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  CancelButton = new QPushButton(tr("Cancel"), this);
  BrowseButton = new QPushButton(tr("&Save As.."), this);
  BrowseButton->hide();

  auto* warning = new QHBoxLayout;
  warning->addWidget(WarningImage);
  warning->addWidget(WarningLabel, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BrowseButton);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TemplatesLabel);
  layout->addWidget(TemplatesList, 1);
  layout->addWidget(NameLabel);
  layout->addWidget(NameEdit);
  layout->addLayout(warning);
  layout->addLayout(buttons);

  connect(NameEdit, &QLineEdit::textChanged, this, [this] { NameEditPropertiesChange(); });
  connect(TemplatesList, &QListWidget::itemSelectionChanged, this, [this] { UpdateOkButton(); });
  connect(TemplatesList, &QListWidget::itemDoubleClicked, this, [this] {
    if (OkButton->isEnabled()) OkButton->click();
  });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // The result is read at the click, so SetBrowseResult works after construction; without it the
  // button closes as cancelled.
  connect(BrowseButton, &QPushButton::clicked, this, [this] { done(browseResult_); });
}

QString TNameDialog::GetName() const { return NameEdit->text().trimmed(); }

QString TNameDialog::GetTemplateFile() const {
  const QList<QListWidgetItem*> selected = TemplatesList->selectedItems();
  if (selected.isEmpty()) return {};
  // The blank row has no path stored, so its missing data converts to an empty string.
  return selected.first()->data(Qt::UserRole).toString();
}

void TNameDialog::showEvent(QShowEvent* event) {
  // A form can be shown more than once; a second pass would overwrite the typed name and the
  // chosen template.
  if (!shown_) {
    shown_ = true;
    NameEdit->setText(initialName_);
    BrowseButton->setVisible(ShowBrowseButton);
    if (ShowTemplates) {
      LoadTemplates();
      if (Options* options = GetOptions()) options->RestoreFormPlacement(this, kPlacementKey);
    } else {
      TemplatesLabel->hide();
      TemplatesList->hide();
      // Without the list the minimum height of 216 would leave an empty area, so the form shrinks
      // to its contents.
      setMinimumHeight(0);
      setSizeGripEnabled(false);
      adjustSize();
    }
    // Setting an empty initial name emits no textChanged, and the template list is filled after
    // the name, so the state is worked out once more here.
    NameEditPropertiesChange();
    // The blank notebook is already chosen; what the person has to give is the name.
    NameEdit->setFocus();
  }
  BaseDialog::showEvent(event);
}

void TNameDialog::LoadTemplates() {
  TemplatesList->clear();
  if (!TemplatesFolder.isEmpty()) {
    const QFileInfoList files =
        QDir(TemplatesFolder)
            .entryInfoList({kTemplatePattern}, QDir::Files | QDir::Hidden | QDir::System,
                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
      auto* item = new QListWidgetItem(file.completeBaseName(), TemplatesList);
      item->setData(Qt::UserRole, file.absoluteFilePath());
    }
  }
  // Sorted before the blank row goes in; sorting afterwards would move that row from the top to
  // its alphabetical place.
  TemplatesList->sortItems();
  auto* blank = new QListWidgetItem(LoadResString(Reconst::BlankNotebookCaption));
  TemplatesList->insertItem(0, blank);
  TemplatesList->setCurrentItem(blank);
  blank->setSelected(true);
  TemplatesList->setFocus();
}

void TNameDialog::NameEditPropertiesChange() {
  UpdateRenameWarning();
  UpdateOkButton();
}

void TNameDialog::UpdateRenameWarning() {
  const QString name = GetName();
  // With the initial name "Plan", typing "Plan " trims back to the same name and keeps the warning
  // hidden, while "Plan 2" shows it. An empty field shows none.
  const bool warn = WarnOnRename && !IsBlank(name) && !SamePath(name, initialName_);
  WarningImage->setVisible(warn);
  WarningLabel->setVisible(warn);
}

void TNameDialog::UpdateOkButton() {
  bool enabled = !GetName().isEmpty();
  if (ShowTemplates) enabled = enabled && !TemplatesList->selectedItems().isEmpty();
  OkButton->setEnabled(enabled);
}

void TNameDialog::OkButtonClick() {
  const QString name = GetName();
  // Compared exactly, so a change of case alone, "plan" for "Plan", is still a new name.
  if (name == initialName_.trimmed()) {
    done(kModalCancel);
    return;
  }
  // A refusal leaves the form open with the text as typed; without a validator any changed name is
  // accepted.
  if (OnValidate && !OnValidate(name, initialName_)) return;
  done(kModalOk);
}

void TNameDialog::done(int result) {
  // Applies to every result, cancel included. A form closed before it was shown is skipped, so its
  // unrestored geometry does not replace the saved one.
  if (ShowTemplates && shown_) {
    if (Options* options = GetOptions()) options->SaveFormPlacement(this, kPlacementKey);
  }
  ModalDialog::done(result);
}

}  // namespace Kestrin
