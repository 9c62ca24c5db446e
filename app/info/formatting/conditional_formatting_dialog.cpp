/*
 * Lists formatting rules by priority and lets the user add, edit, delete, reorder and switch them.
 * The form holds rows keyed by rule id and passes the user's actions to its listener, the
 * presenter, which changes the repository and writes rows back through the view interface. The
 * form reports each newly selected row, and later actions work on the id the presenter remembered,
 * looking the rule up again. The presenter must be attached before the form is first shown,
 * because that showing asks it for the rows.
 */
#include "info/formatting/conditional_formatting_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "api/attribute_repository.h"
#include "api/core_values.h"
#include "api/criteria.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "info/formatting/formatting_rule_dialog.h"
#include "info/search/criteria_frame.h"
#include "info/search/criteria_presenter.h"
#include "interop/color_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_formatting.h"
#include "interop/core_strings.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

constexpr int kLevelAttribute = 8;
// The origin a rule must have to be deleted; other rules can still be edited and switched.
constexpr int kUserOrigin = 1;
constexpr int kDisplayNameLimit = 64;
constexpr uint32_t kSilver = 0xC0C0C0;
// Both roles sit on the rule column. The enabled state is kept here besides the check box, because
// Qt can change the box itself on a click.
constexpr int kIdRole = Qt::UserRole;
constexpr int kEnabledRole = Qt::UserRole + 1;
// Room for the built-in rules' names beside their formatting, scope and check box.
constexpr int kDialogWidth = 560;
constexpr int kDialogHeight = 320;

using Rules =
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::FormattingRule*>>;

// The core string is owned and released here; a null one becomes an empty text.
QString CriteriaText(const KestrinCore::CriteriaList& criteria,
                     KestrinCore::EntityManager& manager) {
  const CoreStringPtr text(CriteriaListToString(&criteria, manager.GetAttributeRepository()));
  return text ? ToUnicodeString(*text) : QString();
}

Color CoreToColor(const KestrinCore::Color& color) {
  return Color::FromRgb(color.GetRed(), color.GetGreen(), color.GetBlue());
}

// Paints the formatting cell: the preview text in the rule's font on its background, or
// "No Format Set", inside a silver frame.
class FormattingDelegate final : public QStyledItemDelegate {
 public:
  // The dialog becomes the parent and so owns the delegate; setItemDelegate does not take
  // ownership.
  FormattingDelegate(TConditionalFormattingDialog& dialog)
      : QStyledItemDelegate(&dialog), dialog_(dialog) {}

  // Draws the formatting column itself and leaves the others to the base class. What to draw is
  // asked of the dialog by row number, which answers from the formatting copy kept for that row.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (index.column() != TConditionalFormattingDialog::kFormattingColumn) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const int row = index.row();
    const KestrinCore::CharacterFormatting* formatting = dialog_.GetRowFormatting(row);
    const bool enabled = dialog_.IsRowEnabled(row);
    painter->save();
    painter->fillRect(option.rect, option.palette.base());
    // Leaves 6 pixels at the sides and 4 above and below: a cell of 100 by 24 gives an inner area
    // of 88 by 16.
    const QRect inner = option.rect.adjusted(6, 4, -6, -4);
    Color back = Color::FromQColor(option.palette.base().color());
    QFont font = option.font;
    Color text = Color::FromQColor(option.palette.text().color());
    QString caption = LoadResString(Reconst::ConditionalFormattingNoSet);
    if (formatting != nullptr && formatting->HasAnyFormatting()) {
      // A background colour can be present and still be the default or empty one; the list's own
      // background then stays.
      if (formatting->HasBackgroundColor() && !formatting->GetBackgroundColor().IsDefault() &&
          !formatting->GetBackgroundColor().IsEmpty())
        back = CoreToColor(formatting->GetBackgroundColor());
      ApplyCharacterFormatting(*formatting, font, text);
      caption = LoadResString(Reconst::ConditionalFormattingPreviewText);
    }
    // The order matters: silver first replaces the rule's text colour, then the contrast is
    // ensured against the final background, so a disabled rule's text is adjusted as well.
    if (!enabled) text = Color(kSilver);
    text = EnsureColorContrast(text, back);
    painter->fillRect(inner, back.ToQColor());
    painter->setFont(font);
    painter->setPen(text.ToQColor());
    painter->drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, caption);
    painter->setPen(Color(kSilver).ToQColor());
    painter->drawRect(inner);
    painter->restore();
  }

 private:
  TConditionalFormattingDialog& dialog_;
};

