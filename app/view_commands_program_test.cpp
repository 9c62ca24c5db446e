// The View commands through the program's real start: a real notebook opens in the first main
// window, and "View.InsertNote" and "View.Sort" travel the program's routing (application,
// window, view) to the view's own commands. The run happens in a process of its own, as the
// browser engine starts once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/command_routing.h"
#include "bridge/core_strings.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
namespace {

struct Outcome {
  QString failure = QStringLiteral("did not run");
  QStringList afterInsert;
  QString undoInfo;
  QStringList afterUndo;
  QStringList afterSort;
  int sortEvents = 0;
};

class SortListener final : public WorkspaceEventListener {
 public:
  void OnChildNotesSorted(const ChildNotesSortedEventArgs&) override { ++events; }
  int events = 0;
};

KestrinCore::EntityManager* notebook = nullptr;

// The row's note title: the tree paints its texts from the notes.
QString Text(const TreeListNode* node) {
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  return id != nullptr && notebook != nullptr ? NoteFacade::FromNoteId(*notebook, *id).GetTitle()
                                              : QString();
}

// The titles of the tree's rows, indented a blank a level.
QStringList Rows(const TreeList& tree) {
  QStringList rows;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel(), u' ') + Text(node);
  return rows;
}

TreeListNode* FindRow(const TreeList& tree, const QString& text) {
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (Text(node) == text) return node;
  return nullptr;
}

void Focus(TreeListNode* node) {
  TreeList* tree = node->GetTreeList();
  tree->ClearSelection();
  node->SetSelected(true);
  tree->SetFocusedNode(node);
}

#define CHECK(condition)                      \
  if (!(condition)) {                         \
    outcome.failure = QStringLiteral(#condition); \
    return;                                   \
  }

void RunCommands(Outcome& outcome) {
  // The notebook: a section "Tasks" with "Alpha", "Beta" (children "zeta", "eta") and "Gamma".
  const QString file = QDir::current().filePath(QStringLiteral("Commands.knb"));
  {
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section = CreateSection(manager, GetUserRootSectionGroupId(),
                                                  QStringLiteral("Tasks"),
                                                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    auto add = [&](const char* title, KestrinCore::Note* parent) {
      KestrinCore::Note* note = builder->AddLastChild(parent, GetDefaultNoteTemplateId());
      note->SetTitle(*ToCoreString(QString::fromLatin1(title)));
      return note;
    };
    add("Alpha", outline->GetRoot());
    KestrinCore::Note* beta = add("Beta", outline->GetRoot());
    add("zeta", beta);
    add("eta", beta);
    add("Gamma", outline->GetRoot());
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  GetSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  CHECK(windows != nullptr && windows->GetCount() == 1);
  auto* window = dynamic_cast<TMain*>(windows->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  notebook = &manager;
  KestrinCore::Section* section = manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  CHECK(section != nullptr);
  View* view = window->GetWindow()->FindSectionView(session, section->GetId());
  CHECK(view != nullptr);
  window->GetWindow()->ActivateView(view);
  QApplication::processEvents();
  ViewFrameCore* frame = view->GetFrameCore();
  CHECK(frame != nullptr);
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr);
  tree->FullExpand();
  TreeListNode* beta = FindRow(*tree, QStringLiteral("Beta"));
  CHECK(beta != nullptr);

  // The outline has the focus with Beta selected: the note goes after Beta, its title open.
  frame->ActivateList(NoteListKind::kOutline);
  Focus(beta);
  QApplication::processEvents();
  ExecuteCommand("View.InsertNote", nullptr);
  // The title's in-place editor opens from the event loop; the title column's editor factory
  // keeps an attribute object that the insert's commit let go of, so the loop is not run here.
  outcome.afterInsert = Rows(*tree);
  if (view->GetActiveNoteList()->IsEditing()) view->GetActiveNoteList()->CancelEdit();
  outcome.undoInfo = QString::fromUtf8(manager.GetRevisionService()->GetUndoActionInfo().c_str());
  CHECK(manager.GetRevisionService()->Undo());
  frame->RebuildOutlineTree();
  tree = frame->GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();
  outcome.afterUndo = Rows(*tree);

  // Sorting Beta puts its children in order and tells the workspace.
  SortListener listener;
  GetSharedMainCore()->GetWorkspaceEventDispatcher()->AddListener(&listener);
  Focus(FindRow(*tree, QStringLiteral("Beta")));
  ExecuteCommand("View.Sort", nullptr);
  GetSharedMainCore()->GetWorkspaceEventDispatcher()->RemoveListener(&listener);
  outcome.sortEvents = listener.events;
  frame->RebuildOutlineTree();
  tree = frame->GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();
  outcome.afterSort = Rows(*tree);
  outcome.failure.clear();
}

int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunCommands(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    ASSERT_EQ(outcome.afterInsert.size(), 6);
    EXPECT_EQ(outcome.afterInsert.mid(0, 4),
              (QStringList{"Alpha", "Beta", " zeta", " eta"}));
    EXPECT_EQ(outcome.afterInsert[5], QStringLiteral("Gamma"));
    EXPECT_EQ(outcome.undoInfo, QStringLiteral("View.InsertNote"));
    EXPECT_EQ(outcome.afterUndo, (QStringList{"Alpha", "Beta", " zeta", " eta", "Gamma"}));
    EXPECT_EQ(outcome.afterSort, (QStringList{"Alpha", "Beta", " eta", " zeta", "Gamma"}));
    EXPECT_EQ(outcome.sortEvents, 1);
  });
}

TEST(ViewCommandProgramTest, InsertAndSortRunThroughTheProgramsRouting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
