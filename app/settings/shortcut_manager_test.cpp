/*
 * Builds small main windows of three actions each, drives their real shortcut managers and checks
 * who holds a key, which command runs and what the custom shortcuts file contains. A fake window
 * records the commands and action updates the manager asks for. Hot keys and favourites sit in one
 * options object per test, shared by the windows of that test, while command keys sit on each
 * window's own actions. A window records the declared keys at the end of its construction, so
 * tests change keys after that point; resetting and saving both measure against them.
 */
#include "settings/shortcut_manager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>

#include "base/file_locations.h"
#include "platform/test_application.h"
#include "settings/settings_test_fixture.h"
#include "settings/shortcut_test_support.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

// 45 is the virtual-key code of Ins; letters and digits use their upper-case character as code.
const ShortCut kCtrlC(kCtrl | 'C'), kCtrlIns(kCtrl | 45), kCtrlF(kCtrl | 'F'), kIns(45);
const ShortCut kCtrl3(kCtrl | '3'), kAltQ(kAlt | 'Q'), kAltF(kAlt | 'F');

// The main window's side: commands run are recorded, text styles and favourite titles are given.
class FakeWindow : public ShortcutWindow {
 public:
  std::vector<std::pair<QString, QVariant>> executed;
  std::vector<TextStyleKey> styles;
  // The result is false on purpose of no command taking part: HandleShortcut is still expected to
  // return true for perspective and style keys, so its result does not depend on this one.
  bool Execute(const QString& identifier, const QVariant& argument) override {
    executed.emplace_back(identifier, argument);
    return false;
  }
  // Hands out a copy, so a manager that changes its list changes nothing here; a key is cleared
  // through ClearTextStyleKey, whose index counts in this same order.
  std::vector<TextStyleKey> ListTextStyleKeys() override { return styles; }
  void ClearTextStyleKey(int index) override { styles.at(index).shortcut = ShortCut(); }
  QString GetFavoriteTitle(const AppFavorite& favorite) override {
    return favorite.GetLink().section('/', -1);
  }
  // Keeps the order of the calls, so a test can compare both which actions were updated and when.
  void UpdateActionState(QAction* action) override { updated.push_back(action); }
  std::vector<QAction*> updated;
};

// Every window has the same actions in the same order, as the program's main windows do.
struct MainWindow {
  // The widget and the fake window stand before the manager because its constructor takes both;
  // members are built in this order and destroyed in reverse.
  QWidget widget;
  FakeWindow window;
  WindowShortcutManager manager;
  // Recording comes after the last Add, since the defaults are taken from the actions as they
  // stand at that moment.
  explicit MainWindow(Options& options) : manager(window, &widget, options) {
    Add("View.InsertNote", "Insert Note", {kIns});
    Add("Common.Copy", "Copy", {kCtrlC, kCtrlIns});
    Add("View.Find", "Find", {kCtrlF});
    RecordDefaultShortcuts(Actions());
  }
  // The first key is the primary and the rest are secondary; an empty list gives a primary of
  // none. The primary is set first because SetSecondaryShortcuts reads it back and puts it in
  // front of the new list. Being a child of the widget does not list an action in
  // widget.actions(), hence the addAction call.
  void Add(const char* id, const char* hint, const QList<ShortCut>& keys) {
    auto* action = new QAction(&widget);
    SetActionCommandId(action, QLatin1String(id));
    action->setToolTip(QLatin1String(hint));
    SetActionShortcut(action, keys.value(0));
    SetSecondaryShortcuts(action, keys.mid(1));
    widget.addAction(action);
  }
  QList<QAction*> Actions() const { return widget.actions(); }
  // Index 0 is Insert Note, 1 is Copy and 2 is Find, in the order of the Add calls.
  QAction* At(int i) const { return widget.actions().at(i); }
};

