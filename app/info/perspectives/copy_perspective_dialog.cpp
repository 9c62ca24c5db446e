/*
 * Lets the user tick perspectives of one section at a time. The opener sets the image lists, adds
 * the sections and shows the form; the first show loads the list of the first section, and a
 * change of section rebuilds it. Ticks live in the list items alone, so changing the section drops
 * them, and the OK button follows the number of ticked items.
 */
#include "info/perspectives/copy_perspective_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "api/object_deleter.h"
#include "api/perspective.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "sessions/perspective_rules.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr int kIdRole = Qt::UserRole;

// Gives an empty icon for a missing list or an index outside it: with three images, 0 to 2 are
// valid, and -1 and 3 are not.
QIcon ImageOf(const ImageList* images, int index) {
  if (images == nullptr || index < 0 || index >= images->GetCount()) return QIcon();
  return QIcon(images->GetImage(index));
}

}  // namespace

TCopyPerspectiveDialog::TCopyPerspectiveDialog(QWidget* owner,
                                               KestrinCore::PerspectiveRepository& repository)
    : ModalDialog(owner), repository_(repository) {
  setObjectName(QStringLiteral("CopyPerspectiveDialog"));
  setWindowTitle(tr("Copy Perspective From Section"));
  SetHelpKeyword(QStringLiteral("copy-perspective-dialog"));
  resize(324, 337);
  Label1 = new QLabel(tr("Copy perspectives &from:"), this);
  SectionEdit = new QComboBox(this);
  SectionEdit->setMaxVisibleItems(12);
  Label1->setBuddy(SectionEdit);
  Label2 = new QLabel(tr("&Select perspectives to copy:"), this);
  PerspectivesEdit = new QListWidget(this);
  Label2->setBuddy(PerspectivesEdit);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  CancelButton = new QPushButton(tr("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(SectionEdit);
  layout->addWidget(Label2);
  layout->addWidget(PerspectivesEdit, 1);
  layout->addLayout(buttons);

  connect(SectionEdit, &QComboBox::currentIndexChanged, this, [this] { SectionChanged(); });
  connect(PerspectivesEdit, &QListWidget::itemChanged, this, [this] { UpdateOkButton(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TCopyPerspectiveDialog::AddSection(const KestrinCore::Uuid& id, const QString& title,
                                        int colorCode) {
  // The first item put into an empty combo box becomes current and would signal a change, loading
  // perspectives before the form is shown. The icon is taken right here, so SectionImages has to
  // be set before the sections are added.
  const QSignalBlocker blocker(SectionEdit);
  SectionEdit->addItem(ImageOf(SectionImages, colorCode), title, UuidToUnicodeString(id));
}

void TCopyPerspectiveDialog::showEvent(QShowEvent* event) {
  // Done for the first show alone, so that showing the form again keeps the ticks. Index 0 is
  // normally current already, and setting it again would signal nothing; the list is then loaded
  // by a direct call.
  if (!shown_) {
    shown_ = true;
    if (SectionEdit->count() > 0) {
      if (SectionEdit->currentIndex() == 0)
        SectionChanged();
      else
        SectionEdit->setCurrentIndex(0);
    }
  }
  ModalDialog::showEvent(event);
}

void TCopyPerspectiveDialog::SectionChanged() {
  const QString sectionText = SectionEdit->currentData().toString();
  {
    // Filling the list would signal a change for each item that is set up. The signals are held
    // back for this block, and UpdateOkButton runs once after it, which also covers a list that
    // ends up empty.
    const QSignalBlocker blocker(PerspectivesEdit);
    PerspectivesEdit->clear();
    if (!sectionText.isEmpty()) {
      const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>>
          found(repository_.FindBySection(*ToCoreUuid(sectionText)));
      for (int32_t i = 0; found && i < found->GetCount(); ++i) {
        // Valid while the found list lives, that is, to the end of this block; the item therefore
        // keeps the title and the id as text.
        const KestrinCore::Perspective& perspective = *found->Get(i);
        auto* item =
            new QListWidgetItem(ImageOf(PerspectiveImages, GetPerspectiveImageIndex(perspective)),
                                ToUnicodeString(perspective.GetTitle()), PerspectivesEdit);
        // Copied or not: a box of two states.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(kIdRole, UuidToUnicodeString(perspective.GetId()));
      }
    }
  }
  UpdateOkButton();
}

std::vector<AutoUuid> TCopyPerspectiveDialog::GetCheckedPerspectiveIds() const {
  // Walks the rows from the top, so the result has list order whatever the order of ticking.
  std::vector<AutoUuid> ids;
  for (int i = 0; i < PerspectivesEdit->count(); ++i) {
    const QListWidgetItem* item = PerspectivesEdit->item(i);
    if (item->checkState() == Qt::Checked)
      ids.emplace_back(*ToCoreUuid(item->data(kIdRole).toString()));
  }
  return ids;
}

void TCopyPerspectiveDialog::UpdateOkButton() {
  OkButton->setEnabled(!GetCheckedPerspectiveIds().empty());
}

}  // namespace Kestrin
