// Where a strip of labelled boxes lies: the tag editor's tags (and the attachment list's files)
// laid out in one row or in wrapped rows, each box with room for a close mark, followed by the
// inline editor. No widget is involved: the control measures its captions and hands in the
// widths, the core answers the geometry, what a point hits and where a dragged box would go.
//
// Every length of TagBoxSettings is unscaled and goes through ScaleTagLength (v × percent div 100,
// truncating toward zero); the fixed lengths 1, 2, 3, 4 and 18 of the controls scale the same way.
// Positions are content coordinates: measured from the top of the scrollable content, before the
// scroll offset is subtracted.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace Kestrin {

// Hit results: the low 16 bits hold a box index or one of the two areas; the close-mark bit is
// added when the point lies on that box's close mark.
inline constexpr uint32_t kTagHitIndexMask = 0xFFFF;
inline constexpr uint32_t kTagHitEditor = 0xFFFD;
inline constexpr uint32_t kTagHitEmpty = 0xFFFE;
// The hover index before the pointer was seen.
inline constexpr uint32_t kTagHitNone = 0xFFFF;
inline constexpr uint32_t kTagHitCloseMark = 0x10000;

// The inline editor's height before scaling, and its minimum room while it can show.
inline constexpr int kTagEditorHeight = 18;
inline constexpr int kTagEditorMinSize = 64;

int ScaleTagLength(int value, int scalePercent);

struct TagBoxSettings {
  int spacing = 8;
  int tagHeight = 32;
  int maxHeight = 512;
  // 0 while the inline editor never shows.
  int editorMinSize = kTagEditorMinSize;
  int scalePercent = 100;
  bool multiLine = false;
  bool autoHeight = false;
};

struct TagBox {
  int left = 0;
  int right = 0;
  int width = 0;
  int top = 0;
  int bottom = 0;
  int closeLeft = 0;
  int closeTop = 0;
};

struct TagBoxLayout {
  std::vector<TagBox> boxes;
  int editX = 0;
  int editY = 0;
  int editorHeight = 0;
  // The box height of this layout (scaled): the tag height wrapped, the client height less the
  // frame's spacing in one row.
  int actualTagHeight = 0;
  // One row had to drop the close-mark allowance.
  bool shrunk = false;
  // Rows, the editor's row included.
  int rows = 1;
  // Height of the whole content.
  int desiredHeight = 0;
  // The client height the control should take: min(desired, max height) with AutoHeight when
  // wrapped, else the height it was laid out with.
  int clientHeight = 0;
  int spacing = 0;
  int closeMarkWidth = 0;
};

// captionWidths: the displayed caption of each box measured in the control's font;
// closeMarkWidth: the width of "×" in that font.
TagBoxLayout LayoutTagBoxes(const TagBoxSettings& settings, const std::vector<int>& captionWidths,
                            int closeMarkWidth, int clientWidth, int clientHeight);

// What (x, y) hits; a read-only control never reports the close-mark bit.
uint32_t HitTestTagBoxes(const TagBoxLayout& layout, int x, int y, bool editable);
inline uint32_t TagHitIndex(uint32_t hit) { return hit & kTagHitIndexMask; }
inline bool IsTagHitCloseMark(uint32_t hit) { return (hit & kTagHitCloseMark) != 0; }

// The index a dragged box would be inserted before; the box count for after the last one.
int GetTagInsertIndex(const TagBoxLayout& layout, int x, int y);
// Where the box at from goes for a drop at insertIndex; from itself when the order stays (its
// own place or the one right after it).
int TagMoveTarget(int from, int insertIndex);

// A nested tag shows from its last "/" on ("a/b/c" shows "/c"); others show whole.
QString TagDisplayCaption(const QString& tag);

}  // namespace Kestrin
