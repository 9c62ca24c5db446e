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
#include "sessions/frame_editor.h"
#include "sessions/frame_layout.h"
#include "sessions/frame_lists.h"
#include "sessions/frame_role.h"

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

// The frame that hosts a view's panes in the window's client panel, the sum of its roles; a
// caller that needs only part of a frame takes the narrowest role it uses.
class ViewFrameCore : public FrameLists, public FrameEditor, public FrameLayout {};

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
