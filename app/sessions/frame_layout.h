// A view frame's layout as the window arranges it: whether it is shown, how its list and editor
// share it, and the room the window shares out to keep the editor room to work.
#pragma once

#include "sessions/frame_role.h"

namespace Kestrin {

class FrameLayout : public virtual FrameRole {
 public:
  virtual void SetVisible(bool visible) = 0;
  // PaneState: 0 the note list fills the frame, 1 the editor does, 2 both are shown.
  virtual int GetPaneState() { return 2; }
  virtual void SetPaneState(int /*state*/) {}
  // The main form's pixels per device-independent pixel.
  virtual double GetScaleFactor() { return 1.0; }
  virtual void ToggleEditorFullScreen() {}

  // The widths, in pixels, that the window shares out to keep the note editor room to work: the
  // editor's, and the note list's and the perspectives panel's (0 while hidden or above the
  // editor) with the least each keeps. A negative editor width: the frame shows no editor beside
  // a list.
  // The widths of the view's halves, in pixels; an editor of -1 has no room to keep (the note
  // list is on top, or the person chose to show the list alone). An editor the layout squeezed
  // away is 0.
  struct Room {
    int editor = -1;
    int noteList = 0;
    int noteListMinimum = 0;
    // What the list asks for: the width the person dragged it to, else the width that shows a
    // long title whole (never more than its default width).
    int noteListWanted = 0;
    int perspectives = 0;
    int perspectivesMinimum = 0;
    // The view's list width was never set by the person: the frame shows its first layout, and
    // the list gives way to the editor as the other panes do.
    bool fresh = false;
  };
  virtual Room GetRoom() { return {}; }
  // Narrows the note list and the perspectives panel to these widths; the editor takes the rest.
  virtual void SetRoom(int /*noteList*/, int /*perspectives*/) {}
};

}  // namespace Kestrin
