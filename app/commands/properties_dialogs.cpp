/*
 * Builds the two property forms and decides when OK may close them. Colour codes and templates are
 * kept as tags of combo items, so the getters and setters work by tag and do not depend on the
 * order of the items. Both forms finish their contents in setVisible, after the caller has filled
 * the controls and lent the images but before the base class shows the form. OK then compares the
 * name with the one remembered earlier: an unchanged name closes the form at once, a changed one
 * only if OnRename agrees.
 */
#include "commands/properties_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "interop/core_conversions.h"
#include "widgets/control_utils.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr int kTemplateGap = 4;
constexpr int kTemplateMinimumWidth = 120;
// Upper end of the spin box for stored revisions, which runs from 1 to 999. Storing none is said
// by the check box, not by a 0.
constexpr int kMaxRevisionCount = 999;

// "(unknown)" until the caller fills it.
QLineEdit* NewInfoEdit(QWidget* parent) {
  auto* edit = new QLineEdit(QObject::tr("(unknown)"), parent);
  // Read-only and not disabled, so the text can still be selected and copied.
  edit->setReadOnly(true);
  edit->setFrame(false);
  return edit;
}

// Gives each item the picture whose index it carries in kImageComboImageRole: an item holding 3
// gets GetImage(3), whatever its tag is. Without a list the items stay as they are.
void ApplyImages(QComboBox* combo, const ImageList* images) {
  if (images == nullptr) return;
  for (int i = 0; i < combo->count(); ++i) {
    const QVariant index = combo->itemData(i, kImageComboImageRole);
    // An invalid variant would convert to 0 and give the item picture 0, so items without an index
    // are passed over.
    if (index.isValid()) combo->setItemIcon(i, QIcon(images->GetImage(index.toInt())));
  }
}

// The header icon: the large picture of the colour code, or none.
void ShowLargeImage(QLabel* icon, const ImageList* images, unsigned code) {
  if (images == nullptr) return;
  // The colour code is itself the index into the large list: code 2 shows picture 2.
  const QPixmap picture = images->GetImage(static_cast<int>(code));
  if (picture.isNull()) {
    // An empty picture of the list's size removes the one shown before and keeps the label as
    // large, so the header does not shift between codes.
    QPixmap transparent(images->GetSize());
    transparent.fill(Qt::transparent);
    icon->setPixmap(transparent);
  } else {
    icon->setPixmap(picture);
  }
}

unsigned SelectedColorCode(const QComboBox* combo) {
  return GetSelectedImageComboTag(combo).toUInt();
}

AutoUuid SelectedTemplate(const QComboBox* combo) {
  // The tag is the id as text, the form SelectTemplate searches for, so it is parsed back into an
  // id here.
  return AutoUuid(*ToCoreUuid(GetSelectedImageComboTag(combo).toString()));
}

void SelectTemplate(QComboBox* combo, const KestrinCore::Uuid& id) {
  SelectImageComboItemByTag(combo, UuidToUnicodeString(id));
}

}  // namespace

// --- TPropertiesDialog

