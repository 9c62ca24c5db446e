// A view: one open section of a notebook inside a main window, with the frame that shows it.
// The window's view manager keeps its views, activates one at a time and destroys a view when
// it closes it. What the window objects, the note lists and the commands ask of a view and its
// frame is declared here; the views themselves answer the rest.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "api/entity_manager.h"
#include "api/perspective.h"
#include "api/uuid.h"
#include "base/command_bucket.h"
#include "base/event_dispatcher.h"
#include "base/font_formatting.h"
#include "base/private_messages.h"
#include "interop/auto_uuid.h"
#include "platform/desktop_launcher.h"
#include "sessions/core_session.h"

class QWidget;

namespace Kestrin {

class ActiveNoteChangedArgs;
class MainCore;
class NoteList;
class NoteListNoteCountChangedArgs;
class OutlineSession;
class RichEditorAdaptor;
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
enum class NoteListKind : int { kOutline = 0, kFlatList = 1 };
inline constexpr NoteListKind kNoteListKinds[] = {NoteListKind::kOutline, NoteListKind::kFlatList};
// The kind's place in an array that holds one item per list.
constexpr int ListIndex(NoteListKind kind) { return static_cast<int>(kind); }

// The note editor of a view frame as a command target, with the style and font sides of the
// text at its caret.
class TextEditor : public CommandContainer {
 public:
  virtual ~TextEditor() = default;
  // The editor shows a note and has the focus.
  virtual bool IsActive() = 0;
  virtual bool HasSelection() = 0;
  virtual QString GetSelectedText() = 0;
  virtual void SetFocus() = 0;
  virtual StyleFormatter* GetStyleFormatter() = 0;
  virtual FontFormatter* GetFontFormatter() = 0;
};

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

// The frame that hosts a view's panes in the window's client panel.
// The hosts of the View commands, declared with the commands (views/view_command_services.h).
struct ViewCommandServices;

class ViewFrameCore {
 public:
  virtual ~ViewFrameCore() = default;
  virtual void SetVisible(bool visible) = 0;
  // Shows the list the frame showed last (the tree or the flat list) again, which focuses it.
  virtual void ReapplyListMode() = 0;
  // Ends the editing of the note title and of the focused entry-form field.
  virtual void CommitPendingEdits() = 0;
  // The section the frame shows.
  virtual const KestrinCore::Uuid& GetSectionId() const = 0;

  virtual View* GetView() = 0;
  // The hosts the frame's commands and panes use; null, none.
  virtual const ViewCommandServices* GetCommandServices() const { return nullptr; }
  // What hands the frame's files and addresses to the desktop: its window's launcher, else the
  // desktop's own.
  virtual DesktopLauncher& GetLauncher() const { return SystemDesktopLauncher(); }
  // The form that holds the frame.
  virtual QWidget* GetParentForm() = 0;
  // Runs the request after the current command, like a posted message, on the view's active list
  // as it is then; a frame with messages of its own posts them instead. Focusing or selecting
  // without a note does nothing.
  virtual void PostRequest(FrameRequest request, std::vector<AutoUuid> noteIds = {});
  // The sink of the messages of the frame's note lists and searches; empty unless the frame's
  // window gives one.
  virtual NoteListMessageSink GetNoteListMessages() { return {}; }
  virtual KestrinCore::EntityManager* GetEntityManager() = 0;
  // The frame's filter bar; never null while the frame exists.
  virtual NoteFilter* GetNoteFilter() = 0;
  // The flat note list when it is shown, else the outline tree.
  virtual TreeList* GetCurrentNoteTree() = 0;
  // NoteListKind::kFlatList when the flat note list is shown, else kOutline.
  virtual NoteListKind GetActiveListKind() = 0;
  // Shows the outline or the flat list and focuses it unless the window is in editor mode.
  virtual void ActivateList(NoteListKind kind) = 0;
  // Stores the note editor's pending changes, also when the page reports none.
  virtual void SaveNote() = 0;
  // The next request to show a note shows it again even when it is the one shown last.
  virtual void ResetLastShownNote() = 0;
  // False while the notebook is reachable; when its connection is lost, asks the user to retry
  // or close it until it is reachable again (false) or closed (true).
  virtual bool CheckNotebookConnection() = 0;
  // True when the notebook refused the shown note's text and still does: the selection is put
  // back on that note and a command meant for another note is refused; the person was told.
  virtual bool RefusesOtherNote() { return false; }
  // Before a step of the notebook's undo history while the notebook refused the shown note's
  // text: one more try to store it, so the words typed before the step are stored before it, in
  // the person's order. False when it is still refused, the person told of it when asked: a step
  // that would load the note without the words, or come before them, must not run.
  virtual bool StoreRefusedTextFirst(bool /*tell*/) { return true; }

