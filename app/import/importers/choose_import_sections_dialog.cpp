/*
 * Shows the sections as a list with check boxes and gives back those still ticked. Each row
 * carries its section's id and picture index in item data, so the result is rebuilt from the rows
 * and the vector passed in is not needed after construction. Whether OK is enabled is worked out
 * in UpdateOkButton, which runs after construction, at each showing and after changes to the
 * ticks.
 */
#include "import/importers/choose_import_sections_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Numbers above Qt::UserRole stay clear of the roles Qt uses for text, icon and check state.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

}  // namespace

TChooseImportSectionsDialog::TChooseImportSectionsDialog(QWidget* owner,
                                                         const ThirdPartySections& sections)
    : BaseDialog(owner) {
  setObjectName(QStringLiteral("ChooseImportSectionsDialog"));
  setWindowTitle(QStringLiteral("Choose Sections"));
  SetHelpKeyword(QStringLiteral("copy-perspective-dialog"));
  Label2 = new QLabel(QStringLiteral("&Select sections to import"), this);
  SectionsEdit = new QListWidget(this);
  // A label takes no focus, so its shortcut letter goes to the list.
  Label2->setBuddy(SectionsEdit);
  SelectAllButton = new QPushButton(QStringLiteral("&All"), this);
  SelectNoneButton = new QPushButton(QStringLiteral("&None"), this);
  OkButton = new QPushButton(LoadResString(Reconst::OkButtonCaption), this);
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  CancelButton = new QPushButton(LoadResString(Reconst::CancelButtonCaption), this);

  auto* choice = new QHBoxLayout;
  choice->addWidget(SelectAllButton);
  choice->addWidget(SelectNoneButton);
  choice->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label2);
  layout->addWidget(SectionsEdit);
  layout->addLayout(choice);
  layout->addLayout(buttons);

  for (const ThirdPartySection& section : sections) {
    // Naming the list as parent appends the row and makes the list its owner.
    auto* item = new QListWidgetItem(section.name, SectionsEdit);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for rows that have a check state, so it has to be set even apart
    // from the wish to start ticked.
    item->setCheckState(Qt::Checked);
    item->setData(kIdRole, section.id);
    item->setData(kImageRole, section.imageIndex);
  }
  // Connected after the rows are filled in, so that filling them does not work out the OK button
  // again for each row.
  connect(SectionsEdit, &QListWidget::itemChanged, this, [this] { SectionsEditClickCheck(); });
  connect(SelectAllButton, &QPushButton::clicked, this, [this] { SelectAllButtonClick(); });
  connect(SelectNoneButton, &QPushButton::clicked, this, [this] { SelectNoneButtonClick(); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // No signal came while the rows were added, so the button is set here; with no sections it stays
  // disabled.
  UpdateOkButton();
}

void TChooseImportSectionsDialog::SetImages(const ImageList& images) {
  for (int i = 0; i < SectionsEdit->count(); ++i) {
    QListWidgetItem* item = SectionsEdit->item(i);
    // A new icon also raises itemChanged, so the OK button is worked out again, with the same
    // result as the ticks do not change.
    item->setIcon(QIcon(images.GetImage(item->data(kImageRole).toInt())));
  }
}

ThirdPartySections TChooseImportSectionsDialog::GetSelectedSections() const {
  ThirdPartySections selected;
  for (int i = 0; i < SectionsEdit->count(); ++i) {
    const QListWidgetItem* item = SectionsEdit->item(i);
    if (item->checkState() != Qt::Checked) continue;
    selected.push_back({item->data(kIdRole).toInt(), item->text(), item->data(kImageRole).toInt()});
  }
  return selected;
}

void TChooseImportSectionsDialog::UpdateOkButton() {
  bool any = false;
  for (int i = 0; i < SectionsEdit->count() && !any; ++i)
    any = SectionsEdit->item(i)->checkState() == Qt::Checked;
  OkButton->setEnabled(any);
}

void TChooseImportSectionsDialog::SetAllChecked(bool checked) {
  // Without the blocker each changed row would call UpdateOkButton through itemChanged. The price
  // is that callers have to call it themselves afterwards, as both button handlers do.
  const QSignalBlocker quiet(SectionsEdit);
  for (int i = 0; i < SectionsEdit->count(); ++i)
    SectionsEdit->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TChooseImportSectionsDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  FormShow();
}

void TChooseImportSectionsDialog::FormShow() { UpdateOkButton(); }
void TChooseImportSectionsDialog::SectionsEditClickCheck() { UpdateOkButton(); }

void TChooseImportSectionsDialog::SelectAllButtonClick() {
  SetAllChecked(true);
  UpdateOkButton();
}

void TChooseImportSectionsDialog::SelectNoneButtonClick() {
  SetAllChecked(false);
  UpdateOkButton();
}

}  // namespace Kestrin
