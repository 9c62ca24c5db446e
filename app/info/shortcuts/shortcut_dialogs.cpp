/*
 * Records key presses as shortcuts and builds two dialogs on that: one asks for a single key and
 * returns it, the other lists actions and gives them keys through the shortcut manager. HotKeyEdit
 * turns a press into a ShortCut and runs its changed callback, on which both dialogs look up
 * whether the key is taken and show or hide a warning. SetShortcut runs no callback, so setting a
 * key from code needs a Check() afterwards. The single-key dialog changes nothing outside itself,
 * while the list applies each assignment at once.
 */
#include "info/shortcuts/shortcut_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "settings/shortcut_texts.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

constexpr int kCommandColumn = 0;
// Room for the longest command names and their keys without scrolling sideways.
constexpr int kShortcutsDialogWidth = 540;
constexpr int kShortcutsDialogHeight = 480;
constexpr int kDialogShortcutColumn = 1;
const char* const kContextHelpProperty = "kestrinContextHelp";

// Keys that make no shortcut by themselves. Pressing Ctrl+K sends Key_Control first, and taking
// that for a key would empty the edit before the K arrives.
bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_unknown;
}

// The list and its edit show one key per action: the main one, else the first secondary one, else
// the empty shortcut.
ShortCut FirstShortcut(const QAction* action) {
  const ShortCut main = GetActionShortcut(action);
  if (!main.IsNone()) return main;
  const QList<ShortCut> secondary = GetSecondaryShortcuts(action);
  return secondary.isEmpty() ? ShortCut() : secondary.first();
}

QString HintOf(const QAction* action) { return action->toolTip(); }

bool ConfirmShortcutChange(const QString& message, const QString& okCaption) {
  return TaskDialog().SetMessage(message).SetOkCaption(okCaption).SetCancelDefault(1).Execute();
}

}  // namespace

QString ShortcutListText(ShortCut shortcut) { return FormatShortcutText(shortcut); }

HotKeyEdit::HotKeyEdit(QWidget* parent) : QKeySequenceEdit(parent) {}

void HotKeyEdit::SetShortcut(ShortCut shortcut) {
  shortcut_ = shortcut;
  setKeySequence(ShortcutToKeySequence(shortcut));
}

// A key without a virtual key in range, or one that is not allowed, empties the edit instead of
// being ignored. Qt sends Shift+Tab as Key_Backtab with Shift still set, so mapping it to Key_Tab
// yields Shift+Tab. The callback runs last, when the new key is already in place.
void HotKeyEdit::HandleKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (IsModifierKey(qtKey)) return;
  if (qtKey == Qt::Key_Backtab) qtKey = Qt::Key_Tab;
  const int virtualKey = QtKeyToVirtualKey(qtKey);
  ShortCut key;
  if (virtualKey != 0 && virtualKey <= ShortCut::kKeyMask)
    key = ShortCut::Make(static_cast<uint8_t>(virtualKey), modifiers.testFlag(Qt::ShiftModifier),
                         modifiers.testFlag(Qt::ControlModifier),
                         modifiers.testFlag(Qt::AltModifier));
  if (!key.IsNone() && !IsShortcutAllowed(key)) key = ShortCut();
  SetShortcut(key);
  if (changed) changed();
}

// Tab and Backtab must reach the edit instead of moving the focus.
bool HotKeyEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  // Accepting the override makes Qt deliver the press to this edit instead of triggering a
  // matching shortcut elsewhere in the window. Without it, a key already in use there could not be
  // typed here.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QKeySequenceEdit::event(event);
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
  HandleKey(event->key(), event->modifiers());
  event->accept();
}

void HotKeyEdit::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

