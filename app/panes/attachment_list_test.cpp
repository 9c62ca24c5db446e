// The attachment list offscreen: its layout and hit tables, the mouse, removal with consent,
// drag reordering, the read-only list and what a screen reader reads of it.
#include "panes/attachment_list.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

class AttachmentListTest : public testing::Test {
 protected:
  // QWidgets need a running application object, so it is made once, before the first fixture
  // constructs its list member.
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    list.resize(600, 48);
    list.SetAttachments({"report.pdf", "photo.jpg", "notes.txt"});
    list.show();
    // Delivers the pending show and resize events, so that a test starts from boxes laid out for
    // the 600 pixel width. The tests that resize do the same before reading the layout.
    QApplication::processEvents();
  }

  int Close() const { return QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("×")); }
  int Text(const QString& caption) const {
    return QFontMetrics(list.font()).horizontalAdvance(caption);
  }
  // A quarter of the width, not half, keeps the point on the caption side, away from the close
  // mark at the right. The point serves both GetClickInfoAt, which takes content coordinates, and
  // mouse events on the viewport; the two agree only while the list is not scrolled.
  QPoint CentreOf(int index) const {
    const TagBox& box = list.GetLayout().boxes[index];
    return QPoint(box.left + box.width / 4, box.top + list.GetLayout().actualTagHeight / 2);
  }
  // One pixel inside the left edge of the close mark, at half the height of the box.
  QPoint CloseOf(int index) const {
    const TagBox& box = list.GetLayout().boxes[index];
    return QPoint(box.closeLeft + 1, box.top + list.GetLayout().actualTagHeight / 2);
  }

  TAttachmentList list;
};

TEST_F(AttachmentListTest, OneLineBoxesLoseTheCloseRoomFirstThenShareTheWidth) {
  // The margin before the first box, the gap between boxes and the unit of the padding. With a
  // caption 50 wide and a mark 7 wide a full box is 16 + 50 + 14 = 80, and the next one starts 8
  // past its right edge.
  const int s = 8;
  const QStringList captions = list.GetAttachments();
  struct Case {
    int width;
    bool shrunk;
  };
  // The second width is 2 * 8 + 3 * 12 = 52. With a viewport that wide the cap below is (52 - 16)
  // / 3 - 8 = 4 pixels a box, far less than any of the captions needs.
  for (const Case& c : {Case{600, false}, Case{2 * s + 3 * 12, true}}) {
    list.resize(c.width, 48);
    QApplication::processEvents();
    const TagBoxLayout& layout = list.GetLayout();
    ASSERT_EQ(layout.boxes.size(), 3u);
    EXPECT_EQ(layout.shrunk, c.shrunk) << c.width;
    EXPECT_EQ(layout.boxes[0].left, s);
    if (!c.shrunk) {
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout.boxes[i].width, 2 * s + Text(captions[i]) + 2 * Close());
      EXPECT_EQ(layout.boxes[1].left, layout.boxes[0].right + s);
    } else {
      // Capped to an equal share of the width.
      const int cap = (list.viewport()->width() - 2 * s) / 3 - s;
      for (const TagBox& box : layout.boxes) EXPECT_LE(box.width, cap);
    }
  }
  // In between only the close-mark room goes.
  const int tight =
      2 * s + 3 * s + Text(captions[0]) + Text(captions[1]) + Text(captions[2]) + 6 * s + Close();
  // The three boxes need their captions plus 6 * s of padding, and 5 * s is left for margins and
  // gaps. One Close() remains, while the full boxes would want six, so the close room must go
  // although no caption has to be cut.
  list.resize(tight, 48);
  QApplication::processEvents();
  EXPECT_TRUE(list.GetLayout().shrunk);
  EXPECT_EQ(list.GetLayout().boxes[0].width, 2 * s + Text(captions[0]));
}

