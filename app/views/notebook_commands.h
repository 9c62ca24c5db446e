// The View commands over the view's whole notebook: compacting, re-indexing and refreshing it,
// its password, its file name, restoring it from an opened backup, its properties and link, its
// trash and revisions, and the switch to its Trash and Templates sections. The commands that
// change the file itself refuse while another user holds a note lock, again after each dialog.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin {
namespace ViewCommandImplementations {

class ClearRevisionsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CompactNotebookCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CopyNotebookLinkCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class EmptyTrashCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class NotebookColorCodeCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class NotebookPropertiesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ProtectNotebookCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RefreshNotebookCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }
  QString GetCaption(CommandArgs* args) override;
  QString GetHint(CommandArgs* args) override;
  int GetImageIndex(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ReindexNotebookCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RenameNotebookCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }
  // Renames the open notebook's file; a file of the new name that is not this one stops it.
  void RenameNotebookFile(const QString& oldName, const QString& newName);

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RestoreBackupCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ToggleTemplatesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ToggleTrashCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
