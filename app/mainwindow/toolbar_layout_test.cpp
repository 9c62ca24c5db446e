/*
 * Checks the layout in its stored forms, in real main windows and through the customisation
 * dialog. The fixture points the user configuration at a temporary folder and registers a
 * hand-driven timer, so a test decides which file a window finds and when a delayed change is
 * passed on. Windows come from AddWindow or are put into windows_ by the test, and the fixture
 * removes them in its destructor. Most checks compare the bars captured from a window; the number
 * of favourites menu builds serves as the count of layouts a window has received.
 */
#include "mainwindow/toolbar_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "base/file_locations.h"
#include "base/program_registry.h"
#include "commands/main_form_collection.h"
#include "commands/window_toolbars.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/toolbar_customization_dialog.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// A timer that does not run by itself: it records how it was started and waits for Fire. Fire
// calls the callback without clearing the active flag, so a test can see whether the callback
// stopped the timer.
class LayoutTimer : public AppTimer {
 public:
  explicit LayoutTimer(std::function<void()> onTimeout) : onTimeout_(std::move(onTimeout)) {}
  void Start(int intervalMs) override {
    interval_ = intervalMs;
    active_ = true;
    ++starts;
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  int Interval() const override { return interval_; }
  void Fire() { onTimeout_(); }
  // Counts restarts as well, which the active flag alone would not show.
  int starts = 0;

 private:
  std::function<void()> onTimeout_;
  bool active_ = false;
  int interval_ = 0;
};

// The bars without their places: what the user sees of each.
std::vector<ToolbarBarLayout> BarsOf(const TMain& window) {
  // Drops the form's state bytes, so comparisons cover names, visibility and items but not where
  // the bars are docked.
  return window.CaptureToolbarLayout().bars;
}

class ToolbarLayoutTest : public ::testing::Test {
 protected:
  ToolbarLayoutTest() {
    EnsureTestApplication();
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    // Set before the layout file's path is first asked for and before a window exists, so that
    // both use the temporary folder. The folder is then created because opening a file for writing
    // does not create its directories.
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    QDir().mkpath(QFileInfo(GetToolbarLayoutFile()).path());
    MainWindowParts parts;
    // The caller owns the timer; timers_ keeps a plain pointer for the test, valid as long as that
    // owner keeps the timer.
    parts.toolbarsChangeTimer = [this](std::function<void()> onTimeout) {
      auto timer = std::make_unique<LayoutTimer>(std::move(onTimeout));
      timers_.push_back(timer.get());
      return timer;
    };
    // The parts go into the registry before the shared object and the windows receive its address.
    // registry_ is declared before shared_ and so outlives it.
    registry_.Add(std::move(parts));
    TSharedMain::Parts shared;
    shared.registry = &registry_;
    shared_ = std::make_unique<TSharedMain>(std::move(shared));
  }
  ~ToolbarLayoutTest() override {
    for (TMain* window : windows_) {
      // Taken out of the collection before the deletion, so that the collection does not keep a
      // pointer to a deleted window. The shared object goes after the last window, and the
      // environment is restored at the end.
      shared_->GetMainForms().Remove(&window->Core());
      delete window;
    }
    shared_.reset();
    qputenv("XDG_CONFIG_HOME", oldConfig_);
  }

