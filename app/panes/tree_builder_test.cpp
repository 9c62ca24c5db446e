#include "panes/tree_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "api/note_destination.h"
#include "api/outline_service.h"
#include "panes/note_list_inserters.h"
#include "panes/note_list_test_frame.h"
#include "panes/note_moves.h"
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

  // Notes of the view session that are gone: the outline keeps the focus and the top row it
  // showed, and selects nothing that was not selected.
  const AutoUuid gone(AddNote(QStringLiteral("Gone"))->GetId());
  view.GetViewSession()->SetActiveNoteId(gone.Get());
  view.GetViewSession()->SetTopVisibleNoteId(gone.Get());
  Manager().GetNoteRepository()->Remove(Manager().GetNoteRepository()->Find(gone.Get()));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  RebuildOutlineTreeCollapsed(*frame);
  EXPECT_EQ(tree.GetFocusedNode(), RowOf(tree, c));
  EXPECT_EQ(tree.GetSelectionCount(), 0);
  EXPECT_EQ(frame->GetTopVisibleNode(&tree), RowOf(tree, b));

  // Nothing shown before and nothing named: the first row takes the focus and the top.
  tree.Clear();
  RebuildOutlineTreeCollapsed(*frame);
  EXPECT_EQ(tree.GetFocusedNode(), tree.GetFirstNode());
  EXPECT_EQ(tree.GetSelectionCount(), 0);
  EXPECT_EQ(frame->GetTopVisibleNode(&tree), tree.GetFirstNode());
}

// A step that takes the focused, selected note away (an undone insertion) hands the focus and
// the selection to its next sibling, else the one before, else its parent; the top row stays.
TEST_F(TreeBuilderTest, ARebuildWithoutTheFocusedNoteSelectsItsNeighbourWhereTheListWas) {
  struct Case {
    std::vector<const char*> children;  // of the case's group, "P1" under "P"
    const char* removed;
    const char* chosen;
  };
  const std::vector<Case> cases = {
      {{"A", "B", "C"}, "B", "C"}, {{"A", "B", "C"}, "C", "B"}, {{"P", "P1"}, "P1", "P"}};
  ViewImpl& view = MakeView();
  std::vector<std::map<std::string, KestrinCore::Note*>> notes(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    KestrinCore::Note* group = AddNote(QStringLiteral("Group %1").arg(i));
    view.GetOutlineSession()->GetHeading(group->GetId()).SetExpanded(true);
    for (const char* title : cases[i].children) {
      const bool child = std::string(title) == "P1";
      notes[i][title] = AddNote(QString::fromLatin1(title), child ? notes[i]["P"] : group);
    }
    if (notes[i].count("P"))
      view.GetOutlineSession()->GetHeading(notes[i]["P"]->GetId()).SetExpanded(true);
    for (int j = 0; j < 30; ++j) AddNote(QStringLiteral("Filler %1 %2").arg(i).arg(j));
  }
  frame->form.show();
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    RebuildOutlineTreeCollapsed(*frame);
    TreeListNode* removed = RowOf(tree, notes[i][cases[i].removed]);
    ASSERT_NE(removed, nullptr);
    tree.ClearSelection();
    tree.SetFocusedNode(removed);
    removed->SetSelected(true);
    TreeListNode* top = removed->GetParent()->IsRoot() ? removed : removed->GetParent();
    while (!top->GetParent()->IsRoot()) top = top->GetParent();
    tree.SetTopNode(top);
    ASSERT_EQ(frame->GetTopVisibleNode(&tree), top);
    const AutoUuid topId(*GetNodeNoteId(top));
    // The view session names the note shown last, which goes with the step.
    view.GetViewSession()->SetActiveNoteId(notes[i][cases[i].removed]->GetId());

    Manager().GetNoteRepository()->Remove(notes[i][cases[i].removed]);
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    RebuildOutlineTreeCollapsed(*frame);
    TreeListNode* chosen = RowOf(tree, notes[i][cases[i].chosen]);
    EXPECT_EQ(tree.GetFocusedNode(), chosen);
    EXPECT_EQ(tree.GetSelections(), std::vector<TreeListNode*>({chosen}));
    EXPECT_EQ(frame->GetTopVisibleNode(&tree), FindNodeForNote(tree, topId.Get()));
  }
}

