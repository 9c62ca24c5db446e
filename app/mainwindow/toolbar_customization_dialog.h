// The window's own toolbar customisation: the bars with their visibility and a reset, and per
// bar its items, with actions added from the categories, removed and moved. Every change goes
// to the window at once; the window hands the result to the others when the dialog closes. The
// Debug and hidden context categories are not offered.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "commands/modal_dialog.h"

class QToolBar;

namespace Kestrin {

class TMain;

class TToolbarCustomizationDialog final : public ModalDialog {
 public:
  explicit TToolbarCustomizationDialog(TMain& window);

  QListWidget* GetToolbarList() { return toolbars_; }
  QListWidget* GetItemList() { return items_; }
  QListWidget* GetCommandList() { return commands_; }

  void ResetSelectedBar();
  void AddSelectedCommand();
  void RemoveSelectedItem();
  // By -1 (up) or 1 (down).
  void MoveSelectedItem(int step);

 private:
  QToolBar* SelectedBar() const;
  void FillItems();
  void FillCommands();
  void StoreItems(const QStringList& items, int selected);

  TMain& window_;
  QListWidget* toolbars_;
  QListWidget* items_;
  QComboBox* categories_;
  QListWidget* commands_;
};

}  // namespace Kestrin
