/*
 * Tests a tree list that is both a tree of nodes and a Qt item model. Tests of the node tree alone
 * work on Fixture, while those that open a view call EnsureTestApplication first, directly or
 * through ViewFixture. State is checked in both directions: changes to nodes and columns must show
 * in the view, and clicks, keys and header changes must come back to the control. BeginUpdate and
 * EndUpdate hold back callbacks and view updates, so the counts of events and resets depend on
 * where a bracket closes. The last test gives the tree a loader and checks which calls make it
 * read more rows.
 */
#include "platform/tree_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <map>
#include <memory>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Payload that counts its live instances: the constructor adds one to the caller's counter and the
// destructor takes it off, so a test can see when the tree frees a payload.
class CountedData : public TreeListNodeData {
 public:
  explicit CountedData(int* alive) : alive_(alive) { ++*alive_; }
  ~CountedData() override { --*alive_; }

 private:
  // Not owned. The counter must outlive the payloads, so a test declares it before the tree that
  // holds them.
  int* alive_;
};

// A, B(B1, B2(B21)), C
struct Fixture {
  // Members are initialised in declaration order, so the tree comes first and a parent comes
  // before its children. It is also destroyed last, after the node pointers, which own nothing.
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
  // The ASSERT inside stops the test at the first wrong node, before a null one could be
  // dereferenced. After six steps the last GetNext has run on c, so node must be null.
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
  // HasAsParent looks at the whole chain upwards, not just one level: b21 counts b as a parent
  // through b2, and the reverse does not hold.
  EXPECT_FALSE(f.b->HasAsParent(f.b21));

  // Inserting in front renumbers the siblings and the pre-order after it.
  TreeListNode* b0 = f.b->AddChildFirst();
  EXPECT_EQ(b0->GetIndex(), 0);
  EXPECT_EQ(f.b1->GetIndex(), 1);
  // a is 0 and b is 1, so b0 takes 2; b1, b2 and b21 move to 3, 4 and 5, which leaves 6 for c.
  EXPECT_EQ(b0->GetAbsoluteIndex(), 2);
  EXPECT_EQ(f.c->GetAbsoluteIndex(), 6);
  // An index past the end is clamped to an append: b holds b0, b1 and b2 by now, so asking for 99
  // gives 3.
  EXPECT_EQ(f.b->InsertChild(99)->GetIndex(), 3);
}

TEST(TreeListTest, SelectionKeepsItsOrderAndTheFocusedRowApart) {
  Fixture f;
  f.c->SetSelected(true);
  f.a->SetSelected(true);
  f.b1->SetSelected(true);
  // Selecting a selected row again must not add a second entry, hence a count of 3 after four
  // calls.
  f.b1->SetSelected(true);
  f.b2->SetFocused(true);
  ASSERT_EQ(f.tree.GetSelectionCount(), 3);
  EXPECT_EQ(f.tree.GetSelection(0), f.c);
  EXPECT_EQ(f.tree.GetSelection(1), f.a);
  EXPECT_EQ(f.tree.GetSelection(2), f.b1);
  // GetSelection counts in the order of selecting (c, a, b1), while GetFirstSelected and
  // GetLastSelected go by place in the tree. That is why a is first here although c was selected
  // first.
  EXPECT_EQ(f.tree.GetFirstSelected(), f.a);
  EXPECT_EQ(f.tree.GetLastSelected(), f.c);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.b2);
  EXPECT_FALSE(f.b2->IsSelected());

  f.a->SetSelected(false);
  EXPECT_EQ(f.tree.GetSelectionCount(), 2);
  // Dropping a closes the gap without reordering the others: the list is c, b1.
  EXPECT_EQ(f.tree.GetSelection(1), f.b1);
  f.tree.SelectAll();
  EXPECT_EQ(f.tree.GetSelectionCount(), 6);
  f.tree.ClearSelection();
  EXPECT_EQ(f.tree.GetSelectionCount(), 0);
  EXPECT_FALSE(f.c->IsSelected());
  EXPECT_EQ(f.tree.GetFirstSelected(), nullptr);
}