TEST_F(TreeBuilderTest, TheNotesAStepBroughtBackAreTheNewRowsBelowBranchesReadBefore) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  AddNote(QStringLiteral("A1"), a);
  AddNote(QStringLiteral("B"));
  ViewImpl& view = MakeView();
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  RebuildOutlineTreeCollapsed(*frame);
  const MadeRowNotes before(tree);
  EXPECT_TRUE(before.AddedIn(tree).empty());

  // A's branch was never read: its rows are new to the tree, not brought back.
  const KestrinCore::Note* c = AddNote(QStringLiteral("C"));
  AddNote(QStringLiteral("A2"), a);
  view.GetOutlineSession()->GetHeading(a->GetId()).SetExpanded(true);
  RebuildOutlineTreeCollapsed(*frame);
  ASSERT_NE(RowOf(tree, a)->GetCount(), 0);
  const std::vector<AutoUuid> added = before.AddedIn(tree);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(UuidEquals(added[0].Get(), c->GetId()));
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
  RebuildOutlineTree(*frame,
                     {AutoUuid(b->GetId()), GetSystemAttributeUuid(3), AutoUuid(c->GetId())});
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
  // A1 is heard of once its branch is read.
  EXPECT_EQ(recorder.added, std::vector<bool>({true, true}));
  tree.EnsureWhole();
  EXPECT_EQ(recorder.added, std::vector<bool>({true, true, true}));
  EXPECT_EQ(tree.GetFocusedNode(), tree.GetFirstNode());
  EXPECT_FALSE(tree.IsUpdating());
}

// "title/level" for every row made so far, as the views see them, "+" for a row whose children
// are still unread; reads nothing.
std::vector<std::string> MadeRows(TreeList& tree, KestrinCore::EntityManager& manager,
                                  const QModelIndex& parent = QModelIndex()) {
  std::vector<std::string> rows;
  for (int i = 0; i < tree.rowCount(parent); ++i) {
    const QModelIndex index = tree.index(i, 0, parent);
    const TreeListNode* node = tree.NodeFromIndex(index);
    const KestrinCore::Note* note = manager.GetNoteRepository()->Find(*GetNodeNoteId(node));
    EXPECT_EQ(tree.hasChildren(index), node->IsUnread() || tree.rowCount(index) > 0);
    rows.push_back(ToUnicodeString(&note->GetTitle()).toStdString() + "/" +
                   std::to_string(node->GetLevel()) + (node->IsUnread() ? "+" : ""));
    for (std::string& row : MadeRows(tree, manager, index)) rows.push_back(std::move(row));
  }
  return rows;
}

