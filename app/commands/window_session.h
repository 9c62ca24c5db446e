// The state of one main window that outlives its form: which of its eight dock panes show and how
// large they are, which notebooks the notebooks pane has expanded, which attribute categories the
// attributes pane has collapsed, and whether the window is in editor mode. Listeners hear of a
// real change of the visible layout (pane visibility, pane size, editor mode) only; the two sets
// change silently. The workspace saves the session with its window as a JSON record. UI thread
// only.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <set>

#include "base/dip.h"
#include "base/event_dispatcher.h"
#include "base/json_value.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

enum class WindowPane {
  Attributes = 0,
  Backlinks = 1,
  MessageLog = 2,
  NotebookList = 3,
  NoteStructure = 4,
  Revisions = 5,
  Search = 6,
  Tags = 7,
};

// Every pane, in enumeration order.
inline constexpr WindowPane kWindowPanes[] = {WindowPane::Attributes,    WindowPane::Backlinks,
                                              WindowPane::MessageLog,    WindowPane::NotebookList,
                                              WindowPane::NoteStructure, WindowPane::Revisions,
                                              WindowPane::Search,        WindowPane::Tags};

class WindowSession;

class WindowSessionEventListener {
 public:
  virtual ~WindowSessionEventListener() = default;
  virtual void OnWindowSessionChanged(WindowSession& session) = 0;
};

class WindowSession : public EventDispatcher<WindowSessionEventListener> {
 public:
  // The attributes pane and the notebook list show, the others not; no sizes, nothing expanded
  // or collapsed, editor mode off.
  WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // A listener already added is not added twice; neither notifies.
  void AddListener(WindowSessionEventListener* listener) override;
  void RemoveListener(WindowSessionEventListener* listener) override;

  // Through the setters, so listeners hear what changed: for each pane in order its visibility
  // then its size, then both sets, then editor mode.
  void CopyFrom(const WindowSession& source);

  bool IsPaneVisible(WindowPane pane) const;
  void SetPaneVisible(WindowPane pane, bool visible);
  void TogglePaneVisible(WindowPane pane);
  // 0 when none is stored; setting 0 where none is stored stores nothing.
  DIP GetPaneSize(WindowPane pane) const;
  void SetPaneSize(WindowPane pane, DIP size);

  bool IsNotebookExpanded(const KestrinCore::Uuid& notebookId) const;
  void AddExpandedNotebook(const KestrinCore::Uuid& notebookId);
  void RemoveExpandedNotebook(const KestrinCore::Uuid& notebookId);
  void SetExpandedNotebooks(const AutoUuidSet& notebookIds);
  const AutoUuidSet& GetExpandedNotebooks() const { return expandedNotebooks_; }

  void AddCollapsedAttributeCategory(const QString& category);
  // The number of entries removed: 0 or 1.
  int RemoveCollapsedAttributeCategory(const QString& category);
  void SetCollapsedAttributeCategories(const std::set<QString>& categories);
  const std::set<QString>& GetCollapsedAttributeCategories() const { return collapsedCategories_; }

  bool IsEditorModeEnabled() const { return editorMode_; }
  void SetEditorModeEnabled(bool enabled);

 private:
  void Notify();

  // Declared first: the listeners it borrows go before it.
  EventDispatcherImpl<WindowSessionEventListener> dispatcher_;
  AutoUuidSet expandedNotebooks_;
  std::set<QString> collapsedCategories_;
  std::map<WindowPane, bool> visibility_;
  std::map<WindowPane, DIP> sizes_;
  bool editorMode_ = false;
};

// A new session holding a copy of the source; the caller owns it.
std::unique_ptr<WindowSession> NewWindowSession(const WindowSession& source);

// The workspace's "windowSession" object: each of the eight panes' visibility and then its size,
// the expanded notebooks, the collapsed categories and editor mode, in that order.
JsonValue WindowSessionToJson(const WindowSession& session);
// A missing key, or a value of the wrong kind, keeps the current value; read through the
// setters. Identifier texts that are not identifiers are left out.
void ReadWindowSessionJson(WindowSession& session, const JsonValue& record);

}  // namespace Kestrin
