// Notes leaving a view's section through the program's real start: the note lists of every
// frame that shows the source or the target section follow the move. Deleting to the Trash keeps
// the focus on the note after the deleted one and leaves the Trash view's rebuild for its
// activation; moving a hoisted branch away ends the hoisting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "api/core_values.h"
#include "api/note.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "commands/main_window_role.h"
#include "commands/window_roles.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_pane_presenter.h"
#include "panes/note_moves.h"
#include "program_registration.h"
#include "sessions/core_lookups.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_opening.h"
#include "sessions/outline_session.h"
#include "sessions/view.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace note_moves_program_test {

// The test gives the program a run function. Inside it MakeNotebook writes a notebook of two
// sections, then Inspect brings up the main form, deletes and moves notes, and records what it
// finds in Seen. The expectations are read from Seen after RunProgram has returned, so a fatal
// assertion inside Inspect ends only Inspect. Each flag therefore starts at the value its
// expectation rejects, and a step that was not reached counts as a failure. The steps build on
// each other: Soil is deleted first, so Plan later arrives in Kitchen with Seeds alone.
struct Seen {
  bool framed = false;
  QString focusedAfterDelete;
  bool flatListPending = false;
  bool trashPending = false;
  bool trashShowsDeleted = false;
  bool hoistedBefore = false;
  bool hoistedAfter = true;
  QStringList kitchenRows;
};

// A null node gives an empty title, so a list without a focused node shows up as a failed
// comparison with "Seeds" and not as a crash.
QString TitleOf(TreeList& tree, TreeListNode* node) {
  if (node == nullptr) return QString();
  return tree.GetCellText(node, FindColumnForSystemAttribute(tree, SystemAttributeIndex::kTitle));
}

// Each level indents by two spaces, so Seeds at level 1 reads "  Seeds" and one comparison covers
// titles, order and depth.
QStringList Rows(TreeList& tree) {
  QStringList rows;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel() * 2, u' ') + TitleOf(tree, node);
  return rows;
}

// The first match in row order wins, which is enough because the notebook's titles are all
// different.
TreeListNode* RowTitled(TreeList& tree, const QString& text) {
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (TitleOf(tree, node) == text) return node;
  return nullptr;
}

// Deleting and moving work on the selection, so it is cleared first to leave this note as the only
// one. The node must not be null.
void SelectOnly(TreeList& tree, TreeListNode* node) {
  tree.ClearSelection();
  node->SetSelected(true);
  tree.SetFocusedNode(node);
}

View* ViewTitled(MainWindowRole& window, const QString& title) {
  for (View* view : window.GetWindow()->GetViews())
    if (view->GetTitle() == title) return view;
  return nullptr;
}

// Null when the view has no frame core or one of another type; Inspect asserts all three frames
// before it uses them.
TViewFrame* FrameOf(View* view) { return dynamic_cast<TViewFrame*>(view->GetFrameCore()); }

