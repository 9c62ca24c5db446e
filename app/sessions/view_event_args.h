// The records of the view events that a view frame raises about its note lists: the note shown
// changed, and the shown list's counts changed. The frame that raises one owns it.
#pragma once

#include "api/entity_manager.h"
#include "interop/auto_uuid.h"
#include "sessions/note_list.h"
#include "sessions/view.h"

namespace Kestrin {

class ActiveNoteChangedArgs : public ViewEventArgs {
 public:
  ActiveNoteChangedArgs(View* view, AutoUuid noteId, AutoUuid previousNoteId,
                        KestrinCore::EntityManager* manager, const NotePositionInfo& position)
      : ViewEventArgs(view),
        noteId_(noteId),
        previousNoteId_(previousNoteId),
        manager_(manager),
        position_(position) {}
  const KestrinCore::Uuid& GetNoteId() const { return noteId_.Get(); }
  // Not owned.
  KestrinCore::EntityManager* GetEntityManager() const { return manager_; }
  // Where the new note sits in the list that shows it.
  const NotePositionInfo& GetNotePosition() const { return position_; }

 private:
  AutoUuid noteId_;
  AutoUuid previousNoteId_;
  KestrinCore::EntityManager* manager_;
  NotePositionInfo position_;
};

// Both counts leave out the top-level group rows of a grouped list.
class NoteListNoteCountChangedArgs : public ViewEventArgs {
 public:
  NoteListNoteCountChangedArgs(View* view, int nodeCount, int visibleNodeCount)
      : ViewEventArgs(view), nodeCount_(nodeCount), visibleNodeCount_(visibleNodeCount) {}
  int GetNodeCount() const { return nodeCount_; }
  int GetVisibleNodeCount() const { return visibleNodeCount_; }

 private:
  int nodeCount_;
  int visibleNodeCount_;
};

}  // namespace Kestrin
