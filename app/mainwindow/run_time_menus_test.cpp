/*
 * Opens the menus of a real main window by emitting aboutToShow, clicks their items and checks
 * what each click leads to. The fixture's parts record notebooks to open, context menus and
 * messages instead of acting on them, and test commands capture the arguments of the other clicks.
 * The options are shared by the whole process, so the fixture resets those its tests change.
 */
#include "mainwindow/run_time_menus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>

#include "api/app_link.h"
#include "api/object_deleter.h"
#include "base/command_args.h"
#include "base/file_locations.h"
#include "base/program_registry.h"
#include "base/test_commands.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/window_messages.h"
#include "platform/test_application.h"
#include "sessions/navigation_history.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

class ColoredView : public TestView {
 public:
  using TestView::TestView;
  int GetColorCode() override { return color; }
  int color = 16;
};

class RunTimeMenusTest : public ::testing::Test {
 protected:
  RunTimeMenusTest() {
    EnsureTestApplication();
    application_.bucket = &bucket_;
    MainWindowParts parts;
    parts.recentNotebookOpener = [this](const QString& file) { opened_ << file; };
    parts.contextMenuShower = [this](QMenu* menu, QPoint) { shown_ << menu->objectName(); };
    parts.windowMessages = [this](const QString& text) { messages_ << text; };
    registry_.Add(std::move(parts));
    window_ = CreateMainWindow(&registry_);
  }
  ~RunTimeMenusTest() override {
    // The views go first, since they hold on to notebook_ and log_; the window then leaves the
    // collection, which must not keep a deleted window.
    ViewManager* views = window_->As<WindowViewHost>().GetViewManager();
    for (View* view : views->GetViews()) views->CloseView(view);
    collection_.Remove(&window_->Core());
    delete window_;
    MainWindowOptions().recentFiles.clear();
    MainWindowOptions().SetSearchArea(0);
    MainWindowOptions().SetDisableMultiSections(false);
  }
  // The bucket owns the command; the returned pointer lets a test change it later, for example to
  // disable it.
  TestCommand* Add(const std::string& id, std::function<void(CommandArgs*)> body = {}) {
    auto command = std::make_unique<TestCommand>(std::move(body));
    TestCommand* kept = command.get();
    bucket_.Add(id, std::move(command));
    return kept;
  }
  // The colour is set before the view is added and activated, so whatever reads it on activation
  // gets the final value.
  ColoredView* AddView(int color) {
    auto view = std::make_unique<ColoredView>(window_->As<MainWindowRole>().GetWindow(), 1,
                                              &notebook_, NewId(), &log_);
    ColoredView* added = view.get();
    added->color = color;
    window_->As<WindowViewHost>().GetViewManager()->AddView(std::move(view));
    window_->As<MainWindowRole>().GetWindow()->ActivateView(added);
    return added;
  }
  // Leaves out separators and the menu's fixed items, so an index counts made items only.
  static QList<QAction*> Items(QMenu* menu) {
    QList<QAction*> items;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->property("kestrinMadeItem").toBool()) items << action;
    return items;
  }
  // Emits the signal Qt sends just before a menu shows, so the filling runs without a pop-up on
  // the screen.
  static void Open(QMenu* menu) { Q_EMIT menu->aboutToShow(); }

  QTemporaryDir folder_;
  TestSharedMainCore application_;
  // Must follow application_, from which it is initialised.
  MainFormCollection& collection_ = application_.GetMainForms();
  CommandBucket bucket_;
  TestCoreSession notebook_{1};
  ViewLog log_;
  QStringList messages_;
  QStringList opened_;
  QStringList shown_;
  ProgramRegistry registry_;
  TMain* window_ = nullptr;
};

// A single & in a menu text marks the shortcut letter, so R&D.knb is listed as R&&D.knb, and the
// click has to lead back to the path on disk.
TEST_F(RunTimeMenusTest, RecentNotebooksDoubleTheirAmpersandsAndAMissingOneStaysListed) {
  const QString present = folder_.filePath(QStringLiteral("R&D.knb"));
  QFile(present).open(QIODevice::WriteOnly);
  const QString missing = folder_.filePath(QStringLiteral("Gone.knb"));
  MainWindowOptions().recentFiles = {present, missing};
  QMenu* menu = window_->FindMenu(QStringLiteral("RecentUsedPopupMenu"));
  Open(menu);
  const QList<QAction*> items = Items(menu);
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->text().contains(QStringLiteral("R&&D.knb")));
  items[0]->trigger();
  EXPECT_EQ(opened_, QStringList{present});
  // The missing file never reaches the opener, so opened_ stays at one entry; the user gets a
  // message and the list keeps both paths.
  items[1]->trigger();
  EXPECT_EQ(opened_.size(), 1);
  EXPECT_EQ(
      messages_,
      QStringList{QStringLiteral(
                      "Kestrin can't find your notebook. Was it moved, deleted, or renamed?\r(") +
                  missing + u')'});
  EXPECT_EQ(MainWindowOptions().recentFiles.size(), 2);
}

