// A view: one open section of a notebook inside a main window, with the frame that shows it.
// The window's view manager keeps its views, activates one at a time and destroys a view when
// it closes it. What the window objects ask of a view and its frame is declared here; the views
// themselves answer the rest.
#pragma once

#include <QString>

#include "api/uuid.h"
#include "base/command_bucket.h"
#include "base/event_dispatcher.h"
#include "sessions/core_session.h"

namespace Kestrin {

class View;
class Window;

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
};

}  // namespace Kestrin
