// The commands of the two note lists of a view frame (the outline tree and the flat list): the
// editing commands applied to notes (copy, cut, paste, delete, select all, undo, redo), the
// formatting of note titles, comments, task completion, the state-icon menu and notes titled
// with the date or time. The frame registers one set per list; each command acts on the list
// the view shows, whichever bucket holds it. Every command runs through ViewCommand::Execute:
// undo, redo and paste open their own transactions, the others run in one named after their
// identifier. UI thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/character_formatting.h"
#include "base/command_bucket.h"
#include "sessions/note_facade.h"
#include "sessions/note_list_dialogs.h"
#include "views/view_command.h"

namespace Kestrin {

class NoteList;
class OutlineSession;
class TaskDialog;
class TreeList;
class TreeListColumn;
class TreeListNode;
class ViewFrameCore;

// The 27 identifiers in the order of registration.
const std::vector<std::string>& GetNoteListCommandIds();
// Fills the list's bucket; the frame calls it for the outline tree, then for the flat list. The
// commands run the dialogs given.
void RegisterNoteListCommands(ViewFrameCore& frame, NoteList& list, CommandBucketHolder& bucket,
                              const NoteListDialogs& dialogs = {});

// Where the editor goes below the cell (screen coordinates): moved left or above the cell
// when it would leave the work area.
QPoint PlaceCommentEditor(const QRect& cellOnScreen, const QSize& editorSize,
                          const QRect& workArea);

namespace NoteListCommandImplementations {

class InternalNoteListCommand : public ViewCommand {
 public:
  InternalNoteListCommand(View* view, ViewFrameCore* frame);

 protected:
  ViewFrameCore* GetFrameCore() const { return frame_; }
  OutlineSession* GetOutlineSession() const { return outlineSession_; }
  NoteList* GetActiveNoteList() const;
  TreeList* GetActiveTreeList() const;
  KestrinCore::EntityManager* GetEntityManager() const;
  NoteFacade GetSelectedNoteFacade() const;
  NoteFacade GetNodeNote(const TreeListNode* node) const;

  bool HasSingleFocusedNote() const;
  bool CanFormatSelection() const;
  bool CanInsertOutlineNote() const;
  bool SelectionHasNotesWithChildren() const;
  bool SelectionHasHiddenDescendants() const;
  bool SelectionHasNotesEditedByOthers() const;
  bool SelectionHasLockedNotes() const;
  bool ConfirmDelete() const;
  void ShowCommentEditor(TreeListColumn* column);
  // Null while the program has none.
  CommentEditor* GetCommentEditor() const;
  const NoteListDialogs& GetDialogs() const { return dialogs_; }

 private:
  friend void Kestrin::RegisterNoteListCommands(ViewFrameCore&, NoteList&, CommandBucketHolder&,
                                                const NoteListDialogs&);
  ViewFrameCore* frame_;
  OutlineSession* outlineSession_;
  NoteListDialogs dialogs_;
};

}  // namespace NoteListCommandImplementations
}  // namespace Kestrin
