// Where a new, copied or moved note goes, told relative to an existing note, the target.
#pragma once

#include <cstdint>

#include "api/export.h"

namespace KestrinCore {

// Stored by the program in its settings and passed across the library boundary: the codes
// never change.
enum class NoteDestination : int32_t {
  Before = 0,      // a sibling directly above the target
  After = 1,       // a sibling directly below the target
  FirstChild = 2,  // the target's first child
  LastChild = 3,   // the target's last child
};

enum class CopyDepth : int32_t {
  NoteOnly = 0,
  WithDescendants = 1,
};

}  // namespace KestrinCore

extern "C" {

// True exactly for the child destinations, 2 and 3.
KESTRIN_CORE_API bool IsChildNoteDestination(KestrinCore::NoteDestination destination);
// True exactly for the sibling destinations, 0 and 1.
KESTRIN_CORE_API bool IsSiblingNoteDestination(KestrinCore::NoteDestination destination);
// How many levels below the target a note placed there lies: 1 for the child destinations, 0
// for every other value, values outside 0 to 3 included.
KESTRIN_CORE_API int32_t NoteDestinationLevelAdjustment(KestrinCore::NoteDestination destination);
}
