// The menus that follow data, over real main windows offscreen.
#include "mainwindow/data_menus.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QToolBar>

#include "api/core_values.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "commands/application_windows.h"
#include "commands/main_window_role.h"
#include "commands/window_impl.h"
#include "commands/window_view_host.h"
#include "mainwindow/window_test_fixture.h"
#include "sessions/notebook_opening.h"
#include "settings/app_favorites.h"

namespace Kestrin {
namespace {

// Both helpers tell built items by the builders' own marker and leave separators out, so the
// expectations hold just the entries a user could click. Captions come back as set on the action,
// with ampersands doubled.
class DataMenusTest : public TwoWindowsTest {
 protected:
  // The items a builder added, as their captions.
  static QStringList Built(QWidget* widget) {
    QStringList captions;
    for (QAction* action : widget->actions())
      if (action->property(kBuiltItemProperty).toBool() && !action->isSeparator())
        captions << action->text();
    return captions;
  }
  static QList<QAction*> BuiltItems(QWidget* widget) {
    QList<QAction*> items;
    for (QAction* action : widget->actions())
      if (action->property(kBuiltItemProperty).toBool() && !action->isSeparator()) items << action;
    return items;
  }
};

// Answers the perspective builder from plain fields, so a test can change the view's state between
// two builds without moving it to another section.
class PerspectiveView final : public TestView {
 public:
  using TestView::TestView;
  bool IsInSystemSectionGroup() const override { return inTemplates; }
  AutoUuid GetDefaultPerspectiveId() override { return defaultId; }
  AutoUuid GetActivePerspectiveId() override { return activeId; }
  bool inTemplates = false;
  AutoUuid defaultId;
  AutoUuid activeId;
};

// Three favourites of which the first is no link: two items are expected, still carrying the
// indexes 1 and 2.
TEST_F(DataMenusTest, FavouritesGetItemsOnlyForLinksAndKeepTheirOwnIndexes) {
  AppFavorites& favorites = GetOptions()->GetFavorites();
  const QString file = QStringLiteral("/notes/Work.knb");
  favorites.Add(AppFavorite(QStringLiteral("no link at all"), ShortCut(), false));
  // The ampersand in the title shows that captions are escaped: an action's text would take a
  // single one as the mark of a shortcut letter, so "A && B" is expected.
  favorites.Add(
      AppFavorite(CreateAppLinkText(file, NewId().Get(), QString(), QStringLiteral("A & B")),
                  ShortCut(), false));
  favorites.Add(AppFavorite(CreateSectionAppLinkText(file, NewId().Get(), QStringLiteral("Plans")),
                            ShortCut(), true));
  TMain* window = windows_[0];
  int opened = -1;
  QMenu* favoritesMenu = window->FindMenu(QStringLiteral("FavoritesMenuItem"));
  QToolBar* favoritesBar = window->FindToolbar(QStringLiteral("Favorites"));
  BuildFavoritesMenu(favoritesMenu, favoritesBar, [&opened](int index) { opened = index; });
  // Built a second time on purpose. If the first build's items were not removed, the lists below
  // would hold four captions instead of two.
  BuildFavoritesMenu(favoritesMenu, favoritesBar, [&opened](int index) { opened = index; });

  QMenu* menu = window->FindMenu(QStringLiteral("FavoritesMenuItem"));
  EXPECT_EQ(Built(menu), (QStringList{"A && B", "Plans"}));
  const QList<QAction*> items = BuiltItems(menu);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->data().toInt(), 1);
  EXPECT_EQ(items[1]->data().toInt(), 2);
  EXPECT_EQ(items[0]->property(kItemImageProperty).toInt(), kNoteLinkImage);
  EXPECT_EQ(items[1]->property(kItemImageProperty).toInt(), kSectionLinkImage);
  // The items before "Organize" stay, the favourites follow it.
  const QList<QAction*> all = menu->actions();
  EXPECT_LT(all.indexOf(window->FindAction(QStringLiteral("FavoritesOrganize"))),
            all.indexOf(items[0]));
  // The item in second place must report 2, its index in the favourites, and not 1, its place in
  // the menu.
  items[1]->trigger();
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(Built(window->FindToolbar(QStringLiteral("Favorites"))),
            (QStringList{"A && B", "Plans"}));
}

// Goes through the window's own reset instead of calling the builder, so it covers the link
// between the two.
TEST_F(DataMenusTest, ResettingTheFavoritesBarBuildsItsFavouritesAgain) {
  GetOptions()->GetFavorites().Add(
      AppFavorite(CreateSectionAppLinkText(QStringLiteral("/notes/Work.knb"), NewId().Get(),
                                           QStringLiteral("Plans")),
                  ShortCut(), false));
  TMain* window = windows_[0];
  QToolBar* bar = window->FindToolbar(QStringLiteral("Favorites"));
  ASSERT_NE(bar, nullptr);
  window->ResetToolbar(bar);
  EXPECT_EQ(Built(bar), QStringList{"Plans"});
  // The menu is expected to be filled too, though the test asked only for the bar to be reset.
  EXPECT_EQ(Built(window->FindMenu(QStringLiteral("FavoritesMenuItem"))), QStringList{"Plans"});
}

// Both views share notebook and section, so the captions get no notebook name, come out equal and
// have to be numbered.
TEST_F(DataMenusTest, WindowsShowingTheSameSectionAreNumberedInWindowIdOrder) {
  TestCoreSession* notebook = AddNotebook();
  const AutoUuid section = NewId();
  for (TMain* window : windows_) {
    auto view = std::make_unique<ListView>(window->As<MainWindowRole>().GetWindow(), ++viewIds_,
                                           notebook, section, &log_);
    view->title = QStringLiteral("Plans");
    // Kept because the view manager takes over the pointer in the next line, while ActivateView
    // still needs the view.
    ListView* added = view.get();
    window->GetWindowImpl().GetViewManager()->AddView(std::move(view));
    window->As<MainWindowRole>().GetWindow()->ActivateView(added);
  }
  // A window without a view. It is created last yet expected first, so the order must come from
  // the caption and not from the window id.
  TMain* empty = CreateMainWindow(&registry_);
  shared_->GetMainForms().Add(&empty->Core());
  const std::vector<WindowMenuEntry> entries = GetWindowMenuEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].caption, "[Empty Window]");
  EXPECT_EQ(entries[0].windowId, empty->As<MainWindowRole>().GetWindowId());
  EXPECT_EQ(entries[1].caption, "Plans:1");
  EXPECT_EQ(entries[1].windowId, windows_[0]->As<MainWindowRole>().GetWindowId());
  EXPECT_EQ(entries[2].caption, "Plans:2");
  EXPECT_EQ(entries[2].windowId, windows_[1]->As<MainWindowRole>().GetWindowId());

  QMenu list;
  BuildWindowsMenu(list);
  // The second build has to replace the first one's items, or each caption would appear twice.
  BuildWindowsMenu(list);
  EXPECT_EQ(Built(&list), (QStringList{"[Empty Window]", "Plans:1", "Plans:2"}));
  // Taken out of the collection before it is deleted, so that no pointer to a destroyed window
  // stays there.
  shared_->GetMainForms().Remove(&empty->Core());
  delete empty;
}