TEST_F(AttachmentListTest, HitsAndTheReadOnlyListHasNoCloseParts) {
  struct Case {
    bool readOnly;
    QPoint at;
    uint32_t expected;
  };
  list.SetReadOnly(false);
  // The points are taken while the list is editable, before the loop below switches it to
  // read-only, so each case uses the editable layout.
  const QPoint box1 = CentreOf(1);
  const QPoint close1 = CloseOf(1);
  const Case cases[] = {
      {false, box1, 1u},
      {false, close1, 1u | kAttachmentClosePart},
      {false, QPoint(590, 2), kAttachmentNone},
      {true, CentreOf(1), 1u},
  };
  for (const Case& c : cases) {
    list.SetReadOnly(c.readOnly);
    EXPECT_EQ(list.GetClickInfoAt(c.at.x(), c.at.y()), c.expected) << c.at.x();
  }
  // Read-only: no close part anywhere on a box, and no drag.
  list.SetReadOnly(true);
  // Reordering is switched on so that only the read-only state can be what prevents the drag
  // below.
  list.SetReorderAttachments(true);
  const TagBox& box = list.GetLayout().boxes[1];
  for (int x = box.left; x <= box.left + box.width; ++x)
    EXPECT_EQ(GetAttachmentPart(list.GetClickInfoAt(x, CentreOf(1).y())), 0u) << x;
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, CentreOf(0));
  QTest::mouseMove(list.viewport(), CentreOf(2));
  EXPECT_FALSE(list.IsDragging());
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, CentreOf(2));
  EXPECT_EQ(list.GetAttachments(), QStringList({"report.pdf", "photo.jpg", "notes.txt"}));
}

TEST_F(AttachmentListTest, APressOnOneBoxAndAReleaseOnAnotherDoesNothing) {
  std::vector<int> clicks;
  list.onAttachmentClick = [&](int index, const QString&) { clicks.push_back(index); };
  // A click needs press and release on the same box. Here they differ, so neither the callback nor
  // the selection may react, and the index keeps its initial -1.
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, CentreOf(0));
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, CentreOf(2));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(list.GetItemIndex(), -1);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CentreOf(2));
  EXPECT_EQ(clicks, std::vector<int>({2}));
  EXPECT_EQ(list.GetItemIndex(), 2);
  // The selection stops at the ends.
  list.SelectNext();
  // SelectNext asked for index 3, which equals the count, and SetItemIndex ignores that.
  EXPECT_EQ(list.GetItemIndex(), 2);
  list.SetItemIndex(0);
  list.SelectPrevious();
  EXPECT_EQ(list.GetItemIndex(), 0);
  // Keys go to the list itself, whereas mouse events go to its viewport. The right arrow moves the
  // selection from 0 to 1.
  QTest::keyClick(&list, Qt::Key_Right);
  EXPECT_EQ(list.GetItemIndex(), 1);
}

TEST_F(AttachmentListTest, TheCloseButtonRemovesOnlyWithConsent) {
  bool consent = false;
  QStringList removed;
  // The handler captures consent by reference, so the same callback refuses the first click and
  // allows the second.
  list.onRemoveConfirm = [&](int, const QString&, bool& canRemove) { canRemove = consent; };
  list.onAttachmentRemoved = [&](const QString& caption) { removed << caption; };
  // A refused removal must leave the list whole and must not report anything through
  // onAttachmentRemoved.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CloseOf(1));
  EXPECT_EQ(list.GetAttachments().size(), 3);
  EXPECT_TRUE(removed.isEmpty());
  consent = true;
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CloseOf(1));
  EXPECT_EQ(list.GetAttachments(), QStringList({"report.pdf", "notes.txt"}));
  EXPECT_EQ(removed, QStringList({"photo.jpg"}));
}