TEST_F(TreeBuilderTest, TheFirstFillMakesTheRowsThatCanShowAndEditsLeaveTheRestUnread) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* a1 = AddNote(QStringLiteral("A1"), a);
  AddNote(QStringLiteral("A11"), a1);
  KestrinCore::Note* a2 = AddNote(QStringLiteral("A2"), a);
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  KestrinCore::Note* b1 = AddNote(QStringLiteral("B1"), b);
  AddNote(QStringLiteral("B11"), b1);
  KestrinCore::Note* c = AddNote(QStringLiteral("C"));
  KestrinCore::Note* d = AddNote(QStringLiteral("D"));
  KestrinCore::Note* d1 = AddNote(QStringLiteral("D1"), d);
  AddNote(QStringLiteral("D2"), d);
  KestrinCore::Note* d11 = AddNote(QStringLiteral("D11"), d1);
  AddNote(QStringLiteral("D111"), d11);
  ViewImpl& view = MakeView();
  // A and B1 were left expanded, B collapsed; the focus and the top row are deep in D.
  for (const KestrinCore::Note* expanded : {a, b1})
    view.GetOutlineSession()->GetHeading(expanded->GetId()).SetExpanded(true);
  view.GetViewSession()->SetActiveNoteId(d11->GetId());
  view.GetViewSession()->SetTopVisibleNoteId(d1->GetId());
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  TreeBuilder builder(&Manager(), sectionId.Get(), &tree, view.GetOutlineSession(),
                      view.GetViewSession());
  builder.Build();

  EXPECT_FALSE(tree.IsWhole());
  EXPECT_EQ(MadeRows(tree, Manager()),
            (std::vector<std::string>{"A/0", "A1/1+", "A2/1", "B/0+", "C/0", "D/0", "D1/1",
                                      "D11/2+", "D2/1"}));
  TreeListNode* focused = tree.GetFocusedNode();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(UuidEquals(*GetNodeNoteId(focused), d11->GetId()));
  EXPECT_TRUE(tree.GetTopItem(0)->IsExpanded());
  EXPECT_FALSE(tree.GetTopItem(1)->IsExpanded());

  // A walk over every row reads the rest and finds each note once, in the stored order; a row
  // read with the rest keeps its stored expanded state, and the rows made first are kept.
  ASSERT_EQ(Rows(tree, Manager()), StoredRows(Manager(), sectionId.Get()));
  EXPECT_TRUE(tree.IsWhole());
  EXPECT_EQ(tree.GetFocusedNode(), focused);
  EXPECT_TRUE(RowOf(tree, b1)->IsExpanded());
  EXPECT_FALSE(RowOf(tree, b)->IsExpanded());

  // Edits leave the unread branches unread: a note written under one, a new row inserted under
  // one and a row moved into one each show once, where the file has them, when it is read.
  builder.Build();
  const int count = tree.GetWholeCount();
  const auto made = [&tree](const KestrinCore::Note* note) {
    return FindMadeNodeForNote(tree, note->GetId());
  };
  Manager().BeginTransaction();
  AddNote(QStringLiteral("B2"), b);
  MoveNodeNote(*frame, made(a2), made(d11), NodeInsertPosition::LastChild);
  tree.ClearSelection();
  tree.SetFocusedNode(made(a1));
  made(a1)->SetSelected(true);
  ASSERT_NE(CreateNoteListInserter(frame)->Insert(GetDefaultNoteTemplateId(), QStringLiteral("A10"),
                                                  NodeInsertPosition::FirstChild),
            nullptr);
  ASSERT_EQ(Manager().Commit(), KestrinCore::ErrorCode::Success);
  EXPECT_FALSE(tree.IsWhole());
  EXPECT_TRUE(made(b)->IsUnread());
  EXPECT_EQ(tree.GetWholeCount(), count + 2);
  EXPECT_EQ(Rows(tree, Manager()), StoredRows(Manager(), sectionId.Get()));

  // A peer's edit moves a note in the file before the rows are patched: the branch it went into
  // gives it no second row when it is read meanwhile.
  builder.Build();
  Manager().GetOutlineService()->MoveNote(c, b, KestrinCore::NoteDestination::LastChild);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  const std::vector<std::string> rows = Rows(tree, Manager());
  EXPECT_EQ(
      std::count(rows.begin(), rows.end(), "C/0") + std::count(rows.begin(), rows.end(), "C/1"), 1);
  EXPECT_EQ(rows.size(), StoredRows(Manager(), sectionId.Get()).size());
}

// "title" for each expanded row made so far; reads nothing.
std::vector<std::string> ExpandedRows(const TreeList& tree, KestrinCore::EntityManager& manager) {
  std::vector<std::string> rows;
  tree.ForEachReadRow([&](const TreeListNode* node) {
    if (!node->IsExpanded()) return;
    const KestrinCore::Note* note = manager.GetNoteRepository()->Find(*GetNodeNoteId(node));
    rows.push_back(ToUnicodeString(&note->GetTitle()).toStdString());
  });
  return rows;
}