  // The trees' builders. The outline is rebuilt collapsed. The flat list is rebuilt from the
  // perspective, keeping the list's selection and top row when keepSelection is set, else with
  // the view session's active and top notes and no selection.
  virtual void RebuildOutlineTree() = 0;
  virtual void RebuildNoteList(KestrinCore::Perspective& perspective, bool keepSelection) = 0;
  // 0 shows the focused note at once, 1 restarts the show timer, 2 stops it.
  virtual void ScheduleShowNoteText(int mode) = 0;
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

  // What the view asks of its frame; a frame that lacks a part answers null or false. The frame
  // is visible while it is its window's shown view.
  virtual bool IsVisible() { return false; }
  // The note shown last; the null id when none.
  virtual const KestrinCore::Uuid& GetShownNoteId();
  virtual NoteList* GetOutlineNoteList() { return nullptr; }
  virtual NoteList* GetFlatNoteList() { return nullptr; }
  // The note editor's command target.
  virtual TextEditor* GetTextEditor() { return nullptr; }
  // The adaptor of the note editor's page.
  virtual RichEditorAdaptor* GetNoteEditorAdaptor() { return nullptr; }
  // Which control of the frame is the form's active control.
  virtual bool IsNoteEditorFocused() { return false; }
  virtual bool IsOutlineTreeFocused() { return false; }
  virtual bool IsFlatListFocused() { return false; }
  // The command containers of the web preview and of the text previewer when the preview
  // exists, is shown and has the focus.
  virtual CommandContainer* GetFocusedWebPreview() { return nullptr; }
  virtual CommandContainer* GetFocusedTextPreviewer() { return nullptr; }
  // Asks the editor page to store the note only when it reports changes (SaveNote always).
  virtual void SaveNoteIfModified() { SaveNote(); }
  // Stores the note editor's changes, lets go of the editor page and empties the editor, so
  // that the next note shown is loaded afresh.
  virtual void SaveAndClearEditor() { SaveNote(); }
  // Stores the column layout of the list shown (the main window asks on message 2054).
  virtual void SaveColumnLayout() {}
  // The outline tree (NoteListKind::kOutline) or the flat note list; null where it is missing.
  virtual TreeList* GetTreeList(NoteListKind /*kind*/) { return nullptr; }

