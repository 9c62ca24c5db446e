// The View commands over a note's files: its attachments (the popup attachment the strip's or
// the pane's menu stored in the window's popup variables) and its default attachment (the one
// External Content resource, shown by the default attachment pane). Opening hands files to the
// desktop only through the launcher, which asks before anything that runs; names that came from
// outside never leave their folder.
#pragma once

#include "views/internal_view_command.h"

namespace KestrinCore {
class Resource;
}

namespace Kestrin {
namespace ViewCommandImplementations {

// The shared steps of the attachment commands. The ones that only open or copy files change
// nothing in the notebook and run outside a transaction, so that they leave no undo step.
class AttachmentCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;

 protected:
  bool IsAttachmentEditable();
  bool IsNoteEditable();
  bool HasPopupAttachment();
  // The selected list has one selected row and the current note has a default attachment.
  bool IsDocumentShown();
  // The popup attachment; null when none is stored or it names no resource any more.
  KestrinCore::Resource* FindPopupAttachment();
  // The current note's External Content resource; null without one.
  KestrinCore::Resource* GetDefaultAttachment();
  NoteFacade GetCurrentNoteFacade();
  // The viewable ones go to the frame's preview; others, with fallBack, to the desktop.
  void OpenInPlace(KestrinCore::Resource* resource, bool fallBack);
  void OpenWithDesktop(KestrinCore::Resource* resource, bool chooseProgram);
  void SaveCopy(KestrinCore::Resource* resource);
  bool ConfirmDelete(const QString& name);
};

class DeleteAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class DeleteDefaultAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class EditAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class EditDefaultAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class InsertAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenAttachmentInplaceCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenAttachmentThirdPartyCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenAttachmentThirdPartyWithCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenDefaultAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenDefaultAttachmentInplaceCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class OpenDefaultAttachmentThirdPartyCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RenameAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SaveAllAttachmentsCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SaveAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SaveDefaultAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SetDefaultAttachmentCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SetDefaultAttachmentLinkCommand final : public AttachmentCommand {
 public:
  using AttachmentCommand::AttachmentCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
