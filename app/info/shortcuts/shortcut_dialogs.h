// The two forms that bind keys. TShortcutsDialog lists the commands of an action list with their
// keys and assigns, reassigns and resets them through a ShortcutManager; TEditShortcutDialog asks
// for one key for one thing (a text style, a favourite, the program's hot key) and warns when
// another holder has it, leaving the decision to the caller.
#pragma once

#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

#include "commands/modal_dialog.h"
#include "platform/shortcut.h"
#include "settings/shortcut_manager.h"

class QAction;
class QToolButton;

namespace Kestrin {

// A key edit over the stored 16-bit shortcut: one chord, and a key that may not be assigned
// (a bare key other than F1 to F24, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Enter) empties it at once.
class HotKeyEdit final : public QKeySequenceEdit {
 public:
  explicit HotKeyEdit(QWidget* parent = nullptr);
  ShortCut GetShortcut() const { return shortcut_; }
  void SetShortcut(ShortCut shortcut);
  // Handles one key press as the user's typing does.
  void HandleKey(int qtKey, Qt::KeyboardModifiers modifiers);
  std::function<void()> changed;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  ShortCut shortcut_;
};

using ShortcutCheckOperation = std::function<ShortcutState(ShortCut)>;

class TEditShortcutDialog final : public ModalDialog {
 public:
  // "&" in the description shows literally.
  TEditShortcutDialog(QWidget* owner, const QString& description);

  void SetCheck(ShortcutCheckOperation check) { check_ = std::move(check); }
  void SetShortcut(ShortCut shortcut) { ShortcutEdit->SetShortcut(shortcut); }
  ShortCut GetShortcut() const { return ShortcutEdit->GetShortcut(); }
  // Runs on show: the key shown first never warns.
  void RememberStart();
  bool IsWarningShown() const { return !WarnLabel->isHidden(); }

  QLabel* ShortcutLabel;
  HotKeyEdit* ShortcutEdit;
  QLabel* WarnLabel;
  QToolButton* ClearButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Check();

  ShortcutCheckOperation check_;
  ShortCut start_;
};

// Asks for a key for the description; true after OK with the chosen key (0 for none).
bool ShowEditShortcutDialog(QWidget* owner, const QString& description, ShortCut start,
                            const ShortcutCheckOperation& check, ShortCut& result);

class TShortcutsDialog final : public ModalDialog {
 public:
  // The actions are borrowed; each with a hint becomes a row.
  TShortcutsDialog(QWidget* owner, const QList<QAction*>& actions, ShortcutManager& manager);

  bool HasChanges() const { return changed_; }
  void Fill();
  void Assign();
  void ResetAll();
  void Search(const QString& text);
  // The row's action; null for no row.
  QAction* GetRowAction(int row) const;
  // The task dialog's answer; tests put their own in place.
  std::function<bool(const QString& message, const QString& okCaption)> confirm;

  QTreeWidget* ShortcutsList;
  QLineEdit* SearchEdit;
  QToolButton* ClearSearchButton;
  HotKeyEdit* HotKeyEditor;
  QLabel* WarnLabel;
  QPushButton* AssignButton;
  QPushButton* ResetAllButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RowChanged();
  void Check();
  // Who holds the key when it is not the focused row's action; free otherwise.
  ShortcutState Taken(ShortCut key) const;

  ShortcutManager& manager_;
  QList<QAction*> actions_;
  bool changed_ = false;
};

// The whole "Keyboard Shortcuts" run over the commands; true when a key was assigned or reset,
// and the custom shortcuts then want saving.
bool ShowShortcutsDialog(QWidget* owner, const QList<QAction*>& actions, ShortcutManager& manager);

// The key's text as the lists show it; empty for none.
QString ShortcutListText(ShortCut shortcut);

}  // namespace Kestrin
