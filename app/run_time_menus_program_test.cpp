// The main window's menus filled at run time, through the program's real start on a real
// notebook: note templates, perspectives, columns, the note colour, the notebook list's context
// menu, the status bar's perspective panel and the search box's drop-down.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "api/core_values.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "mainwindow/data_menus.h"
#include "mainwindow/formatting_controls.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/private_events.h"
#include "mainwindow/run_time_menus.h"
#include "mainwindow/shared_main.h"
#include "panes/text_style_combo_delegate.h"
#include "platform/tree_list.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "widgets/popup_edit.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace run_time_menus_program_test {

// RunChecks fills this while the program runs and RunScenario reads it after RunProgram has
// returned, so it holds copied values and no pointers to widgets.
struct Outcome {
  // The text of the CHECK that ended the run. It starts non-empty, so a run that never reaches the
  // checks is reported too, and only the last line of RunChecks clears it.
  QString failure = QStringLiteral("did not run");
  // Where the windows show their context menus while a check sets one; else Qt's pop-up.
  ContextMenuShower showMenu;
  int templateItems = 0;
  // With neither count taken, the test compares -1 with -1 + 1 = 0 and fails.
  int notesBefore = -1;
  int notesAfterTemplate = -1;
  bool childTemplatesOnSubnoteButton = false;
  int perspectiveItems = 0;
  int checkedPerspectives = 0;
  bool priorityListedChecked = false;
  bool priorityShownBefore = false;
  // Starts true because false is expected: a step that did not run must not pass.
  bool priorityShownAfter = true;
  // 0 is a real colour code, so -1 stands for no checked item.
  int pressedNoteColor = -1;
  QStringList shownMenus;
  bool searchDropDownListsRecent = false;
  bool searchListFreedOnClose = false;
  bool stylePreviews = false;
  int styleItemHeight = 0;
  bool notebookStyleLooked = false;
  bool clearEntryPlain = false;
  // The section tabs before and after a right click on the first, inactive one.
  int tabs = 0;
  int activeTabBefore = -1;
  int activeTabAfter = -1;
  QString tabMenu;
  // The strip's space after its tabs, its plus tab and the menu key on it.
  QString spaceMenu;
  QString plusMenu;
  int activeTabAfterPlus = -1;
  QString keyMenu;
};

// Needs a variable named outcome in scope and a function that returns void. Leaving at once keeps
// the later steps from using a pointer that the condition has just found null.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// Emits the signal a menu sends just before it opens, so its filling runs without a pop-up on the
// screen. A null menu is skipped and shows later as an empty list from Items.
void Show(QMenu* menu) {
  if (menu != nullptr) Q_EMIT menu->aboutToShow();
}

QList<QAction*> Items(QMenu* menu) {
  QList<QAction*> items;
  if (menu == nullptr) return items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) items << action;
  return items;
}