  // Without showing, the window is merely created, which is enough for tests that read its layout
  // or actions. The shown form waits until the window is exposed.
  TMain* AddWindow(bool shown = true) {
    TMain* window = CreateMainWindow(&registry_);
    windows_.push_back(window);
    if (shown) {
      window->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    return window;
  }
  void WriteFile(const QByteArray& text) {
    QFile file(GetToolbarLayoutFile());
    // Opening for writing truncates, so the text replaces the previous file. A failed assertion
    // leaves this helper but not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  static QStringList ShortStandard() { return {"GoBack", "-", "EditCut", "ViewZoom"}; }

  QTemporaryDir home_;
  QByteArray oldConfig_;
  ProgramRegistry registry_;
  std::unique_ptr<TSharedMain> shared_;
  std::vector<LayoutTimer*> timers_;
  // The destructor deletes what is listed here, so a test that deletes a window itself must also
  // take it off the list.
  std::vector<TMain*> windows_;
};

TEST_F(ToolbarLayoutTest, TheLayoutSurvivesTheFileAndTheBytesBetweenWindows) {
  // The bars cover the three states of the items: a list with a separator, an empty list and items
  // that were not read. The last two must stay distinct in both forms.
  ToolbarLayout layout{QByteArray("\x01\x02", 2),
                       {{"Standard", false, QStringList{"GoBack", "-"}},
                        {"Favorites", true, QStringList{}},
                        {"Search", true, std::nullopt}}};
  EXPECT_EQ(DecodeToolbarLayout(EncodeToolbarLayout(layout)), layout);
  EXPECT_FALSE(DecodeToolbarLayout(QByteArray("no layout")).has_value());
  {
    // The inner scope ends the writing object, whose destructor writes pending changes to the
    // file, before a second one reads it.
    QSettings ini(GetToolbarLayoutFile(), QSettings::IniFormat);
    WriteToolbarLayout(ini, QString::fromLatin1(kToolbarLayoutPrefix), layout);
  }
  QSettings ini(GetToolbarLayoutFile(), QSettings::IniFormat);
  EXPECT_EQ(ReadToolbarLayout(ini, QString::fromLatin1(kToolbarLayoutPrefix)), layout);
  EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("Main.WorkspaceManager.Standard")));
}

TEST_F(ToolbarLayoutTest, ANewWindowLoadsTheFileAndAClonedOneItsSourcesLayout) {
  TMain* first = AddWindow();
  first->SetToolbarItems(first->FindToolbar(QStringLiteral("Standard")), ShortStandard());
  // Captured before the file is written, to show later that loading it into a new window leaves
  // the first one as it was.
  const std::vector<ToolbarBarLayout> firstBars = BarsOf(*first);
  WriteFile(
      "[Main.WorkspaceManager.Layout]\nBars=Formatting\n\n"
      "[Main.WorkspaceManager.Formatting]\nVisible=false\nItems=FormatFontStyleBold, "
      "FormatColor\n");

  // The single name after Bars= comes back as a plain string and the two items as a list, so this
  // also covers both ways a list is read.
  TMain* second = AddWindow();
  EXPECT_TRUE(second->FindToolbar(QStringLiteral("Formatting"))->isHidden());
  EXPECT_EQ(second->GetToolbarItems(second->FindToolbar(QStringLiteral("Formatting"))),
            (QStringList{"FormatFontStyleBold", "FormatColor"}));
  EXPECT_EQ(BarsOf(*first), firstBars);

  // The file still hides the Formatting bar, so equality with the first window's bars shows that
  // the clone took its source's layout and not the file's. It did not come from AddWindow and is
  // listed by hand for the clean-up.
  TMain* clone = CloneMainWindow(*first);
  windows_.push_back(clone);
  EXPECT_EQ(BarsOf(*clone), firstBars);
  EXPECT_EQ(BarsOf(*first), firstBars);
}

TEST_F(ToolbarLayoutTest, AChangeInOneWindowReachesEachOtherOnce) {
  TMain* a = AddWindow();
  TMain* b = AddWindow();
  TMain* c = AddWindow();
  // Baselines, since opening the windows may already have built the menus; the checks below look
  // at the differences.
  const int bBuilds = b->GetFavoritesMenuBuilds();
  const int cBuilds = c->GetFavoritesMenuBuilds();
  const int aBuilds = a->GetFavoritesMenuBuilds();
  a->FindToolbar(QStringLiteral("Formatting"))->hide();
  EXPECT_EQ(b->GetFavoritesMenuBuilds(), bBuilds + 1);
  EXPECT_EQ(c->GetFavoritesMenuBuilds(), cBuilds + 1);
  // The window where the change began does not get its own layout back.
  EXPECT_EQ(a->GetFavoritesMenuBuilds(), aBuilds);
  EXPECT_TRUE(b->FindToolbar(QStringLiteral("Formatting"))->isHidden());
  EXPECT_TRUE(c->FindToolbar(QStringLiteral("Formatting"))->isHidden());

  // Dragging raises many docking events: one propagation, when the timer runs out.
  for (int i = 0; i < 5; ++i) a->OnToolbarDocking();
  // Five docking events in one window share a single timer that is started anew each time, and the
  // other windows ask for none. Until it fires, their counts stay at one build above the baseline.
  ASSERT_EQ(timers_.size(), 1u);
  EXPECT_EQ(timers_[0]->starts, 5);
  EXPECT_EQ(timers_[0]->Interval(), 300);
  EXPECT_EQ(b->GetFavoritesMenuBuilds(), bBuilds + 1);
  timers_[0]->Fire();
  // Fire leaves the active flag alone, so it is the callback that stopped the timer.
  EXPECT_FALSE(timers_[0]->IsActive());
  EXPECT_EQ(b->GetFavoritesMenuBuilds(), bBuilds + 2);
  EXPECT_EQ(c->GetFavoritesMenuBuilds(), cBuilds + 2);
}

TEST_F(ToolbarLayoutTest, ClosingTheCustomizationPropagatesAndResetRebuildsOnlyForFavorites) {
  TMain* a = AddWindow();
  TMain* b = AddWindow();
  QToolBar* standard = a->FindToolbar(QStringLiteral("Standard"));
  QAction* back = a->FindAction(QStringLiteral("GoBack"));
  ASSERT_NE(back->menu(), nullptr);
  const int bBuilds = b->GetFavoritesMenuBuilds();
  // What opening and closing the dialog does around it; the dialog itself runs modally.
  a->BeginToolbarCustomization();
  // The drop-down menu is detached while customisation runs and is back when it ends.
  EXPECT_EQ(back->menu(), nullptr);
  a->EndToolbarCustomization();
  EXPECT_NE(back->menu(), nullptr);
  // Nothing was edited in between, yet ending the customisation passes the layout on once.
  EXPECT_EQ(b->GetFavoritesMenuBuilds(), bBuilds + 1);

  const QStringList builtIn = a->GetToolbarItems(standard);
  a->SetToolbarItems(standard, ShortStandard());
  const int aBuilds = a->GetFavoritesMenuBuilds();
  a->ResetToolbar(standard);
  EXPECT_EQ(a->GetToolbarItems(standard), builtIn);
  // Resetting Standard restores its items without a new menu build; the reset of the Favorites bar
  // below adds exactly one.
  EXPECT_EQ(a->GetFavoritesMenuBuilds(), aBuilds);
  a->ResetToolbar(a->FindToolbar(QStringLiteral("Favorites")));
  EXPECT_EQ(a->GetFavoritesMenuBuilds(), aBuilds + 1);
}

TEST_F(ToolbarLayoutTest, TheDialogEditsTheSelectedBar) {
  TMain* a = AddWindow();
  QToolBar* formatting = a->FindToolbar(QStringLiteral("Formatting"));
  TToolbarCustomizationDialog dialog(*a);
  // Relies on Formatting being the second bar. The dialog starts on row 0, so the change of row
  // refills the item list, and the assertion on the count guards the steps that follow.
  dialog.GetToolbarList()->setCurrentRow(1);
  ASSERT_EQ(dialog.GetItemList()->count(), a->GetToolbarItems(formatting).size());
  const QStringList before = a->GetToolbarItems(formatting);
  dialog.GetItemList()->setCurrentRow(0);
  // The item moves from row 0 to row 1 and stays selected, so the removal below takes out that
  // same item, before[0]. Its absence afterwards also needs the name to occur once in the bar.
  dialog.MoveSelectedItem(1);
  EXPECT_EQ(a->GetToolbarItems(formatting)[1], before[0]);
  dialog.RemoveSelectedItem();
  EXPECT_FALSE(a->GetToolbarItems(formatting).contains(before[0]));
  dialog.GetCommandList()->setCurrentRow(0);
  const QString added = dialog.GetCommandList()->item(0)->data(Qt::UserRole).toString();
  // The removal left a row selected, so the command is inserted below it and not necessarily at
  // the end.
  dialog.AddSelectedCommand();
  EXPECT_TRUE(a->GetToolbarItems(formatting).contains(added));
  // Changing the box raises the list's change signal, which hides the bar. The reset afterwards
  // must restore both the items and the visibility.
  dialog.GetToolbarList()->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(formatting->isHidden());
  dialog.ResetSelectedBar();
  EXPECT_EQ(a->GetToolbarItems(formatting), before);
  EXPECT_FALSE(formatting->isHidden());
}

TEST_F(ToolbarLayoutTest, TheLayoutSurvivesAnExitAndANewStart) {
  TMain* a = AddWindow();
  a->SetToolbarItems(a->FindToolbar(QStringLiteral("Standard")), ShortStandard());
  a->FindToolbar(QStringLiteral("Search"))->show();
  const std::vector<ToolbarBarLayout> bars = BarsOf(*a);
  a->As<WindowToolbars>().SaveToolbarLayoutAndShortcuts();
  shared_->GetMainForms().Remove(&a->Core());
  delete a;
  // Cleared because the window was deleted here by hand; the destructor would otherwise delete it
  // a second time. The next window can then take the layout from the saved file alone.
  windows_.clear();
  EXPECT_EQ(BarsOf(*AddWindow()), bars);
}

TEST_F(ToolbarLayoutTest, ADamagedFileGivesTheBuiltInLayout) {
  // Captured while no layout file exists, so it is the layout the damaged files must lead back to.
  const std::vector<ToolbarBarLayout> builtIn = BarsOf(*AddWindow(false));
  // The first text begins with a zero byte and needs its length given, as the constructor would
  // otherwise stop there. The second has state bytes the form cannot use and names a bar without a
  // section. The third has an unreadable visibility and no items, so the bar stays visible with
  // its own items.
  const QByteArray damaged[] = {
      QByteArray("\x00\xff[[[garbage\n=\n", 16),
      "[Main.WorkspaceManager.Layout]\nState=@ByteArray(not a state)\nBars=Nowhere\n",
      "[Main.WorkspaceManager.Layout]\nBars=Standard\n\n[Main.WorkspaceManager.Standard]\nVisible="
      "maybe\n",
  };
  for (const QByteArray& text : damaged) {
    WriteFile(text);
    EXPECT_EQ(BarsOf(*AddWindow(false)), builtIn) << text.constData();
  }
  // Unknown item names are left out; the known ones stay.
  WriteFile(
      "[Main.WorkspaceManager.Layout]\nBars=Standard\n\n"
      "[Main.WorkspaceManager.Standard]\nVisible=true\nItems=GoBack, system(rm), EditCut\n");
  TMain* window = AddWindow(false);
  EXPECT_EQ(window->GetToolbarItems(window->FindToolbar(QStringLiteral("Standard"))),
            (QStringList{"GoBack", "EditCut"}));
}

TEST_F(ToolbarLayoutTest, TheShortcutsOfAnOlderInstallationAreTakenOverWithCurrentNames) {
  QTemporaryDir older;
  QDir(older.path()).mkpath(QStringLiteral("Configuration"));
  QFile file(older.path() + QStringLiteral("/Configuration/custom_shortcuts.dat"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("EditCopy=Ctrl+Shift+F9\r\n");
  // Closed before the window is created, so that the buffered text is on disk when the window
  // looks for it.
  file.close();
  MainWindowOptions().migrationSource = older.path();
  TMain* window = AddWindow(false);
  // The option is shared by the whole program and is cleared at once, so that windows made in
  // later tests do not take over shortcuts.
  MainWindowOptions().migrationSource.clear();
  EXPECT_EQ(window->FindAction(QStringLiteral("EditCopy"))->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+Shift+F9")));
  QFile current(GetCustomShortcutsFile());
  ASSERT_TRUE(current.open(QIODevice::ReadOnly));
  // The shortcut is kept, but the current file stores it under Common.Copy where the older one
  // said EditCopy; FindAction still accepts the older name.
  EXPECT_TRUE(current.readAll().contains("Common.Copy=Ctrl+Shift+F9"));
}

}  // namespace
}  // namespace Kestrin