  // The frame's own state and parts. The neutral answers are those of a frame without them.
  // The shown list runs the rebuild it put off while it was hidden.
  virtual void ApplyPendingRebuild() {}
  // PaneState: 0 the note list fills the frame, 1 the editor does, 2 both are shown.
  virtual int GetPaneState() { return 2; }
  virtual void SetPaneState(int /*state*/) {}
  // The main form's pixels per device-independent pixel.
  virtual double GetScaleFactor() { return 1.0; }
  // Null once the notebook is closed.
  virtual CoreSession* GetCoreSession() { return nullptr; }
  virtual int GetWindowId() { return 0; }
  // The indicator a long import into this frame shows and polls for Esc; null shows nothing
  // and cannot be cancelled.
  virtual std::unique_ptr<CancelableProgressIndicator> NewImportProgress() { return nullptr; }
  // The active list has one selected note and the notebook still holds it.
  virtual bool HasCurrentNote() { return false; }
  // Consumed when the editor page next reports it has loaded.
  virtual void SetPendingBookmark(const QString& /*bookmark*/) {}
  virtual void SetPendingHighlightText(const QString& /*text*/) {}
  // The address the web preview shows, compared ignoring case.
  virtual bool IsWebAddress(const QString& /*address*/) { return false; }
  virtual void SetWebAddress(const QString& /*address*/) {}
  virtual void ResetWebAddress() {}
  // Asks the page for its text without waiting; SaveNote waits for it.
  virtual void RequestNoteSave() {}
  virtual void FocusNoteEditor() {}
  // The note tags strip is switched on; ShowTagEditor opens its in-place editor, showing the
  // editor side of the frame first when the note list fills it.
  virtual bool IsTagEditorVisible() { return false; }
  virtual bool IsTagEditorFocused() { return false; }
  virtual void ShowTagEditor() {}
  virtual void ToggleEditorFullScreen() {}
  // Drops down the note menu of the title bar's "…" button, or of the several-notes overlay's
  // button while more than one note is selected.
  virtual void ShowNoteActionsMenu() {}
  // The word under the editor's last context menu when the page marked it misspelt.
  virtual QString GetMisspelledWord() { return QString(); }
  // The note editor has loaded and takes edits; a frame without a browser editor always has.
  virtual bool IsEditorReady() { return true; }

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

class ViewExt;

// Makes the frame of a view and places it in the main window's view parent control; the view
// owns what it answers. Empty, views have no frame.
using ViewFrameFactory =
    std::function<std::unique_ptr<ViewFrameCore>(View& view, MainCore* mainWindow)>;
// Builds ahead, for the main window, the parts of a frame that need no notebook (its controls
// and its editor's browser) while the person waits on something slow that does not use the
// window, such as a protected file's key derivation; the next frame the factory makes for that
// window takes them. Empty, nothing is built ahead.
using ViewFramePreparer = std::function<void(MainCore* mainWindow)>;
// Fills a view's bucket with its View.* commands, each holding the view and the new frame.
// Empty, a view's frame comes without commands of its own.
using ViewCommandRegistrar =
    std::function<void(CommandBucket& bucket, ViewExt& view, ViewFrameCore& frame)>;

// How a main window's views get their frames: the frames' folder adds the maker and the
// preparer, the views' folder the commands, each to the window's parts in the registry.
struct ViewFrameParts {
  ViewFrameFactory make;
  ViewFramePreparer prepare;
  ViewCommandRegistrar commands;
};

// The argument records of the view events; the code that fires an event owns its record, and
// listeners copy what they keep.
class ViewEventArgs : public EventArgs {
 public:
  explicit ViewEventArgs(View* view) : view_(view) {}
  View* GetView() const { return view_; }

 private:
  View* view_;
};

// One record serves both the Changing and the Changed event of a switch. The previous id is the
// one the view session held before it (the null id when none), the new one the perspective's.
class ActivePerspectiveChangeArgs : public ViewEventArgs {
 public:
  ActivePerspectiveChangeArgs(View* view, const KestrinCore::Uuid& previousId,
                              const KestrinCore::Uuid& newId)
      : ViewEventArgs(view), previousId_(previousId), newId_(newId) {}
  const KestrinCore::Uuid& GetPreviousPerspectiveId() const { return previousId_.Get(); }
  const KestrinCore::Uuid& GetNewPerspectiveId() const { return newId_.Get(); }

