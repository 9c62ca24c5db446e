// The filter commands of a view's note list and the commands that open the notebook-wide
// editors (columns, formatting rules, forms, styles, state icons) from a view.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin::ViewCommandImplementations {

// Behaves like one of several list modes: it appears checked while the flat list is the active
// one.
class ActivateFilterCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ClearFilterNotesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Fills the box and moves the focus without changing a note, hence no transaction.
class FilterNotesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Needs a list control as well as the dialogs host, since the dialog works on the columns of that
// control.
class ColumnsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// The rules belong to the notebook, so an editable notebook is required but no selected note.
class ConditionalFormattingCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Like the formatting rules, this depends on the notebook being editable and not on the selection.
class FormsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Presets the dialog with the state the selected notes have in common and leaves the writing to
// SetStateIcon.
class StateIconDialogCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Also needs the window's shortcut manager, which the dialog receives along with the notebook.
class StylesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace Kestrin::ViewCommandImplementations