// Uses a real notebook file, because the builder reads perspectives from the repository and not
// from the view. The view supplies just the section and the default and active ids.
TEST_F(DataMenusTest, ATemplatesSectionListsOnlyItsDefaultPerspectiveDisabled) {
  // Declared before the entity manager, so it is destroyed after it and the folder outlives the
  // open file.
  QTemporaryDir folder;
  FallibleEntityManagerPtr opened = OpenEntityManager(folder.filePath(QStringLiteral("P.knb")));
  ASSERT_TRUE(opened && opened->IsValid());
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
  manager->BeginTransaction();
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("S"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  const AutoUuid sectionId(section->GetId());
  KestrinCore::PerspectiveRepository* repository = manager->GetPerspectiveRepository();
  KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>> existing(
      repository->FindBySection(sectionId.Get()));
  // The new section must already have a perspective: it becomes the default here and the source of
  // the second one.
  ASSERT_TRUE(existing && existing->GetCount() > 0);
  const AutoUuid defaultId(existing->Get(0)->GetId());
  KestrinCore::Perspective* second = existing->Get(0)->CloneToSection(sectionId.Get());
  // A title with an ampersand again, this time for the escaping in AddPerspectiveItem.
  second->SetTitle(*ToCoreString(QStringLiteral("Second & more")));
  repository->Add(second);
  const AutoUuid secondId(second->GetId());
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);

  auto* session = new TestCoreSession(++sessionIds_, manager.get());
  GetOpenCoreSessions()->Add(session);
  TMain* window = windows_[0];
  auto owned = std::make_unique<PerspectiveView>(window->As<MainWindowRole>().GetWindow(),
                                                 ++viewIds_, session, sectionId, &log_);
  PerspectiveView* view = owned.get();
  // Default and active are different perspectives, so the "(Default)" ending and the check mark
  // must land on different items. With one id for both, mixing them up would go unnoticed.
  view->defaultId = defaultId;
  view->activeId = secondId;
  window->GetWindowImpl().GetViewManager()->AddView(std::move(owned));
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);

  QMenu menu;
  std::vector<AutoUuid> applied;
  BuildPerspectivesMenu(window->As<WindowViewHost>(), menu,
                        [&applied](const KestrinCore::Uuid& id) { applied.emplace_back(id); });
  QList<QAction*> items = BuiltItems(&menu);
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->text().endsWith(" (Default)"));
  EXPECT_EQ(items[1]->text(), "Second && more");
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(items[0]->isChecked());
  // The id has been stored as text and turned back by the click, so comparing it with secondId
  // covers the whole round trip.
  items[1]->trigger();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_TRUE(UuidEquals(applied[0].Get(), secondId.Get()));

  // Same section and same ids as before; the flag alone must bring the list down from two items to
  // one.
  view->inTemplates = true;
  // Passes an empty handler, which the builder has to accept.
  BuildPerspectivesMenu(window->As<WindowViewHost>(), menu, {});
  // Read again, as the rebuild deleted the actions the old list points to.
  items = BuiltItems(&menu);
  ASSERT_EQ(items.size(), 1);
  EXPECT_TRUE(items[0]->text().endsWith(" (Default)"));
  EXPECT_FALSE(items[0]->isEnabled());
  // The notebook goes before its entity manager.
  window->GetWindowImpl().GetViewManager()->CloseView(view);
  GetOpenCoreSessions()->CloseAll(std::nullopt);
}

// Four views are open in the window but two are expected in the box: the one in the trash and the
// one of another notebook are left out.
TEST_F(DataMenusTest, TheViewsBoxListsTheActiveNotebooksSectionsWithTheActiveOneSelected) {
  TestCoreSession* notebook = AddNotebook();
  TMain* window = windows_[0];
  ListView* first = AddView(window, notebook);
  first->caption = QStringLiteral("One");
  ListView* second = AddView(window, notebook);
  second->caption = QStringLiteral("Two");
  ListView* trash = AddView(window, notebook);
  trash->inTrash = true;
  AddView(window, AddNotebook());
  // Activated after the other notebook's view was added, so the active notebook is the one with
  // the two captions. The second view is chosen so that the selected index, 1, cannot be mistaken
  // for a default of 0.
  window->As<MainWindowRole>().GetWindow()->ActivateView(second);
  QComboBox box;
  FillWindowViewsComboBox(box);
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(0), "One");
  // The item's data is the view's id, which stays right even though views left out of the box
  // shift the positions.
  EXPECT_EQ(box.itemData(1).toInt(), second->GetId());
  EXPECT_EQ(box.currentIndex(), 1);
}

}  // namespace
}  // namespace Kestrin
