// The commands of a main window's attributes pane: copy the focused value, edit it in place,
// remove it from the selected notes, and write it into the selected notes and every note below
// them. They act on the window's active view and the pane's focused row, read afresh on every
// call. The two that change notes skip the notes that may not be changed (the same rule as the
// pane's own edits), record one undo step for the others and tell how many were skipped.
// UI thread only.
#pragma once

#include <string>

#include "base/command.h"
#include "base/command_bucket.h"

namespace Kestrin {

class MainCore;
class NoteList;
class NoteAttributesPaneView;
class WindowFocus;
class WindowViewHost;

namespace AttributePaneCommandImplementations {

// All borrowed: the window and the pane outlive the bucket that holds the command.
class AttributePaneCommand : public Command {
 public:
  AttributePaneCommand(WindowViewHost& views, WindowFocus& focus, NoteAttributesPaneView& pane)
      : views_(views), focus_(focus), pane_(pane) {}
  bool IsEnabled(CommandArgs*) override { return true; }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return QString(); }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }

 protected:
  WindowViewHost& GetViews() const { return views_; }
  WindowFocus& GetFocus() const { return focus_; }
  NoteAttributesPaneView& GetPane() const { return pane_; }

 private:
  WindowViewHost& views_;
  WindowFocus& focus_;
  NoteAttributesPaneView& pane_;
};

class ApplyAttributeToChildrenCommand final : public AttributePaneCommand {
 public:
  using AttributePaneCommand::AttributePaneCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CopyValueCommand final : public AttributePaneCommand {
 public:
  using AttributePaneCommand::AttributePaneCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class EditValueCommand final : public AttributePaneCommand {
 public:
  using AttributePaneCommand::AttributePaneCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RemoveValueCommand final : public AttributePaneCommand {
 public:
  using AttributePaneCommand::AttributePaneCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// The notebook's Undo and Redo while the pane has the focus, as the note list answers them: the
// pane's edits are the notebook's steps. An in-place edit keeps its own.
class NotebookUndoCommand final : public AttributePaneCommand {
 public:
  NotebookUndoCommand(WindowViewHost& views, WindowFocus& focus, NoteAttributesPaneView& pane,
                      std::string id)
      : AttributePaneCommand(views, focus, pane), id_(std::move(id)) {}
  bool IsEnabled(CommandArgs* args) override;
  QString GetCaption(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  NoteList* List() const;
  std::string id_;
};

}  // namespace AttributePaneCommandImplementations

// One of each, in the order "Misc.ApplyAttributeToChildren", "Misc.CopyValue", "Misc.EditValue",
// "Misc.RemoveValue"; the bucket owns them.
void RegisterAttributePaneCommands(CommandBucket& bucket, MainCore& mainCore,
                                   NoteAttributesPaneView& pane);

}  // namespace Kestrin
