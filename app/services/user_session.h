// The saved workspace as records: which notebooks are open with their interface state, which
// main windows exist with their placement, panes and views, and which window is active. The
// write side borrows the live objects ("weak" records); the read side owns copies.
//
// JsonUserSession works on the root object of "session.json" that it is given and does not own.
// Setters append entries in the file's key order; getters build new records on every call and
// never change the object. A missing key or a value of the wrong kind reads as its default; an
// array element without its required keys, or that is no object, is skipped.
#pragma once

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "commands/window_session.h"
#include "interop/core_conversions.h"
#include "sessions/notebook_session.h"
#include "sessions/outline_session.h"
#include "sessions/perspective_group_session.h"
#include "sessions/view_session.h"
#include "widgets/form_placement.h"

namespace Kestrin {

class Window;

struct WeakNotebookInfo {
  // In its stored form (MakeStoredNotebookPath).
  QString fileName;
  CoreUuidPtr notebookId;
  const NotebookSession* session;
};

struct NotebookInfo {
  QString fileName;
  CoreUuidPtr notebookId;
  std::unique_ptr<NotebookSession> session;
};

struct WeakWindowInfo {
  // Stored form; empty when the window shows no notebook.
  QString activeNotebook;
  // Null when none.
  CoreUuidPtr activeSection;
  FormPlacement placement;
  // Its views, window session and id are read while writing.
  Window* window;
};

struct WindowInfo {
  std::unique_ptr<WindowSession> windowSession;
  std::vector<ViewSessionInfo> viewSessions;
  std::vector<OutlineSessionInfo> outlineSessions;
  std::vector<PerspectiveGroupSessionInfo> perspectiveGroupSessions;
  QString activeNotebook;
  CoreUuidPtr activeSection;
  int32_t windowId = 0;
  FormPlacement placement;
};

class UserSession {
 public:
  virtual ~UserSession() = default;
  virtual std::vector<NotebookInfo> GetOpenNotebooks() const = 0;
  virtual void SetOpenNotebooks(const std::vector<WeakNotebookInfo>& notebooks) = 0;
  virtual std::vector<WindowInfo> GetWindows() const = 0;
  virtual void SetWindows(const std::vector<WeakWindowInfo>& windows) = 0;
  virtual int32_t GetActiveWindowId() const = 0;
  virtual void SetActiveWindowId(int32_t windowId) = 0;
};

class JsonUserSession final : public UserSession {
 public:
  // The root must be an object and outlive the wrapper.
  explicit JsonUserSession(nlohmann::ordered_json& root) : root_(root) {}

  std::vector<NotebookInfo> GetOpenNotebooks() const override;
  void SetOpenNotebooks(const std::vector<WeakNotebookInfo>& notebooks) override;
  std::vector<WindowInfo> GetWindows() const override;
  void SetWindows(const std::vector<WeakWindowInfo>& windows) override;
  int32_t GetActiveWindowId() const override;
  void SetActiveWindowId(int32_t windowId) override;

 private:
  nlohmann::ordered_json& root_;
};

// The caret position of a note state as "cp": the start path, then "~" and the offset unless it
// is 0. Reading splits at the first "~"; an offset that is no decimal integer reads as 0.
QString FormatCaretPosition(const NoteSession& note);
NoteSession ParseCaretPosition(const QString& text);

// The stored form of a notebook file name: the file name alone when the file lies directly in
// the notebooks folder (compared without case, trailing separators removed), else the path.
QString MakeStoredNotebookPath(const QString& path, const QString& notebooksFolder);
// The inverse: a name without a folder part is joined to the notebooks folder.
QString ResolveStoredNotebookPath(const QString& stored, const QString& notebooksFolder);

}  // namespace Kestrin
