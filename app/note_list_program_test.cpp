// The note lists of a view frame through the program's real start: a notebook with nested notes
// named on the command line opens into the first main window, whose frame shows the notes in its
// outline with their icons and keeps them up to date: a note another window's inserter makes
// appears without a rebuild, and a rebuild asked for in a background view runs once the view is
// activated.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "api/core_values.h"
#include "api/note.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "commands/window_roles.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/note_list_appearance.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_inserters.h"
#include "panes/note_list_pane_presenter.h"
#include "panes/tree_editor_hint.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_opening.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace note_list_program_test {

struct Seen {
  bool framed = false;
  QStringList rows;          // the outline's titles, two blanks a level, every row
  QStringList expandedRows;  // after the first row was expanded and the tree rebuilt
  bool imagesShown = false;
  bool iconsMatch = false;
  QStringList afterOtherWindowInsert;
  bool noRebuildForInsert = false;
  bool pendingInBackground = false;
  bool ranOnActivation = false;
};

// The rows of the tree as the Title column shows them, expanded or not.
QStringList Rows(TreeList& tree) {
  QStringList rows;
  TreeListColumn* title = FindColumnForSystemAttribute(tree, SystemAttributeIndex::kTitle);
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel() * 2, u' ') + tree.GetCellText(node, title);
  return rows;
}

TreeListNode* RowTitled(TreeList& tree, const QString& text) {
  TreeListColumn* title = FindColumnForSystemAttribute(tree, SystemAttributeIndex::kTitle);
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (tree.GetCellText(node, title) == text) return node;
  return nullptr;
}

View* ViewTitled(MainWindowRole& window, const QString& title) {
  for (View* view : window.GetWindow()->GetViews())
    if (view->GetTitle() == title) return view;
  return nullptr;
}

void MakeNotebook(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  ASSERT_TRUE(made && made->IsValid());
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
  manager->BeginTransaction();
  for (const char* title : {"Garden", "Kitchen"}) {
    KestrinCore::Section* section =
        CreateSection(*manager, GetUserRootSectionGroupId(), QString::fromLatin1(title),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    if (QLatin1String(title) != QLatin1String("Garden")) continue;
    KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    auto add = [&](KestrinCore::Note* parent, const char* text) {
      KestrinCore::Note* note = builder->AddLastChild(parent, GetDefaultNoteTemplateId());
      note->SetTitle(*ToCoreString(QString::fromLatin1(text)));
      return note;
    };
    KestrinCore::Note* plan = add(outline->GetRoot(), "Plan");
    add(plan, "Soil");
    add(add(plan, "Seeds"), "Tomatoes");
    add(outline->GetRoot(), "Harvest");
  }
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
}

void Inspect(Seen& seen) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  MainCore* whole = ProgramSharedMain()->GetActiveMainForm();
  MainWindowRole* window = RoleOf<MainWindowRole>(whole);
  ASSERT_NE(window, nullptr);
  View* garden = ViewTitled(*window, QStringLiteral("Garden"));
  View* kitchen = ViewTitled(*window, QStringLiteral("Kitchen"));
  ASSERT_TRUE(garden != nullptr && kitchen != nullptr);
  window->GetWindow()->ActivateView(garden);
  auto* frame = dynamic_cast<TViewFrame*>(garden->GetFrameCore());
  ASSERT_NE(frame, nullptr);
  seen.framed = frame->ArePanesCreated() &&
                frame->GetNoteListPanePresenter(NoteListKind::kOutline) != nullptr &&
                frame->GetNoteListPanePresenter(NoteListKind::kFlatList) != nullptr;
  TreeList& tree = *frame->GetTreeList(NoteListKind::kOutline);
  seen.rows = Rows(tree);

  seen.imagesShown = tree.HasImages();
  seen.iconsMatch = true;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    seen.iconsMatch = seen.iconsMatch && tree.GetImageIndex(node) >= kStateImageOffset;

  // The expanded state is kept for the next build.
  RowTitled(tree, QStringLiteral("Plan"))->SetExpanded(true);
  frame->RebuildOutlineTree();
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (node->IsExpanded()) seen.expandedRows << tree.GetCellText(node, tree.GetColumn(0));

  // A second window on the same section makes a note under Plan.
  TreeListNode* planRow = RowTitled(tree, QStringLiteral("Plan"));
  TMain* second = CreateMainWindow(MainWindowOf(whole)->GetRegistry());
  ASSERT_NE(second, nullptr);
  // The user works in the second window now.
  second->show();
  QEvent activated(QEvent::WindowActivate);
  QCoreApplication::sendEvent(second, &activated);
  View* there = ViewTitled(second->As<MainWindowRole>(), QStringLiteral("Garden"));
  ASSERT_NE(there, nullptr);
  second->As<MainWindowRole>().GetWindow()->ActivateView(there);
  auto* otherFrame = dynamic_cast<TViewFrame*>(there->GetFrameCore());
  ASSERT_NE(otherFrame, nullptr);
  TreeList& otherTree = *otherFrame->GetTreeList(NoteListKind::kOutline);
  TreeListNode* reference = RowTitled(otherTree, QStringLiteral("Plan"));
  ASSERT_NE(reference, nullptr);
  otherTree.ClearSelection();
  reference->SetSelected(true);
  otherTree.SetFocusedNode(reference);
  ASSERT_NE(CreateNoteListInserter(otherFrame)
                ->InsertAndSelect(GetDefaultNoteTemplateId(), QStringLiteral("Compost"),
                                  NodeInsertPosition::LastChild),
            nullptr);
  ASSERT_EQ(frame->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
  seen.afterOtherWindowInsert = Rows(tree);
  // A rebuild would have made every row anew.
  seen.noRebuildForInsert =
      RowTitled(tree, QStringLiteral("Plan")) == planRow &&
      !frame->GetNoteListPanePresenter(NoteListKind::kOutline)->IsRebuildPending();
  second->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A rebuild for the Garden section while Kitchen is shown waits for Garden's activation.
  window->GetWindow()->ActivateView(kitchen);
  ChildNotesSortedEventArgs sorted(garden->GetCoreSession(), garden->GetSectionId(),
                                   *GetNullUuid());
  GetSharedMainCore()->GetWorkspaceEventDispatcher()->Raise(
      &WorkspaceEventListener::OnChildNotesSorted, sorted);
  NoteListPanePresenter* presenter = frame->GetNoteListPanePresenter(NoteListKind::kOutline);
  seen.pendingInBackground = presenter->IsRebuildPending();
  window->GetWindow()->ActivateView(garden);
  seen.ranOnActivation = !presenter->IsRebuildPending() && Rows(tree).size() == 6;
}

TEST(ViewFrameNoteListProgramTest, TheStartedNotebooksNotesShowInTheOutlineAndFollowChanges) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));

  ProgramRegistry registry;
  RegisterProgram(registry);
  Seen seen;
  registry.SetRun([&seen] {
    MakeNotebook(QDir::current().absoluteFilePath("Garden.knb"));
    Inspect(seen);
  });
  char program[] = "kestrin";
  char notebook[] = "Garden.knb";
  char* argv[] = {program, notebook, nullptr};
  EXPECT_EQ(RunProgram(2, argv, registry), 0);
  QDir::setCurrent(previous);

  EXPECT_TRUE(seen.framed);
  EXPECT_EQ(seen.rows, QStringList({"Plan", "  Soil", "  Seeds", "    Tomatoes", "Harvest"}));
  EXPECT_TRUE(seen.imagesShown);
  EXPECT_TRUE(seen.iconsMatch);
  EXPECT_EQ(seen.expandedRows, QStringList({"Plan"}));
  EXPECT_EQ(seen.afterOtherWindowInsert,
            QStringList({"Plan", "  Soil", "  Seeds", "    Tomatoes", "  Compost", "Harvest"}));
  EXPECT_TRUE(seen.noRebuildForInsert);
  EXPECT_TRUE(seen.pendingInBackground);
  EXPECT_TRUE(seen.ranOnActivation);
}