TEditShortcutDialog::TEditShortcutDialog(QWidget* owner, const QString& description)
    : ModalDialog(owner) {
  setObjectName(QStringLiteral("EditShortcutDialog"));
  setWindowTitle(tr("Edit Shortcut"));
  ShortcutEdit = new HotKeyEdit(this);
  // The label has a buddy, so it reads an ampersand as a mnemonic; one inside the description must
  // show as itself.
  ShortcutLabel = new QLabel(
      FormatText(tr("Enter new &shortcut for %s:"), {EscapeAmpersands(description)}), this);
  ShortcutLabel->setBuddy(ShortcutEdit);
  WarnLabel = new QLabel(this);
  WarnLabel->hide();
  ClearButton = new QToolButton(this);
  ClearButton->setText(tr("Clear"));
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(ShortcutEdit);
  editRow->addWidget(ClearButton);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ShortcutLabel);
  layout->addLayout(editRow);
  layout->addWidget(WarnLabel);
  layout->addLayout(buttons);
  ShortcutEdit->changed = [this] { Check(); };
  connect(ClearButton, &QToolButton::clicked, this, [this] {
    ShortcutEdit->SetShortcut(ShortCut());
    Check();
    ShortcutEdit->setFocus();
  });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TEditShortcutDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  RememberStart();
}

// Takes the key set before exec() as the start key once the dialog shows, so SetShortcut has to
// come before that.
void TEditShortcutDialog::RememberStart() {
  start_ = GetShortcut();
  Check();
}

// The start key is passed over, since its holder may be the very item being edited. Starting from
// Ctrl+B, typing Ctrl+B again gives no warning, while Ctrl+K is looked up. The warning only
// informs: OK stays enabled, and taking the key from its holder is left to the caller.
void TEditShortcutDialog::Check() {
  const ShortCut key = GetShortcut();
  ClearButton->setEnabled(!key.IsNone());
  if (key.IsNone() || key == start_ || !check_) {
    WarnLabel->hide();
    return;
  }
  const ShortcutState state = check_(key);
  if (state.free) {
    WarnLabel->hide();
    return;
  }
  WarnLabel->setText(FormatText(LoadResString(Reconst::AssignedShortcutWarning),
                                {EscapeAmpersands(state.holder)}));
  WarnLabel->show();
}

// On anything but OK the result keeps its old value. True can come with an empty shortcut, which
// callers have to take as "no key" and not as a failure.
bool ShowEditShortcutDialog(QWidget* owner, const QString& description, ShortCut start,
                            const ShortcutCheckOperation& check, ShortCut& result) {
  TEditShortcutDialog dialog(owner, description);
  dialog.SetShortcut(start);
  dialog.SetCheck(check);
  if (dialog.exec() != kModalOk) return false;
  result = dialog.GetShortcut();
  return true;
}