TPropertiesDialog::TPropertiesDialog(const QString& fileName, QWidget* owner)
    : ModalDialog(owner), fileName_(fileName) {
  setObjectName(QStringLiteral("NotebookProperties"));
  setWindowTitle(tr("Notebook Properties"));
  SetHelpKeyword(QStringLiteral("notebook-properties-dialog"));

  PageControl = new QTabWidget(this);
  // There is a single page, so the tab bar would offer nothing to choose.
  PageControl->tabBar()->hide();
  auto* page = new QWidget(PageControl);
  PageControl->addTab(page, QString());

  FileIcon = new QLabel(page);
  FileNameEdit = new QLineEdit(fileName, page);
  FileNameEdit->setAccessibleName(tr("File name"));
  WarningImage = new QLabel(page);
  WarningImage->setToolTip(tr("Warning"));
  WarningImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  WarningLabel =
      new QLabel(tr("Renaming notebook will invalidate any external links to it!"), page);
  WarningLabel->setWordWrap(true);
  // The name was put into the edit before textChanged is connected, so FileNameChanged has not run
  // yet and the warning has to be hidden by hand.
  WarningImage->hide();
  WarningLabel->hide();
  FileLocationEdit = new ElidedPathLabel(page);
  CreatedEdit = NewInfoEdit(page);
  ModifiedEdit = NewInfoEdit(page);
  FileSizeEdit = NewInfoEdit(page);
  SectionCountLabel = new QLabel(page);
  NoteCountLabel = new QLabel(page);
  NotebookColorCodeEdit = new QComboBox(page);
  StoreRevisionsEdit = new QCheckBox(tr("Store l&ast"), page);
  RevisionCountEdit = new QSpinBox(page);
  RevisionCountEdit->setRange(1, kMaxRevisionCount);
  RevisionCountLabel = new QLabel(tr("notebook &revisions"), page);
  // The buddy lets the label's mnemonic move the focus to the spin box.
  RevisionCountLabel->setBuddy(RevisionCountEdit);
  DefaultTemplateEdit = new QComboBox(page);
  // The buttons belong to the form and not to the page, and so stay below the tab widget.
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* header = new QHBoxLayout;
  header->addWidget(FileIcon);
  header->addWidget(FileNameEdit, 1);
  auto* warning = new QHBoxLayout;
  warning->addWidget(WarningImage);
  warning->addWidget(WarningLabel, 1);
  auto* facts = new QFormLayout;
  // Adds one captioned row. Where the caption has a mnemonic, such as Alt+L for the location, the
  // buddy sends the focus to the field.
  const auto addFact = [facts, page](const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, page);
    label->setBuddy(field);
    facts->addRow(label, field);
  };
  addFact(tr("&Location:"), FileLocationEdit);
  addFact(tr("&Created:"), CreatedEdit);
  addFact(tr("&Modified:"), ModifiedEdit);
  addFact(tr("&Size:"), FileSizeEdit);
  addFact(tr("Sections:"), SectionCountLabel);
  addFact(tr("Notes:"), NoteCountLabel);
  addFact(tr("C&olor code:"), NotebookColorCodeEdit);
  auto* revisions = new QHBoxLayout;
  revisions->addWidget(StoreRevisionsEdit);
  revisions->addWidget(RevisionCountEdit);
  revisions->addWidget(RevisionCountLabel);
  revisions->addStretch();
  // A row made of a layout alone spans both columns; the check box brings its own caption.
  facts->addRow(revisions);
  addFact(tr("Default note &template:"), DefaultTemplateEdit);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addLayout(header);
  pageLayout->addLayout(warning);
  pageLayout->addLayout(facts);
  pageLayout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl, 1);
  layout->addLayout(buttons);

  connect(FileNameEdit, &QLineEdit::textChanged, this, [this] { FileNameChanged(); });
  connect(StoreRevisionsEdit, &QCheckBox::toggled, this, [this] { UpdateRevisionControls(); });
  // Also fires when the caller adds the first item to the empty list, because the current index
  // then goes from -1 to 0.
  connect(NotebookColorCodeEdit, &QComboBox::currentIndexChanged, this,
          [this] { UpdateFileIcon(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // The check box starts unchecked and has sent no signal, so the count must be disabled here
  // once.
  UpdateRevisionControls();
}

void TPropertiesDialog::SetReadOnly() {
  FileNameEdit->setReadOnly(true);
  NotebookColorCodeEdit->setEnabled(false);
  StoreRevisionsEdit->setEnabled(false);
  // Read-only holds even if the caller later ticks the check box in code: UpdateRevisionControls
  // would then enable the spin box, but its value still could not be edited.
  RevisionCountEdit->setReadOnly(true);
  OkButton->hide();
  // Enter must not go to the hidden button, so the default moves to the one that is left. That
  // button still ends the form with kModalCancel.
  OkButton->setDefault(false);
  CancelButton->setDefault(true);
  CancelButton->setText(LoadResString(Reconst::CloseButtonCaption));
}

// The warning, the OK state and the rename test all use this trimmed text, so blanks around the
// name never count as a rename.
QString TPropertiesDialog::GetFileName() const { return FileNameEdit->text().trimmed(); }

unsigned TPropertiesDialog::GetColorCode() const {
  return SelectedColorCode(NotebookColorCodeEdit);
}

void TPropertiesDialog::SetColorCode(unsigned code) {
  // The search goes through the items present, so the list must be filled before a code is set.
  SelectImageComboItemByTag(NotebookColorCodeEdit, code);
}

AutoUuid TPropertiesDialog::GetDefaultTemplate() const {
  return SelectedTemplate(DefaultTemplateEdit);
}

void TPropertiesDialog::SetDefaultTemplate(const KestrinCore::Uuid& id) {
  SelectTemplate(DefaultTemplateEdit, id);
}

void TPropertiesDialog::setVisible(bool visible) {
  // The pictures count in the lists' widths, which the layout measures before the form shows.
  if (visible && !isVisible()) {
    // Runs only on the change from hidden to shown. The counts are copied into the labels here, so
    // later changes to Stats do not appear while the form is open.
    SectionCountLabel->setText(QString::number(Stats.GetValue(NotebookStat::Sections)));
    NoteCountLabel->setText(QString::number(Stats.GetValue(NotebookStat::Notes)));
    ApplyImages(NotebookColorCodeEdit, ColorCodeImages);
    ApplyImages(DefaultTemplateEdit, TemplateImages);
    // Index changes made while the caller filled the list may have come before the large images
    // were lent, so the icon is brought up to date once more.
    UpdateFileIcon();
  }
  ModalDialog::setVisible(visible);
}

// Letter case alone makes another file here, so it warns as well.
void TPropertiesDialog::FileNameChanged() {
  const QString name = GetFileName();
  // With "a.nb" as the old name, "A.nb" warns and " a.nb " does not. An empty name gives no
  // warning either, but disables OK.
  const bool renames = !name.isEmpty() && name != fileName_;
  WarningImage->setVisible(renames);
  WarningLabel->setVisible(renames);
  OkButton->setEnabled(!name.isEmpty());
}

void TPropertiesDialog::UpdateRevisionControls() {
  // Only the enabled state changes; the number stays, so unticking and ticking again brings the
  // same count back.
  const bool store = StoreRevisionsEdit->isChecked();
  RevisionCountEdit->setEnabled(store);
  RevisionCountLabel->setEnabled(store);
}

void TPropertiesDialog::UpdateFileIcon() {
  // An empty or cleared list has index -1 and no code to look up; the icon then keeps what it
  // shows.
  if (NotebookColorCodeEdit->currentIndex() < 0) return;
  ShowLargeImage(FileIcon, LargeNotebookImages, GetColorCode());
}

void TPropertiesDialog::OkButtonClick() {
  const QString name = GetFileName();
  if (name.isEmpty()) return;
  // The order spares an unchanged name the check. If the check refuses, or none is set, a changed
  // name leaves the form open with the text as typed.
  if (name == fileName_ || (OnRename && OnRename(name, fileName_))) done(kModalOk);
}

// --- TSectionPropertiesDialog

TSectionPropertiesDialog::TSectionPropertiesDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("SectionProperties"));
  setWindowTitle(tr("Section Properties"));
  SetHelpKeyword(QStringLiteral("section-properties-dialog"));

  SectionIcon = new QLabel(this);
  SectionNameEdit = new QLineEdit(this);
  ColorCodeEdit = new QComboBox(this);
  WordWrapEdit = new QCheckBox(tr("&Multiline note titles"), this);
  ShowImagesEdit = new QCheckBox(tr("Show statey &icons in the note list"), this);
  HorizontalPanesEdit = new QCheckBox(tr("Use &horizontal panes"), this);
  DefaultTemplateLabel = new QLabel(tr("Default note &template:"), this);
  DefaultTemplateEdit = new QComboBox(this);
  DefaultTemplateLabel->setBuddy(DefaultTemplateEdit);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* header = new QHBoxLayout;
  header->addWidget(SectionIcon);
  header->addWidget(SectionNameEdit, 1);
  header->addWidget(ColorCodeEdit);
  auto* templates = new QHBoxLayout;
  templates->setSpacing(DipToSize(DIP(kTemplateGap)));
  templates->addWidget(DefaultTemplateLabel);
  templates->addWidget(DefaultTemplateEdit, 1);
  // Keeps the list usable while it is empty or holds only short names.
  DefaultTemplateEdit->setMinimumWidth(DipToSize(DIP(kTemplateMinimumWidth)));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addWidget(WordWrapEdit);
  layout->addWidget(ShowImagesEdit);
  layout->addWidget(HorizontalPanesEdit);
  layout->addLayout(templates);
  layout->addStretch();
  layout->addLayout(buttons);

  connect(SectionNameEdit, &QLineEdit::textChanged, this,
          [this] { OkButton->setEnabled(!SectionNameEdit->text().trimmed().isEmpty()); });
  connect(ColorCodeEdit, &QComboBox::currentIndexChanged, this, [this] { UpdateSectionIcon(); });
  connect(DefaultTemplateEdit, &QComboBox::currentIndexChanged, this,
          [this] { UpdateSectionIcon(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

unsigned TSectionPropertiesDialog::GetColorCode() const { return SelectedColorCode(ColorCodeEdit); }

void TSectionPropertiesDialog::SetColorCode(unsigned code) {
  SelectImageComboItemByTag(ColorCodeEdit, code);
}

AutoUuid TSectionPropertiesDialog::GetDefaultTemplate() const {
  return SelectedTemplate(DefaultTemplateEdit);
}

void TSectionPropertiesDialog::SetDefaultTemplate(const KestrinCore::Uuid& id) {
  SelectTemplate(DefaultTemplateEdit, id);
}

void TSectionPropertiesDialog::setVisible(bool visible) {
  // As in the notebook's form: the pictures before the layout measures the lists.
  if (visible && !isVisible()) {
    // The name is remembered at this point because the caller fills the edit after construction;
    // in the constructor it would still be empty.
    shownName_ = SectionNameEdit->text();
    ApplyImages(ColorCodeEdit, ColorCodeImages);
    ApplyImages(DefaultTemplateEdit, TemplateImages);
    UpdateSectionIcon();
  }
  // The base class comes last, so that the form is laid out with the pictures in place.
  ModalDialog::setVisible(visible);
}

void TSectionPropertiesDialog::UpdateSectionIcon() {
  if (ColorCodeEdit->currentIndex() < 0) return;
  ShowLargeImage(SectionIcon, LargeSectionImages, GetColorCode());
}

void TSectionPropertiesDialog::OkButtonClick() {
  const QString name = SectionNameEdit->text();
  if (name.trimmed().isEmpty()) return;
  // Both sides are trimmed, so "Work " against "Work" is no rename and closes without a check.
  if (name.trimmed() == shownName_.trimmed()) {
    done(kModalOk);
    return;
  }
  // The check receives the name as typed, with any blanks around it, together with the name the
  // form opened with.
  if (OnRename && OnRename(name, shownName_)) done(kModalOk);
}

}  // namespace Kestrin