// Drops go through the dialog's own rules.
class RuleList final : public QTreeWidget {
 public:
  RuleList(TConditionalFormattingDialog& dialog, QWidget* parent)
      : QTreeWidget(parent), dialog_(dialog) {
    setDragDropMode(QAbstractItemView::InternalMove);
  }

 protected:
  // The base class is not called, as it would move the item itself. With the action set to Ignore
  // the drag does not end as a move, so Qt does not remove the dragged row afterwards; DropOn has
  // already moved it.
  void dropEvent(QDropEvent* event) override {
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* target = itemAt(point);
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (target == nullptr) return;
    // The half of the row under the pointer decides the side: for a row from y 20 to 39 the centre
    // is 29, so 28 drops above it and 29 below it.
    const QRect cell = visualItemRect(target);
    dialog_.DropOn(indexOfTopLevelItem(target), point.y() < cell.center().y());
  }

 private:
  TConditionalFormattingDialog& dialog_;
};

}  // namespace

// --- presenter ---

ConditionalFormattingDialogPresenter::ConditionalFormattingDialogPresenter(
    ConditionalFormattingDialogView& view, KestrinCore::EntityManager& manager,
    const KestrinCore::Uuid& sectionId, const ImageList* images)
    : view_(view), manager_(manager), sectionId_(sectionId), images_(images) {
  runRuleDialog = [](TFormattingRuleDialog& dialog) { return dialog.exec(); };
  confirmDelete = [](const QString& message) {
    return TaskDialog()
        .SetIcon(TaskDialog::Warning)
        .SetMessage(message)
        .SetOkCaption(LoadResString(Reconst::DeleteFormattingRuleButtonCaption))
        .SetCancelDefault(1)
        .Execute();
  };
  view_.SetListener(this);
}

// The view outlives the presenter in ShowConditionalFormattingDialog and must not keep a pointer
// to it.
ConditionalFormattingDialogPresenter::~ConditionalFormattingDialogPresenter() {
  view_.SetListener(nullptr);
}

void ConditionalFormattingDialogPresenter::OnShow() { FillRules(); }

// Appends to the rows already there, so a refill must clear first, as ReloadRules does. A null
// list adds nothing.
void ConditionalFormattingDialogPresenter::FillRules() {
  const Rules rules(manager_.GetFormattingRuleRepository()->GetAll());
  for (int i = 0; rules && i < rules->GetCount(); ++i) {
    KestrinCore::FormattingRule* rule = rules->Get(i);
    view_.AddRule(rule->GetId(), ToUnicodeString(rule->GetTitle()),
                  CriteriaText(rule->GetCriteria(), manager_), rule->GetFormatting(),
                  ScopeText(rule->GetSectionId()), rule->IsEnabled());
  }
}

// Rebuilds the rows after a rule was added or edited. Clearing leaves no row selected, which
// SelectionChanged does not report, so selectedId_ survives and its row can be selected again.
// Updates are off in between, so that the emptied list is not painted.
void ConditionalFormattingDialogPresenter::ReloadRules() {
  view_.BeginUpdate();
  view_.Clear();
  FillRules();
  view_.EndUpdate();
  view_.SelectRule(selectedId_.Get());
}

// A null id is the whole notebook, the section the dialog was opened for gets a fixed wording, and
// another section is shown by its title. A section that is not found gives an empty text.
QString ConditionalFormattingDialogPresenter::ScopeText(const KestrinCore::Uuid& sectionId) const {
  if (sectionId.IsNull()) return LoadResString(Reconst::FormattingRuleNotebookScope);
  if (sectionId_ == sectionId) return LoadResString(Reconst::FormattingRuleCurrentSectionScope);
  const KestrinCore::Section* section = manager_.GetSectionRepository()->Find(sectionId);
  return section != nullptr ? ToUnicodeString(section->GetTitle()) : QString();
}

