/*
 * Exercises the dialog without showing it: rows are added by hand, its methods are called
 * directly, and the rows are read back as "link=shortcut" strings. The confirm and askShortcut
 * hooks are replaced so that no second window opens, and a stub manager records the keys it is
 * told to release. The change callback only counts, which shows what is reported at once and what
 * is not.
 */
#include "info/shortcuts/organize_favorites_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/test_application.h"
#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

class CommandHolder final : public ShortcutManager {
 public:
  ShortcutState CheckShortcut(ShortCut) override { return {}; }
  bool HandleShortcut(ShortCut) override { return false; }
  void AssignShortcut(const QString&, ShortCut) override {}
  void RemoveShortcut(ShortCut key) override { removed.push_back(key.Value()); }
  void ResetShortcuts() override {}
  std::vector<uint16_t> removed;
};

class OrganizeFavoritesDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  static QStringList Links(const TOrganizeFavoritesDialog& dialog) {
    QStringList links;
    for (const auto& row : dialog.GetRows()) links << row.link + u'=' + row.shortcutText;
    return links;
  }
  void Fill(TOrganizeFavoritesDialog& dialog) {
    dialog.AddRow({"a", "Ctrl+A", false});
    dialog.AddRow({"b", "", true});
    dialog.AddRow({"c", "Ctrl+C", false});
    dialog.onChange = [this](TOrganizeFavoritesDialog&) { ++changes; };
  }
  int changes = 0;
};

TEST_F(OrganizeFavoritesDialogTest, EmptyListLeavesOnlyClose) {
  CommandHolder holder;
  TOrganizeFavoritesDialog dialog(nullptr, holder);
  dialog.UpdateButtons();
  for (QPushButton* button :
       {dialog.GoButton, dialog.DeleteButton, dialog.DeleteAllButton, dialog.ShortcutButton})
    EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
  EXPECT_TRUE(dialog.OkButton->isEnabled());
}

TEST_F(OrganizeFavoritesDialogTest, DropsMoveBeforeTheTargetOrToTheEnd) {
  CommandHolder holder;
  TOrganizeFavoritesDialog dialog(nullptr, holder);
  Fill(dialog);
  // Row 0 dropped on row 2, the last of three, goes to the end. Row 2 dropped on row 1 then lands
  // before it. The third move drops row 0 on the row right after it, so it already stands before
  // its target and the order stays.
  dialog.MoveRow(0, 2);
  EXPECT_EQ(Links(dialog), QStringList({"b=", "c=Ctrl+C", "a=Ctrl+A"}));
  dialog.MoveRow(2, 1);
  EXPECT_EQ(Links(dialog), QStringList({"b=", "a=Ctrl+A", "c=Ctrl+C"}));
  dialog.MoveRow(0, 1);
  EXPECT_EQ(Links(dialog), QStringList({"b=", "a=Ctrl+A", "c=Ctrl+C"}));
  // Moves are not reported through onChange.
  EXPECT_EQ(changes, 0);
}

TEST_F(OrganizeFavoritesDialogTest, AShortcutMovesFromTheFavouriteAndTheCommandThatHeldIt) {
  CommandHolder holder;
  TOrganizeFavoritesDialog dialog(nullptr, holder);
  Fill(dialog);
  int asked = 0;
  // Answers for the empty row b with Ctrl+C, which row c holds, so the key has to change hands.
  dialog.askShortcut = [&](const QString& description, ShortCut start, ShortCut& result) {
    EXPECT_EQ(description, "favorite 'b'");
    EXPECT_TRUE(start.IsNone());
    ++asked;
    result = ParseShortcutText("Ctrl+C");
    return true;
  };
  dialog.FavoritesList->setCurrentItem(dialog.FavoritesList->topLevelItem(1));
  // A double click in "Starts Group" does not edit the key.
  dialog.RowDoubleClicked(1, 2);
  EXPECT_EQ(asked, 0);
  dialog.RowDoubleClicked(1, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Links(dialog), QStringList({"a=Ctrl+A", "b=Ctrl+C", "c="}));
  // The manager is told to release the key once, and the two edited rows, c emptied and b filled,
  // count as one change.
  EXPECT_EQ(holder.removed, std::vector<uint16_t>{ParseShortcutText("Ctrl+C").Value()});
  EXPECT_EQ(changes, 1);

  dialog.confirm = [](const QString&, const QString&, bool) { return true; };
  dialog.DeleteFocused();
  EXPECT_EQ(Links(dialog), QStringList({"a=Ctrl+A", "c="}));
  EXPECT_EQ(changes, 2);
}

TEST_F(OrganizeFavoritesDialogTest, GoAnswersSixWithTheFocusedLink) {
  CommandHolder holder;
  TOrganizeFavoritesDialog dialog(nullptr, holder);
  Fill(dialog);
  dialog.FavoritesList->setCurrentItem(dialog.FavoritesList->topLevelItem(2));
  // The dialog was not executed, but done() stores the result all the same.
  dialog.GoButton->click();
  EXPECT_EQ(dialog.result(), 6);
  EXPECT_EQ(dialog.GetFocusedLink(), "c");
}

}  // namespace
}  // namespace Kestrin