// Checks that payloads, selection, focus and indexes are all brought up to date when a branch
// goes, including for descendants that were not deleted by name.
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

  // Takes b1, b2 and b21 along, so four of six payloads go and two stay. The selected b21 leaves
  // the selection, the focused b1 leaves no focus, and c moves up from index 2 to 1. The fixture's
  // pointers to these four rows must not be used after this.
  f.b->Delete();
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(f.tree.GetSelectionCount(), 1);
  EXPECT_EQ(f.tree.GetSelection(0), f.c);
  EXPECT_EQ(f.tree.GetFocusedNode(), nullptr);
  EXPECT_EQ(f.c->GetIndex(), 1);
  EXPECT_EQ(f.c->GetAbsoluteIndex(), 1);

  // A new payload frees the one it replaces.
  f.c->SetData(std::make_unique<CountedData>(&alive));
  // The count is back at 2 because one payload came and one went; 3 would mean the old one was
  // kept.
  EXPECT_EQ(alive, 2);
  f.tree.Clear();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(f.tree.GetSelectionCount(), 0);
  EXPECT_EQ(f.tree.GetFirstNode(), nullptr);
}

TEST(TreeListTest, ViewFollowsTheControlAndHandsBackTheUsersChoices) {
  // Qt needs a QApplication before the first widget is created. Tests that stay on the node tree
  // do without it.
  EnsureTestApplication();
  Fixture f;
  f.b->SetText(QStringLiteral("B"));
  f.b->SetExpanded(true);
  f.c->SetVisible(false);
  f.a->SetSelected(true);
  // The view is created after the text, expansion, visibility and selection were set, so it has to
  // take over existing state and not just later changes. The caller owns it, and as it is declared
  // after the fixture it is destroyed before the tree it shows.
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
  // Removes b1, which the click above had selected and focused. That is why one selected row, d,
  // is left after the bracket.
  f.b->DeleteChildren();
  f.tree.EndUpdate();
  EXPECT_EQ(f.tree.rowCount(), 4);
  // The index taken before the bracket is used again here, which works because b itself was
  // neither moved nor deleted.
  EXPECT_EQ(f.tree.rowCount(b), 0);
  EXPECT_TRUE(view->selectionModel()->isSelected(f.tree.IndexFromNode(d)));
  EXPECT_TRUE(view->isRowHidden(2, QModelIndex()));
  EXPECT_EQ(f.tree.GetSelectionCount(), 1);

  // Deleting a row selected in the view leaves nothing dangling.
  d->Delete();
  EXPECT_EQ(f.tree.GetSelectionCount(), 0);
  EXPECT_FALSE(view->selectionModel()->hasSelection());
}

TEST(TreeListTest, WalksCoverCollapsedBranchesAndCanSkipHiddenRows) {
  Fixture f;  // nothing expanded
  // Hiding b2 also takes b21 out of the visible walk, though its own flag is untouched. Visible
  // here does not mean on screen: b1 stays in that walk although b is collapsed.
  f.b2->SetVisible(false);
  struct Case {
    bool visibleOnly;
    std::vector<TreeListNode*> order;
  };
  const Case cases[] = {{false, {f.a, f.b, f.b1, f.b2, f.b21, f.c}}, {true, {f.a, f.b, f.b1, f.c}}};
  for (const Case& c : cases) {
    std::vector<TreeListNode*> forward;
    for (TreeListNode* n = f.tree.GetFirstNode(); n; n = n->GetNext(c.visibleOnly)) {
      forward.push_back(n);
    }
    EXPECT_EQ(forward, c.order) << c.visibleOnly;
    std::vector<TreeListNode*> backward;
    // Starts at c, the last row of both orders, and walks up; the result is reversed so that it
    // can be compared with the same list.
    for (TreeListNode* n = c.order.back(); n; n = n->GetPrev(c.visibleOnly)) backward.push_back(n);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, c.order) << c.visibleOnly;
  }
  EXPECT_EQ(f.tree.GetLastNode(), f.c);
  EXPECT_FALSE(f.b21->AreAncestorsExpanded());
}

TEST(TreeListTest, MovingARowCarriesItsSubtreeAndRenumbers) {
  Fixture f;
  // The order is now a, b2, b21, b, b1, c. b21 keeps level 2 because its parent is at level 1 as
  // before.
  f.b2->MoveTo(f.a, 0);
  EXPECT_EQ(f.b2->GetParent(), f.a);
  EXPECT_EQ(f.b2->GetLevel(), 1);
  EXPECT_EQ(f.b21->GetLevel(), 2);
  EXPECT_EQ(f.b2->GetAbsoluteIndex(), 1);
  EXPECT_EQ(f.b->GetCount(), 1);
  // Within one parent the index counts after the row left its place.
  f.a->MoveTo(f.tree.GetRoot(), 2);
  EXPECT_EQ(f.tree.GetTopItem(2), f.a);
  EXPECT_EQ(f.c->GetIndex(), 1);
  // Never into its own subtree.
  f.a->MoveTo(f.b21, 0);
  EXPECT_EQ(f.a->GetParent(), f.tree.GetRoot());
}