// Looks the rule up on each call, so one that has left the repository gives null instead of a
// stale pointer.
KestrinCore::FormattingRule* ConditionalFormattingDialogPresenter::SelectedRule() const {
  if (selectedId_.Get().IsNull()) return nullptr;
  return manager_.GetFormattingRuleRepository()->Find(selectedId_.Get());
}

void ConditionalFormattingDialogPresenter::OnRuleSelected(const KestrinCore::Uuid& ruleId) {
  selectedId_ = ruleId;
}

// Flips the rule, while the form's ToggleEnabled flips the row; the two agree because AddRule
// filled the row from the rule's state.
void ConditionalFormattingDialogPresenter::OnEnabledToggled() {
  if (KestrinCore::FormattingRule* rule = SelectedRule()) rule->SetEnabled(!rule->IsEnabled());
}

// Judges the remembered rule, so the form must report a new selection before it asks.
bool ConditionalFormattingDialogPresenter::CanDeleteRule() {
  const KestrinCore::FormattingRule* rule = SelectedRule();
  return rule != nullptr && static_cast<int>(rule->GetOrigin()) == kUserOrigin;
}

// Lists the notebook under the null id, then the current section with its title, if found, then
// the other sections. The given scope is the entry chosen at the start.
std::unique_ptr<TFormattingRuleDialog> ConditionalFormattingDialogPresenter::CreateRuleDialog(
    const KestrinCore::CharacterFormatting& formatting, const KestrinCore::Uuid& scope) {
  auto dialog =
      std::make_unique<TFormattingRuleDialog>(QApplication::activeWindow(), images_, formatting);
  dialog->AddScope(LoadResString(Reconst::FormattingRuleNotebookScope), *GetNullUuid());
  KestrinCore::SectionRepository& sections = *manager_.GetSectionRepository();
  if (const KestrinCore::Section* current = sections.Find(sectionId_.Get()))
    dialog->AddScope(FormatText(LoadResString(Reconst::FormattingRuleCurrentSectionTitleScope),
                                {ToUnicodeString(current->GetTitle())}),
                     sectionId_.Get());
  // Every section, nested ones included: a rule of a nested section keeps its scope.
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> all(
      sections.GetAll());
  for (int i = 0; all && i < all->GetCount(); ++i) {
    const KestrinCore::Section* section = all->Get(i);
    const KestrinCore::Uuid& id = section->GetId();
    // The current section is listed already; the sections of deleted notes and of templates are
    // not offered.
    if (sectionId_ == id || UuidEquals(id, GetDeletedNotesSectionId()) ||
        UuidEquals(id, GetTemplatesSectionId()))
      continue;
    dialog->AddScope(ToUnicodeString(section->GetTitle()), id);
  }
  // Starts from no choice, so that a scope missing from the list does not appear as the first
  // entry. OnEditRule recognizes that case by an index below 0.
  dialog->ScopeEdit->setCurrentIndex(-1);
  dialog->SetScope(scope);
  return dialog;
}

