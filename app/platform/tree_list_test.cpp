#include "platform/tree_list.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTreeView>
#include <memory>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

class CountedData : public TreeListNodeData {
 public:
  explicit CountedData(int* alive) : alive_(alive) { ++*alive_; }
  ~CountedData() override { --*alive_; }

 private:
  int* alive_;
};

// A, B(B1, B2(B21)), C
struct Fixture {
  TreeList tree;
  TreeListNode* a = tree.GetRoot()->AddChild();
  TreeListNode* b = tree.GetRoot()->AddChild();
  TreeListNode* b1 = b->AddChild();
  TreeListNode* b2 = b->AddChild();
  TreeListNode* b21 = b2->AddChild();
  TreeListNode* c = tree.GetRoot()->AddChild();
};

TEST(TreeListTest, RowsKnowTheirPlaceInPreOrderWhetherExpandedOrNot) {
  Fixture f;
  EXPECT_EQ(f.tree.GetRoot()->GetLevel(), -1);
  EXPECT_EQ(f.tree.GetRoot()->GetAbsoluteIndex(), -1);
  const TreeListNode* order[] = {f.a, f.b, f.b1, f.b2, f.b21, f.c};
  const int levels[] = {0, 0, 1, 1, 2, 0};
  TreeListNode* node = f.tree.GetFirstNode();
  for (int i = 0; i < 6; ++i, node = node->GetNext()) {
    ASSERT_EQ(node, order[i]) << i;
    EXPECT_EQ(node->GetAbsoluteIndex(), i);
    EXPECT_EQ(node->GetLevel(), levels[i]);
    EXPECT_EQ(f.tree.GetAbsoluteItem(i), node);
  }
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(f.tree.GetAbsoluteCount(), 6);
  EXPECT_EQ(f.b->GetLastDescendant(), f.b21);
  EXPECT_TRUE(f.b21->HasAsParent(f.b));
  EXPECT_FALSE(f.b->HasAsParent(f.b21));

  // Inserting in front renumbers the siblings and the pre-order after it.
  TreeListNode* b0 = f.b->AddChildFirst();
  EXPECT_EQ(b0->GetIndex(), 0);
  EXPECT_EQ(f.b1->GetIndex(), 1);
  EXPECT_EQ(b0->GetAbsoluteIndex(), 2);
  EXPECT_EQ(f.c->GetAbsoluteIndex(), 6);
  EXPECT_EQ(f.b->InsertChild(99)->GetIndex(), 3);
}

TEST(TreeListTest, SelectionKeepsItsOrderAndTheFocusedRowApart) {
  Fixture f;
  f.c->SetSelected(true);
  f.a->SetSelected(true);
  f.b1->SetSelected(true);
  f.b1->SetSelected(true);
  f.b2->SetFocused(true);
  ASSERT_EQ(f.tree.GetSelectionCount(), 3);
  EXPECT_EQ(f.tree.GetSelection(0), f.c);
  EXPECT_EQ(f.tree.GetSelection(1), f.a);
  EXPECT_EQ(f.tree.GetSelection(2), f.b1);
  EXPECT_EQ(f.tree.GetFirstSelected(), f.a);
  EXPECT_EQ(f.tree.GetLastSelected(), f.c);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.b2);
  EXPECT_FALSE(f.b2->IsSelected());

  f.a->SetSelected(false);
  EXPECT_EQ(f.tree.GetSelectionCount(), 2);
  EXPECT_EQ(f.tree.GetSelection(1), f.b1);
  f.tree.SelectAll();
  EXPECT_EQ(f.tree.GetSelectionCount(), 6);
  f.tree.ClearSelection();
  EXPECT_EQ(f.tree.GetSelectionCount(), 0);
  EXPECT_FALSE(f.c->IsSelected());
  EXPECT_EQ(f.tree.GetFirstSelected(), nullptr);
}

TEST(TreeListTest, DeletingRowsFreesTheirPayloadsAndForgetsThem) {
  int alive = 0;
  Fixture f;
  for (TreeListNode* node = f.tree.GetFirstNode(); node; node = node->GetNext()) {
    node->SetData(std::make_unique<CountedData>(&alive));
  }
  ASSERT_EQ(alive, 6);
  f.b21->SetSelected(true);
  f.c->SetSelected(true);
  f.b1->SetFocused(true);

  f.b->Delete();
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(f.tree.GetSelectionCount(), 1);
  EXPECT_EQ(f.tree.GetSelection(0), f.c);
  EXPECT_EQ(f.tree.GetFocusedNode(), nullptr);
  EXPECT_EQ(f.c->GetIndex(), 1);
  EXPECT_EQ(f.c->GetAbsoluteIndex(), 1);

  // A new payload frees the one it replaces.
  f.c->SetData(std::make_unique<CountedData>(&alive));
  EXPECT_EQ(alive, 2);
  f.tree.Clear();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(f.tree.GetSelectionCount(), 0);
  EXPECT_EQ(f.tree.GetFirstNode(), nullptr);
}

TEST(TreeListTest, ViewFollowsTheControlAndHandsBackTheUsersChoices) {
  EnsureTestApplication();
  Fixture f;
  f.b->SetText(QStringLiteral("B"));
  f.b->SetExpanded(true);
  f.c->SetVisible(false);
  f.a->SetSelected(true);
  std::unique_ptr<QTreeView> view(f.tree.CreateView());
  const QModelIndex b = f.tree.IndexFromNode(f.b);
  EXPECT_EQ(f.tree.NodeFromIndex(b), f.b);
  EXPECT_EQ(f.tree.data(b).toString(), QStringLiteral("B"));
  EXPECT_EQ(f.tree.NodeFromIndex(f.tree.parent(f.tree.IndexFromNode(f.b21))), f.b2);
  EXPECT_TRUE(view->isExpanded(b));
  EXPECT_TRUE(view->isRowHidden(2, QModelIndex()));
  EXPECT_TRUE(view->selectionModel()->isSelected(f.tree.IndexFromNode(f.a)));

  // A click in the view selects the row and focuses it in the control.
  view->selectionModel()->setCurrentIndex(
      f.tree.IndexFromNode(f.b1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.b1);
  ASSERT_EQ(f.tree.GetSelectionCount(), 1);
  EXPECT_EQ(f.tree.GetSelection(0), f.b1);

  // Changes inside an update bracket reach the view once it closes.
  f.tree.BeginUpdate();
  TreeListNode* d = f.tree.GetRoot()->AddChild();
  d->SetSelected(true);
  f.b->DeleteChildren();
  f.tree.EndUpdate();
  EXPECT_EQ(f.tree.rowCount(), 4);
  EXPECT_EQ(f.tree.rowCount(b), 0);
  EXPECT_TRUE(view->selectionModel()->isSelected(f.tree.IndexFromNode(d)));
  EXPECT_TRUE(view->isRowHidden(2, QModelIndex()));
  EXPECT_EQ(f.tree.GetSelectionCount(), 1);

  // Deleting a row selected in the view leaves nothing dangling.
  d->Delete();
  EXPECT_EQ(f.tree.GetSelectionCount(), 0);
  EXPECT_FALSE(view->selectionModel()->hasSelection());
}

}  // namespace
}  // namespace Kestrin
