// The View commands that move the focus between the note list and the editor, maximise one of
// the frame's two halves, switch the note list's placement and word wrap (section settings,
// stored and undone with the notebook), the optimised editor width and the editor zoom
// (application options). Pane state and options change outside any transaction.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin {

// The zoom the editor commands hold the option within, and their step and reset value.
inline constexpr int kMinEditorZoom = 10;
inline constexpr int kMaxEditorZoom = 300;
inline constexpr int kEditorZoomStep = 10;
inline constexpr int kDefaultEditorZoom = 100;

// Pane states of the frame.
inline constexpr int kPaneNoteListMaximized = 0;
inline constexpr int kPaneNoteEditorMaximized = 1;
inline constexpr int kPaneBothShown = 2;

namespace ViewCommandImplementations {

class ActivateNoteEditorCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ActivateNoteListCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ToggleNotePanesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// The three pane-state commands differ only in the state they set and show as checked.
class PaneStateCommand : public InternalViewCommand {
 public:
  PaneStateCommand(View* view, ViewFrameCore* frame, int state)
      : InternalViewCommand(view, frame), state_(state) {}
  bool IsEnabled(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  int state_;
};

class MaximizeNoteEditorCommand final : public PaneStateCommand {
 public:
  MaximizeNoteEditorCommand(View* view, ViewFrameCore* frame)
      : PaneStateCommand(view, frame, kPaneNoteEditorMaximized) {}
};

class MaximizeNoteListCommand final : public PaneStateCommand {
 public:
  MaximizeNoteListCommand(View* view, ViewFrameCore* frame)
      : PaneStateCommand(view, frame, kPaneNoteListMaximized) {}
};

class RestoreNotePanesCommand final : public PaneStateCommand {
 public:
  RestoreNotePanesCommand(View* view, ViewFrameCore* frame)
      : PaneStateCommand(view, frame, kPaneBothShown) {}
};

class ToggleTreeOrientationCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ToggleTreeWordWrapCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ToggleOptimizeEditorWidthCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsChecked(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SetZoomCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Zoom in, out and reset hand the new value to "View.SetZoom" through the program's routing,
// which tests the bounds.
class ZoomStepCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool NeedsTransaction() override { return false; }

 protected:
  static int CurrentZoom();
  static void RequestZoom(int percent);
};

class ZoomInCommand final : public ZoomStepCommand {
 public:
  using ZoomStepCommand::ZoomStepCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ZoomOutCommand final : public ZoomStepCommand {
 public:
  using ZoomStepCommand::ZoomStepCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ResetZoomCommand final : public ZoomStepCommand {
 public:
  using ZoomStepCommand::ZoomStepCommand;

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
