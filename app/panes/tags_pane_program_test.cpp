// The tags pane as the program's entry makes it: a real notebook with tagged notes opened into
// the program's list and shown in the first main window's tags dock.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/section_group.h"
#include "api/outline_builder.h"
#include "commands/commands_registration.h"
#include "commands/main_form_collection.h"
#include "mainwindow/main_window.h"
#include "mainwindow/mainwindow_registration.h"
#include "mainwindow/shared_main.h"
#include "panes/notebooks_pane_view_impl.h"
#include "panes/panes_registration.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/views_registration.h"

namespace Kestrin {
namespace {

#define CHECK(condition)                          \
  if (!(condition)) {                             \
    failure = QStringLiteral(#condition);         \
    return;                                       \
  }

// Empty when every check held, else the first that failed.
QString failure = QStringLiteral("did not run");

// A notebook of the program's list with one section whose notes carry the tags given.
CoreSession* OpenTaggedNotebook(const QString& folder, const QStringList& noteTags) {
  const QString file = folder + QStringLiteral("/Tagged.knb");
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) return nullptr;
  KestrinCore::EntityManager& manager = *opened->GetValue();
  KestrinCore::Section* section = CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Inbox"),
                                                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  for (const QString& tags : noteTags)
    NoteFacade(builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId()), &manager).SetTags(tags);
  if (manager.Flush() != KestrinCore::ErrorCode::Success) return nullptr;
  auto* session = new CoreSessionImpl(GetCoreSessionCollection()->NextId(), file, opened->GetValue(),
                                      nullptr, false, ProgressFactory());
  GetOpenCoreSessions()->Add(session);
  return session;
}

// The rows, indented two blanks a level, each with its count.
QStringList Rows(const TreeList& tree) {
  QStringList rows;
  const TreeListColumn* count = tree.GetColumn(1);
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel() * 2, u' ') + node->GetText() + QLatin1Char(' ') +
                tree.GetCellText(node, count);
  return rows;
}

void Inspect(const QString& folder) {
  GetSharedMain()->FormCreate();
  MainFormCollection* collection = GetMainFormCollection();
  CHECK(collection != nullptr && collection->GetCount() == 1);
  auto* window = dynamic_cast<TMain*>(collection->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  GetOptions()->SetTagsOrder(1);
  GetOptions()->SetShowTagsCount(true);
  QStringList noteTags = {QStringLiteral("Home, Work"), QStringLiteral("Work"),
                          QStringLiteral("Projects/Children, Work")};
  // The widest count belongs to a nested tag, whose row is collapsed.
  for (int i = 0; i < 100; ++i) noteTags << QStringLiteral("Projects/Children");
  CoreSession* session = OpenTaggedNotebook(folder, noteTags);
  CHECK(session != nullptr);
  auto* pane = dynamic_cast<NotebooksPaneViewImpl*>(window->GetNotebooksPaneView());
  CHECK(pane != nullptr);
  TreeList& notebooks = *pane->GetTree();
  TreeListNode* inbox = nullptr;
  for (TreeListNode* node = notebooks.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (node->GetText() == QStringLiteral("Inbox")) inbox = node;
  CHECK(inbox != nullptr);
  notebooks.ClearSelection();
  inbox->SetSelected(true);
  CHECK(window->GetActiveView() != nullptr);
  window->GetWindowSession()->SetPaneVisible(WindowPane::Tags, true);
  QApplication::processEvents();
  auto* tags = window->findChild<TreeListView*>(QStringLiteral("TagsList"));
  CHECK(tags != nullptr);
  CHECK(tags->isVisibleTo(window));
  const QStringList expected = {"Work 3", "Home 1", "Projects 0", "  Children 101"};
  CHECK(Rows(*tags->GetTreeList()) == expected);
  // The count column fits the widest count of every row, shown or not.
  TreeList& tree = *tags->GetTreeList();
  int widest = 0;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    widest = std::max(widest, tags->sizeHintForIndex(tree.IndexFromNode(node, 1)).width());
  CHECK(!tree.GetFirstNode()->GetNext()->GetNext()->IsExpanded());
  CHECK(widest >
        std::max(tree.GetColumn(1)->GetMinWidth(),
                 tags->sizeHintForIndex(tree.IndexFromNode(tree.GetFirstNode(), 1)).width()));
  CHECK(tags->columnWidth(1) >= widest);
  // Closing the notebook empties the pane.
  CHECK(GetOpenCoreSessions()->Close(session->GetId()));
  QApplication::processEvents();
  CHECK(tags->GetTreeList()->GetFirstNode() == nullptr);
  failure.clear();
}

int RunComposedProgram() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return -1;

  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterSessions(registry);
  RegisterCommands(registry);
  RegisterPanes(registry);
  RegisterMainWindow(registry);
  RegisterViews(registry);
  const QString notebooks = folder.path();
  registry.SetRun([notebooks] { Inspect(notebooks); });
  char program[] = "kestrin";
  char minimized[] = "/m";
  char* argv[] = {program, minimized, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  if (!failure.isEmpty()) fprintf(stderr, "failed: %s\n", qPrintable(failure));
  return exitCode == 0 && failure.isEmpty() ? 0 : 1;
}

TEST(TagsPaneProgramTest, TheWindowsTagsDockShowsTheNotebooksTagsAndEmptiesOnClose) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunComposedProgram()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
