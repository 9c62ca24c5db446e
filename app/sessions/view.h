// A view: one open section of a notebook inside a main window, with the frame that shows it.
// The window's view manager keeps its views, activates one at a time and destroys a view when
// it closes it. What the window objects, the note lists and the commands ask of a view and its
// frame is declared here; the views themselves answer the rest.
#pragma once

#include <QString>

#include "api/entity_manager.h"
#include "api/perspective.h"
#include "api/uuid.h"
#include "base/command_bucket.h"
#include "base/event_dispatcher.h"
#include "sessions/core_session.h"

class QWidget;

namespace Kestrin {

class OutlineSession;
class PerspectiveGroupSession;
template <class T>
class SessionStore;
class TreeList;
class TreeListNode;
class View;
class ViewSession;
class Window;

// The filter bar of a view frame: which notes the typed filter lets through.
class NoteFilter {
 public:
  virtual ~NoteFilter() = default;
  // False when the filter text is no valid search query, true when no result is set, else
  // whether the filter's result holds the note.
  virtual bool FilterAccepts(const KestrinCore::Uuid& noteId) = 0;
};

// The two lists of a view frame.
namespace NoteListKind {
inline constexpr int kOutline = 0;
inline constexpr int kFlatList = 1;
}  // namespace NoteListKind

// The frame that hosts a view's panes in the window's client panel.
class ViewFrameCore {
 public:
  virtual ~ViewFrameCore() = default;
  virtual void SetVisible(bool visible) = 0;
  // Shows the list the frame showed last (the tree or the flat list) again, which focuses it.
  virtual void ReapplyListMode() = 0;
  // Ends the editing of the note title and of the focused entry-form field.
  virtual void FinishPendingEdits() = 0;
  // The section the frame shows.
  virtual const KestrinCore::Uuid& GetSectionId() const = 0;

  virtual View* GetView() = 0;
  // The form that holds the frame.
  virtual QWidget* GetParentForm() = 0;
  virtual KestrinCore::EntityManager* GetEntityManager() = 0;
  // The frame's filter bar; never null while the frame exists.
  virtual NoteFilter* GetNoteFilter() = 0;
  // The flat note list when it is shown, else the outline tree.
  virtual TreeList* GetCurrentNoteTree() = 0;
  // NoteListKind::kFlatList when the flat note list is shown, else kOutline.
  virtual int GetNoteListKind() = 0;
  // Shows the outline or the flat list and focuses it.
  virtual void ShowNoteList(int kind) = 0;
  // Stores the note editor's pending changes.
  virtual void SaveEditor() = 0;
  // The next request to show a note shows it again even when it is the one shown last.
  virtual void ForgetShownNote() = 0;
  // False while the notebook is reachable; when its connection is lost, asks the user to retry
  // or close it until it is reachable again (false) or closed (true).
  virtual bool CheckNotebookConnection() = 0;

  // The trees' builders. The outline is rebuilt collapsed. The flat list is rebuilt from the
  // perspective, keeping the list's selection and top row when keepSelection is set, else with
  // the view session's active and top notes and no selection.
  virtual void RebuildOutlineTree() = 0;
  virtual void RebuildNoteList(KestrinCore::Perspective& perspective, bool keepSelection) = 0;
  // 0 shows the focused note at once, 1 restarts the show timer, 2 stops it.
  virtual void ScheduleShowNoteText(int mode) = 0;
  // Scrolls the tree that holds the row so that the row lies inside its client area.
  virtual void MakeNodeVisible(TreeListNode* node) = 0;
  // The row shown at the top of the tree's client area; null for an empty tree.
  virtual TreeListNode* GetTopVisibleNode(TreeList* tree) = 0;
};

class ViewEventArgs : public EventArgs {
 public:
  explicit ViewEventArgs(View* view) : view_(view) {}
  View* GetView() const { return view_; }

 private:
  View* view_;
};

// Events of the views of a window; every operation does nothing unless overridden.
class ViewEventListener {
 public:
  virtual ~ViewEventListener() = default;
  // The view shows another note.
  virtual void OnShownNoteChanged(ViewEventArgs& /*args*/) {}
  // The selection of the view's note list changed.
  virtual void OnNoteSelectionChanged(ViewEventArgs& /*args*/) {}
  // The view is about to close and be destroyed.
  virtual void OnViewClosing(ViewEventArgs& /*args*/) {}
};

// A view answers the View.* commands of its window. Owned by the window's view manager from
// AddView on.
class View : public CommandContainer {
 public:
  virtual ~View() = default;
  virtual Window* GetWindow() = 0;
  virtual int GetId() const = 0;
  virtual SessionId GetCoreSessionId() const = 0;
  virtual CoreSession* GetCoreSession() = 0;
  virtual const KestrinCore::Uuid& GetSectionId() const = 0;
  // True for a section of the templates or the deleted-items group, or no section at all.
  virtual bool IsInTemplatesOrTrash() const = 0;
  // True while the view builds its frame.
  virtual bool IsInitializing() const = 0;
  virtual ViewFrameCore* GetFrameCore() = 0;
  // The note the view shows; the null id when it shows none.
  virtual const KestrinCore::Uuid& GetShownNoteId() const = 0;
  // The text of the window's title for this view; with the notebooks pane hidden it also names
  // the notebook.
  virtual QString ComposeCaption(bool notebooksPaneVisible) = 0;
  // A revision group was redone or undone in another notebook: this notebook brings back or takes
  // back its own part of the group.
  virtual void RedoRevisionGroup(const KestrinCore::Uuid& /*groupId*/) {}
  virtual void UndoRevisionGroup(const KestrinCore::Uuid& /*groupId*/) {}

  // True when the view may change the notebook (not read-only, no backup).
  virtual bool CanModify() = 0;
  // The library's perspectives, borrowed. The active one may be null; the default one is the
  // section's.
  virtual KestrinCore::Perspective* GetActivePerspective() = 0;
  virtual KestrinCore::Perspective* GetDefaultPerspective() = 0;
  // Activates the perspective, which rebuilds the lists.
  virtual void SetActivePerspective(KestrinCore::Perspective* perspective) = 0;
  virtual ViewSession* GetViewSession() = 0;
  // The other state objects the view borrows from its window's stores, which the workspace
  // saves; null until the view supplies them.
  virtual const OutlineSession* GetOutlineSession() const { return nullptr; }
  virtual const SessionStore<PerspectiveGroupSession>* GetGroupSessions() const {
    return nullptr;
  }
};

}  // namespace Kestrin
