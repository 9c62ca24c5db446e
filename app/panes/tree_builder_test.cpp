#include "panes/tree_builder.h"

#include <gtest/gtest.h>

#include "panes/note_list_test_frame.h"
#include "sessions/outline_session.h"
#include "sessions/view_session.h"

namespace Kestrin {
namespace {

using TreeBuilderTest = NoteListTest;

TEST_F(TreeBuilderTest, ARebuildRestoresTheExpandedNotesTheFocusAndTheTopRow) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  AddNote(QStringLiteral("A1"), a);
  AddNote(QStringLiteral("A2"), a);
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  AddNote(QStringLiteral("B1"), b);
  KestrinCore::Note* c = AddNote(QStringLiteral("C"));
  for (int i = 0; i < 40; ++i) AddNote(QStringLiteral("Filler %1").arg(i));
  ViewImpl& view = MakeView();
  frame->form.show();
  TreeList& tree = frame->trees[NoteListKind::kOutline];

  RebuildOutlineTreeCollapsed(*frame);
  ASSERT_EQ(Rows(tree, Manager()), StoredRows(Manager(), sectionId.Get()));
  StoreNodeExpandedState(*view.GetOutlineSession(), RowOf(tree, a), true);
  StoreNodeExpandedState(*view.GetOutlineSession(), RowOf(tree, b), false);
  // The focus below the top row, as the focused row is shown after the build.
  view.GetViewSession()->SetActiveNoteId(c->GetId());
  view.GetViewSession()->SetTopVisibleNoteId(b->GetId());

  RebuildOutlineTreeCollapsed(*frame);
  EXPECT_TRUE(RowOf(tree, a)->IsExpanded());
  EXPECT_FALSE(RowOf(tree, b)->IsExpanded());
  EXPECT_EQ(tree.GetFocusedNode(), RowOf(tree, c));
  EXPECT_EQ(tree.GetSelectionCount(), 0);
  EXPECT_EQ(frame->GetTopVisibleNode(&tree), RowOf(tree, b));

  // Notes that are gone: the first row takes the focus and the top, and nothing is selected.
  const AutoUuid gone(AddNote(QStringLiteral("Gone"))->GetId());
  view.GetViewSession()->SetActiveNoteId(gone.Get());
  view.GetViewSession()->SetTopVisibleNoteId(gone.Get());
  Manager().GetNoteRepository()->Remove(Manager().GetNoteRepository()->Find(gone.Get()));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  RebuildOutlineTreeCollapsed(*frame);
  EXPECT_EQ(tree.GetFocusedNode(), tree.GetFirstNode());
  EXPECT_EQ(tree.GetSelectionCount(), 0);
  EXPECT_EQ(frame->GetTopVisibleNode(&tree), tree.GetFirstNode());
}

TEST_F(TreeBuilderTest, AnEmptySectionLeavesNoRowsAndNoFocus) {
  MakeView();
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  tree.GetRoot()->AddChild();
  tree.SetFocusedNode(tree.GetFirstNode());
  RebuildOutlineTreeCollapsed(*frame);
  EXPECT_EQ(tree.GetTopCount(), 0);
  EXPECT_EQ(tree.GetFocusedNode(), nullptr);
}

TEST_F(TreeBuilderTest, AHoistedNoteShowsOnlyItsSubtreeWithTheFirstItemAtTheTop) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* a1 = AddNote(QStringLiteral("A1"), a);
  AddNote(QStringLiteral("A11"), a1);
  AddNote(QStringLiteral("B"));
  ViewImpl& view = MakeView();
  view.GetOutlineSession()->SetNoteId(a1->GetId());
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  RebuildOutlineTreeCollapsed(*frame);
  const std::vector<std::string> rows = Rows(tree, Manager());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(tree.GetFirstNode()->GetLevel(), 0);
  EXPECT_TRUE(rows == std::vector<std::string>({"A1/0", "A11/1"}) ||
              rows == std::vector<std::string>({"A11/0"}));
}

TEST_F(TreeBuilderTest, RebuildingWithIdsSelectsTheFoundNotesAndKeepsTheFocus) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  KestrinCore::Note* c = AddNote(QStringLiteral("C"));
  ViewImpl& view = MakeView();
  view.GetViewSession()->SetActiveNoteId(a->GetId());
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  RebuildOutlineTree(*frame, {AutoUuid(b->GetId()), GetSystemAttributeUuid(3), AutoUuid(c->GetId())});
  EXPECT_EQ(tree.GetSelections(), std::vector<TreeListNode*>({RowOf(tree, b), RowOf(tree, c)}));
  EXPECT_EQ(tree.GetFocusedNode(), RowOf(tree, a));
}

TEST_F(TreeBuilderTest, AListenerHearsOfEveryRowWithItsNote) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  AddNote(QStringLiteral("A1"), a);
  AddNote(QStringLiteral("B"));
  struct Recorder : TreeBuilderEventListener {
    void NodeAdded(TreeListNode* node, TreeList*, KestrinCore::EntityManager*) override {
      added.push_back(IsNoteNode(node));
    }
    std::vector<bool> added;
  } recorder;
  TreeList tree;
  TreeBuilder builder(&Manager(), sectionId.Get(), &tree, nullptr, nullptr);
  builder.SetListener(&recorder);
  builder.Build();
  EXPECT_EQ(recorder.added, std::vector<bool>({true, true, true}));
  EXPECT_EQ(tree.GetFocusedNode(), tree.GetFirstNode());
  EXPECT_FALSE(tree.IsUpdating());
}

}  // namespace
}  // namespace Kestrin