TEST(TreeListTest, UpdateBracketHoldsBackEveryEventUntilItCloses) {
  Fixture f;
  int selectionEvents = 0;
  int focusEvents = 0;
  f.tree.SetSelectionChangedCallback([&] { ++selectionEvents; });
  f.tree.SetFocusedNodeChangedCallback([&](TreeListNode*) { ++focusEvents; });
  // Outside a bracket the callback runs at once.
  f.a->SetSelected(true);
  EXPECT_EQ(selectionEvents, 1);

  f.tree.BeginUpdate();
  f.b->SetSelected(true);
  f.c->SetSelected(true);
  f.c->SetFocused(true);
  f.a->SetSelected(false);
  EXPECT_EQ(selectionEvents, 1);
  EXPECT_EQ(focusEvents, 0);
  // Three selection changes and one focus change are reported as a single call of each callback.
  f.tree.EndUpdate();
  EXPECT_EQ(selectionEvents, 2);
  EXPECT_EQ(focusEvents, 1);

  // A bracket without changes stays silent.
  f.tree.BeginUpdate();
  f.tree.EndUpdate();
  EXPECT_EQ(selectionEvents, 2);
}

// A reset makes a view lay out every expanded row again, which a selection need not cost.
TEST(TreeListTest, AnUpdateResetsTheViewsOnlyWhenMoreThanTheSelectionOrTheHeaderChanged) {
  EnsureTestApplication();
  Fixture f;
  f.b->SetExpanded(true);
  f.b2->SetExpanded(true);
  f.a->SetSelected(true);
  TreeListColumn* title = f.tree.CreateColumn(QStringLiteral("Title"));
  TreeListColumn* more = f.tree.CreateColumn(QStringLiteral("More"));
  std::unique_ptr<QTreeView> view(f.tree.CreateView());
  int resets = 0;
  QObject::connect(&f.tree, &QAbstractItemModel::modelReset, [&] { ++resets; });
  // One bracket of changes and whether closing it should reset the model.
  struct Case {
    const char* change;
    std::function<void()> make;
    bool resets;
  };
  // The cases run in this order on one tree and build on each other. The first sets the header
  // state and the focus on b21 that are checked after every case, and the deleted row is the one
  // that the case of a few new rows put under a.
  const Case cases[] = {
      {"the header",
       [&] {
         more->SetVisible(false);
         more->SetVisible(true);
         more->SetPosition(0);
         more->SetWidth(140);
         more->SetCaption(QStringLiteral("Other"));
         title->SetVisible(false);
         title->SetSortMarker(1);
         f.b21->SetFocused(true);
       },
       false},
      {"selection and focus",
       [&] {
         f.tree.ClearSelection();
         f.b1->SetSelected(true);
         f.b21->SetSelected(true);
         f.c->SetSelected(true);
         f.b21->SetFocused(true);
       },
       false},
      {"a text", [&] { f.c->SetText(QStringLiteral("C")); }, true},
      {"a collapsed row", [&] { f.b2->SetExpanded(false); }, true},
      {"a few new rows",
       [&] {
         // Two new rows reach the view without a reset, while the twenty of the last case cost
         // one. The exact limit between them is not fixed by this test.
         f.b->AddChild();
         f.a->AddChild();
       },
       false},
      {"a deleted row", [&] { f.a->GetFirstChild()->Delete(); }, true},
      {"many new rows",
       [&] {
         for (int i = 0; i < 20; ++i) f.c->AddChild();
       },
       true},
  };
  for (const Case& c : cases) {
    resets = 0;
    f.tree.BeginUpdate();
    c.make();
    f.tree.EndUpdate();
    // Exactly one reset is expected, not at least one, since the bracket has to merge its changes.
    EXPECT_EQ(resets, c.resets ? 1 : 0) << c.change;
    // Either way the view shows what the control holds.
    for (TreeListNode* n = f.tree.GetFirstNode(); n; n = n->GetNext()) {
      const QModelIndex index = f.tree.IndexFromNode(n);
      EXPECT_EQ(view->selectionModel()->isSelected(index), n->IsSelected()) << c.change;
      // Expansion is compared just for rows with children, as it has no meaning on a leaf.
      if (n->HasChildren()) {
        EXPECT_EQ(view->isExpanded(index), n->IsExpanded()) << c.change;
      }
    }
    // Holds even after b2 is collapsed: the view keeps b21 as its current row although it is out
    // of sight.
    EXPECT_EQ(f.tree.NodeFromIndex(view->currentIndex()), f.b21) << c.change;
    EXPECT_TRUE(view->isColumnHidden(0)) << c.change;
    EXPECT_FALSE(view->isColumnHidden(1)) << c.change;
    EXPECT_EQ(view->header()->visualIndex(1), 0) << c.change;
    EXPECT_EQ(view->header()->sectionSize(1), 140) << c.change;
    EXPECT_EQ(f.tree.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Other")) << c.change;
  }
  EXPECT_EQ(f.tree.data(f.tree.IndexFromNode(f.c)).toString(), QStringLiteral("C"));
}

TEST(TreeListTest, CanSelectHookAndInvertSelect) {
  Fixture f;
  // b must be expanded for b1 and b2 to count as rows on screen when the selection is inverted.
  f.b->SetExpanded(true);
  // The hook guards both ways of selecting used below, SetSelected and InvertSelect.
  f.tree.SetCanSelectCallback([&](const TreeListNode* node) { return node != f.b1; });
  f.b1->SetSelected(true);
  EXPECT_FALSE(f.b1->IsSelected());
  f.a->SetSelected(true);
  // Rows on screen flip; b21 sits in the collapsed b2 and b1 refuses.
  f.tree.InvertSelect();
  std::vector<TreeListNode*> selected(f.tree.GetSelections().begin(), f.tree.GetSelections().end());
  // The selected a is dropped, while b, b2 and c are added. The list stands in parentheses because
  // braces do not stop the macro from splitting its arguments at the commas.
  EXPECT_EQ(selected, (std::vector<TreeListNode*>{f.b, f.b2, f.c}));
}

// A shown view with columns, images and state images; a click lands on a row's text.
struct ViewFixture {
  ViewFixture() {
    EnsureTestApplication();
    f.b->SetText(QStringLiteral("B"));
    title = f.tree.CreateColumn(QStringLiteral("Title"));
    title->SetWidth(200);
    second = f.tree.CreateColumn(QStringLiteral("Second"));
    second->SetWidth(100);
    f.tree.SetImages({QPixmap(16, 16), QPixmap(16, 16)});
    f.tree.SetStateImages({QPixmap(16, 16)});
    f.tree.SetImageCallback([](const TreeListNode*) { return 0; });
    view.reset(f.tree.CreateView());
    view->resize(400, 300);
    view->show();
    (void)QTest::qWaitForWindowExposed(view.get());
  }
  // Returns a point in viewport coordinates, ready for events sent to the viewport. The 40 pixels
  // step over the state image and the image, each 16 wide, that come before the text.
  QPoint TextPoint(TreeListNode* node) {
    const QRect cell = view->GetCellRect(node);
    return QPoint(cell.left() + 40, cell.center().y());
  }
  // Declared before the view, so that the view is destroyed first and does not outlive its model.
  Fixture f;
  TreeListColumn* title;
  TreeListColumn* second;
  std::unique_ptr<TreeListView> view;
};

TEST(TreeListTest, MouseSelectionKeepsFocusAndSelectionApart) {
  ViewFixture v;
  Fixture& f = v.f;
  QWidget* port = v.view->viewport();
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, v.TextPoint(f.a));
  EXPECT_EQ(f.tree.GetFocusedNode(), f.a);
  EXPECT_EQ(f.tree.GetSelections(), std::vector<TreeListNode*>{f.a});

  QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier, v.TextPoint(f.c));
  EXPECT_EQ(f.tree.GetFocusedNode(), f.c);
  EXPECT_EQ(f.tree.GetSelections(), (std::vector<TreeListNode*>{f.a, f.c}));

  // Ctrl-click on a selected row drops it from the selection but focuses it.
  QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier, v.TextPoint(f.a));
  EXPECT_EQ(f.tree.GetFocusedNode(), f.a);
  EXPECT_FALSE(f.a->IsSelected());
  EXPECT_TRUE(f.c->IsSelected());

  // A plain click reduces the selection to a and makes it the start of the range that the
  // Shift-click below extends to c.
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, v.TextPoint(f.a));
  QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, v.TextPoint(f.c));
  EXPECT_EQ(f.tree.GetFocusedNode(), f.c);
  EXPECT_EQ(f.tree.GetSelectionCount(), 3);  // a, b and c; b's children are collapsed
  EXPECT_FALSE(f.b1->IsSelected());
}

