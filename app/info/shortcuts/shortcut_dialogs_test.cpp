#include "info/shortcuts/shortcut_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolButton>

#include "platform/test_application.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

// Holders are the actions, found as the window's manager finds them.
class ActionShortcuts final : public ShortcutManager {
 public:
  explicit ActionShortcuts(QList<QAction*> actions) : actions_(std::move(actions)) {}
  ShortcutState CheckShortcut(ShortCut key) override {
    for (QAction* action : actions_)
      if (ActionHasShortcut(action, key)) return {false, action->toolTip()};
    return {};
  }
  bool HandleShortcut(ShortCut) override { return false; }
  void AssignShortcut(const QString& identifier, ShortCut key) override {
    for (QAction* action : actions_)
      if (GetActionCommandId(action) == identifier) return SetActionShortcut(action, key);
  }
  void RemoveShortcut(ShortCut key) override {
    for (QAction* action : actions_)
      if (GetActionShortcut(action) == key) SetActionShortcut(action, ShortCut());
  }
  void ResetShortcuts() override { ++resets; }
  int resets = 0;

 private:
  QList<QAction*> actions_;
};

constexpr uint16_t kCtrlK = ShortCut::kCtrl | 'K';
constexpr uint16_t kCtrlJ = ShortCut::kCtrl | 'J';

class ShortcutDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  QAction* Action(const QString& id, const QString& hint, uint16_t key) {
    auto* action = new QAction(hint, &owner_);
    action->setToolTip(hint);
    SetActionCommandId(action, id);
    SetActionShortcut(action, ShortCut(key));
    actions_ << action;
    return action;
  }

  QObject owner_;
  QList<QAction*> actions_;
};

TEST_F(ShortcutDialogTest, TheKeyEditRefusesKeysThatMayNotBeAssigned) {
  HotKeyEdit edit;
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    uint16_t expected;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, 0},
      {Qt::Key_F5, Qt::NoModifier, static_cast<uint16_t>(QtKeyToVirtualKey(Qt::Key_F5))},
      {Qt::Key_Tab, Qt::ControlModifier, 0},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_K, Qt::ControlModifier, kCtrlK},
  };
  for (const Case& c : cases) {
    edit.SetShortcut(ShortCut(kCtrlJ));
    QTest::keyClick(&edit, static_cast<Qt::Key>(c.key), c.modifiers);
    EXPECT_EQ(edit.GetShortcut().Value(), c.expected) << c.key;
    EXPECT_EQ(edit.keySequence().isEmpty(), c.expected == 0) << c.key;
  }
}

TEST_F(ShortcutDialogTest, EditShortcutWarnsOnlyForAnotherHoldersKey) {
  Action("Note.New", "New Note", kCtrlK);
  ActionShortcuts manager(actions_);
  TEditShortcutDialog dialog(nullptr, "text style 'A&B'");
  EXPECT_EQ(dialog.ShortcutLabel->text(), "Enter new &shortcut for text style 'A&&B':");
  dialog.SetCheck([&](ShortCut key) { return manager.CheckShortcut(key); });
  // The key shown at start is taken but never warns.
  dialog.SetShortcut(ShortCut(kCtrlK));
  dialog.RememberStart();
  EXPECT_FALSE(dialog.IsWarningShown());
  dialog.ShortcutEdit->HandleKey(Qt::Key_J, Qt::ControlModifier);
  EXPECT_FALSE(dialog.IsWarningShown());
  dialog.ShortcutEdit->HandleKey(Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(dialog.IsWarningShown());
  dialog.SetShortcut(ShortCut());
  dialog.RememberStart();
  dialog.ShortcutEdit->HandleKey(Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(dialog.IsWarningShown());
  EXPECT_EQ(dialog.WarnLabel->text(), "Shortcut already used by New Note");
  dialog.ClearButton->click();
  EXPECT_EQ(dialog.GetShortcut().Value(), 0);
  EXPECT_FALSE(dialog.IsWarningShown());
}

TEST_F(ShortcutDialogTest, AssigningAKeyOfAnotherCommandClearsItsRow) {
  QAction* first = Action("Note.New", "New Note", kCtrlK);
  QAction* second = Action("Note.Delete", "Delete Note", 0);
  ActionShortcuts manager(actions_);
  TShortcutsDialog dialog(nullptr, actions_, manager);
  QStringList asked;
  dialog.confirm = [&](const QString& message, const QString&) {
    asked << message;
    return true;
  };
  dialog.Fill();
  ASSERT_EQ(dialog.ShortcutsList->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.ShortcutsList->topLevelItem(0)->text(1), "Ctrl+K");

  // The row's own key: no warning, no question.
  dialog.Assign();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_TRUE(dialog.WarnLabel->isHidden());

  dialog.ShortcutsList->setCurrentItem(dialog.ShortcutsList->topLevelItem(1));
  dialog.HotKeyEditor->HandleKey(Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(dialog.WarnLabel->isHidden());
  dialog.Assign();
  EXPECT_EQ(asked, QStringList({"This shortcut is already assigned to New Note. Are you sure you "
                                "want to reassign it?"}));
  EXPECT_EQ(GetActionShortcut(second).Value(), kCtrlK);
  EXPECT_TRUE(GetActionShortcut(first).IsNone());
  EXPECT_EQ(dialog.ShortcutsList->topLevelItem(0)->text(1), "");
  EXPECT_EQ(dialog.ShortcutsList->topLevelItem(1)->text(1), "Ctrl+K");
  EXPECT_TRUE(dialog.HasChanges());

  dialog.Search("delete");
  EXPECT_TRUE(dialog.ShortcutsList->topLevelItem(0)->isHidden());
  EXPECT_FALSE(dialog.ShortcutsList->topLevelItem(1)->isHidden());
  dialog.ResetAll();
  EXPECT_EQ(manager.resets, 1);
}

}  // namespace
}  // namespace Kestrin