 private:
  AutoUuid previousId_;
  AutoUuid newId_;
};

// The events of one view. A listener hears one view through View::AddListener, or every view
// of a window through the window's dispatcher; every operation does nothing unless overridden.
class ViewEventListener {
 public:
  virtual ~ViewEventListener() = default;
  // The frame shows another note.
  virtual void OnActiveNoteChanged(ActiveNoteChangedArgs& /*args*/) {}
  virtual void OnActivePerspectiveChanging(ActivePerspectiveChangeArgs& /*args*/) {}
  // After the switch and the rebuild of the note list.
  virtual void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& /*args*/) {}
  virtual void OnHoistChanged(ViewEventArgs& /*args*/) {}
  virtual void OnNoteCountChanged(NoteListNoteCountChangedArgs& /*args*/) {}
  virtual void OnNoteSelectionChanged(ViewEventArgs& /*args*/) {}
  // The tag names that filter the note list changed.
  virtual void OnTagFilterChanged(ViewEventArgs& /*args*/) {}
  // A view with a visible frame was refreshed.
  virtual void OnViewRefreshed(ViewEventArgs& /*args*/) {}
  // The view is being removed from its window; it is destroyed right after.
  virtual void OnViewRemoving(ViewEventArgs& /*args*/) {}
};

// A view: one section shown with one perspective at a time. It answers the View.* commands of
// its window from its own bucket and hands every other identifier to the pane that has the
// focus. Owned by the window's view manager from AddView on. The section queries read the
// notebook on every call: a section that is gone gives an empty title, colour 16, null ids and
// true for both group tests. AddListener and RemoveListener subscribe to this view's events.
class View : public CommandContainer, public EventDispatcher<ViewEventListener> {
 public:
  virtual ~View() = default;
  // The focused editor's style side, or null.
  virtual StyleFormatter* GetStyleFormatter() { return nullptr; }
  // The font side of the focused list or editor, or null.
  virtual FontFormatter* GetFontFormatter() { return nullptr; }
  virtual Window* GetWindow() = 0;
  // The flat list when it is shown, else the outline; these make the frame when needed.
  virtual NoteList* GetActiveNoteList() { return nullptr; }
  virtual TextEditor* GetTextEditor() { return nullptr; }
  // Null unless the note editor has the focus.
  virtual TextEditor* GetFocusedTextEditor() { return nullptr; }
  // False in the deleted-items group, else whether the notebook is editable.
  virtual bool CanModify() = 0;
  virtual bool IsNotebookEditable() { return CanModify(); }
  virtual bool IsOutlinePerspectiveActive() { return false; }
  virtual bool IsListPerspectiveActive() { return !IsOutlinePerspectiveActive(); }
  virtual bool IsSystemSection() { return IsTemplatesSection() || IsDeletedNotesSection(); }
  virtual bool IsTemplatesSection() { return false; }
  virtual bool IsDeletedNotesSection() { return false; }
  // True for a section of the templates or the deleted-items group, or no section at all.
  virtual bool IsInSystemSectionGroup() const = 0;
  virtual bool IsInTemplatesSectionGroup() { return IsInSystemSectionGroup(); }
  virtual bool IsInDeletedItemsSectionGroup() { return IsInSystemSectionGroup(); }
  virtual int GetId() const = 0;
  virtual SessionId GetCoreSessionId() const = 0;
  // Looked up on every call; NotFoundException once the notebook is closed.
  virtual CoreSession* GetCoreSession() = 0;
  // The state objects the view borrows from its window's stores, which the workspace saves;
  // null where a view has none.
  virtual OutlineSession* GetOutlineSession() { return nullptr; }
  OutlineSession* GetOutlineSessionAlias() { return GetOutlineSession(); }
  // Made empty and stored when the perspective has none yet.
  virtual PerspectiveGroupSession* GetPerspectiveGroupSession(
      const KestrinCore::Uuid& /*perspectiveId*/) {
    return nullptr;
  }
  virtual SessionStore<PerspectiveGroupSession>* GetPerspectiveGroupSessions() { return nullptr; }
  virtual ViewSession* GetViewSession() = 0;
  ViewSession* GetViewSessionAlias() { return GetViewSession(); }
  virtual AutoUuid GetNotebookId() { return AutoUuid(); }
  virtual const KestrinCore::Uuid& GetSectionId() const = 0;
  virtual AutoUuid GetSectionGroupId() { return AutoUuid(); }
  // The section's own default template, else its group's, else the notebook's, else the
  // built-in one.
  virtual AutoUuid GetNoteTemplateId() { return AutoUuid(); }
  virtual QString GetTitle() { return QString(); }
  virtual int GetColorCode() { return kNoColorCode; }
  // A revision group was redone or undone in another notebook: when the shown list's next step
  // is that group, this notebook brings back or takes back its own part of it.
  virtual void Redo(const KestrinCore::Uuid& /*groupRevisionId*/) {}
  virtual void Undo(const KestrinCore::Uuid& /*groupRevisionId*/) {}
  // The shown list and the editor were brought up to the notebook's present state (an undo
  // step does it at once, and posts the refresh): that refresh of the view keeps them instead
  // of building them again.
  virtual void KeepListThroughNextRefresh() {}
  // True also when the section has no default perspective.
  virtual bool IsDefaultPerspectiveOutline() { return true; }
  virtual bool IsDefaultPerspectiveList() { return !IsDefaultPerspectiveOutline(); }
  virtual AutoUuid GetDefaultPerspectiveId() { return AutoUuid(); }
  // The one the view session keeps, which is the tag-filter perspective's while that is active.
  virtual AutoUuid GetStoredActivePerspectiveId() { return AutoUuid(); }
  // The last repository perspective activated; never the tag-filter perspective.
  virtual AutoUuid GetActivePerspectiveId() { return AutoUuid(); }
  virtual bool IsDefaultPerspectiveActive() { return false; }
  // The library's perspectives, borrowed. The active one may be null; the default one is the
  // section's.
  virtual KestrinCore::Perspective* GetDefaultPerspective() = 0;
  virtual KestrinCore::Perspective* GetActivePerspective() = 0;
  virtual bool IsTagFilterPerspectiveActive() { return false; }
  // Activates the perspective, which rebuilds the lists; null is ignored.
  virtual void SetActivePerspective(KestrinCore::Perspective* perspective) = 0;
  virtual void ActivateTagFilterPerspective() {}
  // Activates the repository's current copy of the active perspective.
  virtual void ReloadActivePerspective() {}
  // Stores the frame's pending edits; the editor page only when it reports changes, or always.
  virtual void CommitPendingEdits() {}
  virtual void CommitAllEdits() {}