class ShortcutManagerTest : public SettingsTest {
 protected:
  // Qt needs an application object before any widget is created, so it is ensured here, ahead of
  // the windows the tests build.
  void SetUp() override {
    SettingsTest::SetUp();
    EnsureTestApplication();
    options_ = std::make_unique<Options>();
  }
  std::unique_ptr<Options> options_;
};

// Keys are given to two holders at once to show who is asked first: Ctrl+C belongs to Copy and to
// the favourite "Plans", and Copy is reported. Ctrl+0 lies just outside the perspective keys and
// stays free.
TEST_F(ShortcutManagerTest, HoldersInTheirOrder) {
  MainWindow main(*options_);
  WindowShortcutManager& m = main.manager;
  main.window.styles = {{QStringLiteral("Quote"), kAltQ}};
  options_->GetFavorites().Add(
      AppFavorite(QStringLiteral("kestrinapp://note/Plans"), kCtrlC, false));
  options_->GetFavorites().Add(
      AppFavorite(QStringLiteral("kestrinapp://note/Ideas"), kAltF, false));
  // Ctrl+F is also the key of Find, so the expected "global hotkey" shows that the settings are
  // asked before the commands.
  options_->newNoteUserShortcut = kCtrlF;

  const struct {
    ShortCut key;
    bool free;
    const char* holder;
  } cases[] = {
      {ShortCut(), true, ""},
      {kCtrlF, false, "global hotkey"},
      {kCtrlC, false, "'Copy' command"},
      {kCtrlIns, false, "'Copy' command"},
      {kAltF, false, "'Ideas' favorite"},
      {kCtrl3, false, "perspectives"},
      {kAltQ, false, "'Quote' notebook's text style"},
      {ShortCut(kCtrl | '0'), true, ""},
  };
  for (const auto& c : cases) {
    const ShortcutState state = m.CheckShortcut(c.key);
    EXPECT_EQ(state.free, c.free) << c.holder;
    EXPECT_EQ(state.holder, QLatin1String(c.holder));
  }
  // Without an active view no style holds a key.
  main.window.styles.clear();
  EXPECT_TRUE(m.CheckShortcut(kAltQ).free);
  EXPECT_FALSE(m.HandleShortcut(kAltQ));
}

TEST_F(ShortcutManagerTest, PerspectiveAndStyleKeysRunTheirCommands) {
  MainWindow main(*options_);
  WindowShortcutManager& m = main.manager;
  main.window.styles = {{QStringLiteral("Quote"), kAltQ}};
  EXPECT_FALSE(m.HandleShortcut(ShortCut()));
  EXPECT_TRUE(m.HandleShortcut(kCtrl3));
  EXPECT_TRUE(m.HandleShortcut(kAltQ));
  ASSERT_EQ(main.window.executed.size(), 2u);
  EXPECT_EQ(main.window.executed[0].first, QStringLiteral("View.ApplyPerspective"));
  // The argument counts from zero: Ctrl+3 is the third perspective and arrives as 2.
  EXPECT_EQ(main.window.executed[0].second, QVariant(2));
  EXPECT_EQ(main.window.executed[1].first, QStringLiteral("Formatting.ApplyStyle"));
  EXPECT_EQ(main.window.executed[1].second, QVariant(QStringLiteral("Quote")));
  // Held by a command or a favourite: nothing runs.
  m.AssignShortcut(QStringLiteral("view.find"), kCtrl3);
  // Alt+Q is still the key of the style "Quote"; the favourite is asked earlier and so keeps the
  // style from running.
  options_->GetFavorites().Add(AppFavorite(QStringLiteral("kestrinapp://x"), kAltQ, false));
  main.window.executed.clear();
  EXPECT_FALSE(m.HandleShortcut(kCtrl3));
  EXPECT_FALSE(m.HandleShortcut(kAltQ));
  EXPECT_FALSE(m.HandleShortcut(kCtrlC));
  EXPECT_TRUE(main.window.executed.empty());
  // A command's key first brings its action's state up to date, so Qt finds it enabled.
  EXPECT_EQ(main.window.updated, (std::vector<QAction*>{main.At(2), main.At(1)}));
}

