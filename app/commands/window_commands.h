// The Window family: the commands that act on one main window (its panes, its tabs, its
// navigation history, its search pane, the open notebooks as the window shows them, the window
// itself). Every main window registers its own set into its window object's bucket, so the
// routing finds them before the active view. Commands hold plain pointers to the window objects,
// which outlive them; none keeps state of its own. UI thread only.
#pragma once

#include <QString>

#include "base/command.h"
#include "base/command_bucket.h"
#include "commands/window_session.h"

namespace Kestrin {

class MainCore;
class ViewFrameCore;
class Window;
class WindowFocus;
class WindowPanes;
class WindowSearch;

// The defaults every Window command starts from: enabled, visible, not checked, no texts, no
// picture, image index -1.
class WindowCommand : public Command {
 public:
  explicit WindowCommand(Window* window) : window_(window) {}
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;
  QString GetCaption(CommandArgs* args) override;
  QString GetHint(CommandArgs* args) override;
  bool DrawImage(CommandArgs* args, QImage* target) override;
  int GetImageIndex(CommandArgs* args) override;

 protected:
  Window* window_;
};

class InternalWindowCommand : public WindowCommand {
 public:
  using WindowCommand::WindowCommand;

 protected:
  WindowSession* Session();
};

// A command over the window's search pane.
class SearchPaneCommand : public InternalWindowCommand {
 public:
  SearchPaneCommand(Window* window, WindowPanes* panes)
      : InternalWindowCommand(window), panes_(panes) {}

 protected:
  // The window's search pane lists a result.
  bool HasSearchResults();
  WindowSearch* Search();

  WindowPanes* panes_;
};

class TogglePaneCommand final : public InternalWindowCommand {
 public:
  TogglePaneCommand(Window* window, WindowFocus* focus, WindowPane pane)
      : InternalWindowCommand(window), focus_(focus), pane_(pane) {}
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  WindowFocus* focus_;
  WindowPane pane_;
};

// A search over the notes updated within a span, grouped by updated date whatever grouping was
// set.
class RecentEditsAbstractCommand : public SearchPaneCommand {
 public:
  RecentEditsAbstractCommand(Window* window, WindowPanes* panes, QString query)
      : SearchPaneCommand(window, panes), query_(std::move(query)) {}
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  QString query_;
};

// All 46 in their registration order; the bucket owns them.
void RegisterWindowCommands(CommandBucket& bucket, Window& window, MainCore& mainCore);

// Focus targets inside a view frame: 0 the shown note list, 1 the note editor (only with one
// selected row), 2 the global search box, 3 the search or attributes pane, 4 the tag editor.
void FocusViewFramePart(ViewFrameCore* frame, int part, WindowFocus& focus);

inline constexpr int kSearchGroupingBySection = 0;
inline constexpr int kSearchGroupingByTitle = 1;
inline constexpr int kSearchGroupingByUpdated = 2;
inline constexpr int kFirstSearchScope = 1;
inline constexpr int kLastSearchScope = 4;

}  // namespace Kestrin