  // True while the view builds its frame.
  virtual bool IsCreatingFrame() const = 0;
  // The frame, made on first use; null where the program has no frame.
  virtual ViewFrameCore* GetFrameCore() = 0;
  // The note the view shows; the null id when it shows none.
  virtual const KestrinCore::Uuid& GetShownNoteId() const = 0;
  // The text of the window's title for this view; with the notebooks pane hidden it also names
  // the notebook.
  virtual QString ComposeCaption(bool notebooksPaneVisible) = 0;

  void AddListener(ViewEventListener* /*listener*/) override {}
  void RemoveListener(ViewEventListener* /*listener*/) override {}

  static constexpr int kNoColorCode = 16;
};

// The launcher of the view's frame; the desktop's while there is no view or no frame.
DesktopLauncher& LauncherOf(View* view);

// The frame side of a view, for its life cycle and its placement.
class ViewExt : public View {
 public:
  virtual bool HasFrame() const = 0;
  // Makes the frame when it does not exist; GetFrameCore answers the same.
  virtual ViewFrameCore* GetFrame() = 0;
  // Drops tag names whose tags are gone. A visible frame forgets its shown note, tells the
  // listeners and reloads its list; a hidden one is destroyed with the view's commands, to be
  // made again on the next request.
  virtual void Refresh() = 0;
};

}  // namespace Kestrin