// Qt sends no further moves of a drag to a widget that refused its enter: a drag that enters
// over a row its hook refuses (its own) must still reach the rows it may drop on.
TEST(TreeListTest, ADragEnteringWhereItIsRefusedKeepsTheViewAsItsTarget) {
  ViewFixture v;
  Fixture& f = v.f;
  TreeListView& view = *v.view;
  std::vector<TreeListNode*> asked;
  // QDragEnterEvent derives from QDragMoveEvent, so one hook can answer both the enter and the
  // moves.
  view.SetDragMoveHook([&](QDragMoveEvent* event, const TreeListHitInfo& hit) {
    asked.push_back(hit.node);
    if (hit.node == f.a) return false;
    event->setDropAction(Qt::MoveAction);
    return true;
  });
  QMimeData data;
  data.setText(QStringLiteral("rows"));
  QDragEnterEvent enter(v.TextPoint(f.a), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &enter);
  // A refusal is expressed by the drop action alone: the enter is accepted, so that moves keep
  // coming, but with IgnoreAction nothing could be dropped on a.
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
  QDragMoveEvent move(v.TextPoint(f.c), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(move.dropAction(), Qt::MoveAction);
  // The hook was asked once for each event, first over a and then over c.
  EXPECT_EQ(asked, (std::vector<TreeListNode*>{f.a, f.c}));
}

TEST(TreeListTest, KeyboardWalksStepOverCollapsedBranches) {
  ViewFixture v;
  Fixture& f = v.f;
  // Gives the keys a known starting row; without a current row the first Down would have nothing
  // to step from.
  f.a->SetFocused(true);
  f.a->SetSelected(true);
  v.view->setFocus();
  QTest::keyClick(v.view.get(), Qt::Key_Down);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.b);
  QTest::keyClick(v.view.get(), Qt::Key_Down);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.c);
  QTest::keyClick(v.view.get(), Qt::Key_Up);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.b);
  QTest::keyClick(v.view.get(), Qt::Key_Right);
  EXPECT_TRUE(f.b->IsExpanded());
  // Landing on b1 also shows that Right expanded b without moving the focus; from b1, Down would
  // have gone on to b2.
  QTest::keyClick(v.view.get(), Qt::Key_Down);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.b1);
  QTest::keyClick(v.view.get(), Qt::Key_End);
  EXPECT_EQ(f.tree.GetFocusedNode(), f.c);
  EXPECT_EQ(f.tree.GetSelections(), std::vector<TreeListNode*>{f.c});
}