// Starts the dialog with the whole notebook as scope, one criterion, level equals 1, and new
// formatting. The repository is not touched until the dialog is confirmed, so cancelling just
// drops the objects made here.
void ConditionalFormattingDialogPresenter::OnNewRule() {
  const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
  {
    const KestrinCore::DestroyingPtr<KestrinCore::NumberValue> one(CreateNumberValue(1));
    const KestrinCore::DestroyingPtr<KestrinCore::Criterion> level(CreateCriterion(
        &GetVirtualAttributeId(kLevelAttribute), KestrinCore::Condition::Equals, one.get()));
    criteria->Add(*level);
  }
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      CreateCharacterFormatting());
  std::unique_ptr<TFormattingRuleDialog> dialog = CreateRuleDialog(*formatting, *GetNullUuid());
  dialog->setWindowTitle(LoadResString(Reconst::NewFormattingRuleDialogCaption));
  {
    // The criteria presenter refers to the dialog's frame and to the list. The block ends it
    // before the list goes into the rule and before the dialog is destroyed.
    CriteriaPresenter criteriaPresenter(dialog->GetCriteriaFrame(), *criteria, manager_);
    if (runRuleDialog(*dialog) == kModalCancel) return;
  }
  const CoreStringPtr title = ToCoreString(dialog->TitleEdit->text());
  const AutoUuid scope = dialog->GetScope();
  // A null scope is the notebook entry and takes the factory function without a section.
  KestrinCore::FormattingRule* rule =
      scope.Get().IsNull() ? CreateFormattingRule(*title, *criteria, dialog->GetFormatting(), true)
                           : CreateSectionFormattingRule(scope.Get(), *title, *criteria,
                                                         dialog->GetFormatting(), true);
  KestrinCore::FormattingRuleRepository& repository = *manager_.GetFormattingRuleRepository();
  repository.Add(rule);
  // The repository's end is its highest priority, so the new rule ranks above the existing ones.
  repository.MoveToEnd(rule);
  // Set before the reload, which selects the row with this id.
  selectedId_ = rule->GetId();
  ReloadRules();
}

void ConditionalFormattingDialogPresenter::OnEditRule() {
  KestrinCore::FormattingRule* rule = SelectedRule();
  if (rule == nullptr) return;
  // The criteria are edited in a copy, so that cancelling leaves the rule's own as they were.
  const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> working(CreateCriteriaList());
  working->Assign(rule->GetCriteria());
  // Ids are copied because the rule may be gone when the dialog closes. It is then looked up again
  // by ruleId, and the edit is dropped if it is not found.
  const AutoUuid ruleId(rule->GetId());
  const AutoUuid oldScope(rule->GetSectionId());
  std::unique_ptr<TFormattingRuleDialog> dialog =
      CreateRuleDialog(rule->GetFormatting(), oldScope.Get());
  dialog->setWindowTitle(LoadResString(Reconst::EditFormattingRuleDialogCaption));
  dialog->TitleEdit->setText(ToUnicodeString(rule->GetTitle()));
  // Read before the user can change the scope: it tells whether the old one is in the list.
  const bool scopeListed = dialog->GetScope() == oldScope.Get();
  {
    CriteriaPresenter criteriaPresenter(dialog->GetCriteriaFrame(), *working, manager_);
    if (runRuleDialog(*dialog) == kModalCancel) return;
  }
  rule = manager_.GetFormattingRuleRepository()->Find(ruleId.Get());
  if (rule == nullptr) return;
  // A section the list lacks keeps its scope unless the user picked another.
  const AutoUuid chosen = dialog->GetScope();
  // A rule of the templates section, for example, is not listed, so scopeListed is false and the
  // index is -1: without a pick the scope stays. Picking the notebook gives an index of 0 or more
  // and stores the null id.
  if (scopeListed || dialog->ScopeEdit->currentIndex() >= 0) rule->SetSectionId(chosen.Get());
  rule->SetTitle(*ToCoreString(dialog->TitleEdit->text()));
  rule->GetCriteria().Assign(*working);
  rule->SetFormatting(dialog->GetFormatting());
  ReloadRules();
}

void ConditionalFormattingDialogPresenter::OnDeleteRule() {
  KestrinCore::FormattingRule* rule = SelectedRule();
  // Checks the origin itself and does not rely on the button being disabled.
  if (rule == nullptr || static_cast<int>(rule->GetOrigin()) != kUserOrigin) return;
  QString name = ToUnicodeString(rule->GetTitle());
  // A rule without a title goes by its criteria text, as it does in the list.
  if (name.isEmpty()) name = CriteriaText(rule->GetCriteria(), manager_);
  const AutoUuid ruleId(rule->GetId());
  if (!confirmDelete(FormatText(LoadResString(Reconst::DeleteFormattingRuleQuestion),
                                {TruncateText(name, kDisplayNameLimit)})))
    return;
  // The confirmed rule, found again by its id.
  rule = manager_.GetFormattingRuleRepository()->Find(ruleId.Get());
  if (rule == nullptr) return;
  // Taking out the row can make Qt select a neighbour, which overwrites selectedId_ through
  // SelectionChanged. The copied id and the rule found before this line are not affected.
  view_.RemoveRule(ruleId.Get());
  manager_.GetFormattingRuleRepository()->Remove(rule);
}

