/*
 * Lists the repository's visible attributes and hands creating, changing and deleting them to the
 * view as commands. A row carries only its attribute's id, and the attribute is looked up again
 * whenever it is needed, because a command may change or remove it. Refresh rebuilds the rows on
 * showing and after a command that changed the number of user attributes, and UpdateButtons then
 * sets the buttons for the focused row. Two factory functions turn the same class into a managing
 * dialog or a picking dialog.
 */
#include "info/attributes/attributes_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "api/object_deleter.h"
#include "base/command_ids.h"
#include "base/ui_texts.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Used for saving and restoring alike, and by both forms of the dialog, which therefore share one
// stored placement.
constexpr char kAttributesPlacementKey[] = "AttributesDialog";

constexpr int32_t kUserOrigin = 1;

}  // namespace

// The repository, the filter's context and the view are borrowed and used until the dialog goes,
// so they must outlive it. The filter and the view may be null; the repository may not. No rows
// are loaded here, as showEvent does that.
TAttributesDialog::TAttributesDialog(QWidget* owner, KestrinCore::AttributeRepository* repository,
                                     AttributeListFilter filter, void* filterContext, View* view)
    : BaseDialog(owner),
      repository_(repository),
      filter_(filter),
      filterContext_(filterContext),
      view_(view) {
  setWindowTitle(QStringLiteral("Attributes"));
  SetHelpKeyword(QStringLiteral("attributes-dialog"));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);

  AttributeListEdit = new QListWidget(this);
  // Titles decide the order of the rows, whatever order the repository returns.
  AttributeListEdit->setSortingEnabled(true);
  AttributeListEdit->setAccessibleName(QStringLiteral("Attributes"));
  AttributeListEdit->setSelectionMode(QAbstractItemView::SingleSelection);
  AttributeListEdit->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NewButton = new QPushButton(QStringLiteral("&New..."), this);
  PropertiesButton = new QPushButton(QStringLiteral("&Properties.."), this);
  PropertiesButton->setEnabled(false);
  DeleteButton = new QPushButton(QStringLiteral("&Delete"), this);
  DeleteButton->setEnabled(false);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  // Hidden in the managing form; CreateAddAttributeValueDialog shows it again.
  OkButton->hide();
  CancelButton = new QPushButton(QStringLiteral("Close"), this);
  // Push buttons in a dialog are auto-default, so one that gets the focus would take the Enter key
  // from Close.
  for (QPushButton* button : {NewButton, PropertiesButton, DeleteButton, OkButton})
    button->setAutoDefault(false);
  CancelButton->setDefault(true);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(AttributeListEdit);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {NewButton, PropertiesButton, DeleteButton})
    buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  resize(DipToSize(DIP(360)), DipToSize(DIP(320)));

  // Both signals are needed: the state of OK depends on the current row and on its being selected,
  // and either can change without the other.
  connect(AttributeListEdit, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(AttributeListEdit, &QListWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(AttributeListEdit, &QListWidget::itemDoubleClicked, this, [this] {
    // Picks in pick mode; the management dialog has no OK to click.
    if (OkButton->isVisible() && OkButton->isEnabled()) OkButton->click();
  });
  connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
  connect(PropertiesButton, &QPushButton::clicked, this, [this] { PropertiesButtonClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The rows' data has to be freed while the items still exist, which is before the base class
// destroys the list widget.
TAttributesDialog::~TAttributesDialog() { ClearRows(); }

void TAttributesDialog::showEvent(QShowEvent* event) {
  // Runs on every showing, so a dialog that is reopened has current rows and starts on the first
  // one.
  Refresh();
  NewButton->setEnabled(true);
  BaseDialog::showEvent(event);
  if (Options* options = GetOptions())
    options->RestoreFormPlacement(this, QLatin1String(kAttributesPlacementKey));
}

// Accepting, rejecting and closing the window all end here, so the placement is saved whichever
// way the dialog closes, and before the base class hides it.
void TAttributesDialog::done(int result) {
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QLatin1String(kAttributesPlacementKey));
  BaseDialog::done(result);
}

void TAttributesDialog::ClearRows() {
  // The data attached to the items is freed first, because clear deletes the items and with them
  // the way to reach it.
  for (int i = 0; i < AttributeListEdit->count(); ++i) FreeListItemData(AttributeListEdit->item(i));
  AttributeListEdit->clear();
}

QListWidgetItem* TAttributesDialog::FocusedRow() const { return AttributeListEdit->currentItem(); }

// A list widget keeps the current row and the selected row apart. OK and GetSelectedAttributeId
// require both, so both are set. Null leaves no current row.
void TAttributesDialog::Focus(QListWidgetItem* row) {
  AttributeListEdit->setCurrentItem(row);
  if (row != nullptr) {
    row->setSelected(true);
    AttributeListEdit->scrollToItem(row);
  }
}

// Null when no row is focused, when the row has no id, or when the repository no longer finds the
// attribute. The callers check for it.
KestrinCore::Attribute* TAttributesDialog::FocusedAttribute() const {
  const KestrinCore::Uuid* id = GetListItemUuid(FocusedRow());
  return id != nullptr ? repository_->Find(*id) : nullptr;
}

// Counts in the repository and not in the list, so attributes the filter hides are included.
// Callers compare the count before and after a command to learn whether it went through or, say,
// was cancelled.
int TAttributesDialog::CountUserAttributes() const {
  return repository_->CountByOrigin(kUserOrigin);
}

void TAttributesDialog::Refresh() {
  {
    // Without the blocker, clearing and refilling would run UpdateButtons on a half-built list. It
    // ends with this block, and one call afterwards sets the buttons.
    const QSignalBlocker quiet(AttributeListEdit);
    ClearRows();
    // The returned list belongs to this function and is destroyed at the end of the block.
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> visible(
        repository_->GetVisible());
    if (visible) {
      for (int32_t i = 0; i < visible->GetCount(); ++i) {
        const KestrinCore::Attribute* attribute = GetConstListItem(*visible, i);
        // The filter answers true for an attribute to leave out; without a filter all visible ones
        // are listed.
        if (filter_ != nullptr && filter_(filterContext_, *attribute)) continue;
        auto* row = new QListWidgetItem(ToUnicodeString(attribute->GetTitle()));
        // The id is attached through the row's pointer before the row is added. Sorting may then
        // put the row anywhere, so i does not tell its position.
        AttachUuidListItemData(row, attribute->GetId());
        AttributeListEdit->addItem(row);
      }
    }
    if (AttributeListEdit->count() > 0) {
      Focus(AttributeListEdit->item(0));
      AttributeListEdit->setFocus();
    }
  }
  UpdateButtons();
}

void TAttributesDialog::UpdateButtons() {
  const QListWidgetItem* focused = FocusedRow();
  // OK needs just a selected row, so an attribute that cannot be edited can still be picked.
  OkButton->setEnabled(focused != nullptr && focused->isSelected());
  if (focused == nullptr) {
    PropertiesButton->setEnabled(false);
    DeleteButton->setEnabled(false);
    return;
  }
  const KestrinCore::Attribute* attribute = FocusedAttribute();
  if (attribute == nullptr || !CanEditAttributeProperties(*attribute)) {
    PropertiesButton->setEnabled(false);
    DeleteButton->setEnabled(false);
    return;
  }
  PropertiesButton->setEnabled(view_ != nullptr && view_->CanModify());
  // Whether deletion is allowed depends on the attribute, so the view is asked with the same kind
  // of arguments that DeleteButtonClick passes.
  AttributeIdCommandArgs args(attribute->GetId());
  DeleteButton->setEnabled(view_ != nullptr &&
                           view_->GetState(CommandIds::View::DeleteAttribute, &args).GetEnabled());
}

// When no row has the id, for instance because the filter hides it, the focus stays where it is.
// Before the first Refresh there are no rows to find.
void TAttributesDialog::SelectAttribute(const KestrinCore::Uuid& id) {
  for (int i = 0; i < AttributeListEdit->count(); ++i) {
    const KestrinCore::Uuid* rowId = GetListItemUuid(AttributeListEdit->item(i));
    if (rowId != nullptr && UuidEquals(*rowId, id)) {
      Focus(AttributeListEdit->item(i));
      return;
    }
  }
}

// An empty id means that no row is both focused and selected, or that the attribute is gone from
// the repository.
AutoUuid TAttributesDialog::GetSelectedAttributeId() const {
  const QListWidgetItem* focused = FocusedRow();
  if (focused == nullptr || !focused->isSelected()) return AutoUuid();
  const KestrinCore::Attribute* attribute = FocusedAttribute();
  return attribute != nullptr ? AutoUuid(attribute->GetId()) : AutoUuid();
}

void TAttributesDialog::NewButtonClick() {
  if (FocusedRow() == nullptr && AttributeListEdit->count() > 0) Focus(AttributeListEdit->item(0));
  const KestrinCore::Uuid* focusedId = GetListItemUuid(FocusedRow());
  // A copy, because Refresh frees the row data that focusedId points to.
  const AutoUuid remembered = focusedId != nullptr ? AutoUuid(*focusedId) : AutoUuid();
  const int before = CountUserAttributes();
  CommandArgs none;
  if (view_ != nullptr) view_->Execute(CommandIds::View::NewAttribute, &none);
  if (CountUserAttributes() > before) {
    Refresh();
    // The focus returns to the row that had it before, not to the new attribute, since Refresh has
    // moved it to the first row.
    if (!remembered.Get().IsNull()) SelectAttribute(remembered.Get());
  }
  UpdateButtons();
}

void TAttributesDialog::PropertiesButtonClick() {
  const KestrinCore::Attribute* attribute = FocusedAttribute();
  if (attribute == nullptr || view_ == nullptr) return;
  // The id is copied so that it stays valid whatever the command does to the attribute, which is
  // then looked up again.
  const AutoUuid id(attribute->GetId());
  AttributeIdCommandArgs args(id.Get());
  view_->Execute(CommandIds::View::AttributeProperties, &args);
  // The command may have renamed the attribute.
  if (const KestrinCore::Attribute* changed = repository_->Find(id.Get())) {
    if (QListWidgetItem* row = FocusedRow()) row->setText(ToUnicodeString(changed->GetTitle()));
  }
  UpdateButtons();
}

void TAttributesDialog::DeleteButtonClick() {
  const QListWidgetItem* focused = FocusedRow();
  // Taken before the command, as Refresh discards the rows. Deleting row 3 of four gives index 3
  // and focuses row 2. For index 0, Refresh has already focused the first row. If more rows went,
  // the minimum keeps the index in the list: index 5 with two rows left gives row 1.
  const int index = focused != nullptr ? AttributeListEdit->row(focused) : -1;
  const int before = CountUserAttributes();
  const KestrinCore::Attribute* attribute = FocusedAttribute();
  if (attribute == nullptr || view_ == nullptr) return;
  AttributeIdCommandArgs args(attribute->GetId());
  view_->Execute(CommandIds::View::DeleteAttribute, &args);
  if (CountUserAttributes() < before) {
    Refresh();
    // The row before the deleted one; the first row when the first went.
    if (AttributeListEdit->count() > 0 && index > 0)
      Focus(AttributeListEdit->item(std::min(index - 1, AttributeListEdit->count() - 1)));
  }
  UpdateButtons();
}

std::unique_ptr<TAttributesDialog> CreateAttributesDialog(
    QWidget* owner, KestrinCore::AttributeRepository* repository, AttributeListFilter filter,
    void* filterContext, View* view) {
  return std::make_unique<TAttributesDialog>(owner, repository, filter, filterContext, view);
}

std::unique_ptr<TAttributesDialog> CreateAddAttributeValueDialog(
    QWidget* owner, KestrinCore::AttributeRepository* repository, AttributeListFilter filter,
    void* filterContext, View* view) {
  auto dialog = std::make_unique<TAttributesDialog>(owner, repository, filter, filterContext, view);
  dialog->setWindowTitle(LoadResString(Reconst::AddAttributeValueDialogCaption));
  // Showing OK also turns on picking by double click, which tests whether the button is visible.
  dialog->OkButton->show();
  dialog->OkButton->setDefault(true);
  dialog->CancelButton->setText(LoadResString(Reconst::CancelButtonCaption));
  // The constructor made this button the default; in the picking form Enter belongs to OK.
  dialog->CancelButton->setDefault(false);
  return dialog;
}

}  // namespace Kestrin
