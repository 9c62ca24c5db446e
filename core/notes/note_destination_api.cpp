// The exported tests of note destinations. No exception leaves them.
#include "api/note_destination.h"
#include "base/boundary_guard.h"

using namespace KestrinCore;

extern "C" {

bool IsChildNoteDestination(NoteDestination destination) {
  return Guard("IsChildNoteDestination", false, [&] {
    return destination == NoteDestination::FirstChild || destination == NoteDestination::LastChild;
  });
}

int32_t NoteDestinationLevelAdjustment(NoteDestination destination) {
  return Guard("NoteDestinationLevelAdjustment", 0,
               [&] { return IsChildNoteDestination(destination) ? 1 : 0; });
}
}
