#include "panes/tree_list_utilities.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "api/core_values.h"
#include "interop/core_conversions.h"
#include "platform/test_application.h"
#include "sessions/node_data.h"

namespace Kestrin {
namespace {

// A, B(B1, B2(B21)), C, with names for messages.
struct Tree {
  Tree() {
    for (TreeListNode* node : {a, b, b1, b2, b21, c}) {
      node->SetText(QString(QChar(u'A' + static_cast<char16_t>(node->GetAbsoluteIndex()))));
    }
  }
  // The texts in tree order, children in brackets.
  static QString Shape(const TreeListNode* parent) {
    QString shape;
    for (int i = 0; i < parent->GetCount(); ++i) {
      const TreeListNode* child = parent->GetItem(i);
      shape += child->GetText();
      if (child->HasChildren()) shape += "(" + Shape(child) + ")";
    }
    return shape;
  }
  QString Shape() const { return Shape(tree.GetRoot()); }
  TreeList tree;
  TreeListNode* a = tree.GetRoot()->AddChild();
  TreeListNode* b = tree.GetRoot()->AddChild();
  TreeListNode* b1 = b->AddChild();
  TreeListNode* b2 = b->AddChild();
  TreeListNode* b21 = b2->AddChild();
  TreeListNode* c = tree.GetRoot()->AddChild();
};
// Texts: A, B, C (b1), D (b2), E (b21), F (c).

TEST(TreeListUtilitiesTest, InsertAndMoveAtEveryPosition) {
  struct Case {
    NodeInsertPosition position;
    const char* inserted;  // a new row "N" placed relative to b1
  };
  const Case inserts[] = {
      {NodeInsertPosition::Before, "AB(NCD(E))F"},
      {NodeInsertPosition::After, "AB(CND(E))F"},
      {NodeInsertPosition::LastSibling, "AB(CD(E)N)F"},
      {NodeInsertPosition::FirstChild, "AB(C(N)D(E))F"},
      {NodeInsertPosition::LastChild, "AB(C(N)D(E))F"},
  };
  for (const Case& c : inserts) {
    Tree t;
    TreeListNode* node = InsertNode(t.tree, t.b1, c.position);
    ASSERT_NE(node, nullptr);
    node->SetText("N");
    EXPECT_EQ(t.Shape(), c.inserted) << static_cast<int>(c.position);
  }
  {
    // After on a last child appends to the parent.
    Tree t;
    InsertNode(t.tree, t.b2, NodeInsertPosition::After)->SetText("N");
    EXPECT_EQ(t.Shape(), "AB(CD(E)N)F");
    EXPECT_EQ(InsertNode(t.tree, t.b2, static_cast<NodeInsertPosition>(7)), nullptr);
  }

  const Case moves[] = {
      // a moved relative to b2
      {NodeInsertPosition::Before, "B(CAD(E))F"},
      {NodeInsertPosition::After, "B(CD(E)A)F"},
      {NodeInsertPosition::LastSibling, "AB(CD(E))F"},
      {NodeInsertPosition::FirstChild, "B(CD(AE))F"},
      {NodeInsertPosition::LastChild, "B(CD(EA))F"},
      {static_cast<NodeInsertPosition>(9), "AB(CD(E))F"},
  };
  for (const Case& c : moves) {
    Tree t;
    MoveNode(t.tree, t.a, t.b2, c.position);
    EXPECT_EQ(t.Shape(), c.inserted) << static_cast<int>(c.position);
  }
  // Within one parent: c after a, then a before c.
  Tree t;
  MoveNode(t.tree, t.c, t.a, NodeInsertPosition::After);
  EXPECT_EQ(t.Shape(), "AFB(CD(E))");
  MoveNode(t.tree, t.a, t.b, NodeInsertPosition::Before);
  EXPECT_EQ(t.Shape(), "FAB(CD(E))");
}

TEST(TreeListUtilitiesTest, SelectionAndFocusQuestions) {
  Tree t;
  EXPECT_EQ(GetFirstSelectedNode(t.tree), nullptr);
  t.b2->SetFocused(true);
  EXPECT_EQ(GetFirstSelectedNode(t.tree), t.b2);
  EXPECT_FALSE(HasFocusedSelection(t.tree));
  t.c->SetSelected(true);
  t.b1->SetSelected(true);
  EXPECT_EQ(GetFirstSelectedNode(t.tree), t.b1);  // the unselected focused row is ignored
  EXPECT_EQ(GetLastSelectedNode(t.tree), t.c);
  t.b2->SetSelected(true);
  EXPECT_TRUE(HasFocusedSelection(t.tree));
  EXPECT_FALSE(IsSingleFocusedSelection(t.tree));
  t.tree.ClearSelection();
  t.b2->SetSelected(true);
  EXPECT_TRUE(IsSingleFocusedSelection(t.tree));

  Tree u;
  EnsureFocusedNode(u.tree);
  EXPECT_EQ(u.tree.GetFocusedNode(), u.a);
  EXPECT_TRUE(u.a->IsSelected());
  int events = 0;
  u.tree.SetSelectionChangedCallback([&] { ++events; });
  SelectNodes({u.b, u.c});
  EXPECT_EQ(events, 1);
}

TEST(TreeListUtilitiesTest, CountsAndWalks) {
  Tree t;
  EXPECT_EQ(GetAllNodeCount(t.tree), 6);
  EXPECT_TRUE(HasNestedNodes(t.tree));
  EXPECT_EQ(GetLastNode(t.tree), t.c);
  t.b1->SetVisible(false);
  EXPECT_EQ(GetVisibleNodeCount(t.tree), 5);
  EXPECT_EQ(GetVisibleSiblingIndex(t.b2), 0);
  EXPECT_EQ(GetVisibleSiblingIndex(t.c), 2);
  EXPECT_FALSE(IsNodeShown(t.b1));
  t.b->SetVisible(false);
  EXPECT_FALSE(IsNodeShown(t.b21));
  EXPECT_TRUE(IsNodeShown(nullptr));
  EXPECT_TRUE(IsNodeAtAbsoluteIndex(t.tree, t.b21, 4));
  EXPECT_FALSE(IsNodeAtAbsoluteIndex(t.tree, t.b21, 6));
  EXPECT_TRUE(IsNodeReachable(t.tree, t.b21));
  EXPECT_TRUE(IsRootNode(t.tree.GetRoot()));
  EXPECT_FALSE(IsRootNode(nullptr));

  TreeList empty;
  EXPECT_EQ(GetAllNodeCount(empty), 0);
  EXPECT_FALSE(ContainsNode(empty, t.a));
  EXPECT_EQ(GetLastNode(empty), nullptr);
}

TEST(TreeListUtilitiesTest, FilteringGivesTheSameNodesInTheSameOrderBothWays) {
  TreeList tree;
  std::vector<TreeListNode*> rows;
  for (int i = 0; i < 30; ++i) rows.push_back(tree.GetRoot()->AddChild());
  TreeList other;
  TreeListNode* stranger = other.GetRoot()->AddChild();
  // 17 entries: reversed rows, a duplicate and a row of another tree; the first 16 of them
  // take the linear path.
  std::vector<TreeListNode*> input;
  for (int i = 14; i >= 0; --i) input.push_back(rows[i * 2]);
  input.insert(input.begin() + 3, stranger);
  input.push_back(rows[4]);
  ASSERT_EQ(input.size(), 17u);
  const std::vector<TreeListNode*> seventeen = FilterContainedNodes(tree, input);
  std::vector<TreeListNode*> expected = input;
  std::erase(expected, stranger);
  EXPECT_EQ(seventeen, expected);
  input.pop_back();
  expected.pop_back();
  EXPECT_EQ(FilterContainedNodes(tree, input), expected);
  EXPECT_TRUE(FilterContainedNodes(other, {}).empty());
}

TEST(TreeListUtilitiesTest, ChooseWalksSiblingsForwardThenTreeOrderBackward) {
  struct Chooser : UnselectedNodeChooser {
    using UnselectedNodeChooser::UnselectedNodeChooser;
    bool Accept(const TreeListNode* node) const override { return node != refused; }
    const TreeListNode* refused = nullptr;
  };
  {
    Tree t;
    Chooser chooser(t.tree);
    EXPECT_EQ(chooser.Choose(), nullptr);  // nothing selected
    t.a->SetSelected(true);
    EXPECT_EQ(chooser.Choose(), t.b);  // the next sibling
    t.b->SetSelected(true);
    chooser.refused = t.c;
    // The last selected is b: c is refused; backward a is selected; nothing is left.
    EXPECT_EQ(chooser.Choose(), nullptr);
  }
  {
    // Backward from c: b21 lies in a collapsed branch and is skipped, as is b1 under the
    // selected b; a is the answer.
    Tree t;
    t.b->SetSelected(true);
    t.c->SetSelected(true);
    Chooser chooser(t.tree);
    EXPECT_EQ(chooser.Choose(), t.a);
    // Expanded, and b no longer selected: b21 is the nearest before c.
    t.b->SetSelected(false);
    t.b->SetExpanded(true);
    t.b2->SetExpanded(true);
    EXPECT_EQ(chooser.Choose(), t.b21);
  }
  {
    // The forward walk applies no ancestor test: b2 is under the selected b.
    Tree t;
    t.b->SetSelected(true);
    t.b1->SetSelected(true);
    Chooser chooser(t.tree);
    EXPECT_EQ(chooser.Choose(), t.b2);
  }
}

TEST(TreeListUtilitiesTest, DeletingTheSelectionPassesOverRowsAlreadyGone) {
  Tree t;
  int alive = 0;
  struct Counted : TreeListNodeData {
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() override { --*alive; }
    int* alive;
  };
  for (TreeListNode* node = t.tree.GetFirstNode(); node; node = node->GetNext()) {
    node->SetData(std::make_unique<Counted>(&alive));
  }
  t.b->SetSelected(true);
  t.b21->SetSelected(true);  // under b, deleted with it
  t.b1->SetSelected(true);
  t.a->SetFocused(true);
  DeleteSelectedNodes(t.tree, false);
  EXPECT_EQ(t.Shape(), "AF");
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(t.tree.GetFocusedNode(), t.a);
  t.c->SetSelected(true);
  DeleteSelectedNodes(t.tree, true);
  EXPECT_EQ(t.tree.GetFocusedNode(), nullptr);
}

TEST(TreeListUtilitiesTest, DeletingTheLastChildOfAGroupRowDeletesTheRow) {
  TreeList tree;
  TreeListNode* group = tree.GetRoot()->AddChild();
  SetNodeData(group, CreateSmartGroupNodeData(2));
  TreeListNode* inGroup = group->AddChild();
  const CoreUuidPtr id(CreateRandomUuid());
  TreeListNode* note = tree.GetRoot()->AddChild();
  AttachNoteNodeData(note, *id);
  TreeListNode* underNote = note->AddChild();
  AttachNoteNodeData(underNote, *id);
  inGroup->SetSelected(true);
  underNote->SetSelected(true);
  DeleteSelectedNodes(tree, false);
  ASSERT_EQ(tree.GetTopCount(), 1);
  EXPECT_EQ(tree.GetTopItem(0), note);
  EXPECT_FALSE(note->HasChildren());
}

// A shown view of 20 rows for the painters.
struct PainterFixture {
  PainterFixture() {
    EnsureTestApplication();
    for (int i = 0; i < 20; ++i) rows.push_back(tree.GetRoot()->AddChild());
    view.reset(tree.CreateView());
    view->resize(300, 300);
    view->show();
    (void)QTest::qWaitForWindowExposed(view.get());
  }
  TreeList tree;
  std::vector<TreeListNode*> rows;
  std::unique_ptr<TreeListView> view;
};

TEST(DragFeedbackTest, SimplePainterRepaintsOnlyTheBandItLeaves) {
  PainterFixture f;
  std::vector<QRect> invalidated;
  SimpleDragFeedbackPainter painter(f.view.get(), Qt::blue, 1.0);
  painter.SetInvalidator([&](const QRect& rect) { invalidated.push_back(rect); });
  const QRect row = GetNodeCellRect(f.rows[2]);
  const int width = f.view->viewport()->width();
  const QRect top(QPoint(-2, row.top() - 3), QPoint(width, row.top() + 3));
  const QRect bottom(QPoint(-2, row.top() + row.height() - 3),
                     QPoint(width, row.top() + row.height() + 3));

  painter.Paint(f.rows[2], 10, row.top() + 1);
  EXPECT_EQ(painter.GetMarkRect(), top);
  EXPECT_TRUE(invalidated.empty());             // nothing drawn before
  painter.Paint(f.rows[2], 20, row.top() + 2);  // still the upper half
  EXPECT_TRUE(invalidated.empty());
  painter.Paint(f.rows[2], 20, row.top() + row.height() / 2);  // the middle counts as lower
  EXPECT_EQ(painter.GetMarkRect(), bottom);
  EXPECT_EQ(invalidated, std::vector<QRect>{top});

  // A null node resets the band: the next line repaints nothing old.
  painter.Paint(nullptr, 0, 0);
  EXPECT_TRUE(painter.GetMarkRect().isNull());
  painter.Paint(f.rows[5], 0, GetNodeCellRect(f.rows[5]).top());
  EXPECT_EQ(invalidated.size(), 1u);
  (void)f.view->grab();  // the paint hook draws without trouble
}

TEST(DragFeedbackTest, NestedPainterFramesTheRow) {
  PainterFixture f;
  std::vector<QRect> invalidated;
  NestedDragFeedbackPainter painter(f.view.get(), Qt::blue, 2.0);
  painter.SetInvalidator([&](const QRect& rect) { invalidated.push_back(rect); });
  painter.Paint(f.rows[1]);
  const QRect cell = GetNodeCellRect(f.rows[1]);
  const int right = f.view->viewport()->rect().right() - 2;
  const QRect first(QPoint(cell.left() - 4, cell.top() - 4), QPoint(right + 2, cell.bottom() + 4));
  EXPECT_EQ(painter.GetMarkRect(), first);
  painter.Paint(f.rows[1]);
  EXPECT_TRUE(invalidated.empty());
  painter.Paint(f.rows[3]);
  EXPECT_EQ(invalidated, std::vector<QRect>{first});
}

}  // namespace
}  // namespace Kestrin
