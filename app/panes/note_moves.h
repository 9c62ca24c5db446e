// Moving, copying and deleting notes of a view frame's lists. Moves inside one view move the
// notes in the notebook and the rows in the tree; copies and moves into another view change the
// notebook and then ask the target frame, through its posted messages, to rebuild its list
// (2093), select the notes that arrived (2105) or focus the note left after a deletion (2059).
// Moves between views, deletions to the Trash included, are announced to the program's
// notes-moved listeners. Only MoveNodesToTarget, MoveNotesBetweenViews and CopyNotesToView open
// a transaction of their own (nested in the caller's when one is open). UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "api/note_destination.h"
#include "api/uuid.h"
#include "base/event_dispatcher.h"
#include "base/private_messages.h"
#include "interop/auto_uuid.h"
#include "panes/tree_list_utilities.h"

namespace KestrinCore {
class Note;
class NoteRepository;
}  // namespace KestrinCore

namespace Kestrin {

class TreeList;
class TreeListNode;
class View;
class FrameLists;

class NotesMovedBetweenViewsEventArgs : public EventArgs {
 public:
  NotesMovedBetweenViewsEventArgs(View* sourceView, View* targetView, std::vector<AutoUuid> noteIds,
                                  const KestrinCore::Uuid& targetNoteId,
                                  KestrinCore::NoteDestination position);
  const KestrinCore::Uuid& GetSourceSectionId() const { return sourceSectionId_.Get(); }
  const KestrinCore::Uuid& GetTargetSectionId() const { return targetSectionId_.Get(); }
  // The target view is null when the target section has no view in the window.
  View* GetSourceView() const { return sourceView_; }
  View* GetTargetView() const { return targetView_; }
  const std::vector<AutoUuid>& GetNoteIds() const { return noteIds_; }
  const KestrinCore::Uuid& GetTargetNoteId() const { return targetNoteId_.Get(); }
  KestrinCore::NoteDestination GetPosition() const { return position_; }

 private:
  AutoUuid sourceSectionId_;
  AutoUuid targetSectionId_;
  View* sourceView_;
  View* targetView_;
  std::vector<AutoUuid> noteIds_;
  AutoUuid targetNoteId_;
  KestrinCore::NoteDestination position_;
};

class NotesMovedBetweenViewsListener {
 public:
  virtual ~NotesMovedBetweenViewsListener() = default;
  // The record lives for the call only.
  virtual void OnNotesMovedBetweenViews(NotesMovedBetweenViewsEventArgs& args) = 0;
};

// The program's one notes-moved dispatcher.
EventDispatcherImpl<NotesMovedBetweenViewsListener>& GetNotesMovedDispatcher();
void FireNotesMovedBetweenViews(View* sourceView, View* targetView,
                                const std::vector<AutoUuid>& noteIds,
                                const KestrinCore::Uuid& targetNoteId,
                                KestrinCore::NoteDestination position);

// Moves the row's note relative to the target row's note in the notebook and the row in its
// tree; nothing when either has no note. No transaction of its own.
void MoveNodeNote(FrameLists& frame, TreeListNode* node, TreeListNode* targetNode,
                  NodeInsertPosition position);
// Moves the rows (branches of one view) beside the target (above or below it, in their order)
// or as its last children, in one transaction. A row that is an ancestor of the target is
// refused with "Cannot paste note as child note to itself." A failure abandons the transaction,
// rebuilds the list from the notebook, shows the error and answers false.
bool MoveNodesToTarget(FrameLists& frame, const std::vector<TreeListNode*>& nodes,
                       TreeListNode* targetNode, bool above, bool asChild);
std::vector<TreeListNode*> GetSelectedBranchNodes(TreeList& tree);
bool MoveSelectedBranchesToTarget(FrameLists& frame, TreeListNode* targetNode, bool above,
                                  bool asChild);
// Moves notes of another view's section into the target frame's section beside or under the
// target row; without a target row, as the last top-level notes. False when the notebook refused.
bool MoveNotesBetweenViews(FrameLists& sourceFrame, FrameLists& targetFrame,
                           const std::vector<AutoUuid>& noteIds, TreeListNode* targetNode,
                           KestrinCore::NoteDestination outlinePosition);
// Copies the notes (with their branches, or the notes alone when notesOnly) into the target
// frame's section; the copies of the listed notes are selected there, their descendants not.
bool CopyNotesToView(FrameLists& sourceFrame, FrameLists& targetFrame,
                     const std::vector<AutoUuid>& noteIds, TreeListNode* targetNode,
                     KestrinCore::NoteDestination outlinePosition, bool notesOnly);
// The drop entry points: the last child as child, else before above, else after.
KestrinCore::NoteDestination DropOutlinePosition(bool above, bool asChild);
bool CopySelectionWithinView(FrameLists& frame, TreeListNode* targetNode, bool above, bool asChild);
bool MoveSelectionFromView(FrameLists& sourceFrame, FrameLists& targetFrame,
                           TreeListNode* targetNode, bool above, bool asChild);
bool CopySelectionFromView(FrameLists& sourceFrame, FrameLists& targetFrame,
                           TreeListNode* targetNode, bool above, bool asChild);
// The ids of count consecutive siblings from firstNoteId on in the section's tree order.
std::vector<AutoUuid> CollectNoteRun(KestrinCore::NoteRepository& notes,
                                     const KestrinCore::Uuid& sectionId,
                                     const KestrinCore::Uuid& firstNoteId, int count);

// Outside the Templates and Deleted Notes sections the selected notes go to the Trash (the
// last top-level notes of Deleted Notes), announced as moved; inside them they are removed for
// good and the note the list chooses gets the focus. Refused with a message when a selected
// template is protected or used by a note. No transaction of its own.
void DeleteSelectedNotes(FrameLists& frame);
// Only in the Templates section: a selected note is a protected template or some note names it
// as its template.
bool HasUndeletableTemplates(FrameLists& frame);

// Shows a message through the frame's sink, or without one through the application's boxes.
void ShowNoteListInformation(FrameLists& frame, const QString& message);
void ShowNoteListError(FrameLists& frame, const QString& message);

}  // namespace Kestrin