TEST(TreeListTest, HitTestNamesThePartsOfARowAndTheHeader) {
  ViewFixture v;
  Fixture& f = v.f;
  f.b->SetExpanded(true);
  TreeListView& view = *v.view;
  // HitTest takes points in the view's coordinates, while GetCellRect answers in those of the
  // viewport. The row cases therefore add this offset, and the header cases do not, as the
  // header's geometry is already relative to the view.
  const QPoint port = view.viewport()->pos();
  const QRect b = view.GetCellRect(f.b);
  const QRect b1 = view.GetCellRect(f.b1);
  const QRect header = view.header()->geometry();
  const int headerY = header.center().y();
  struct Case {
    QPoint point;
    TreeListHitCode code;
    TreeListNode* node;
  };
  // The same spot, half an indentation left of the cell, is an ExpandButton for b but Indent for
  // b1, which has no children. The offsets 8 and 24 are the middles of the two 16-pixel images,
  // and x = 250 lies in the second column, which runs from 200 to 300.
  const Case cases[] = {
      {port + QPoint(b.left() - view.indentation() / 2, b.center().y()),
       TreeListHitCode::ExpandButton, f.b},
      {port + QPoint(b1.left() - view.indentation() / 2, b1.center().y()), TreeListHitCode::Indent,
       f.b1},
      {port + QPoint(b1.left() - view.indentation() - 2, b1.center().y()), TreeListHitCode::Indent,
       f.b1},
      {port + QPoint(b.left() + 8, b.center().y()), TreeListHitCode::StateImage, f.b},
      {port + QPoint(b.left() + 24, b.center().y()), TreeListHitCode::Image, f.b},
      {port + QPoint(b.left() + 60, b.center().y()), TreeListHitCode::Cell, f.b},
      {port + QPoint(250, b.center().y()), TreeListHitCode::Cell, f.b},
      {QPoint(header.left() + 50, headerY), TreeListHitCode::Header, nullptr},
      {QPoint(header.left() + 200, headerY), TreeListHitCode::SizingEdge, nullptr},
      {port + QPoint(50, view.viewport()->height() - 2), TreeListHitCode::None, nullptr},
  };
  for (const Case& c : cases) {
    const TreeListHitInfo hit = view.HitTest(c.point);
    EXPECT_EQ(hit.code, c.code) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(hit.node, c.node) << c.point.x() << "," << c.point.y();
  }
  // The edge at 200 belongs to the column on its left, the one a drag there would resize.
  EXPECT_EQ(view.HitTest(QPoint(header.left() + 200, headerY)).column, v.title);
  EXPECT_EQ(view.HitTest(port + QPoint(250, b.center().y())).column, v.second);
  EXPECT_EQ(TreeListHitCodeFromLegacy(26), TreeListHitCode::StateImage);
  EXPECT_EQ(TreeListHitCodeFromLegacy(21), TreeListHitCode::Cell);
  EXPECT_EQ(TreeListHitCodeFromLegacy(7), TreeListHitCode::None);
}