// Runs in place of the event loop, so posted work is handled only where processEvents is called.
// The steps share one window, notebook and selection and build on each other, so their order
// matters.
void RunChecks(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Menus.knb"));
  // The file is made before the window opens it. Its one note has colour code 4, which the colour
  // menu must give back below.
  MakeTasksNotebook(file, QStringLiteral("Alpha"), {}, 4);
  GetOptions()->recentSearches.Add(QStringLiteral("milk"));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  QApplication::processEvents();
  View* view = window->As<MainWindowRole>().GetWindow()->GetActiveView();
  CHECK(view != nullptr && view->GetFrameCore() != nullptr);
  ViewFrameCore* frame = view->GetFrameCore();
  frame->ActivateList(NoteListKind::kOutline);
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetFirstNode() != nullptr);
  // Selection and focus are set separately, so both are put on the first node, the note that the
  // steps below start from.
  tree->ClearSelection();
  tree->GetFirstNode()->SetSelected(true);
  tree->SetFocusedNode(tree->GetFirstNode());
  QApplication::processEvents();

  // A template item inserts a note from that template.
  QMenu* siblings = window->FindMenu(QStringLiteral("SiblingNoteTemplatesPopupMenu"));
  Show(siblings);
  outcome.templateItems = static_cast<int>(Items(siblings).size());
  // Counted just before the trigger, so the difference is the insertion's alone: with Alpha the
  // only note, 1 becomes 2.
  outcome.notesBefore = tree->GetAbsoluteCount();
  // front() must not be called on an empty list. Without items nothing is inserted, and the equal
  // counts fail the test.
  if (!Items(siblings).isEmpty()) Items(siblings).front()->trigger();
  QApplication::processEvents();
  outcome.notesAfterTemplate = tree->GetAbsoluteCount();
  QAction* subnote = window->FindAction(QStringLiteral("InsertSubnote"));
  // widgetForAction gives null on a bar without the action and the cast passes that on, so only a
  // bar that holds the button sets the flag.
  for (QToolBar* bar : window->GetToolbars())
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(subnote)))
      outcome.childTemplatesOnSubnoteButton =
          button->menu() == window->FindMenu(QStringLiteral("ChildNoteTemplatesPopupMenu"));

  // The section's perspectives, the active one checked.
  QMenu* perspectives = window->FindMenu(QStringLiteral("ViewActivePerspectiveMenuItem"));
  Show(perspectives);
  for (QAction* item : Items(perspectives)) {
    if (!item->property(kBuiltItemProperty).toBool()) continue;
    ++outcome.perspectiveItems;
    if (item->isChecked()) ++outcome.checkedPerspectives;
  }

  // A shown column is listed checked, and its item hides it.
  UuidCommandArgs priority(GetSystemAttributeUuid(SystemAttributeIndex::kPriority).Get());
  // Relies on the column being hidden in a new section. Were it shown already, this toggle would
  // hide it and priorityShownBefore would come out false.
  ExecuteCommand("View.TogglePerspectiveAttribute", &priority);
  QApplication::processEvents();
  outcome.priorityShownBefore =
      GetCommandState("View.TogglePerspectiveAttribute", &priority).IsChecked();
  QMenu* columns = window->FindMenu(QStringLiteral("ColumnsShowHideMenuItem"));
  Show(columns);
  for (QAction* item : Items(columns))
    if (item->text() == QStringLiteral("Priority")) {
      // Read before the trigger, which hides the column and so changes the answer.
      outcome.priorityListedChecked = item->isChecked();
      item->trigger();
    }
  QApplication::processEvents();
  outcome.priorityShownAfter =
      GetCommandState("View.TogglePerspectiveAttribute", &priority).IsChecked();

  // The note colour menu presses the selected note's own code.
  tree->ClearSelection();
  // Selected again, since the note inserted from the template may have taken the selection and the
  // menu would then show that note's colour.
  tree->GetFirstNode()->SetSelected(true);
  tree->SetFocusedNode(tree->GetFirstNode());
  QApplication::processEvents();
  QMenu* noteColor = window->FindMenu(QStringLiteral("ViewNoteColorCodeMenuItem"));
  Show(noteColor);
  for (QAction* item : Items(noteColor))
    if (item->isChecked()) outcome.pressedNoteColor = item->data().toInt();

  // Context menus by the point clicked, and the perspective panel of the status bar.
  outcome.showMenu = [&outcome](QMenu* menu, QPoint) { outcome.shownMenus << menu->objectName(); };
  window->GetMenus().ShowNotebookListMenu(QPoint(-10, -10));
  // This click must show nothing, because the home starts with ShowPerspectives on. After the
  // option is flipped the same click shows the panel's menu, so the two clicks add one name to
  // shownMenus.
  window->GetMenus().OnPerspectivePanelClicked(QPoint(0, 0));
  GetOptions()->SetShowPerspectives(!GetOptions()->GetShowPerspectives());
  window->GetMenus().OnPerspectivePanelClicked(QPoint(0, 0));
  // The window's message for the list's menu at a point of the list.
  PointMessageEvent atPoint(NotebookListMenuEvent, QPoint(-10, -10));
  // sendEvent delivers before it returns, so the local event is still alive and the menu's name is
  // recorded before showMenu is cleared.
  QApplication::sendEvent(window, &atPoint);
  outcome.showMenu = nullptr;

  // A right click on a tab that is not the active one: its menu acts on the tab clicked.
  ExecuteCommand("View.NewSection", nullptr);
  // The new section's tab is the active one now, which leaves tab 0 inactive for the right click
  // below.
  QApplication::processEvents();
  QTabBar* strip = window->GetViewList();
  CHECK(strip != nullptr);
  outcome.tabs = strip->count();
  outcome.activeTabBefore = strip->currentIndex();
  outcome.showMenu = [&outcome](QMenu* menu, QPoint) { outcome.tabMenu = menu->objectName(); };
  // Only the release is sent; it alone must both activate tab 0 and bring up the menu.
  QTest::mouseRelease(strip, Qt::RightButton, Qt::NoModifier, strip->tabRect(0).center());
  QApplication::processEvents();
  outcome.showMenu = nullptr;
  outcome.activeTabAfter = strip->currentIndex();
  // Sends one event straight to the strip and returns the name of the menu it brings up, empty
  // when there is none. The recorder writes into the local variable, so it must be cleared before
  // the return, or a later menu would write to a dead string.
  const auto menuOf = [strip, &outcome](QEvent* event) {
    QString shown;
    outcome.showMenu = [&shown](QMenu* menu, QPoint) { shown = menu->objectName(); };
    QApplication::sendEvent(strip, event);
    QApplication::processEvents();
    outcome.showMenu = nullptr;
    return shown;
  };
  const QRect last = strip->tabRect(strip->count() - 1);
  // The point 4 pixels from the right edge must lie past the tabs, where tabAt gives -1. If the
  // tabs filled the strip, the next step would click a tab instead of the space.
  CHECK(strip->tabAt(QPoint(strip->width() - 4, last.center().y())) < 0);
  // The last tab is the plus, which stands for no section.
  CHECK(!strip->tabData(strip->count() - 1).isValid());
  {
    // The right button is named as the one released, and none as still held, as in a real release
    // event.
    QMouseEvent space(QEvent::MouseButtonRelease, QPointF(strip->width() - 4, last.center().y()),
                      strip->mapToGlobal(QPointF(strip->width() - 4, last.center().y())),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    outcome.spaceMenu = menuOf(&space);
    QMouseEvent plus(QEvent::MouseButtonRelease, QPointF(last.center()),
                     strip->mapToGlobal(QPointF(last.center())), Qt::RightButton, Qt::NoButton,
                     Qt::NoModifier);
    outcome.plusMenu = menuOf(&plus);
    // Tab 0 became active through the earlier right click, so 0 here shows that the plus tab gave
    // its menu without becoming active.
    outcome.activeTabAfterPlus = strip->currentIndex();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    // With tab 0 active, the menu key must give the section's ViewPopupMenu, not the
    // ViewListPopupMenu of the space and the plus tab.
    outcome.keyMenu = menuOf(&key);
  }

  // The search box drops down its recent searches.
  auto* search = window->findChild<PopupEdit*>(QStringLiteral("SearchEdit"));
  CHECK(search != nullptr);
  search->DropDown();
  // The list is read between DropDown and ClosePopup, since it is expected to be gone after
  // closing. A control of another type casts to null and leaves the flag false.
  if (auto* list = qobject_cast<QTreeWidget*>(search->GetPopupControl()))
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      if (list->topLevelItem(row)->text(0).trimmed() == QStringLiteral("milk"))
        outcome.searchDropDownListsRecent = true;
  search->ClosePopup();
  QApplication::processEvents();
  outcome.searchListFreedOnClose = search->GetPopupControl() == nullptr;

  // The style box draws the notebook's styles as previews, each item of the box's height.
  auto* styleBox = window->findChild<QComboBox*>(QStringLiteral("FormatStyleMenuItem"));
  CHECK(styleBox != nullptr);
  auto* preview = dynamic_cast<TextStyleComboDelegate*>(styleBox->itemDelegate());
  outcome.stylePreviews = preview != nullptr;
  // Another delegate does not end the run: the flag stays false, the height stays 0, and the
  // checks below still report.
  if (preview != nullptr) {
    QStyleOptionViewItem option;
    outcome.styleItemHeight = preview->sizeHint(option, QModelIndex()).height();
  }
  KestrinCore::EntityManager* manager = frame->GetEntityManager();
  CHECK(manager != nullptr);
  // The list from GetAll is the caller's to destroy, and the pointer does so on an early return
  // through CHECK as well. The manager is only borrowed from the frame.
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::TextStyle*>> styles(
      manager->GetTextStyleRepository()->GetAll());
  CHECK(styles && styles->GetCount() > 0);
  // Looks up a name taken from the notebook itself, so the check does not depend on what its
  // styles are called.
  outcome.notebookStyleLooked =
      LookUpTextStyle(*manager, ToUnicodeString(styles->Get(0)->GetName()), styleBox->font())
          .has_value();
  outcome.clearEntryPlain =
      !LookUpTextStyle(*manager, QStringLiteral("<Clear All>"), styleBox->font()).has_value();
  outcome.failure.clear();
}

