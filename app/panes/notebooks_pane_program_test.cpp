// The notebooks pane as the program's entry makes it: real notebooks opened into the program's
// list, shown in the first main window's pane and a second window's.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "api/core_values.h"
#include "api/section_group.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/window_panes.h"
#include "commands/window_popups.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_views.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/composed_program_test_support.h"
#include "panes/notebooks_pane_view_impl.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/node_data.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "views/views_bar_view_impl.h"

namespace Kestrin {
namespace {

using Sections = std::vector<std::pair<const char*, const char*>>;

// A notebook of the program's list; each entry is (group or "", section title), groups made
// when first named, all in the order given.
CoreSession* OpenNotebook(const QString& folder, const char* name, const Sections& sections) {
  // A folder "/tmp/x" and the name "Alpha" give "/tmp/x/Alpha.knb".
  const QString file =
      folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".knb");
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  // Every failure in here comes back as nullptr, which the caller checks for all its notebooks at
  // once, before it looks at the pane.
  if (!opened || !opened->IsValid()) return nullptr;
  KestrinCore::EntityManager& manager = *opened->GetValue();
  std::map<std::string, AutoUuid> groups;
  for (const auto& [group, title] : sections) {
    // A section without a group name goes directly below the notebook's root group, so the root is
    // the parent until a group replaces it.
    AutoUuid parent(GetUserRootSectionGroupId());
    if (*group != 0) {
      // The map keeps the id of each group already made, so a second section naming the same group
      // joins it instead of making another group with the same title.
      if (groups.count(group) == 0)
        groups[group] = AutoUuid(
            CreateSectionGroup(manager, GetUserRootSectionGroupId(), QString::fromLatin1(group))
                ->GetId());
      parent = groups[group];
    }
    CreateSection(manager, parent.Get(), QString::fromLatin1(title),
                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  }
  // Written out before a session exists: if the flush fails, nothing has been added to the
  // program's list.
  if (manager.Flush() != KestrinCore::ErrorCode::Success) return nullptr;
  auto* session = new CoreSessionImpl(GetCoreSessionCollection()->NextId(), file,
                                      opened->GetValue(), nullptr, false, ProgressFactory());
  // Joining the list is the only step taken towards the panes. No test code adds rows, so whatever
  // the trees show has come from this list.
  GetOpenCoreSessions()->Add(session);
  return session;
}

// The rows of the tree, indented two blanks a level.
QStringList Rows(const TreeList& tree) {
  QStringList rows;
  // Level 0 gets no blanks and level 2 gets four, so "Garden" inside "Projects" inside "Alpha"
  // reads "    Garden". One comparison thus checks order and nesting together.
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel() * 2, u' ') + node->GetText();
  return rows;
}

// Only the notebook rows, for the checks where their order matters and their contents do not.
QStringList TopRows(const TreeList& tree) {
  QStringList rows;
  for (int i = 0; i < tree.GetTopCount(); ++i) rows << tree.GetTopItem(i)->GetText();
  return rows;
}

// Gives the first row with this text, or nullptr. The callers use the result unchecked, so the
// titles asked for must be in the tree and unique there.
TreeListNode* FindRow(const TreeList& tree, const QString& text) {
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (node->GetText() == text) return node;
  return nullptr;
}

// Changes the tree as a user's choice would: the pane is not silent here, so its selection
// callback passes the new row on to the window.
void Select(TreeListNode* node) {
  TreeList* tree = node->GetTreeList();
  tree->ClearSelection();
  node->SetSelected(true);
}

// The steps build on one another: the three notebooks opened at the start serve the selection,
// expansion, popup, single-section and reorder checks, and the order reached in one window is
// compared with the other's.
void InspectNotebooksPane(const QString& folder) {
  ProgramSharedMain()->FormCreate();
  MainFormCollection* collection = GetMainFormCollection();
  CHECK(collection != nullptr && collection->GetCount() == 1);
  auto* window = MainWindowOf(collection->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  CoreSession* alpha =
      OpenNotebook(folder, "Alpha", {{"", "Inbox"}, {"Projects", "Garden"}, {"", "Journal"}});
  CoreSession* beta = OpenNotebook(folder, "Beta", {{"", "Recipes"}, {"", "Travel"}});
  CoreSession* gamma = OpenNotebook(folder, "Gamma", {{"", "Music"}});
  CHECK(alpha != nullptr && beta != nullptr && gamma != nullptr);
  auto* pane =
      dynamic_cast<NotebooksPaneViewImpl*>(window->As<WindowPanes>().GetNotebooksPaneView());
  CHECK(pane != nullptr && pane->IsVisible());
  TreeList& tree = *pane->GetTree();
  // "Journal" is made after "Projects" yet stands above it: within a notebook the sections come
  // before the groups.
  const QStringList expected = {"Alpha", "  Inbox",   "  Journal", "  Projects", "    Garden",
                                "Beta",  "  Recipes", "  Travel",  "Gamma",      "  Music"};
  CHECK(Rows(tree) == expected);

  Select(FindRow(tree, QStringLiteral("Garden")));
  CHECK(ActiveTitle(*window) == QStringLiteral("Garden"));
  // A notebook row is no view itself, so the check asks which notebook the active view belongs to,
  // not for a title.
  Select(FindRow(tree, QStringLiteral("Beta")));
  CHECK(window->As<WindowViewHost>().GetActiveView()->GetCoreSessionId() == beta->GetId());
  // The pane follows the window: the active view's row is the selected one.
  CHECK(tree.GetSelectionCount() == 1);

  const KestrinCore::Uuid& alphaId = *alpha->GetEntityManager()->GetNotebookId();
  // Expanding the row directly takes the same way as a click: tree callback, pane, listener, and
  // from there into the window's session, where the state is read back.
  FindRow(tree, QStringLiteral("Alpha"))->SetExpanded(true);
  CHECK(window->As<MainWindowRole>().GetWindowSession()->IsNotebookExpanded(alphaId));
  FindRow(tree, QStringLiteral("Alpha"))->SetExpanded(false);
  CHECK(!window->As<MainWindowRole>().GetWindowSession()->IsNotebookExpanded(alphaId));

  // The popup drops down below the notebook button and goes on a press elsewhere.
  window->As<WindowPopups>().ShowNotebooksPopup();
  QWidget* popup = window->As<WindowPopups>().GetVisibleNotebooksPopup();
  CHECK(popup != nullptr && popup->isWindow());
  // The point lies 50 pixels right of and below the popup's frame, so it counts as outside.
  window->As<WindowPopups>().ClosePopupsOutside(
      popup->frameGeometry().bottomRight() + QPoint(50, 50), true);
  CHECK(window->As<WindowPopups>().GetVisibleNotebooksPopup() == nullptr);

  // Single-section mode: the bar shows the notebooks, the pane and the button hide.
  GetOptions()->SetDisableMultiSections(true);
  auto* strip = dynamic_cast<ViewsTabStrip*>(window->GetViewList());
  // Three tabs for three notebooks. The notebooks hold six sections together, so a bar still
  // showing sections could not pass with this count.
  CHECK(strip != nullptr && strip->GetTabCount() == 3);
  CHECK(!pane->IsVisible() && !window->GetActiveNotebookView().IsVisible());
  CHECK(window->As<WindowPanes>().GetNotebooksBarPresenter() != nullptr);
  GetOptions()->SetDisableMultiSections(false);
  CHECK(pane->IsVisible());

  // This window is made after the notebooks were opened, so its pane has to be filled from the
  // list as it stands, not by later additions.
  TMain* second = CreateMainWindow(window->GetRegistry());
  CHECK(second != nullptr);
  auto* secondPane =
      dynamic_cast<NotebooksPaneViewImpl*>(second->As<WindowPanes>().GetNotebooksPaneView());
  CHECK(secondPane != nullptr);
  CHECK(TopRows(*secondPane->GetTree()) == QStringList({"Alpha", "Beta", "Gamma"}));

  // Alpha dropped on the lower half of Gamma goes last, in both windows.
  for (int i = 0; i < tree.GetTopCount(); ++i) tree.GetTopItem(i)->SetExpanded(false);
  // Lets the pending layout of the collapsed rows run before a cell's place is asked for.
  QApplication::processEvents();
  TreeListNode* gammaRow = FindRow(tree, QStringLiteral("Gamma"));
  const QRect cell = pane->GetTreeView()->GetCellRect(gammaRow);
  CHECK(!cell.isEmpty());
  // Calls the pane's drop directly, since a real drag would wait in its own event loop. One pixel
  // above the cell's bottom is in the lower half. Gamma's index 2, plus 1 for the lower half,
  // minus 1 for Alpha leaving index 0, gives 2.
  pane->Drop(FindRow(tree, QStringLiteral("Alpha")), false,
             QPoint(cell.center().x(), cell.bottom() - 1));
  CHECK(GetOpenCoreSessions()->IndexOf(alpha->GetId()) == 2);
  // Drop moves no notebook row itself, so the new order in this tree, as in the second window's,
  // shows that the change came back from the list.
  CHECK(TopRows(tree) == QStringList({"Beta", "Gamma", "Alpha"}));
  CHECK(TopRows(*secondPane->GetTree()) == QStringList({"Beta", "Gamma", "Alpha"}));
  second->close();
  inspectionFailure.clear();
}

// The program runs in a child process that ends with the inspection's exit code, so its windows
// and global state stay out of the test process. The "threadsafe" style starts the test binary
// afresh for that child instead of going on from a forked copy.
TEST(NotebooksPaneProgramTest, TheWindowsPanesShowAndReorderTheOpenNotebooks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunProgramAndInspect(&InspectNotebooksPane)), ::testing::ExitedWithCode(0),
              "");
}

}  // namespace
}  // namespace Kestrin
