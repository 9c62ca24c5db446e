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

// The in-place comment editor, a floating editor over a note-list cell, installed by the layer
// that builds it; without one "Note.EditComment" is disabled. Show places it with its top-left
// corner at the screen point (already kept inside the work area by the caller), fills it with
// the plain text and calls done once when it closes: with the text and whether it was changed
// and not cancelled, and whether Tab closed it.
class CommentEditor {
 public:
  virtual ~CommentEditor() = default;
  virtual QSize GetSize() = 0;
  virtual void Show(const QPoint& screenPoint, const QString& text,
                    std::function<void(const QString& text, bool changed, bool tab)> done) = 0;
};
void SetCommentEditor(CommentEditor* editor);
CommentEditor* GetCommentEditor();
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