// The repository orders by rising priority, the list by falling priority: above a row in the
// list is after it in the repository.
void ConditionalFormattingDialogPresenter::OnMoveBefore(const KestrinCore::Uuid& moved,
                                                        const KestrinCore::Uuid& target) {
  KestrinCore::FormattingRuleRepository& repository = *manager_.GetFormattingRuleRepository();
  KestrinCore::FormattingRule* rule = repository.Find(moved);
  KestrinCore::FormattingRule* other = repository.Find(target);
  // With the list A, B, C the repository holds C, B, A. Dropping C above A puts C after A there,
  // giving B, A, C, which the list shows as C, A, B. If either rule is not found, nothing moves.
  if (rule != nullptr && other != nullptr) repository.MoveAfter(rule, other);
}

void ConditionalFormattingDialogPresenter::OnMoveAfter(const KestrinCore::Uuid& moved,
                                                       const KestrinCore::Uuid& target) {
  KestrinCore::FormattingRuleRepository& repository = *manager_.GetFormattingRuleRepository();
  KestrinCore::FormattingRule* rule = repository.Find(moved);
  KestrinCore::FormattingRule* other = repository.Find(target);
  // The mirror case: dropping A below B in the list A, B, C turns the repository's C, B, A into C,
  // A, B, which is B, A, C in the list.
  if (rule != nullptr && other != nullptr) repository.MoveBefore(rule, other);
}

// --- form ---

TConditionalFormattingDialog::TConditionalFormattingDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("ConditionalFormattingDialog"));
  setWindowTitle(tr("Conditional Formatting"));
  SetHelpKeyword(QStringLiteral("conditional-formatting-dialog"));
  List = new RuleList(*this, this);
  List->setRootIsDecorated(false);
  // The row order is the priority, so a click on a header must not sort the rows.
  List->setSortingEnabled(false);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->setHeaderLabels({tr("Rule (high to low priority)"), tr("Criteria"), tr("Formatting"),
                         tr("Applies To"), tr("Enabled")});
  // Hidden but still filled, so an item keeps its criteria text even where the rule column shows a
  // title.
  List->setColumnHidden(kCriteriaColumn, true);
  List->header()->setSectionsMovable(false);
  // The rule names take the room; the other columns fit their headers and values.
  List->header()->setStretchLastSection(false);
  List->header()->setSectionResizeMode(kRuleColumn, QHeaderView::Stretch);
  for (int column : {kFormattingColumn, kScopeColumn, kEnabledColumn})
    List->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  List->setItemDelegate(new FormattingDelegate(*this));
  NewRuleButton = new QPushButton(tr("&New Rule..."), this);
  EditButton = new QPushButton(tr("&Edit..."), this);
  DeleteButton = new QPushButton(tr("&Delete..."), this);
  // Off until a rule that may be deleted is selected; SelectionChanged sets it from then on.
  DeleteButton->setEnabled(false);
  CloseButton = new QPushButton(tr("Close"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {NewRuleButton, EditButton, DeleteButton}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List);
  layout->addLayout(buttons);
  resize(DipToSize(DIP(kDialogWidth)), DipToSize(DIP(kDialogHeight)));

  connect(List, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  // A click anywhere in the enabled column switches the rule, not just one on the box, and the
  // double click handler below leaves that column out so that it does not open the rule dialog.
  connect(List, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
    if (column == kEnabledColumn) ToggleEnabled(List->indexOfTopLevelItem(item));
  });
  connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
    if (column != kEnabledColumn && listener_ != nullptr) listener_->OnEditRule();
  });
  connect(NewRuleButton, &QPushButton::clicked, this, [this] {
    if (listener_ != nullptr) listener_->OnNewRule();
  });
  connect(EditButton, &QPushButton::clicked, this, [this] {
    if (listener_ != nullptr) listener_->OnEditRule();
  });
  connect(DeleteButton, &QPushButton::clicked, this, [this] {
    if (listener_ != nullptr) listener_->OnDeleteRule();
  });
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

