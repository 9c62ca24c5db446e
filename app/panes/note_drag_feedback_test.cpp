/*
 * Checks the drop line's geometry in a real tree view and the key rules for cursor and drop. The
 * first test lays out five rows with images, calls DrawNoteDropIndicator at chosen points and
 * reads the remembered band back; the second runs a table of key combinations through both
 * decisions.
 */
#include "panes/note_drag_feedback.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "panes/tree_list_utilities.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

TEST(DragFeedbackTest, NoteDropLineSitsAtTheBottomOverTheImageEvenInTheUpperHalf) {
  EnsureTestApplication();
  TreeList tree;
  std::vector<TreeListNode*> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(tree.GetRoot()->AddChild());
  // The rows need an image, as the child zone is found by hitting one.
  tree.SetImages({QPixmap(16, 16)});
  tree.SetImageCallback([](const TreeListNode*) { return 0; });
  std::unique_ptr<TreeListView> view(tree.CreateView());
  view->resize(300, 200);
  view->show();
  (void)QTest::qWaitForWindowExposed(view.get());
  view->SetPaintHook(PaintNoteDropIndicator);

  const QRect cell = GetNodeCellRect(rows[1]);
  // One pixel below the row's top is clearly in the upper half, while the next value is the exact
  // middle, which already counts as lower.
  const int upper = cell.top() + 1;
  const int lower = cell.top() + cell.height() / 2;
  // 40 pixels in lies past the 16 pixel image, and 8 pixels in falls on it.
  const int textX = cell.left() + 40;
  const int imageX = cell.left() + 8;
  struct Case {
    int x;
    int y;
    int lineY;
  };
  const int bottom = cell.top() + cell.height();
  // The first and third cases share the same y, so the image alone moves the line from the top to
  // the bottom.
  const Case cases[] = {
      {textX, upper, cell.top()}, {textX, lower, bottom}, {imageX, upper, bottom}};
  for (const Case& c : cases) {
    const int result = DrawNoteDropIndicator(rows[1], c.x, c.y, 1.0);
    const QRect band = GetNoteDropIndicatorBand();
    EXPECT_EQ(band.top(), c.lineY - 3) << c.x << "," << c.y;
    EXPECT_EQ(result, band.bottom());
    EXPECT_EQ(band.left(), cell.left() - 2);
    EXPECT_EQ(band.right(), view->viewport()->width() + 2);
  }
  EXPECT_TRUE(IsChildDropZone(*view, imageX, upper));
  EXPECT_FALSE(IsChildDropZone(*view, textX, upper));
  (void)view->grab();
  // Besides checking the result, the null node clears the shared record, so no band is left over
  // for later tests.
  EXPECT_EQ(DrawNoteDropIndicator(nullptr, 0, 0, 1.0), 0);
  EXPECT_TRUE(GetNoteDropIndicatorBand().isNull());
}

TEST(DragFeedbackTest, CursorAndDropReadTheKeysTheirOwnWay) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers both = ctrl | shift;
  // Each row gives the situation with the cursor and the drop decision expected for it, so the
  // rows where the two disagree stand out.
  struct Case {
    bool sameNotebook;
    bool asChild;
    Qt::KeyboardModifiers keys;
    int cursor;
    bool copies;
  };
  const Case cases[] = {
      {true, false, none, kMoveBesideCursor, false},
      {true, true, none, kMoveAsChildCursor, false},
      {true, false, ctrl, kCopyBesideCursor, true},
      {true, true, ctrl, kCopyAsChildCursor, true},
      {false, false, none, kCopyBesideCursor, true},  // another notebook copies
      {false, true, shift, kMoveAsChildCursor, false},
      // Shift wins for the cursor, Ctrl for the drop: the drop copies.
      {true, false, both, kMoveBesideCursor, true},
      {false, true, both, kMoveAsChildCursor, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNoteDragCursor(c.sameNotebook, c.asChild, c.keys), c.cursor)
        << c.sameNotebook << c.asChild << c.keys.toInt();
    EXPECT_EQ(IsCopyDrop(c.sameNotebook, c.keys), c.copies) << c.sameNotebook << c.keys.toInt();
  }
}

}  // namespace
}  // namespace Kestrin
