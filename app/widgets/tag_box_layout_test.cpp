#include "widgets/tag_box_layout.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

constexpr int kCloseMark = 10;

TagBoxSettings OneLine() { return TagBoxSettings(); }

// The note tags strip's settings.
TagBoxSettings Wrapped(bool autoHeight = true) {
  TagBoxSettings settings;
  settings.multiLine = true;
  settings.autoHeight = autoHeight;
  settings.tagHeight = 20;
  settings.spacing = 3;
  settings.maxHeight = 80;
  return settings;
}

TEST(TagEditorLayoutTest, WithNoTagsTheEditorSitsCentredOnTheBoxHeight) {
  struct Case {
    TagBoxSettings settings;
    int clientHeight;
    int editX;
    int editY;
  };
  const Case cases[] = {
      // One row: box height 40 - 2 * 8 = 24, (24 - 18) / 2 + 8.
      {OneLine(), 40, 8, 11},
      // Wrapped: box height is the tag height 20, (20 - 18) / 2 + 3.
      {Wrapped(), 40, 3, 4},
  };
  for (const Case& c : cases) {
    const TagBoxLayout layout = LayoutTagBoxes(c.settings, {}, kCloseMark, 300, c.clientHeight);
    EXPECT_EQ(layout.editX, c.editX);
    EXPECT_EQ(layout.editY, c.editY);
    EXPECT_EQ(layout.rows, 1);
    EXPECT_FALSE(layout.shrunk);
  }
  TagBoxSettings scaled = OneLine();
  scaled.scalePercent = 150;
  EXPECT_EQ(LayoutTagBoxes(scaled, {}, kCloseMark, 300, 40).editorHeight, 27);
}

TEST(TagEditorLayoutTest, OneRowDropsTheCloseMarkRoomFirstThenCapsEveryBox) {
  // Two captions of 50: a box is 2 * 8 + 50 + 2 * 10 = 86 wide, 66 without the close mark room.
  struct Case {
    int clientWidth;
    bool shrunk;
    int width;
    int secondLeft;
    int firstCloseLeft;
  };
  const Case cases[] = {
      // 8 + 94 + 94 + 64 = 260 fits.
      {260, false, 86, 102, 94 + 1 - 10 - 8},
      {259, true, 66, 82, 74 - 10 - 8 - 1},
      // 8 + 74 + 74 + 64 = 220 does not fit in 200: (200 - 16 - 64) / 2 - 8 = 52 each.
      {200, true, 52, 68, 74 - 10 - 8 - 1},
  };
  for (const Case& c : cases) {
    const TagBoxLayout layout = LayoutTagBoxes(OneLine(), {50, 50}, kCloseMark, c.clientWidth, 40);
    SCOPED_TRACE(c.clientWidth);
    EXPECT_EQ(layout.shrunk, c.shrunk);
    ASSERT_EQ(layout.boxes.size(), 2u);
    EXPECT_EQ(layout.boxes[0].width, c.width);
    EXPECT_EQ(layout.boxes[1].width, c.width);
    EXPECT_EQ(layout.boxes[0].left, 8);
    EXPECT_EQ(layout.boxes[1].left, c.secondLeft);
    EXPECT_EQ(layout.boxes[0].closeLeft, c.firstCloseLeft);
    // The editor keeps at least its minimum.
    EXPECT_GE(c.clientWidth - layout.editX, kTagEditorMinSize);
    EXPECT_EQ(layout.rows, 1);
  }
}