TEST_F(ShortcutManagerTest, RemoveClearsEveryHolderButPerspectives) {
  MainWindow main(*options_);
  WindowShortcutManager& m = main.manager;
  main.window.styles = {{QStringLiteral("Quote"), kCtrlIns}, {QStringLiteral("Other"), kAltQ}};
  options_->GetFavorites().Add(AppFavorite(QStringLiteral("kestrinapp://a"), kCtrlIns, true));
  options_->activateAppUserShortcut = kCtrlIns;
  options_->quickPasteUserShortcut = kCtrlIns;
  // Removing no key must change nothing, although none would equal the empty key of every unset
  // holder.
  m.RemoveShortcut(ShortCut());
  EXPECT_EQ(options_->activateAppUserShortcut, kCtrlIns);

  m.RemoveShortcut(kCtrlIns);
  EXPECT_TRUE(options_->activateAppUserShortcut.IsNone());
  EXPECT_TRUE(options_->quickPasteUserShortcut.IsNone());
  // Only the primary key goes; the secondary Ctrl+Ins stays.
  EXPECT_TRUE(GetActionShortcut(main.At(1)).IsNone());
  EXPECT_EQ(GetSecondaryShortcuts(main.At(1)), QList<ShortCut>{kCtrlIns});
  // The favourite itself stays in the list with its link and flag; its key alone is emptied.
  EXPECT_EQ(options_->GetFavorites().GetAt(0),
            AppFavorite(QStringLiteral("kestrinapp://a"), ShortCut(), true));
  EXPECT_TRUE(main.window.styles[0].shortcut.IsNone());
  EXPECT_EQ(main.window.styles[1].shortcut, kAltQ);
  m.RemoveShortcut(kCtrl3);
  EXPECT_EQ(m.CheckShortcut(kCtrl3).holder, QStringLiteral("perspectives"));
}

TEST_F(ShortcutManagerTest, CustomShortcutsFile) {
  MainWindow main(*options_);
  WindowShortcutManager& m = main.manager;
  const QString file = GetCustomShortcutsFile();
  // Each action is changed in a different way: a new primary, a lost secondary and no key at all.
  // That gives one expected line per kind. Copy is written although Ctrl+C is its declared
  // primary, because its secondary keys differ from the declared ones.
  m.AssignShortcut(QStringLiteral("View.InsertNote"), ShortCut(kShift | kCtrl | 'I'));
  SetSecondaryShortcuts(main.At(1), {});  // only the secondary of Copy removed
  m.AssignShortcut(QStringLiteral("View.Find"), ShortCut());
  SaveCustomShortcuts(main.Actions(), file);
  EXPECT_EQ(ReadFile(file),
            "View.InsertNote=Shift+Ctrl+I\r\nCommon.Copy=Ctrl+C\r\nView.Find=None\r\n");
  EXPECT_EQ(CountCustomShortcuts(file), 3);

  // A new window starts with the declared keys, so whatever differs below must have come from the
  // file.
  MainWindow second(*options_);
  LoadCustomShortcuts(second.Actions(), file);
  EXPECT_EQ(GetActionShortcut(second.At(0)), ShortCut(kShift | kCtrl | 'I'));
  EXPECT_EQ(GetActionShortcut(second.At(1)), kCtrlC);
  // The line "Common.Copy=Ctrl+C" repeats the declared primary, yet loading it drops Ctrl+Ins.
  // This is how a removed secondary key survives a restart.
  EXPECT_TRUE(GetSecondaryShortcuts(second.At(1)).isEmpty());
  EXPECT_TRUE(GetActionShortcut(second.At(2)).IsNone());

  // Names ignore case, "None" does not; empty values and unknown names change nothing.
  WriteFile(file, "view.insertnote=none\r\ncommon.copy=\r\nView.Gone=Ctrl+G\r\n");
  MainWindow third(*options_);
  LoadCustomShortcuts(third.Actions(), file);
  // The declared key was Ins, so the lower-case name did match, and the text "none" still left the
  // action without a key.
  EXPECT_TRUE(GetActionShortcut(third.At(0)).IsNone());
  // An empty value leaves the action untouched, so Ctrl+Ins is still there, unlike after a line
  // with a key.
  EXPECT_EQ(GetSecondaryShortcuts(third.At(1)), QList<ShortCut>{kCtrlIns});

  m.ResetShortcuts();
  EXPECT_EQ(GetActionShortcut(main.At(0)), kIns);
  EXPECT_EQ(GetSecondaryShortcuts(main.At(1)), QList<ShortCut>{kCtrlIns});
  // After the reset no action differs from its declared keys, and saving replaces the earlier
  // lines with an empty file.
  SaveCustomShortcuts(main.Actions(), file);
  EXPECT_EQ(ReadFile(file), QByteArray());
  EXPECT_EQ(CountCustomShortcuts(GetCustomShortcutsFile() + "-missing"), 0);
}

