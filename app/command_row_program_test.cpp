// A command is one row of the command table: a row added to it reaches its menu and its bar after
// their own items, the keyboard list with its key, and carries its picture, through the same
// functions the main windows make their actions, menus and bars with.
#include <gtest/gtest.h>

#include <QAction>
#include <QTreeWidget>
#include <QWidget>
#include <vector>

#include "base/command_table.h"
#include "info/shortcuts/shortcut_dialogs.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_menus.h"
#include "platform/test_application.h"
#include "settings/shortcut_texts.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {
namespace {

// Every key is free: the list is only read.
class FreeKeys final : public ShortcutManager {
 public:
  ShortcutState CheckShortcut(ShortCut) override { return {}; }
  bool HandleShortcut(ShortCut) override { return false; }
  void AssignShortcut(const QString&, ShortCut) override {}
  void RemoveShortcut(ShortCut) override {}
  void ResetShortcuts() override {}
};

constexpr const char* kAddedName = "ToolsTidyNotebook";
const std::string kAddedCommand{"View.TidyNotebook"};

const CommandRow kAddedRow{kAddedName,
                           &kAddedCommand,
                           "&Tidy Notebook...",
                           ActionCategory::Tools,
                           ActionBinding::Command,
                           "Ctrl+Shift+F12",
                           "",
                           0,
                           "edit-clear-all",
                           false,
                           "ToolsMenuItem WorkspaceManagerBar2"};

std::vector<CommandRow> TableWithAddedRow() {
  std::vector<CommandRow> rows(GetCommandTable().begin(), GetCommandTable().end());
  rows.push_back(kAddedRow);
  return rows;
}

QStringList ItemsOf(const char* menu, std::span<const CommandRow> rows) {
  const MenuDef* def = FindMenuDef(QString::fromLatin1(menu));
  return def == nullptr ? QStringList() : MenuItems(*def, rows);
}

TEST(CommandRowTest, AnAddedRowJoinsItsMenuAndBarAtTheirEndAndNoOtherMenu) {
  const std::vector<CommandRow> rows = TableWithAddedRow();
  for (const char* place : {"ToolsMenuItem", "WorkspaceManagerBar2"}) {
    QStringList expected = ItemsOf(place, GetCommandTable());
    expected << kAddedName;
    EXPECT_EQ(ItemsOf(place, rows), expected) << place;
  }
  for (const MenuDef& def : GetMenuTable()) {
    const QString name = QString::fromLatin1(def.name);
    if (name == "ToolsMenuItem" || name == "WorkspaceManagerBar2") continue;
    EXPECT_FALSE(MenuItems(def, rows).contains(kAddedName)) << def.name;
  }
}

TEST(CommandRowTest, AnAddedRowsActionHasItsCaptionKeyPictureAndCommand) {
  EnsureTestApplication();
  // Pictures come from the icon theme, as the program chooses it.
  FollowIconTheme(false);
  const std::vector<CommandRow> rows = TableWithAddedRow();
  QWidget owner;
  const QList<QAction*> actions = CreateMainActions(&owner, rows);
  ASSERT_EQ(actions.size(), kCommandCount + 1);
  QAction* added = actions.last();
  EXPECT_EQ(added->objectName(), kAddedName);
  EXPECT_EQ(GetActionCommandId(added), "View.TidyNotebook");
  EXPECT_EQ(GetActionCaption(added), "&Tidy Notebook...");
  EXPECT_EQ(added->iconText(), "Tidy Notebook");
  EXPECT_EQ(added->icon().name(), "edit-clear-all");
  EXPECT_EQ(added->priority(), QAction::LowPriority);
  EXPECT_EQ(GetActionShortcut(added), ParseShortcutText("Ctrl+Shift+F12"));

  // The keyboard list shows the command with its key and its picture.
  FreeKeys keys;
  TShortcutsDialog dialog(nullptr, actions, keys);
  dialog.Fill();
  const QTreeWidgetItem* row = nullptr;
  for (int i = 0; i < dialog.ShortcutsList->topLevelItemCount(); ++i)
    if (dialog.GetRowAction(i) == added) row = dialog.ShortcutsList->topLevelItem(i);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(0), "Tidy Notebook...");
  EXPECT_EQ(row->text(1), ShortcutListText(ParseShortcutText("Ctrl+Shift+F12")));
  EXPECT_EQ(row->icon(0).name(), "edit-clear-all");
}

}  // namespace
}  // namespace Kestrin