TEST(TagEditorLayoutTest, WrappedRowsGrowWithAutoHeightUpToTheScaledMaximum) {
  // Boxes of 2 * 3 + 40 + 2 * 8 = 62 in a width of 150: two a row.
  struct Case {
    int tags;
    bool autoHeight;
    int rows;
    int clientHeight;
  };
  const Case cases[] = {
      {3, true, 2, 2 * 23 + 3},
      // Ten tags make five rows, and the editor finds no room after the last: six rows, whose
      // 141 pixels are cut to the maximum of 80 and scroll.
      {10, true, 6, 80},
      {10, false, 6, 40},
  };
  for (const Case& c : cases) {
    const TagBoxLayout layout =
        LayoutTagBoxes(Wrapped(c.autoHeight), std::vector<int>(c.tags, 40), 8, 150, 40);
    SCOPED_TRACE(c.tags);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.desiredHeight, c.rows * 23 + 3);
    EXPECT_EQ(layout.clientHeight, c.clientHeight);
  }
  const TagBoxLayout three = LayoutTagBoxes(Wrapped(), {40, 40, 40}, 8, 150, 40);
  EXPECT_EQ(three.boxes[1].left, 68);
  EXPECT_EQ(three.boxes[1].top, 3);
  EXPECT_EQ(three.boxes[2].left, 3);
  EXPECT_EQ(three.boxes[2].top, 26);
  EXPECT_EQ(three.editX, 68);
  EXPECT_EQ(three.editY, 27);
  // One row never sizes itself.
  TagBoxSettings oneLine = OneLine();
  oneLine.autoHeight = true;
  EXPECT_EQ(LayoutTagBoxes(oneLine, std::vector<int>(10, 40), 8, 150, 40).clientHeight, 40);
}

TEST(TagEditorLayoutTest, HitCodesNameTheBoxItsCloseMarkTheEditorOrEmptySpace) {
  // Row one: boxes 0 at 3..65 and 1 at 68..130 from y 3 to 23; row two: box 2 at 3..65 from 26;
  // box 0's close mark from x 55 to 66; the editor at (68, 27).
  const TagBoxLayout layout = LayoutTagBoxes(Wrapped(), {40, 40, 40}, 8, 150, 40);
  struct Case {
    int x;
    int y;
    bool editable;
    uint32_t hit;
  };
  const Case cases[] = {
      {10, 10, true, 0},
      {3, 3, true, 0},
      {60, 10, true, 0 | kTagHitCloseMark},
      {60, 10, false, 0},
      {70, 10, true, 1},
      {10, 30, true, 2},
      {100, 30, true, kTagHitEditor},
      {140, 10, true, kTagHitEmpty},
      {66, 10, true, kTagHitEmpty},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTestTagBoxes(layout, c.x, c.y, c.editable), c.hit) << c.x << "," << c.y;
  EXPECT_EQ(TagHitIndex(kTagHitCloseMark | 2), 2u);
  EXPECT_TRUE(IsTagHitCloseMark(kTagHitCloseMark | 2));
}

TEST(TagEditorLayoutTest, ReorderIndexesAndTheMovesTheyGive) {
  const TagBoxLayout layout = LayoutTagBoxes(Wrapped(), {40, 40, 40}, 8, 150, 40);
  struct Case {
    int x;
    int y;
    int index;
  };
  const Case cases[] = {
      {10, 10, 0}, {100, 10, 1}, {66, 10, 1}, {140, 10, 2}, {10, 30, 2}, {100, 30, 3}, {10, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetTagInsertIndex(layout, c.x, c.y), c.index) << c.x << "," << c.y;
  EXPECT_EQ(GetTagInsertIndex(LayoutTagBoxes(Wrapped(), {}, 8, 150, 40), 10, 10), 0);

  struct Move {
    int from;
    int insertIndex;
    int target;
  };
  // Onto its own place or the next one, nothing moves.
  const Move moves[] = {{0, 0, 0}, {0, 1, 0}, {0, 3, 2}, {2, 0, 0}, {1, 3, 2}, {2, 1, 1}};
  for (const Move& m : moves) EXPECT_EQ(TagMoveTarget(m.from, m.insertIndex), m.target);
}

TEST(TagEditorLayoutTest, NestedTagsShowTheirLastLevel) {
  EXPECT_EQ(TagDisplayCaption(QStringLiteral("a/b/c")), QStringLiteral("/c"));
  EXPECT_EQ(TagDisplayCaption(QStringLiteral("parent/child")), QStringLiteral("/child"));
  EXPECT_EQ(TagDisplayCaption(QStringLiteral("plain")), QStringLiteral("plain"));
}

}  // namespace
}  // namespace Kestrin
