// A view frame's two note lists as the commands, importers and panes reach them: which list is
// shown, its rows, its rebuilds and the requests that run on it after a command.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base/private_messages.h"
#include "interop/auto_uuid.h"
#include "sessions/frame_role.h"

namespace KestrinCore {
class Perspective;
}  // namespace KestrinCore

namespace Kestrin {

class NoteList;
class TreeList;
class TreeListNode;

// The filter bar of a view frame: which notes the typed filter lets through.
class NoteFilter {
 public:
  virtual ~NoteFilter() = default;
  // False when the filter text is no valid search query, true when no result is set, else
  // whether the filter's result holds the note.
  virtual bool FilterAccepts(const KestrinCore::Uuid& noteId) = 0;
};

// The two lists of a view frame.
enum class NoteListKind : int { kOutline = 0, kFlatList = 1 };
inline constexpr NoteListKind kNoteListKinds[] = {NoteListKind::kOutline, NoteListKind::kFlatList};
// The kind's place in an array that holds one item per list.
constexpr int ListIndex(NoteListKind kind) { return static_cast<int>(kind); }

// What a note list asks of its frame once the command that asks has run: the frame's messages
// that rebuild its list (2093), select notes (2105) or focus a note (2059).
enum class FrameRequest {
  FocusNote = kMsgFocusNote,
  ReloadNoteList = kMsgReloadNoteList,
  SelectNotes = kMsgSelectNotes
};

// Where the information and error messages of a frame's note lists go (a refused cut, a paste
// that failed); an empty sink means the application's message boxes.
using NoteListMessageSink = std::function<void(const QString& message)>;

class FrameLists : public virtual FrameRole {
 public:
  // Shows the list the frame showed last (the tree or the flat list) again, which focuses it.
  virtual void ReapplyListMode() = 0;
  // Runs the request after the current command, like a posted message, on the view's active list
  // as it is then; a frame with messages of its own posts them instead. Focusing or selecting
  // without a note does nothing.
  virtual void PostRequest(FrameRequest request, std::vector<AutoUuid> noteIds = {});
  // The sink of the messages of the frame's note lists and searches; empty unless the frame's
  // window gives one.
  virtual NoteListMessageSink GetNoteListMessages() { return {}; }
  // The frame's filter bar; never null while the frame exists.
  virtual NoteFilter* GetNoteFilter() = 0;
  // The flat note list when it is shown, else the outline tree.
  virtual TreeList* GetCurrentNoteTree() = 0;
  // NoteListKind::kFlatList when the flat note list is shown, else kOutline.
  virtual NoteListKind GetActiveListKind() = 0;
  // Shows the outline or the flat list and focuses it unless the window is in editor mode.
  virtual void ActivateList(NoteListKind kind) = 0;

  // The trees' builders. The outline is rebuilt collapsed. The flat list is rebuilt from the
  // perspective, keeping the list's selection and top row when keepSelection is set, else with
  // the view session's active and top notes and no selection.
  virtual void RebuildOutlineTree() = 0;
  virtual void RebuildNoteList(KestrinCore::Perspective& perspective, bool keepSelection) = 0;
  // While the returned hold lives, the rows that come and go leave the list's count untold; once
  // the last hold goes, the count is told once if they changed. A command that must paint first
  // (a new row and its title editor) keeps the count's walk and its listeners off that road.
  virtual std::shared_ptr<void> HoldNoteCount() { return nullptr; }
  // Scrolls the tree that holds the row so that the row lies inside its client area.
  virtual void MakeNodeVisible(TreeListNode* node) = 0;
  // The row shown at the top of the tree's client area; null for an empty tree.
  virtual TreeListNode* GetTopVisibleNode(TreeList* tree) = 0;
  // Expands or collapses rows of one of the frame's trees, as the outline commands ask: the row
  // alone, or with its whole branch when wholeBranch is set; a null row stands for every row. A
  // frame with a view session stores what changed there, as for a click on a row's button, so
  // the next rebuild shows the rows as they are now.
  virtual void SetRowsExpanded(TreeList& tree, TreeListNode* node, bool expanded, bool wholeBranch);
  // Later, from the event loop: the last shown row of the row's branch and then the row itself
  // scroll into view, when the row is still in one of the frame's lists and shown.
  virtual void PostScrollBranchIntoView(TreeListNode* /*node*/) {}
  // Later, from the event loop: the shown list selects the note when its row is visible.
  virtual void PostFocusNote(const KestrinCore::Uuid& /*noteId*/) {}

  // A frame that lacks a list answers null or false.
  virtual NoteList* GetOutlineNoteList() { return nullptr; }
  virtual NoteList* GetFlatNoteList() { return nullptr; }
  // Which list is the form's active control.
  virtual bool IsOutlineTreeFocused() { return false; }
  virtual bool IsFlatListFocused() { return false; }
  // Stores the column layout of the list shown (the main window asks on message 2054).
  virtual void SaveColumnLayout() {}
  // The outline tree (NoteListKind::kOutline) or the flat note list; null where it is missing.
  virtual TreeList* GetTreeList(NoteListKind /*kind*/) { return nullptr; }
  // The shown list runs the rebuild it put off while it was hidden.
  virtual void ApplyPendingRebuild() {}
  // The active list has one selected note and the notebook still holds it.
  virtual bool HasCurrentNote() { return false; }
};

}  // namespace Kestrin
