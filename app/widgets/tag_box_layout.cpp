/*
 * Computes box positions for a tag strip, then answers hit tests and drag targets from that
 * result. LayoutTagBoxes scales the settings, places the boxes in wrapped rows or a single row,
 * puts the editor after the last box and derives the heights. HitTestTagBoxes and
 * GetTagInsertIndex read the finished layout, so it must be rebuilt whenever captions, settings or
 * client size change. TagMoveTarget turns an insert index into the final index of the moved box.
 */
#include "widgets/tag_box_layout.h"

#include <algorithm>

namespace Kestrin {

// Multiplies before dividing to keep the fraction until the end: 3 at 150 percent is 450 / 100 =
// 4.
int ScaleTagLength(int value, int scalePercent) { return value * scalePercent / 100; }

namespace {

// The boxes of one row from x = s, each as wide as its entry in widths; close marks stay.
void PlaceSideBySide(std::vector<TagBox>& boxes, int s) {
  int x = s;
  for (TagBox& box : boxes) {
    box.left = x;
    box.right = x + box.width;
    x += box.width + s;
  }
}

}  // namespace

TagBoxLayout LayoutTagBoxes(const TagBoxSettings& settings, const std::vector<int>& captionWidths,
                            int closeMarkWidth, int clientWidth, int clientHeight) {
  const auto scale = [&settings](int value) {
    return ScaleTagLength(value, settings.scalePercent);
  };
  TagBoxLayout layout;
  layout.editorHeight = scale(kTagEditorHeight);
  layout.closeMarkWidth = closeMarkWidth;
  layout.boxes.resize(captionWidths.size());
  const int minEdit = scale(settings.editorMinSize);
  const int h = scale(settings.tagHeight);
  const int s = scale(settings.spacing);
  const int cb = closeMarkWidth;
  layout.spacing = s;
  std::vector<TagBox>& boxes = layout.boxes;
  const int count = static_cast<int>(boxes.size());

  if (settings.multiLine) {
    layout.actualTagHeight = h;
    int x = s;
    int y = s;
    for (int i = 0; i < count; ++i) {
      const int w = 2 * s + captionWidths[i] + 2 * cb;
      // A box wider than a row stays where it is rather than open empty rows.
      if (clientWidth >= 2 * s + w && clientWidth < x + w + s) {
        x = s;
        y += h + s;
        ++layout.rows;
      }
      TagBox& box = boxes[i];
      box.left = x;
      box.top = y;
      box.width = w;
      box.right = x + w;
      box.bottom = y + h;
      box.closeLeft = x + w - cb - s + 1;
      box.closeTop = y;
      x += w + s;
    }
  } else {
    layout.actualTagHeight = clientHeight - 2 * s;
    const int y = s;
    int x = s;
    for (int i = 0; i < count; ++i) {
      const int w = 2 * s + captionWidths[i] + 2 * cb;
      TagBox& box = boxes[i];
      box.left = x;
      box.top = y;
      box.width = w;
      box.right = x + w;
      box.bottom = y + layout.actualTagHeight;
      x += w + s;
      box.closeLeft = box.right + scale(1) - cb - s;
      box.closeTop = y;
    }
    // x already includes the gap after the last box, so it is where the editor would start.
    layout.shrunk = clientWidth < x + minEdit;
    if (layout.shrunk) {
      // First the close-mark allowance goes.
      x = s;
      for (int i = 0; i < count; ++i) {
        TagBox& box = boxes[i];
        box.width = 2 * s + captionWidths[i];
        box.left = x;
        box.right = x + box.width;
        box.closeLeft = box.right - cb - s - scale(1);
        x += box.width + s;
      }
      if (clientWidth < x + minEdit) {
        // Then every box is capped to an equal share of what the editor leaves.
        const int cap = count == 0 ? clientWidth - 2 * s - minEdit - s
                                   : (clientWidth - 2 * s - minEdit) / count - s;
        // Boxes narrower than the cap keep their width, and the room they leave is not shared out.
        for (TagBox& box : boxes) box.width = std::min(box.width, cap);
        PlaceSideBySide(boxes, s);
      }
    }
  }

  // Offset that centres the editor within a box's height; the row's top is added below.
  const int centre = (layout.actualTagHeight - layout.editorHeight) / 2;
  if (count == 0) {
    layout.editX = s;
    layout.editY = centre + s;
  } else {
    const TagBox& last = boxes.back();
    layout.editX = last.left + last.width + s;
    layout.editY = last.top + centre;
    // The editor wraps like a box when its minimum room is missing, and its row counts towards the
    // desired height.
    if (settings.multiLine && clientWidth < layout.editX + minEdit) {
      layout.editX = s;
      layout.editY = last.top + h + s + centre;
      ++layout.rows;
    }
  }

  // Each row takes its height and the gap above it, with one more gap at the bottom: two rows of
  // 20 with gaps of 3 need 2 * 23 + 3 = 49.
  layout.desiredHeight = layout.rows * (h + s) + s;
  layout.clientHeight = clientHeight;
  if (settings.multiLine && settings.autoHeight)
    layout.clientHeight = std::min(layout.desiredHeight, scale(settings.maxHeight));
  return layout;
}

uint32_t HitTestTagBoxes(const TagBoxLayout& layout, int x, int y, bool editable) {
  const int s = layout.spacing;
  // Tested before the boxes, so the editor wins where they overlap. Its area has no right or lower
  // limit and begins two spacings above editY.
  if (x >= layout.editX && y + 2 * s >= layout.editY) return kTagHitEditor;
  const int count = static_cast<int>(layout.boxes.size());
  for (int i = 0; i < count; ++i) {
    const TagBox& box = layout.boxes[i];
    // Both edges count as inside: a box at 3 with width 62 is hit at x = 65 but not at 66.
    if (x < box.left || x > box.left + box.width || y < box.top ||
        y > box.top + layout.actualTagHeight)
      continue;
    // The index shares the low 16 bits with the area codes, so it has to stay below kTagHitEditor.
    uint32_t hit = static_cast<uint32_t>(i);
    if (editable && x >= box.closeLeft && x <= box.closeLeft + layout.closeMarkWidth + s &&
        y >= box.closeTop && y <= box.closeTop + layout.actualTagHeight)
      hit |= kTagHitCloseMark;
    return hit;
  }
  return kTagHitEmpty;
}

int GetTagInsertIndex(const TagBoxLayout& layout, int x, int y) {
  const std::vector<TagBox>& boxes = layout.boxes;
  const int count = static_cast<int>(boxes.size());
  // A point above the first row is treated as lying in it.
  const int probeY = std::max(y, layout.spacing + 1);
  // Going backwards skips the rows that start below the point, so the lowest row starting at or
  // above it decides. A point under all rows therefore lands in the last one.
  for (int i = count - 1; i >= 0; --i) {
    const TagBox& box = boxes[i];
    const int right = box.left + box.width;
    const bool lastInRow = i == count - 1 || boxes[i + 1].top > box.top;
    if (probeY < box.top) continue;
    const bool afterLast = lastInRow && x >= right;
    // The gap to the left of a box belongs to that box, and the first box of a row also takes
    // everything to its left.
    const bool before = x < right && (i == 0 || boxes[i - 1].top < box.top ||
                                      boxes[i - 1].left + boxes[i - 1].width < x);
    if (afterLast) return i + 1;
    if (before) return i;
  }
  // With no boxes this gives 0.
  return count;
}

int TagMoveTarget(int from, int insertIndex) {
  if (insertIndex == from || insertIndex == from + 1) return from;
  // Taking the box out shifts later ones down by one: moving box 0 to before index 3 leaves it at
  // 2.
  return from < insertIndex ? insertIndex - 1 : insertIndex;
}

QString TagDisplayCaption(const QString& tag) {
  const qsizetype slash = tag.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? tag : tag.mid(slash);
}

}  // namespace Kestrin