// The rich comment hint over a note of the started program, while the hidden application
// object holds hints back and after it lets them show again.
int RunHintScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  bool framed = false;
  bool shownWhileHeld = true;
  bool shownAfter = false;
  const int result = RunRealProgram([&] {
    const QString file = QDir::current().filePath(QStringLiteral("Hints.knb"));
    MakeTasksNotebook(file, QStringLiteral("Walk"));
    TMain* window = StartFirstMainWindow();
    if (window == nullptr || !OpenOrCreateNotebookFile(file, true, QString())) return;
    QCoreApplication::processEvents();
    View* view = window->As<MainWindowRole>().GetWindow()->GetActiveView();
    ViewFrameCore* frame = view != nullptr ? view->GetFrameCore() : nullptr;
    TreeList* tree = frame != nullptr ? frame->GetTreeList(NoteListKind::kOutline) : nullptr;
    TreeListView* list = tree != nullptr ? tree->GetView() : nullptr;
    if (list == nullptr || tree->GetFirstNode() == nullptr) return;
    framed = true;
    TreeListColumn* title = FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle);
    GetSharedMainCore()->SetFirstFlag(true);
    ShowCommentHint(*list, tree->GetFirstNode(), title, QStringLiteral("a comment"));
    shownWhileHeld = HasTreeEditorHint() && GetTreeEditorHint()->isVisible();
    GetSharedMainCore()->SetFirstFlag(false);
    ShowCommentHint(*list, tree->GetFirstNode(), title, QStringLiteral("a comment"));
    shownAfter = HasTreeEditorHint() && GetTreeEditorHint()->isVisible();
    HideTreeEditorHint();
  });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(framed);
    EXPECT_FALSE(shownWhileHeld);
    EXPECT_TRUE(shownAfter);
  });
}

TEST(ViewFrameNoteListProgramTest, CommentHintsWaitWhileTheApplicationHoldsHintsBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunHintScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace note_list_program_test
}  // namespace Kestrin