TEST_F(ShortcutManagerTest, AssignmentKeepsTheDeclaredSecondaryUntilTheNextLoad) {
  MainWindow main(*options_);
  main.manager.AssignShortcut(QStringLiteral("Common.Copy"), ShortCut(kCtrl | 'K'));
  EXPECT_EQ(GetSecondaryShortcuts(main.At(1)), QList<ShortCut>{kCtrlIns});
  const QString file = GetCustomShortcutsFile();
  // A line has room for the primary key alone, so the Ctrl+Ins still on the action is not written
  // and the next load leaves Ctrl+K by itself.
  SaveCustomShortcuts(main.Actions(), file);
  MainWindow next(*options_);
  LoadCustomShortcuts(next.Actions(), file);
  EXPECT_EQ(GetActionShortcut(next.At(1)), ShortCut(kCtrl | 'K'));
  EXPECT_TRUE(GetSecondaryShortcuts(next.At(1)).isEmpty());
}

TEST_F(ShortcutManagerTest, TwoWindowsShareAnAssignment) {
  MainWindow first(*options_), second(*options_);
  ShortcutManager* active = &first.manager;
  // Both functions capture by reference, so assigning to active later switches the window that
  // answers without building a new global manager.
  GlobalShortcutManager global(
      [&] { return active; },
      [&] {
        return std::vector<ShortcutManager*>{&first.manager, &second.manager};
      });
  const ShortCut key(kShift | kCtrl | 'I');
  global.AssignShortcut(QStringLiteral("View.InsertNote"), key);
  EXPECT_EQ(global.CheckShortcut(key).holder, QStringLiteral("'Insert Note' command"));
  // The same answer from the second window proves that the assignment reached it too, not just the
  // active one.
  active = &second.manager;
  EXPECT_EQ(global.CheckShortcut(key).holder, QStringLiteral("'Insert Note' command"));
  global.RemoveShortcut(key);
  // The first window is no longer active, so its cleared key shows that the removal went to all
  // windows.
  EXPECT_TRUE(GetActionShortcut(first.At(0)).IsNone());
  EXPECT_TRUE(global.CheckShortcut(key).free);
  global.ResetShortcuts();
  EXPECT_EQ(GetActionShortcut(first.At(0)), kIns);
  EXPECT_EQ(GetActionShortcut(second.At(0)), kIns);
  active = nullptr;
  // Insert Note holds Ins again in both windows; the key counts as free solely because no manager
  // is active to be asked.
  EXPECT_TRUE(global.CheckShortcut(kIns).free);
  EXPECT_FALSE(global.HandleShortcut(kCtrl3));
}

}  // namespace
}  // namespace Kestrin