TEST(TreeListTest, InPlaceEditorOpensOnTheFocusedColumnAndReportsTheEdit) {
  ViewFixture v;
  Fixture& f = v.f;
  f.tree.SetCellTextCallback([](const TreeListNode* node, const TreeListColumn* column) {
    // Appends the column's index to the row's text, so the expected editor text shows which column
    // was asked for: row B in the second column, index 1, gives B1.
    return node->GetText() + QString::number(column ? column->GetItemIndex() : -1);
  });
  v.second->SetEditorFactory(
      [](QWidget* parent, TreeListNode*, TreeListColumn*) { return new QLineEdit(parent); });
  QString edited;
  TreeListColumn* editedColumn = nullptr;
  f.tree.SetEditedCallback([&](TreeListNode* node, TreeListColumn* column, const QVariant& value) {
    EXPECT_EQ(node, f.b);
    editedColumn = column;
    edited = value.toString();
  });
  f.b->SetFocused(true);
  f.tree.SetFocusedColumn(v.title);
  EXPECT_FALSE(v.view->ShowEdit());  // the title has no editor

  // Captured by reference, so that setting it to true below changes the callback's answer. The
  // second ShowEdit thus fails for the veto alone, as this column does have an editor.
  bool allowed = false;
  f.tree.SetCanEditCallback([&](TreeListNode*, TreeListColumn*) { return allowed; });
  f.tree.SetFocusedColumn(v.second);
  EXPECT_FALSE(v.view->ShowEdit());
  allowed = true;
  ASSERT_TRUE(v.view->ShowEdit());
  auto* editor = qobject_cast<QLineEdit*>(v.view->GetEditor());
  ASSERT_NE(editor, nullptr);
  // The editor starts from the text the callback gives for the cell, not from the node's own text,
  // which is just B.
  EXPECT_EQ(editor->text(), QStringLiteral("B1"));
  editor->setText(QStringLiteral("new"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the delegate commits through a queued call
  EXPECT_EQ(editedColumn, v.second);
  EXPECT_EQ(edited, QStringLiteral("new"));
  EXPECT_FALSE(v.view->IsEditing());
}

TEST(TreeListTest, ColumnsFollowTheirFlagsInTheHeader) {
  ViewFixture v;
  QHeaderView* header = v.view->header();
  EXPECT_FALSE(v.view->isHeaderHidden());
  EXPECT_EQ(header->sectionSize(0), 200);
  v.second->SetVisible(false);
  EXPECT_TRUE(header->isSectionHidden(1));
  v.second->SetVisible(true);
  v.second->SetMinWidth(60);
  header->resizeSection(1, 30);  // the user drags below the minimum
  EXPECT_EQ(header->sectionSize(1), 60);
  // The minimum is applied to the header and to the column, so the two do not drift apart after a
  // drag.
  EXPECT_EQ(v.second->GetWidth(), 60);

  v.second->SetPosition(0);
  // Logical index 1 stays with the second column wherever it is shown; just its visual index
  // changes.
  EXPECT_EQ(header->visualIndex(1), 0);
  EXPECT_EQ(v.f.tree.GetColumnsInPositionOrder().front(), v.second);
  v.title->SetCanMove(false);
  // moveSection takes visual positions, and the title, logical index 0, is at visual 1 by now. It
  // must still be there after the refused move.
  header->moveSection(1, 0);  // the user drags the title back in front: refused
  EXPECT_EQ(header->visualIndex(0), 1);
  v.title->SetSortMarker(9);
  // A value the column does not accept reads back as no marker.
  EXPECT_EQ(v.title->GetSortMarker(), kTreeListNoSortMarker);
}

TEST(TreeListTest, CellsAndHeightsAreAskedOnlyForRowsOnScreen) {
  EnsureTestApplication();
  TreeList tree;
  tree.BeginUpdate();
  for (int i = 0; i < 2000; ++i) tree.GetRoot()->AddChild();
  tree.EndUpdate();
  int texts = 0;
  int heights = 0;
  tree.SetCellTextCallback([&](const TreeListNode*, const TreeListColumn*) {
    ++texts;
    return QStringLiteral("row");
  });
  tree.SetHeightCallback([&](const TreeListNode* node) {
    ++heights;
    // The condition covers both comparisons, as || binds tighter than ?:. Rows 1 and 1999 are 40
    // high, and the others 20.
    return node->GetIndex() == 1 || node->GetIndex() == 1999 ? 40 : 20;
  });
  std::unique_ptr<TreeListView> view(tree.CreateView());
  view->resize(300, 200);
  view->show();
  (void)QTest::qWaitForWindowExposed(view.get());
  (void)view->grab();
  EXPECT_GT(texts, 0);
  // The view is 200 pixels high and shows about ten rows, so a limit of 100 leaves room for
  // repeated paints but fails if the 2000 rows are walked.
  EXPECT_LT(texts, 100);
  EXPECT_EQ(view->GetRowRect(tree.GetTopItem(1)).height(), 40);
  EXPECT_EQ(view->GetRowRect(tree.GetTopItem(2)).height(), 20);

  // A row measured again after its height was invalidated.
  const int asked = heights;
  (void)view->grab();
  // Painting again with nothing changed is served from the heights already measured.
  EXPECT_EQ(heights, asked);
  tree.GetTopItem(2)->InvalidateHeight();
  tree.LayoutChanged();
  (void)view->grab();
  EXPECT_GT(heights, asked);

  // To the last row and back, as End and Home go, selecting as they go: the rows passed over
  // are not measured, and the last one shows with its own height.
  for (TreeListNode* row : {tree.GetTopItem(1999), tree.GetTopItem(0)}) {
    tree.ClearSelection();
    row->SetSelected(true);
    row->SetFocused(true);
    view->MakeVisible(row);
    (void)view->grab();
    if (row->GetIndex() == 1999) {
      EXPECT_EQ(view->GetRowRect(row).height(), 40);
    }
  }
  // Counts from the start of the test, with both jumps included, so measuring the rows in between
  // even once would exceed it.
  EXPECT_LT(heights, 100);
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

// Kept outside the loader, so that the counts can still be read after the tree has dropped it.
struct Reads {
  int branches = 0;
  int wholes = 0;
};

// Reads rows named by their text ("B" has "B1" and "B2"; "B2" has "B21") and counts its reads;
// the tree drops it once whole.
class NamedRowsLoader : public TreeListLoader {
 public:
  explicit NamedRowsLoader(Reads* reads) : reads_(reads) {}
  void ReadChildren(TreeListNode* node) override {
    ++reads_->branches;
    Add(node);
  }
  // Gets the branches that are still unread and fills each down to its leaves, so no row it adds
  // is marked unread.
  void ReadAll(TreeList&, const std::vector<TreeListNode*>& unread) override {
    ++reads_->wholes;
    for (TreeListNode* node : unread) AddAll(node);
  }

 private:
  Reads* reads_;
  static const std::vector<QString>& ChildrenOf(const QString& name) {
    static const std::map<QString, std::vector<QString>> kTree = {
        {QString(), {"A", "B", "C"}}, {"B", {"B1", "B2"}}, {"B2", {"B21"}}, {"C", {"C1"}}};
    // Static like the map, because the function returns a reference that must stay valid after the
    // call.
    static const std::vector<QString> kNone;
    const auto found = kTree.find(name);
    return found == kTree.end() ? kNone : found->second;
  }
  static void Add(TreeListNode* node) {
    for (const QString& name : ChildrenOf(node->GetText())) {
      TreeListNode* child = node->AddChild();
      child->SetText(name);
      // Marks a child that has rows of its own, so that the tree can ask for them later. Leaves
      // stay unmarked and get no expander.
      if (!ChildrenOf(name).empty()) child->SetUnread();
    }
  }
  static void AddAll(TreeListNode* node) {
    for (const QString& name : ChildrenOf(node->GetText())) {
      TreeListNode* child = node->AddChild();
      child->SetText(name);
      AddAll(child);
    }
  }
};

// Takes the tree as const, yet on a lazy tree this walk makes it read its unread rows first.
QStringList Texts(const TreeList& tree) {
  QStringList texts;
  for (TreeListNode* node = tree.GetFirstNode(); node; node = node->GetNext())
    texts << node->GetText();
  return texts;
}

// Longer than a person's pause after the first paint.
constexpr int kIdleAfterPaintMs = 500;

TEST(TreeListTest, ALazyTreeReadsABranchWhenAskedAndTheRestBeforeAWholeWalk) {
  EnsureTestApplication();
  TreeList tree;
  Reads reads;
  auto owned = std::make_unique<NamedRowsLoader>(&reads);
  // Kept because ownership moves to the tree in the next step. It is valid just until the tree is
  // whole and lets the loader go.
  NamedRowsLoader* loader = owned.get();
  tree.SetLoader(std::move(owned));
  loader->ReadChildren(tree.GetRoot());
  std::unique_ptr<QTreeView> view(tree.CreateView());
  TreeListNode* b = tree.GetTopItem(1);
  TreeListNode* c = tree.GetTopItem(2);
  const QModelIndex bIndex = tree.IndexFromNode(b);

  // Unread rows draw their expander and show no children to the views until read.
  EXPECT_TRUE(tree.hasChildren(bIndex));
  EXPECT_FALSE(tree.hasChildren(tree.IndexFromNode(tree.GetTopItem(0))));
  EXPECT_EQ(tree.rowCount(bIndex), 0);
  EXPECT_TRUE(b->IsUnread() && b->HasChildren());

  // Shown and left alone, the tree reads no more than its first rows.
  view->show();
  (void)QTest::qWaitForWindowExposed(view.get());
  QTest::qWait(kIdleAfterPaintMs);
  // The one read is the test's own call for the root, so showing the view asked for nothing.
  EXPECT_EQ(reads.branches, 1);
  EXPECT_FALSE(tree.IsWhole());

  // The user's expand reads the branch, whose own branches stay unread.
  view->expand(bIndex);
  EXPECT_EQ(reads.branches, 2);
  EXPECT_TRUE(b->IsExpanded());
  ASSERT_EQ(tree.rowCount(bIndex), 2);
  EXPECT_TRUE(view->isExpanded(bIndex));
  EXPECT_TRUE(b->GetItem(1)->IsUnread());

  // A row inserted into an unread branch comes after the rows read.
  c->AddChildFirst()->SetText("new");
  EXPECT_EQ(reads.branches, 3);
  EXPECT_EQ(tree.rowCount(tree.IndexFromNode(c)), 2);
  EXPECT_EQ(c->GetItem(1)->GetText(), "C1");

  // A walk over every row reads the rest once and sees the tree in order.
  EXPECT_FALSE(tree.IsWhole());
  EXPECT_EQ(Texts(tree), QStringList({"A", "B", "B1", "B2", "B21", "C", "new", "C1"}));
  EXPECT_TRUE(tree.IsWhole());
  // b2 was the one branch still unread, and it was fetched by a single ReadAll, not branch by
  // branch.
  EXPECT_EQ(reads.wholes, 1);
  EXPECT_EQ(tree.GetAbsoluteCount(), 8);
  const QModelIndex b2 = tree.IndexFromNode(b->GetItem(1));
  EXPECT_EQ(tree.rowCount(b2), 1);
  view->expand(b2);
  // The view has to learn of rows that came with the whole read too: once b2 is expanded, B21 is
  // the row below it.
  EXPECT_EQ(view->indexBelow(b2), tree.IndexFromNode(b->GetItem(1)->GetItem(0)));
}

}  // namespace
}  // namespace Kestrin
