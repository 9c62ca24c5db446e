/*
 * Checks the arithmetic of ShareRoom and EditorRoomWanted on plain numbers, with no window: the
 * first through a table of cases that compares the donors' widths and the editor's, the second
 * through single calls.
 */
#include "mainwindow/editor_room.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kestrin {
namespace {

struct ShareCase {
  const char* what;
  int editor;
  int wanted;
  std::vector<RoomDonor> donors;
  std::vector<int> widths;
  int editorAfter;
};

TEST(EditorRoomTest, DonorsGiveWayInTurnDownToTheirMinimum) {
  const ShareCase cases[] = {
      {"an editor with its room changes nothing",
       600,
       500,
       {{200, 100}, {300, 150}},
       {200, 300},
       600},
      {"the first donor alone covers it", 400, 450, {{200, 100}, {300, 150}}, {150, 300}, 450},
      {"the first gives all it can, the next the rest",
       400,
       600,
       {{200, 100}, {300, 150}},
       {100, 200},
       600},
      {"every donor at its minimum leaves the editor short",
       400,
       900,
       {{200, 100}, {300, 150}},
       {100, 150},
       650},
      {"a donor already under its minimum keeps its width",
       400,
       600,
       {{80, 100}, {300, 150}},
       {80, 150},
       550},
      {"a hidden pane (no width) gives nothing", 400, 500, {{0, 0}, {300, 150}}, {0, 200}, 500},
  };
  for (const ShareCase& c : cases) {
    const RoomShare share = ShareRoom(c.editor, c.wanted, c.donors);
    // Both results count, as what a donor loses the editor must gain: in the third case 400 + 200
    // + 300 is 900 before, and 600 + 100 + 200 is 900 after.
    EXPECT_EQ(share.widths, c.widths) << c.what;
    EXPECT_EQ(share.editor, c.editorAfter) << c.what;
  }
}

TEST(EditorRoomTest, TheEditorIsOwedItsShareAndNeverUnderTheLeastWidth) {
  // 40 % of 1388 is 555.2; the fraction is cut off, not rounded.
  EXPECT_EQ(EditorRoomWanted(1388, 1.0, false), 555);
  EXPECT_EQ(EditorRoomWanted(1388, 1.0, true), 694);
  EXPECT_EQ(EditorRoomWanted(1012, 1.0, false), 404);
  // The least width holds where 40 % is less, in the form's pixels.
  EXPECT_EQ(EditorRoomWanted(700, 1.0, false), 300);
  // At scale 2 the least is 600, above the share of 560, and 1400 is no less than twice 600, so
  // the least wins.
  EXPECT_EQ(EditorRoomWanted(1400, 2.0, false), 600);
  // A window too narrow for it gives the share alone, so the panes beside keep some room.
  EXPECT_EQ(EditorRoomWanted(500, 1.0, false), 200);
}

}  // namespace
}  // namespace Kestrin
