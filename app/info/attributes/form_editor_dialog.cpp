#include "info/attributes/form_editor_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "api/core_values.h"
#include "base/ui_texts.h"
#include "info/attributes/dialog_messages.h"
#include "sessions/node_data.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr char kFormEditorPlacementKey[] = "FormEditorDialog";

QListWidgetItem* SelectedRow(const QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  return item != nullptr && item->isSelected() ? item : nullptr;
}

const KestrinCore::Uuid& RowId(const QListWidgetItem* item) {
  const KestrinCore::Uuid* id = GetListItemUuid(item);
  return id != nullptr ? *id : *GetNullUuid();
}

QListWidgetItem* MakeRow(const QString& text, const KestrinCore::Uuid& id) {
  auto* item = new QListWidgetItem(text);
  AttachUuidListItemData(item, id);
  return item;
}

// The row now at the index, else the one before it.
void SelectNear(QListWidget* list, int index) {
  if (list->count() == 0) return;
  list->setCurrentRow(std::clamp(index, 0, list->count() - 1));
}

void ClearRows(QListWidget* list) {
  for (int i = 0; i < list->count(); ++i) FreeListItemData(list->item(i));
  list->clear();
}

}  // namespace

TFormEditorDialog::TFormEditorDialog(QWidget* owner, FormNameCheck nameCheck,
                                     const KestrinCore::Uuid& editedFormId)
    : BaseDialog(owner), nameCheck_(std::move(nameCheck)), editedFormId_(editedFormId) {
  setWindowTitle(QStringLiteral("Form Editor"));
  SetHelpKeyword(QStringLiteral("form-editor-dialog"));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);

  AvailableAttributesList = new QListWidget(this);
  AvailableAttributesList->setSortingEnabled(true);
  Label1 = new QLabel(QStringLiteral("A&vailable attributes:"), this);
  Label1->setBuddy(AvailableAttributesList);
  AddButton = new QPushButton(QStringLiteral("&Add >>"), this);
  RemoveButton = new QPushButton(QStringLiteral("<< &Remove"), this);
  FormAttributesList = new QListWidget(this);
  Label2 = new QLabel(QStringLiteral("&Form attributes:"), this);
  Label2->setBuddy(FormAttributesList);
  UpButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
  DownButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
  NameEdit = new QLineEdit(this);
  NameLabel = new QLabel(QStringLiteral("&Name:"), this);
  NameLabel->setBuddy(NameEdit);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label2, 0, 2);
  grid->addWidget(AvailableAttributesList, 1, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(AddButton);
  middle->addWidget(RemoveButton);
  middle->addStretch();
  grid->addLayout(middle, 1, 1);
  grid->addWidget(FormAttributesList, 1, 2);
  auto* arrows = new QVBoxLayout;
  arrows->addStretch();
  arrows->addWidget(UpButton);
  arrows->addWidget(DownButton);
  arrows->addStretch();
  grid->addLayout(arrows, 1, 3);
  auto* name = new QHBoxLayout;
  name->addWidget(NameLabel);
  name->addWidget(NameEdit);
  grid->addLayout(name, 2, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  grid->addLayout(buttons, 3, 0, 1, 4);
  resize(DipToSize(DIP(480)), DipToSize(DIP(360)));

  AddAvailableRow(LoadResString(Reconst::EmptyRowCaption), *GetNullUuid());

  connect(AvailableAttributesList, &QListWidget::itemSelectionChanged, this,
          [this] { UpdateButtons(); });
  connect(FormAttributesList, &QListWidget::itemSelectionChanged, this,
          [this] { UpdateButtons(); });
  connect(AvailableAttributesList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) {
            AvailableAttributesList->setCurrentItem(item);
            AddSelectedAttribute();
          });
  connect(FormAttributesList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    FormAttributesList->setCurrentItem(item);
    RemoveSelectedAttribute();
  });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddSelectedAttribute(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveSelectedAttribute(); });
  connect(UpButton, &QPushButton::clicked, this, [this] { MoveSelectedRow(-1); });
  connect(DownButton, &QPushButton::clicked, this, [this] { MoveSelectedRow(1); });
  connect(NameEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  UpdateButtons();
}

TFormEditorDialog::~TFormEditorDialog() {
  ClearRows(AvailableAttributesList);
  ClearRows(FormAttributesList);
}