TEST_F(AttachmentListTest, DraggingOntoItsOwnPlaceOrTheNextChangesNothing) {
  list.SetReorderAttachments(true);
  // The first move leaves the pressed box and the second, one pixel on, gives a running drag one
  // more position. The release happens at that last position, so the drop index and the pointer
  // agree.
  auto drag = [&](int from, const QPoint& to) {
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, CentreOf(from));
    QTest::mouseMove(list.viewport(), to);
    QTest::mouseMove(list.viewport(), to + QPoint(1, 0));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, to + QPoint(1, 0));
  };
  const TagBox& second = list.GetLayout().boxes[1];
  // The left part of box 1 means "insert before box 1", which is where box 0 already stands, so
  // the order must stay.
  drag(0, QPoint(second.left + 2, CentreOf(1).y()));
  EXPECT_EQ(list.GetAttachments(), QStringList({"report.pdf", "photo.jpg", "notes.txt"}));
  const TagBox& last = list.GetLayout().boxes[2];
  // A drop to the right of the last box moves the dragged one to the end, and the other two close
  // up by one place.
  drag(0, QPoint(last.right + 4, CentreOf(2).y()));
  EXPECT_EQ(list.GetAttachments(), QStringList({"photo.jpg", "notes.txt", "report.pdf"}));
}

TEST_F(AttachmentListTest, MultiLineAutoHeightGrowsUpToTheMaximumThenScrolls) {
  list.resize(160, 48);
  list.SetMultiLine(true);
  list.SetMaxHeight(100);
  list.SetAutoHeight(true);
  QApplication::processEvents();
  QStringList many;
  // Two captions first, for a height and row count to compare with; later ten more are appended,
  // which need more height than the maximum of 100.
  for (int i = 0; i < 2; ++i) many << QStringLiteral("file %1.txt").arg(i);
  list.SetAttachments(many);
  QApplication::processEvents();
  const int rowsOfTwo = list.GetLayout().rows;
  EXPECT_EQ(list.height(), std::min(list.GetLayout().desiredHeight, 100));
  for (int i = 2; i < 12; ++i) many << QStringLiteral("file %1.txt").arg(i);
  list.SetAttachments(many);
  QApplication::processEvents();
  EXPECT_GT(list.GetLayout().rows, rowsOfTwo);
  EXPECT_EQ(list.height(), 100);
  // Once the height is capped, the remaining rows can be reached only by scrolling, so the bar
  // must have a range.
  EXPECT_GT(list.verticalScrollBar()->maximum(), 0);
}

// A box too narrow for its caption still gives a reader the whole of it, on the box's place.
TEST_F(AttachmentListTest, AReaderGetsOneNamedItemPerBoxThatFollowsTheList) {
  const QString longName = QStringLiteral("attachment with a long name for the quarter.pdf");
  list.resize(160, 48);
  list.SetAttachments({longName, "photo.jpg"});
  list.SetItemIndex(1);
  QApplication::processEvents();
  // The same interface pointer is used again after the list is replaced below, so its children
  // must be worked out from the current attachments and not from those present when it was
  // queried.
  QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->role(), QAccessible::List);
  EXPECT_EQ(strip->text(QAccessible::Name), QStringLiteral("Attachments"));
  ASSERT_EQ(strip->childCount(), 2);
  struct Case {
    int index;
    QString name;
    bool selected;
  };
  for (const Case& c : {Case{0, longName, false}, Case{1, "photo.jpg", true}}) {
    QAccessibleInterface* item = strip->child(c.index);
    ASSERT_NE(item, nullptr) << c.index;
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name), c.name);
    EXPECT_EQ(item->state().selected, c.selected) << c.index;
    EXPECT_EQ(item->parent(), strip);
    EXPECT_EQ(strip->indexOfChild(item), c.index);
    // Accessible rectangles are in screen coordinates, hence the mapping of the viewport to global
    // ones before the two are compared.
    const QRect place = item->rect();
    EXPECT_TRUE(
        QRect(list.viewport()->mapToGlobal(QPoint()), list.viewport()->size()).intersects(place));
    // Compares pointers: asking by index and asking by point have to yield the same interface
    // object for a box, not two equal ones.
    EXPECT_EQ(strip->childAt(place.center().x(), place.center().y()), item);
  }
  list.SetAttachments({"notes.txt"});
  ASSERT_EQ(strip->childCount(), 1);
  EXPECT_EQ(strip->child(0)->text(QAccessible::Name), QStringLiteral("notes.txt"));
  // An index that was valid before the list shrank gives null, not a stale item.
  EXPECT_EQ(strip->child(1), nullptr);
}

}  // namespace
}  // namespace Kestrin
