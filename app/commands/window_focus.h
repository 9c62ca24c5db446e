// Where a main window's focus is, and so where its commands go: the view frame, a side pane, the
// search box, the attributes list or a plain-text editor, with the commands of the part that
// holds the focus. A window without these parts answers false and null.
#pragma once

#include "commands/main_window_role.h"
#include "commands/window_session.h"

namespace Kestrin {

class CommandContainer;
class PlainTextEditor;

class WindowFocus : public virtual MainWindowRole {
 public:
  // The active view's frame has the focus of the active main window; no side pane is active.
  virtual bool IsViewFrameFocused() { return false; }
  // The attributes or the search pane is the active pane.
  virtual bool IsSidePaneActive() { return false; }
  virtual bool IsSearchEditFocused() { return false; }
  virtual bool IsSearchResultsPaneShown() { return false; }
  virtual bool IsAttributesListActive() { return false; }
  virtual bool HasFocusedAttribute() { return false; }
  virtual void ActivateSidePane() {}
  virtual void FocusAttributesList() {}
  // The toolbar's search box when the search pane is hidden and the Search toolbar shows;
  // otherwise the pane (opened when hidden) and its box.
  virtual void FocusSearch() {}
  // A pane a command has just shown takes the keys, whichever road showed it: the search pane in
  // its box, any other pane in its first control that takes them.
  virtual void FocusPane(WindowPane /*pane*/) {}
  virtual CommandContainer* GetPaneCommandContainer() { return nullptr; }
  virtual PlainTextEditor* GetFocusedPlainTextEditor() { return nullptr; }
  // The attributes pane's commands while its list is active; null otherwise.
  virtual CommandContainer* GetActiveAttributesContainer() { return nullptr; }
  // The commands of the focused plain-text editor; null when none has the focus.
  virtual CommandContainer* GetFocusedTextEditorContainer() { return nullptr; }
  // True while the reminder window or the in-place comment editor is the active form: View.*
  // commands then do not run, though their state is still answered.
  virtual bool IsViewInputSuspended() { return false; }
};

}  // namespace Kestrin