TConditionalFormattingDialog::~TConditionalFormattingDialog() = default;

void TConditionalFormattingDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  Open();
}

void TConditionalFormattingDialog::Open() {
  // A dialog can be shown again after hiding, but filling appends, so a second run would list the
  // rules twice.
  if (opened_) return;
  opened_ = true;
  if (listener_ != nullptr) listener_->OnShow();
  if (List->topLevelItemCount() > 0) {
    // Selecting the first row also tells the presenter, through SelectionChanged, which rule the
    // buttons act on.
    List->setCurrentItem(List->topLevelItem(0));
    List->topLevelItem(0)->setSelected(true);
  }
}

// Selecting reports the id back to the presenter. An id without a row leaves the selection as it
// is.
void TConditionalFormattingDialog::SelectRule(const KestrinCore::Uuid& ruleId) {
  for (int row = 0; row < List->topLevelItemCount(); ++row) {
    if (GetRowRule(row) == ruleId) {
      QTreeWidgetItem* item = List->topLevelItem(row);
      List->setCurrentItem(item);
      item->setSelected(true);
      List->scrollToItem(item);
      return;
    }
  }
}

// The formattings are keyed by the rows' rule ids, so both are emptied together.
void TConditionalFormattingDialog::Clear() {
  List->clear();
  formattings_.clear();
}

void TConditionalFormattingDialog::BeginUpdate() { List->setUpdatesEnabled(false); }
void TConditionalFormattingDialog::EndUpdate() { List->setUpdatesEnabled(true); }

void TConditionalFormattingDialog::AddRule(const KestrinCore::Uuid& ruleId, const QString& title,
                                           const QString& criteriaText,
                                           const KestrinCore::CharacterFormatting& formatting,
                                           const QString& scopeText, bool enabled) {
  const QString key = UuidToUnicodeString(ruleId);
  auto* item = new QTreeWidgetItem(List);
  item->setText(kRuleColumn, title.isEmpty() ? criteriaText : title);
  item->setText(kCriteriaColumn, criteriaText);
  item->setText(kScopeColumn, scopeText);
  item->setData(kRuleColumn, kIdRole, key);
  item->setData(kRuleColumn, kEnabledRole, enabled);
  item->setCheckState(kEnabledColumn, enabled ? Qt::Checked : Qt::Unchecked);
  // Without the drop flag Qt does not accept a row as the parent of another, so the list stays
  // flat.
  item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
  // The row keeps its own clone for the delegate to paint from; ReloadRules replaces it after an
  // edit.
  formattings_[key].reset(formatting.Clone());
  PaintRow(item);
}

// Greys a disabled rule's text in each column. The formatting cell does not use this brush: its
// delegate asks IsRowEnabled.
void TConditionalFormattingDialog::PaintRow(QTreeWidgetItem* item) {
  const bool enabled = item->data(kRuleColumn, kEnabledRole).toBool();
  for (int column = 0; column < List->columnCount(); ++column)
    item->setForeground(column,
                        enabled ? List->palette().text() : QBrush(Color(kSilver).ToQColor()));
}

void TConditionalFormattingDialog::RemoveRule(const KestrinCore::Uuid& ruleId) {
  for (int row = 0; row < List->topLevelItemCount(); ++row) {
    if (GetRowRule(row) == ruleId) {
      formattings_.erase(UuidToUnicodeString(ruleId));
      // takeTopLevelItem gives up ownership of the item, so it is deleted here.
      delete List->takeTopLevelItem(row);
      return;
    }
  }
}

// Turns the text stored by AddRule back into an id. A row that does not exist, -1 included, gives
// a default AutoUuid.
AutoUuid TConditionalFormattingDialog::GetRowRule(int row) const {
  const QTreeWidgetItem* item = List->topLevelItem(row);
  if (item == nullptr) return AutoUuid();
  return AutoUuid(*ToCoreUuid(item->data(kRuleColumn, kIdRole).toString()));
}

