// The tags pane as the program's entry makes it: a real notebook with tagged notes opened into
// the program's list and shown in the first main window's tags dock.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section_group.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/window_panes.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/composed_program_test_support.h"
#include "panes/notebooks_pane_view_impl.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// A notebook of the program's list with one section whose notes carry the tags given.
CoreSession* OpenTaggedNotebook(const QString& folder, const QStringList& noteTags,
                                std::vector<KestrinCore::Note*>& notes) {
  // Returns null when the file can't be opened or the notes can't be flushed. Otherwise the
  // session stands in the program's open list by the time it is returned.
  const QString file = folder + QStringLiteral("/Tagged.knb");
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) return nullptr;
  KestrinCore::EntityManager& manager = *opened->GetValue();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Inbox"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  for (const QString& tags : noteTags) {
    // One note is appended for each entry, so notes[i] carries noteTags[i]. The caller counts on
    // that order when it picks the notes to save again.
    notes.push_back(builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId()));
    NoteFacade(notes.back(), &manager).SetTags(tags);
  }
  // The notes are written before a session exists, so the session joins the open list with its
  // tags already stored.
  if (manager.Flush() != KestrinCore::ErrorCode::Success) return nullptr;
  auto* session = new CoreSessionImpl(GetCoreSessionCollection()->NextId(), file,
                                      opened->GetValue(), nullptr, false, ProgressFactory());
  GetOpenCoreSessions()->Add(session);
  return session;
}

// The rows, indented two blanks a level, each with its count.
QStringList RowsWithCounts(const TreeList& tree) {
  // GetNext also reaches rows below a collapsed one, so nested tags are listed whether or not they
  // show. A row at level 1 gets two blanks, as in "  Children 101".
  QStringList rows;
  const TreeListColumn* count = tree.GetColumn(1);
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel() * 2, u' ') + node->GetText() + QLatin1Char(' ') +
                tree.GetCellText(node, count);
  return rows;
}

// Runs inside the program that RunProgramAndInspect starts. The steps build on each other: main
// form, options, notebook, section selection, dock, then saves and the close, each comparing the
// rows with what the step before left.
void InspectTagsPane(const QString& folder) {
  ProgramSharedMain()->FormCreate();
  MainFormCollection* collection = GetMainFormCollection();
  CHECK(collection != nullptr && collection->GetCount() == 1);
  auto* window = MainWindowOf(collection->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  // Both options are set before the dock is shown, so its first rows already come in this order
  // and with counts.
  GetOptions()->SetTagsOrder(1);
  GetOptions()->SetShowTagsCount(true);
  // These three notes give Work 3, Home 1 and one Projects/Children. The loop below adds 100 more
  // of the last, which makes 101.
  QStringList noteTags = {QStringLiteral("Home, Work"), QStringLiteral("Work"),
                          QStringLiteral("Projects/Children, Work")};
  // The widest count belongs to a nested tag, whose row is collapsed.
  for (int i = 0; i < 100; ++i) noteTags << QStringLiteral("Projects/Children");
  std::vector<KestrinCore::Note*> notes;
  CoreSession* session = OpenTaggedNotebook(folder, noteTags, notes);
  CHECK(session != nullptr);
  auto* pane =
      dynamic_cast<NotebooksPaneViewImpl*>(window->As<WindowPanes>().GetNotebooksPaneView());
  CHECK(pane != nullptr);
  TreeList& notebooks = *pane->GetTree();
  TreeListNode* inbox = nullptr;
  for (TreeListNode* node = notebooks.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (node->GetText() == QStringLiteral("Inbox")) inbox = node;
  CHECK(inbox != nullptr);
  // The old selection goes first, so that Inbox is the only row selected and the view asked for
  // below belongs to it.
  notebooks.ClearSelection();
  inbox->SetSelected(true);
  CHECK(window->As<WindowViewHost>().GetActiveView() != nullptr);
  window->As<MainWindowRole>().GetWindowSession()->SetPaneVisible(WindowPane::Tags, true);
  // Lets queued events run before the list is looked up and read. The same is done after each save
  // and after the close.
  QApplication::processEvents();
  auto* tags = window->findChild<TreeListView*>(QStringLiteral("TagsList"));
  CHECK(tags != nullptr);
  // Asks whether the list would show whenever the window does, so a dock that is still hidden
  // fails here.
  CHECK(tags->isVisibleTo(window));
  // The top rows run by falling count: 3, 1, 0. Projects stays at 0 because no note carries it by
  // itself; the 101 belong to its child alone.
  const QStringList expected = {"Work 3", "Home 1", "Projects 0", "  Children 101"};
  CHECK(RowsWithCounts(*tags->GetTreeList()) == expected);
  // The count column fits the widest count of every row, shown or not.
  TreeList& tree = *tags->GetTreeList();
  int widest = 0;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    widest = std::max(widest, tags->sizeHintForIndex(tree.IndexFromNode(node, 1)).width());
  // Work, Home and Projects are the first three rows of the walk, so two steps from the first
  // reach Projects.
  CHECK(!tree.GetFirstNode()->GetNext()->GetNext()->IsExpanded());
  // Keeps the width check below meaningful. If the minimum width or the first row's "3" were as
  // wide as "101", the column would fit without the nested row being measured.
  CHECK(widest >
        std::max(tree.GetColumn(1)->GetMinWidth(),
                 tags->sizeHintForIndex(tree.IndexFromNode(tree.GetFirstNode(), 1)).width()));
  CHECK(tags->columnWidth(1) >= widest);
  // Saves that leave the tags alone or change counts only keep the rows, expanded or not.
  TreeListNode* projects = tree.GetFirstNode()->GetNext()->GetNext();
  projects->SetExpanded(true);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  // An empty tags string means a save that changes only the title. The events are run before
  // returning, so the rows can be compared straight away.
  const auto save = [&](KestrinCore::Note* note, const QString& tags) {
    NoteFacade facade(note, &manager);
    if (tags.isEmpty())
      facade.SetTitle(QStringLiteral("Saved again"));
    else
      facade.SetTags(tags);
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
    QApplication::processEvents();
  };
  save(notes[0], QString());
  // Home rises from 1 to 2 and Work stays at 3, so the order holds and the rows may stay.
  save(notes[1], QStringLiteral("Work, Home"));
  CHECK(RowsWithCounts(tree) == QStringList({"Work 3", "Home 2", "Projects 0", "  Children 101"}));
  CHECK(tree.GetFirstNode()->GetNext()->GetNext() == projects);
  CHECK(tree.GetFirstNode()->GetNext()->GetNext()->IsExpanded());
  // A count that reorders the rows makes them anew.
  save(notes[2], QStringLiteral("Home"));
  CHECK(RowsWithCounts(tree) == QStringList({"Home 3", "Work 2", "Projects 0", "  Children 100"}));
  // Closing the notebook empties the pane.
  CHECK(GetOpenCoreSessions()->Close(session->GetId()));
  QApplication::processEvents();
  CHECK(tags->GetTreeList()->GetFirstNode() == nullptr);
  // Stands last, so leaving the function earlier keeps whatever message is there.
  inspectionFailure.clear();
}

TEST(TagsPaneProgramTest, TheWindowsTagsDockShowsTheNotebooksTagsAndEmptiesOnClose) {
  // The child process starts the test binary afresh instead of going on from a fork, so the
  // program's application is set up in a clean process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The program runs in the child only. Its result becomes the exit code through std::exit, and 0
  // is the one that passes.
  EXPECT_EXIT(std::exit(RunProgramAndInspect(&InspectTagsPane)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