// The examples are looked up below a temporary configuration home, so the user's own examples
// can't change the result.
TEST_F(RunTimeMenusTest, HelpListsTheExampleNotebooksAndHidesTheirEntryWhileThereAreNone) {
  const QByteArray home = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8());
  QMenu* help = window_->FindMenu(QStringLiteral("HelpMenuItem"));
  QMenu* samples = window_->FindMenu(QStringLiteral("HelpSamplesMenuItem"));
  // Help's opening, not the submenu's, decides whether the entry shows: a hidden entry could never
  // be opened to show itself.
  Open(help);
  EXPECT_FALSE(samples->menuAction()->isVisible());

  QDir().mkpath(GetSampleNotebooksFolder());
  QFile(QDir(GetSampleNotebooksFolder()).filePath(QStringLiteral("Recipes.knb")))
      .open(QIODevice::WriteOnly);
  QFile(QDir(GetSampleNotebooksFolder()).filePath(QStringLiteral("Readme.txt")))
      .open(QIODevice::WriteOnly);
  Open(help);
  EXPECT_TRUE(samples->menuAction()->isVisible());
  Open(samples);
  const QList<QAction*> items = Items(samples);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Recipes"));
  QString opened;
  Add("Application.OpenNotebook",
      [&](CommandArgs* args) { opened = static_cast<StringCommandArgs*>(args)->GetValue(); });
  items[0]->trigger();
  EXPECT_EQ(opened, QDir(GetSampleNotebooksFolder()).filePath(QStringLiteral("Recipes.knb")));
  qputenv("XDG_CONFIG_HOME", home);
}

TEST_F(RunTimeMenusTest, TheNthBackEntryGoesNSteps) {
  std::vector<int> steps;
  // Records the step count without moving through the history, so both clicks below count from the
  // same place.
  Add("Window.GoBack", [&](CommandArgs* args) {
    steps.push_back(static_cast<IntegerCommandArgs*>(args)->GetValue());
  });
  NavigationHistory& history = *window_->As<WindowViewHost>().GetNavigationHistory();
  for (int i = 0; i < 4; ++i) {
    const KestrinCore::DestroyingPtr<KestrinCore::AppLink> link(
        CreateSectionAppLink(*ToCoreString(QStringLiteral("/home/me/Book.knb")), NewId().Get(),
                             *ToCoreString(QStringLiteral("Place %1").arg(i))));
    history.Add(*link);
  }
  QMenu* menu = window_->FindMenu(QStringLiteral("GoBackPopupMenu"));
  Open(menu);
  const QList<QAction*> items = Items(menu);
  // Four places were added and the last is the current one, which leaves three to go back to. The
  // nearest comes first: index 2 sends 3 steps, index 0 sends 1.
  ASSERT_EQ(items.size(), 3);
  items[2]->trigger();
  items[0]->trigger();
  EXPECT_EQ(steps, (std::vector<int>{3, 1}));
}

TEST_F(RunTimeMenusTest, TheStoredSearchScopeIsPressedAndNamedInTheHint) {
  // Stored scopes count from 1 and items from 0, so scope 4 presses scopes[3] and a click on
  // scopes[1] sends 2. The items are built again because the option changed after the window was
  // made.
  MainWindowOptions().SetSearchArea(4);
  window_->GetMenus().BuildSearchScopeItems();
  QMenu* popup = window_->FindMenu(QStringLiteral("SearchPopup"));
  const QList<QAction*> scopes = Items(popup);
  ASSERT_EQ(scopes.size(), 4);
  EXPECT_TRUE(scopes[3]->isChecked());
  EXPECT_FALSE(scopes[0]->isChecked());
  EXPECT_EQ(window_->findChild<QLineEdit*>(QStringLiteral("SearchEdit"))->placeholderText(),
            QStringLiteral("Search All Notebooks"));
  int scope = 0;
  Add("Window.SetSearchScope",
      [&](CommandArgs* args) { scope = static_cast<IntegerCommandArgs*>(args)->GetValue(); });
  scopes[1]->trigger();
  EXPECT_EQ(scope, 2);
}

