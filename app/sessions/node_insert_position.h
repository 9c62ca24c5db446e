// Where a new or moved row goes relative to a reference row of a note list: the one code the
// insert and move commands, the note-list inserters and the tree helpers pass between them, so
// that the note and its row land in the same place.
#pragma once

namespace Kestrin {

enum class NodeInsertPosition : int {
  Before = 0,       // a new sibling directly above the row
  After = 1,        // a new sibling directly below the row
  LastSibling = 2,  // the last child of the row's parent; the inserter's own place
  FirstChild = 3,
  LastChild = 4,
};

}  // namespace Kestrin