// One whole run of the program, giving the exit code of the test's child process: 2 when the home
// cannot be prepared, otherwise what RunReporting returns. The outcome is declared before the
// registry, whose callbacks refer to it, and so outlives it.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path(), "{\"ShowWelcome\": false, \"ShowPerspectives\": true}"))
    return 2;
  Outcome outcome;
  ProgramRegistry registry;
  RegisterProgram(registry);
  MainWindowParts parts;
  // showMenu is tested at each call, not once at start-up, so RunChecks can change or clear its
  // recorder while the program runs.
  parts.contextMenuShower = [&outcome](QMenu* menu, QPoint global) {
    if (outcome.showMenu) {
      outcome.showMenu(menu, global);
    } else {
      menu->popup(global);
    }
  };
  registry.Add(std::move(parts));
  registry.SetRun([&outcome] { RunChecks(outcome); });
  char program[] = "kestrin";
  char* argv[] = {program, nullptr};
  const int result = RunProgram(1, argv, registry);
  // ASSERT_EQ returns without a value, so it needs a void function; the lambda is one and
  // RunScenario is not.
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Ends here with the failed condition's text; the expectations below would only add failures
    // from fields still at their defaults.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_GT(outcome.templateItems, 0);
    EXPECT_EQ(outcome.notesAfterTemplate, outcome.notesBefore + 1);
    EXPECT_TRUE(outcome.childTemplatesOnSubnoteButton);
    EXPECT_GT(outcome.perspectiveItems, 0);
    EXPECT_EQ(outcome.checkedPerspectives, 1);
    EXPECT_TRUE(outcome.priorityShownBefore);
    EXPECT_TRUE(outcome.priorityListedChecked);
    EXPECT_FALSE(outcome.priorityShownAfter);
    EXPECT_EQ(outcome.pressedNoteColor, 4);
    // Off the notes the list's own menu; the panel only once "ShowPerspectives" is off.
    EXPECT_EQ(outcome.shownMenus, (QStringList{QStringLiteral("NotebookListPopupMenu"),
                                               QStringLiteral("StatusBarPerspectivePopupMenu"),
                                               QStringLiteral("NotebookListPopupMenu")}));
    EXPECT_TRUE(outcome.searchDropDownListsRecent);
    EXPECT_TRUE(outcome.searchListFreedOnClose);
    EXPECT_TRUE(outcome.stylePreviews);
    EXPECT_EQ(outcome.styleItemHeight, kStyleItemHeight);
    EXPECT_TRUE(outcome.notebookStyleLooked);
    EXPECT_TRUE(outcome.clearEntryPlain);
    EXPECT_GE(outcome.tabs, 2);
    // Another tab was active first, so the 0 expected next can only come from the right click.
    EXPECT_NE(outcome.activeTabBefore, 0);
    EXPECT_EQ(outcome.activeTabAfter, 0);
    EXPECT_EQ(outcome.tabMenu, QStringLiteral("ViewPopupMenu"));
    EXPECT_EQ(outcome.spaceMenu, QStringLiteral("ViewListPopupMenu"));
    EXPECT_EQ(outcome.plusMenu, QStringLiteral("ViewListPopupMenu"));
    EXPECT_EQ(outcome.activeTabAfterPlus, 0);
    EXPECT_EQ(outcome.keyMenu, QStringLiteral("ViewPopupMenu"));
  });
}

TEST(RunTimeMenusProgramTest, MenusFilledAtRunTimeThroughTheProgram) {
  // In this style the child process starts the test binary afresh instead of going on from a fork
  // of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The program runs in the child, which leaves with the scenario's code, so this process never
  // starts it. Any code but 0 fails the test.
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace run_time_menus_program_test
}  // namespace Kestrin