TShortcutsDialog::TShortcutsDialog(QWidget* owner, const QList<QAction*>& actions,
                                   ShortcutManager& manager)
    : ModalDialog(owner), manager_(manager), actions_(actions) {
  setObjectName(QStringLiteral("ShortcutsDialog"));
  setWindowTitle(tr("Keyboard Shortcuts"));
  SetHelpKeyword(QStringLiteral("keyboard-shortcuts-dialog"));
  confirm = ConfirmShortcutChange;
  SearchEdit = new QLineEdit(this);
  SearchEdit->setPlaceholderText(tr("Find a shortcut.. (Ctrl+F)"));
  ClearSearchButton = new QToolButton(this);
  ClearSearchButton->setText(tr("&Clear"));
  ClearSearchButton->hide();
  ShortcutsList = new QTreeWidget(this);
  ShortcutsList->setRootIsDecorated(false);
  ShortcutsList->setAccessibleName(tr("Shortcuts"));
  ShortcutsList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ShortcutsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ShortcutsList->setHeaderLabels({tr("Command"), tr("Shortcut")});
  ShortcutsList->header()->setStretchLastSection(false);
  ShortcutsList->header()->setSectionResizeMode(kCommandColumn, QHeaderView::Stretch);
  ShortcutsList->header()->setSectionResizeMode(kDialogShortcutColumn,
                                                QHeaderView::ResizeToContents);
  HotKeyEditor = new HotKeyEdit(this);
  HotKeyEditor->setAccessibleName(tr("Shortcut"));
  HotKeyEditor->setEnabled(false);
  WarnLabel = new QLabel(this);
  WarnLabel->hide();
  AssignButton = new QPushButton(tr("Assign"), this);
  AssignButton->setEnabled(false);
  ResetAllButton = new QPushButton(tr("&Reset All..."), this);
  CloseButton = new QPushButton(tr("Close"), this);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(SearchEdit);
  searchRow->addWidget(ClearSearchButton);
  auto* keyRow = new QHBoxLayout;
  keyRow->addWidget(HotKeyEditor);
  keyRow->addWidget(AssignButton);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ResetAllButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(searchRow);
  layout->addWidget(ShortcutsList);
  layout->addLayout(keyRow);
  layout->addWidget(WarnLabel);
  layout->addLayout(buttons);
  // The filter goes on the widgets that exist at this point, so this has to stay below their
  // creation; one made later would miss Ctrl+F.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  resize(DipToSize(DIP(kShortcutsDialogWidth)), DipToSize(DIP(kShortcutsDialogHeight)));

  HotKeyEditor->changed = [this] { Check(); };
  connect(ShortcutsList, &QTreeWidget::currentItemChanged, this, [this] { RowChanged(); });
  connect(SearchEdit, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text); });
  connect(ClearSearchButton, &QToolButton::clicked, SearchEdit, &QLineEdit::clear);
  connect(AssignButton, &QPushButton::clicked, this, [this] { Assign(); });
  connect(ResetAllButton, &QPushButton::clicked, this, [this] { ResetAll(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TShortcutsDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  if (ShortcutsList->topLevelItemCount() == 0) Fill();
}

void TShortcutsDialog::Fill() {
  ShortcutsList->clear();
  for (QAction* action : actions_) {
    const QString hint = HintOf(action);
    if (hint.isEmpty()) continue;
    auto* item =
        new QTreeWidgetItem(ShortcutsList, {hint, ShortcutListText(FirstShortcut(action))});
    if (!action->property(kContextHelpProperty).toBool())
      item->setIcon(kCommandColumn, action->icon());
    // Actions without a hint get no row, so a row number is no index into actions_. The item
    // carries its action instead, as a plain QObject pointer that GetRowAction casts back, so the
    // actions must live as long as the rows.
    item->setData(kCommandColumn, Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(action)));
  }
  if (ShortcutsList->topLevelItemCount() > 0) {
    ShortcutsList->setCurrentItem(ShortcutsList->topLevelItem(0));
    ShortcutsList->topLevelItem(0)->setSelected(true);
  }
  RowChanged();
}

QAction* TShortcutsDialog::GetRowAction(int row) const {
  QTreeWidgetItem* item = ShortcutsList->topLevelItem(row);
  return item == nullptr
             ? nullptr
             : qobject_cast<QAction*>(item->data(kCommandColumn, Qt::UserRole).value<QObject*>());
}

void TShortcutsDialog::RowChanged() {
  QTreeWidgetItem* item = ShortcutsList->currentItem();
  const bool focused = item != nullptr;
  HotKeyEditor->setEnabled(focused);
  AssignButton->setEnabled(focused);
  if (focused)
    HotKeyEditor->SetShortcut(
        FirstShortcut(GetRowAction(ShortcutsList->indexOfTopLevelItem(item))));
  Check();
}

// Asks who else holds a key. Without a current row, for an empty key, or for a key the row's
// action already has, it returns the default state and leaves the manager out, which could
// otherwise name the action itself as the holder.
ShortcutState TShortcutsDialog::Taken(ShortCut key) const {
  QTreeWidgetItem* item = ShortcutsList->currentItem();
  if (item == nullptr || key.IsNone()) return {};
  const QAction* action = GetRowAction(ShortcutsList->indexOfTopLevelItem(item));
  if (action != nullptr && ActionHasShortcut(action, key)) return {};
  return manager_.CheckShortcut(key);
}

void TShortcutsDialog::Check() {
  const ShortcutState state = Taken(HotKeyEditor->GetShortcut());
  if (state.free) {
    WarnLabel->hide();
  } else {
    WarnLabel->setText(FormatText(LoadResString(Reconst::AssignedShortcutWarning),
                                  {EscapeAmpersands(state.holder)}));
    WarnLabel->show();
  }
}

// The order matters: the question comes before any change, then the holder gives up the key, and
// only then is it assigned, as releasing it last could take it from its new owner. With Ctrl+K
// held by row 3 and typed for row 0, row 3's command is given the empty shortcut and its cell is
// cleared, the manager releases Ctrl+K, and row 0 receives it. A refused question leaves
// everything as it was.
void TShortcutsDialog::Assign() {
  QTreeWidgetItem* item = ShortcutsList->currentItem();
  if (item == nullptr) return;
  QAction* action = GetRowAction(ShortcutsList->indexOfTopLevelItem(item));
  const ShortCut key = HotKeyEditor->GetShortcut();
  const ShortcutState state = Taken(key);
  if (!state.free) {
    if (!confirm(FormatText(LoadResString(Reconst::AssignShortcutQuestion), {state.holder}),
                 LoadResString(Reconst::AssignShortcutButtonCaption)))
      return;
    for (int row = 0; row < ShortcutsList->topLevelItemCount(); ++row) {
      QAction* other = GetRowAction(row);
      if (other == nullptr || other == action || !ActionHasShortcut(other, key)) continue;
      manager_.AssignShortcut(GetActionCommandId(other), ShortCut());
      ShortcutsList->topLevelItem(row)->setText(kDialogShortcutColumn, QString());
      break;
    }
    // The holder the manager named need not have a row here, so the key is released through the
    // manager too, whether or not the loop found one.
    manager_.RemoveShortcut(key);
  }
  manager_.AssignShortcut(GetActionCommandId(action), key);
  item->setText(kDialogShortcutColumn, ShortcutListText(key));
  Check();
  changed_ = true;
}

void TShortcutsDialog::ResetAll() {
  if (!confirm(LoadResString(Reconst::ResetShortcutsQuestion),
               LoadResString(Reconst::ResetShortcutsButtonCaption)))
    return;
  manager_.ResetShortcuts();
  Fill();
  changed_ = true;
}

// Matches either column and ignores case, so "ctrl+s" also keeps a row that shows Ctrl+Shift+A.
// Rows are hidden, not removed, so row numbers stay valid and an empty text brings them all back.
void TShortcutsDialog::Search(const QString& text) {
  for (int row = 0; row < ShortcutsList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = ShortcutsList->topLevelItem(row);
    const bool shown = text.isEmpty() ||
                       item->text(kCommandColumn).contains(text, Qt::CaseInsensitive) ||
                       item->text(kDialogShortcutColumn).contains(text, Qt::CaseInsensitive);
    item->setHidden(!shown);
  }
  ClearSearchButton->setVisible(!text.isEmpty());
}

// Ctrl+F is left alone in the key edit, where it is a key the user may want to assign.
bool TShortcutsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched != HotKeyEditor && watched != SearchEdit) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
      SearchEdit->selectAll();
      SearchEdit->setFocus();
      return true;
    }
  }
  return ModalDialog::eventFilter(watched, event);
}

// Tells whether something was assigned or reset, not how the dialog was closed. Its Close button
// answers kModalCancel, yet the changes stay, since they went to the manager as they were made.
bool ShowShortcutsDialog(QWidget* owner, const QList<QAction*>& actions, ShortcutManager& manager) {
  TShortcutsDialog dialog(owner, actions, manager);
  dialog.exec();
  return dialog.HasChanges();
}

}  // namespace Kestrin