TEST_F(RunTimeMenusTest, TheSectionColourMenuPressesTheStoredCodeOrIsDisabledWithItsCommand) {
  TestCommand* command = Add("View.SetSectionColorCode");
  AddView(7);
  QMenu* menu = window_->FindMenu(QStringLiteral("ViewSectionColorCodeMenuItem"));
  // The test keeps these pointers through both openings, so an opening has to update the check
  // marks and the enabled state in place, not make new items.
  const QList<QAction*> items = Items(menu);
  ASSERT_EQ(items.size(), 17);
  std::vector<int> codes;
  for (QAction* item : items) codes.push_back(item->data().toInt());
  EXPECT_EQ(codes,
            (std::vector<int>(std::begin(kColorCodeMenuOrder), std::end(kColorCodeMenuOrder))));
  Open(menu);
  // Code 7 stands third in kColorCodeMenuOrder (9, 4, 7), hence index 2.
  EXPECT_TRUE(items[2]->isChecked());
  EXPECT_EQ(items[2]->data().toInt(), 7);
  command->enabled = false;
  Open(menu);
  for (QAction* item : items) EXPECT_FALSE(item->isEnabled());
}

// Six calls record five names: the button's menu doesn't show while no view is open. A tab and the
// empty space give the two View menus first, and the two Notebook menus once multiple sections are
// disabled.
TEST_F(RunTimeMenusTest, ATabShowsTheNotebookMenuWhenTabsStandForNotebooks) {
  MainWindowMenus& menus = window_->GetMenus();
  menus.ShowTabStripMenu(true, QPoint());
  menus.ShowTabStripMenu(false, QPoint());
  MainWindowOptions().SetDisableMultiSections(true);
  menus.ShowTabStripMenu(true, QPoint());
  menus.ShowTabStripMenu(false, QPoint());
  menus.ShowActiveNotebookButtonMenu(QPoint());
  AddView(16);
  menus.ShowActiveNotebookButtonMenu(QPoint());
  EXPECT_EQ(shown_, (QStringList{"ViewPopupMenu", "ViewListPopupMenu", "NotebookPopupMenu",
                                 "NotebookListPopupMenu", "NotebookPopupMenu"}));
}

// The New Note button's menu: the notebook's templates first, then its own items, each once
// however often it opens; a template's entry inserts a note of that template.
TEST_F(RunTimeMenusTest, TheNewNoteMenuLeadsWithTheTemplatesAndTheirEntriesInsertANoteOfThem) {
  const AutoUuid meeting(NewId());
  ProgramRegistry registry;
  MainWindowParts parts;
  // This filler clears the menu it gets, and QMenu::clear deletes actions that the menu owns and
  // no other widget uses. The fixed items have to outlast that, as their texts are read after two
  // openings.
  parts.noteListMenus.noteTemplates = [&](QMenu& menu, KestrinCore::EntityManager*,
                                          const MenuIdHandler& chosen) {
    menu.clear();
    QAction* item = menu.addAction(QStringLiteral("&Meeting"));
    QObject::connect(item, &QAction::triggered, &menu,
                     [chosen, &meeting] { chosen(meeting.Get()); });
    menu.addAction(QStringLiteral("&Note"));
  };
  registry.Add(std::move(parts));
  // A window made with the fillers in place of the fixture's.
  const std::unique_ptr<TMain> window(CreateMainWindow(&registry));
  AutoUuid inserted;
  Add("View.InsertNote", [&](CommandArgs* args) {
    if (TemplateIdCommandArgs* chosen = AsTemplateIdCommandArgs(args))
      inserted = chosen->GetValue();
  });
  QMenu* menu = window->FindMenu(QString::fromLatin1(kNewNoteMenu));
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> fixed = menu->actions();
  Open(menu);
  // The second opening has to replace the made items, not add them again.
  Open(menu);
  QStringList texts;
  for (QAction* action : menu->actions())
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  QStringList expected{"&Meeting", "&Note", "-"};
  for (QAction* action : fixed) expected << action->text();
  EXPECT_EQ(texts, expected);
  menu->actions().first()->trigger();
  EXPECT_TRUE(UuidEquals(inserted.Get(), meeting.Get()));
  // The window must leave the collection before the unique_ptr deletes it at the end of the test.
  collection_.Remove(&window->Core());
}

}  // namespace
}  // namespace Kestrin