TEST_F(TreeBuilderTest, AnOutlineLeftWithManyRowsExpandedFillsTheSameRowsFromOneWalk) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* a1 = AddNote(QStringLiteral("A1"), a);
  AddNote(QStringLiteral("A11"), a1);
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  KestrinCore::Note* b1 = AddNote(QStringLiteral("B1"), b);
  AddNote(QStringLiteral("B11"), b1);
  KestrinCore::Note* c = AddNote(QStringLiteral("C"));
  // Leaves stored as expanded (their children went) open nothing.
  std::vector<KestrinCore::Note*> leaves;
  for (int i = 0; i < 80; ++i) leaves.push_back(AddNote(QStringLiteral("C%1").arg(i), c));
  ViewImpl& view = MakeView();
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  // A, its child A1 and C were left expanded; B1 below the collapsed B too.
  for (const KestrinCore::Note* expanded : {a, a1, b1, c})
    view.GetOutlineSession()->GetHeading(expanded->GetId()).SetExpanded(true);
  const auto fill = [&] {
    TreeBuilder(&Manager(), sectionId.Get(), &tree, view.GetOutlineSession(), nullptr).Build();
    return std::make_pair(MadeRows(tree, Manager()), ExpandedRows(tree, Manager()));
  };
  const auto byBranch = fill();
  EXPECT_EQ(byBranch.second, (std::vector<std::string>{"A", "A1", "C"}));
  for (const KestrinCore::Note* leaf : leaves)
    view.GetOutlineSession()->GetHeading(leaf->GetId()).SetExpanded(true);
  EXPECT_EQ(fill(), byBranch);
  EXPECT_FALSE(tree.IsWhole());

  // The rows left unread are read as they would have been.
  tree.EnsureWhole();
  EXPECT_EQ(Rows(tree, Manager()), StoredRows(Manager(), sectionId.Get()));
  EXPECT_TRUE(RowOf(tree, b1)->IsExpanded());
}

TEST_F(TreeBuilderTest, TheNoteCountsBeforeTheRestIsReadAreThoseOfTheWholeTree) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  KestrinCore::Note* a1 = AddNote(QStringLiteral("A1"), a);
  AddNote(QStringLiteral("A11"), a1);
  AddNote(QStringLiteral("A12"), a1);
  KestrinCore::Note* a2 = AddNote(QStringLiteral("A2"), a);
  KestrinCore::Note* b = AddNote(QStringLiteral("B"));
  AddNote(QStringLiteral("B1"), b);
  ViewImpl& view = MakeView();
  view.GetOutlineSession()->GetHeading(a->GetId()).SetExpanded(true);
  TreeList& tree = frame->trees[NoteListKind::kOutline];
  NoteList& list = *frame->GetOutlineNoteList();
  // The whole section, a hoisted branch, a hoisted leaf and a hoisted id that names no note.
  const AutoUuid unknown(AddNote(QStringLiteral("Gone"))->GetId());
  Manager().GetNoteRepository()->Remove(Manager().GetNoteRepository()->Find(unknown.Get()));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  for (const KestrinCore::Uuid* hoisted :
       {GetNullUuid(), &a->GetId(), &a2->GetId(), &unknown.Get()}) {
    SCOPED_TRACE(UuidToStdString(*hoisted));
    view.GetOutlineSession()->SetNoteId(*hoisted);
    TreeBuilder builder(&Manager(), sectionId.Get(), &tree, view.GetOutlineSession(),
                        view.GetViewSession());
    builder.Build();
    ASSERT_FALSE(tree.IsWhole());
    const int notes = list.GetNoteCount();
    const int shown = list.GetVisibleNoteCount();
    EXPECT_FALSE(tree.IsWhole());
    tree.EnsureWhole();
    EXPECT_EQ(notes, tree.GetAbsoluteCount());
    EXPECT_EQ(notes, list.GetNoteCount());
    EXPECT_EQ(shown, list.GetVisibleNoteCount());
  }
}

}  // namespace
}  // namespace Kestrin