void TFormEditorDialog::AddAvailableRow(const QString& text, const KestrinCore::Uuid& id) {
  AvailableAttributesList->addItem(MakeRow(text, id));
}

void TFormEditorDialog::AddFormRow(const QString& text, const KestrinCore::Uuid& id) {
  FormAttributesList->addItem(MakeRow(text, id));
  UpdateButtons();
}

std::vector<AutoUuid> TFormEditorDialog::GetFormRowIds() const {
  std::vector<AutoUuid> ids;
  for (int i = 0; i < FormAttributesList->count(); ++i)
    ids.emplace_back(RowId(FormAttributesList->item(i)));
  return ids;
}

void TFormEditorDialog::showEvent(QShowEvent* event) {
  SelectNear(AvailableAttributesList, 0);
  UpdateButtons();
  BaseDialog::showEvent(event);
  if (Options* options = GetOptions())
    options->RestoreFormPlacement(this, QLatin1String(kFormEditorPlacementKey));
}

void TFormEditorDialog::done(int result) {
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QLatin1String(kFormEditorPlacementKey));
  BaseDialog::done(result);
}

void TFormEditorDialog::UpdateButtons() {
  const QListWidgetItem* formRow = SelectedRow(FormAttributesList);
  const int formIndex = formRow != nullptr ? FormAttributesList->row(formRow) : -1;
  AddButton->setEnabled(SelectedRow(AvailableAttributesList) != nullptr);
  RemoveButton->setEnabled(formRow != nullptr);
  UpButton->setEnabled(formIndex > 0);
  DownButton->setEnabled(formRow != nullptr && formIndex < FormAttributesList->count() - 1);
  // Blanks count as a name: the name check decides on the text as typed.
  OkButton->setEnabled(!NameEdit->text().isEmpty() && FormAttributesList->count() > 0);
}

void TFormEditorDialog::AddSelectedAttribute() {
  QListWidgetItem* available = SelectedRow(AvailableAttributesList);
  if (available == nullptr) return;
  const int availableIndex = AvailableAttributesList->row(available);
  const AutoUuid id(RowId(available));
  QListWidgetItem* row = MakeRow(available->text(), id.Get());
  const QListWidgetItem* below = SelectedRow(FormAttributesList);
  FormAttributesList->insertItem(
      below != nullptr ? FormAttributesList->row(below) + 1 : FormAttributesList->count(), row);
  FormAttributesList->setCurrentItem(row);
  if (!id.Get().IsNull()) {
    FreeListItemData(available);
    delete AvailableAttributesList->takeItem(availableIndex);
    SelectNear(AvailableAttributesList, availableIndex);
  }
  UpdateButtons();
}

void TFormEditorDialog::RemoveSelectedAttribute() {
  QListWidgetItem* formRow = SelectedRow(FormAttributesList);
  if (formRow == nullptr) return;
  const int formIndex = FormAttributesList->row(formRow);
  const QString text = formRow->text();
  const AutoUuid id(RowId(formRow));
  FreeListItemData(formRow);
  delete FormAttributesList->takeItem(formIndex);
  if (!id.Get().IsNull()) {
    // The available list already holds its one empty row.
    QListWidgetItem* back = MakeRow(text, id.Get());
    AvailableAttributesList->addItem(back);
    AvailableAttributesList->setCurrentItem(back);
  }
  SelectNear(FormAttributesList, formIndex);
  UpdateButtons();
}

void TFormEditorDialog::MoveSelectedRow(int step) {
  QListWidgetItem* formRow = SelectedRow(FormAttributesList);
  if (formRow == nullptr) return;
  const int from = FormAttributesList->row(formRow);
  const int to = from + step;
  if (to < 0 || to >= FormAttributesList->count()) return;
  QListWidgetItem* moved = FormAttributesList->takeItem(from);
  FormAttributesList->insertItem(to, moved);
  FormAttributesList->setCurrentItem(moved);
  UpdateButtons();
}

void TFormEditorDialog::OkButtonClick() {
  if (nameCheck_ && !nameCheck_(NameEdit->text(), editedFormId_.Get())) {
    ShowDialogInformation(LoadResString(Reconst::ErrorFormNameAlreadyUsed));
    return;
  }
  accept();
}

}  // namespace Kestrin