// The pointer belongs to formattings_ and holds until the rule's row is removed, the list is
// cleared or the same rule is added again.
const KestrinCore::CharacterFormatting* TConditionalFormattingDialog::GetRowFormatting(
    int row) const {
  const QTreeWidgetItem* item = List->topLevelItem(row);
  if (item == nullptr) return nullptr;
  const auto found = formattings_.find(item->data(kRuleColumn, kIdRole).toString());
  return found == formattings_.end() ? nullptr : found->second.get();
}

bool TConditionalFormattingDialog::IsRowEnabled(int row) const {
  const QTreeWidgetItem* item = List->topLevelItem(row);
  return item != nullptr && item->data(kRuleColumn, kEnabledRole).toBool();
}

void TConditionalFormattingDialog::ToggleEnabled(int row) {
  QTreeWidgetItem* item = List->topLevelItem(row);
  if (item == nullptr) return;
  // Selected first, because OnEnabledToggled acts on the rule the presenter last heard of and gets
  // no row.
  List->setCurrentItem(item);
  item->setSelected(true);
  // Taken from the stored role and not from the check box: a click on the box itself has already
  // been applied to it by Qt, and inverting that state would undo the click.
  const bool enabled = !item->data(kRuleColumn, kEnabledRole).toBool();
  item->setData(kRuleColumn, kEnabledRole, enabled);
  item->setCheckState(kEnabledColumn, enabled ? Qt::Checked : Qt::Unchecked);
  PaintRow(item);
  if (listener_ != nullptr) listener_->OnEnabledToggled();
}

// Moves the current row next to the target row, then reports the move by rule ids. A missing row,
// or one dropped on itself, changes nothing and gives false.
bool TConditionalFormattingDialog::DropOn(int target, bool upperHalf) {
  QTreeWidgetItem* dragged = List->currentItem();
  QTreeWidgetItem* over = List->topLevelItem(target);
  if (dragged == nullptr || over == nullptr || dragged == over) return false;
  const AutoUuid movedId = GetRowRule(List->indexOfTopLevelItem(dragged));
  const AutoUuid targetId = GetRowRule(target);
  List->takeTopLevelItem(List->indexOfTopLevelItem(dragged));
  // Looked up after the dragged row is out, since that can shift the target. With A, B, C, D and A
  // dropped on C, C is now at 1: the lower half inserts A at 2, giving B, C, A, D, and the upper
  // half at 1, giving B, A, C, D.
  const int at = List->indexOfTopLevelItem(over);
  List->insertTopLevelItem(upperHalf ? at : at + 1, dragged);
  List->setCurrentItem(dragged);
  if (listener_ != nullptr) {
    if (upperHalf) {
      listener_->OnMoveBefore(movedId.Get(), targetId.Get());
    } else {
      listener_->OnMoveAfter(movedId.Get(), targetId.Get());
    }
  }
  return true;
}

void TConditionalFormattingDialog::SelectionChanged() {
  const QList<QTreeWidgetItem*> selected = List->selectedItems();
  // An empty selection, as after Clear, is not reported, so the presenter keeps its last id for
  // the reload.
  if (selected.size() != 1 || listener_ == nullptr) return;
  // Must come before CanDeleteRule, which judges the rule reported here.
  listener_->OnRuleSelected(GetRowRule(List->indexOfTopLevelItem(selected.first())).Get());
  EditButton->setEnabled(true);
  DeleteButton->setEnabled(listener_->CanDeleteRule());
}

void ShowConditionalFormattingDialog(QWidget* owner, KestrinCore::EntityManager& manager,
                                     const KestrinCore::Uuid& sectionId, const ImageList* images) {
  // Declared before the presenter and so destroyed after it, because the presenter's destructor
  // still calls the dialog to detach. exec() shows the dialog, which leads through showEvent and
  // Open to OnShow and fills the list.
  TConditionalFormattingDialog dialog(owner);
  ConditionalFormattingDialogPresenter presenter(dialog, manager, sectionId, images);
  dialog.exec();
}

}  // namespace Kestrin
