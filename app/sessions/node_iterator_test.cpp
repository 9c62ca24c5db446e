/*
 * Builds small note trees and checks the rows, levels, outline numbers, counts and progress that
 * the iterators from CreateNodeIterator report. NoteTree makes the rows and its Walk records a
 * whole iteration as steps, so a test can compare rows with plain lists. Selection is set on the
 * rows before a walk is made, since the branch walk fixes its end on creation.
 */
#include "sessions/node_iterator.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "api/core_values.h"
#include "interop/core_conversions.h"
#include "sessions/node_data.h"

namespace Kestrin {
namespace {

// Rows named by their text, each a note row.
class NoteTree {
 public:
  // Without a parent the row goes under the root. The attached note payload is what makes the
  // walks count the row; the id is random because the tests tell rows apart by text.
  TreeListNode* Add(const QString& name, TreeListNode* parent = nullptr) {
    TreeListNode* node = (parent ? parent : tree.GetRoot())->AddChild();
    node->SetText(name);
    const CoreUuidPtr id(CreateRandomUuid());
    AttachNoteNodeData(node, *id);
    return node;
  }

  struct Step {
    QString name;
    int level;
    QString relative;
    QString absolute;
  };

  // The level and both numbers are read inside the loop, because the iterator gives them for its
  // current row only.
  std::vector<Step> Walk(NodeIteratorKind kind) {
    std::vector<Step> steps;
    const auto iterator = CreateNodeIterator(&tree, kind);
    for (TreeListNode* node = iterator->First(); node; node = iterator->Next()) {
      steps.push_back({node->GetText(), iterator->GetLevel(), iterator->GetRelativeOutlineNumber(),
                       iterator->GetOutlineNumber()});
    }
    return steps;
  }

  static QStringList Names(const std::vector<Step>& steps) {
    QStringList names;
    for (const Step& step : steps) names << step.name;
    return names;
  }