void MakeNotebook(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  ASSERT_TRUE(made && made->IsValid());
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
  manager->BeginTransaction();
  for (const char* title : {"Garden", "Kitchen"}) {
    KestrinCore::Section* section =
        CreateSection(*manager, GetUserRootSectionGroupId(), QString::fromLatin1(title),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    // Kitchen gets no notes, so whatever rows it shows at the end came from the move.
    if (QLatin1String(title) != QLatin1String("Garden")) continue;
    KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    // Each note goes in as the last child, so the order of the calls is the order of the rows:
    // Soil comes before Seeds, which makes Seeds the note after the deleted one.
    auto add = [&](KestrinCore::Note* parent, const char* text) {
      KestrinCore::Note* note = builder->AddLastChild(parent, GetDefaultNoteTemplateId());
      note->SetTitle(*ToCoreString(QString::fromLatin1(text)));
      return note;
    };
    KestrinCore::Note* plan = add(outline->GetRoot(), "Plan");
    add(plan, "Soil");
    add(plan, "Seeds");
    add(outline->GetRoot(), "Harvest");
  }
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
}

void Inspect(Seen& seen) {
  ProgramSharedMain()->FormCreate();
  // Delivers what creating the form has posted before the window and its views are looked up.
  QCoreApplication::sendPostedEvents();
  MainWindowRole* window = RoleOf<MainWindowRole>(ProgramSharedMain()->GetActiveMainForm());
  ASSERT_NE(window, nullptr);
  View* garden = ViewTitled(*window, QStringLiteral("Garden"));
  View* kitchen = ViewTitled(*window, QStringLiteral("Kitchen"));
  ASSERT_TRUE(garden != nullptr && kitchen != nullptr);
  View* trash =
      window->GetWindow()->FindSectionView(garden->GetCoreSession(), GetDeletedNotesSectionId());
  ASSERT_NE(trash, nullptr);
  window->GetWindow()->ActivateView(garden);
  TViewFrame* frame = FrameOf(garden);
  ASSERT_TRUE(frame != nullptr && FrameOf(kitchen) != nullptr && FrameOf(trash) != nullptr);
  seen.framed = frame->ArePanesCreated();
  TreeList& tree = *frame->GetTreeList(NoteListKind::kOutline);
  // Soil and Seeds are children of Plan, so their parent is opened before Soil is selected and
  // focused.
  RowTitled(tree, QStringLiteral("Plan"))->SetExpanded(true);

  // Soil goes to the Trash: Seeds, the next note, keeps the focus.
  SelectOnly(tree, RowTitled(tree, QStringLiteral("Soil")));
  DeleteSelectedNotes(*frame);
  // The focus and the pending flags are read only after the events posted by the deletion have
  // been handled.
  QCoreApplication::sendPostedEvents();
  seen.focusedAfterDelete = TitleOf(tree, tree.GetFocusedNode());
  seen.flatListPending =
      frame->GetNoteListPanePresenter(NoteListKind::kFlatList)->IsRebuildPending();
  NoteListPanePresenter* trashList =
      FrameOf(trash)->GetNoteListPanePresenter(NoteListKind::kOutline);
  // Has to be read before the Trash view is activated: the same flag is expected to be true here
  // and false afterwards.
  seen.trashPending = trashList->IsRebuildPending();
  window->GetWindow()->ActivateView(trash);
  // A cleared flag alone would not show that the note arrived, so the row itself is looked for
  // too.
  seen.trashShowsDeleted = !trashList->IsRebuildPending() &&
                           RowTitled(*FrameOf(trash)->GetTreeList(NoteListKind::kOutline),
                                     QStringLiteral("Soil")) != nullptr;

  // Garden hoisted on Plan; Plan moves to Kitchen.
  window->GetWindow()->ActivateView(garden);
  SelectOnly(tree, RowTitled(tree, QStringLiteral("Plan")));
  CommandArgs none;
  garden->Execute("View.ToggleHoist", &none);
  // Recorded to prove that the hoisting took hold; without it, a toggle that did nothing would
  // also satisfy the check after the move.
  seen.hoistedBefore = garden->GetOutlineSession()->HasNoteId();
  // Looked up again after the toggle, so the test does not depend on row nodes surviving the
  // hoisting.
  TreeListNode* plan = RowTitled(tree, QStringLiteral("Plan"));
  ASSERT_NE(plan, nullptr);
  SelectOnly(tree, plan);
  ASSERT_TRUE(MoveSelectionFromView(*frame, *FrameOf(kitchen), nullptr, false, false));
  QCoreApplication::sendPostedEvents();
  seen.hoistedAfter = garden->GetOutlineSession()->HasNoteId();
  // The test never activates Kitchen itself, so these rows show that the target's list follows the
  // move while another view was the one activated.
  seen.kitchenRows = Rows(*FrameOf(kitchen)->GetTreeList(NoteListKind::kOutline));
}

TEST(NoteMovesProgramTest, ListsOfTheSourceAndTargetSectionsFollowMovesAndDeletions) {
  QTemporaryDir folder;
  // Taken before the program's home is prepared and put back after the run, so a changed current
  // directory does not carry over to other tests in the process.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));

  ProgramRegistry registry;
  RegisterProgram(registry);
  Seen seen;
  registry.SetRun([&seen] {
    // Written before the main form is created, under the same relative name that the program gets
    // as its argument.
    MakeNotebook(QDir::current().absoluteFilePath("Garden.knb"));
    Inspect(seen);
  });
  // Writable arrays, because argv holds non-const pointers; the closing null is not part of the
  // count of 2.
  char program[] = "kestrin";
  char notebook[] = "Garden.knb";
  char* argv[] = {program, notebook, nullptr};
  EXPECT_EQ(RunProgram(2, argv, registry), 0);
  QDir::setCurrent(previous);

  EXPECT_TRUE(seen.framed);
  EXPECT_EQ(seen.focusedAfterDelete, QStringLiteral("Seeds"));
  EXPECT_TRUE(seen.flatListPending);
  EXPECT_TRUE(seen.trashPending);
  EXPECT_TRUE(seen.trashShowsDeleted);
  EXPECT_TRUE(seen.hoistedBefore);
  EXPECT_FALSE(seen.hoistedAfter);
  // Soil is missing because it went to the Trash earlier, and Harvest stayed in Garden because
  // only Plan was selected.
  EXPECT_EQ(seen.kitchenRows, QStringList({"Plan", "  Seeds"}));
}

}  // namespace note_moves_program_test
}  // namespace Kestrin