  TreeList tree;
};

TEST(NodeIteratorTest, BranchAndSelectedWalksNumberTheirRows) {
  NoteTree t;
  t.Add("A");
  TreeListNode* b = t.Add("B");
  t.Add("B1", b);
  t.Add("B2", b);
  t.Add("C");
  TreeListNode* d = t.Add("D");
  // D is selected before B on purpose: the selection list must give D, B while the walks in tree
  // order give B first.
  d->SetSelected(true);
  b->SetSelected(true);

  const auto branches = t.Walk(NodeIteratorKind::kSelectedBranches);
  ASSERT_EQ(NoteTree::Names(branches), QStringList({"B", "B1", "B2", "D"}));
  // B is the second top-level row but the first of the walk, so B2 is "1.2." relative and "2.2."
  // absolute. D is "2." relative and "4." absolute, as C is not selected.
  const QString relative[] = {"1.", "1.1.", "1.2.", "2."};
  const QString absolute[] = {"2.", "2.1.", "2.2.", "4."};
  const int levels[] = {0, 1, 1, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(branches[i].relative, relative[i]) << i;
    EXPECT_EQ(branches[i].absolute, absolute[i]) << i;
    EXPECT_EQ(branches[i].level, levels[i]) << i;
  }
  EXPECT_EQ(CreateNodeIterator(&t.tree, NodeIteratorKind::kSelectedBranches)->GetCount(), 4);

  for (NodeIteratorKind kind :
       {NodeIteratorKind::kSelectedNodes, NodeIteratorKind::kSelectionList}) {
    const auto selected = t.Walk(kind);
    EXPECT_EQ(NoteTree::Names(selected), kind == NodeIteratorKind::kSelectedNodes
                                             ? QStringList({"B", "D"})
                                             : QStringList({"D", "B"}));
    for (const auto& step : selected) EXPECT_EQ(step.level, 0);
    EXPECT_EQ(CreateNodeIterator(&t.tree, kind)->GetCount(), 2);
  }

  const auto all = t.Walk(NodeIteratorKind::kAllNodes);
  EXPECT_EQ(NoteTree::Names(all), QStringList({"A", "B", "B1", "B2", "C", "D"}));
  // Row 2 is B1. The full walk numbers it "1." without its parent's number, where the branch walk
  // above gave "1.1.".
  EXPECT_EQ(all[2].relative, "1.");
  EXPECT_EQ(all[2].level, 1);
}

TEST(NodeIteratorTest, BranchWalkOfAParentWithASelectedInnerChildKeepsTheWholeParent) {
  NoteTree t;
  TreeListNode* p = t.Add("P");
  t.Add("P1", p);
  TreeListNode* c = t.Add("C", p);
  t.Add("C1", c);
  t.Add("P3", p);
  t.Add("Q");
  p->SetSelected(true);
  // C lies inside the selected P: it must not appear twice, and P3, which follows C's subtree,
  // must still be reached.
  c->SetSelected(true);
  EXPECT_EQ(NoteTree::Names(t.Walk(NodeIteratorKind::kSelectedBranches)),
            QStringList({"P", "P1", "C", "C1", "P3"}));
  EXPECT_EQ(CreateNodeIterator(&t.tree, NodeIteratorKind::kSelectedBranches)->GetCount(), 5);

  // An only child's own number is left out of the relative numbers.
  t.tree.ClearSelection();
  c->SetSelected(true);
  // The higher index goes first; deleting P1 first would move P3 from index 2 to 1.
  t.tree.GetRoot()->GetItem(0)->GetItem(2)->Delete();
  t.tree.GetRoot()->GetItem(0)->GetItem(0)->Delete();
  const auto only = t.Walk(NodeIteratorKind::kSelectedBranches);
  ASSERT_EQ(NoteTree::Names(only), QStringList({"C", "C1"}));
  EXPECT_EQ(only[0].relative, "");
  EXPECT_EQ(only[1].relative, "1.");
}

TEST(NodeIteratorTest, WalksOverNoNoteRowsGiveNothing) {
  TreeList tree;
  TreeListNode* placeholder = tree.GetRoot()->AddChild();
  // Selected but without a note payload, so even the selection walks must pass it over.
  placeholder->SetSelected(true);
  for (NodeIteratorKind kind :
       {NodeIteratorKind::kAllNodes, NodeIteratorKind::kSelectedBranches,
        NodeIteratorKind::kSelectedNodes, NodeIteratorKind::kSelectionList}) {
    const auto iterator = CreateNodeIterator(&tree, kind);
    EXPECT_EQ(iterator->First(), nullptr) << static_cast<int>(kind);
    EXPECT_EQ(iterator->GetProgress(), 0) << static_cast<int>(kind);
  }
  // 4 is one past the last kind, kSelectionList.
  EXPECT_EQ(CreateNodeIterator(&tree, static_cast<NodeIteratorKind>(4)), nullptr);

  // Nothing selected: the selection walks are empty, the full walk is not.
  NoteTree t;
  t.Add("A");
  t.Add("B");
  EXPECT_EQ(CreateNodeIterator(&t.tree, NodeIteratorKind::kSelectedBranches)->First(), nullptr);
  EXPECT_EQ(CreateNodeIterator(&t.tree, NodeIteratorKind::kSelectionList)->First(), nullptr);
  EXPECT_NE(CreateNodeIterator(&t.tree, NodeIteratorKind::kAllNodes)->First(), nullptr);
}

TEST(NodeIteratorTest, ProgressAndFirstFollowThePosition) {
  NoteTree t;
  for (const char* name : {"A", "B", "C", "D"}) t.Add(name);
  TreeListNode* group = t.tree.GetRoot()->AddChild();  // no note payload: not counted
  group->SetText("group");
  const auto iterator = CreateNodeIterator(&t.tree, NodeIteratorKind::kAllNodes);
  ASSERT_NE(iterator->First(), nullptr);
  EXPECT_TRUE(iterator->IsFirst());
  // First puts the walk at position 1 of 4, so 1 × 100 / 4 = 25; counting the group row would give
  // 20.
  EXPECT_EQ(iterator->GetProgress(), 25);
  iterator->Next();
  EXPECT_FALSE(iterator->IsFirst());
  EXPECT_EQ(iterator->GetProgress(), 50);
  EXPECT_EQ(iterator->GetCount(), 4);
  iterator->Next();
  iterator->Next();
  // D was the last note row. This step must pass over the group row and end the walk, which also
  // clears the current row.
  EXPECT_EQ(iterator->Next(), nullptr);
  EXPECT_EQ(iterator->GetCurrent(), nullptr);
}

}  // namespace
}  // namespace Kestrin
