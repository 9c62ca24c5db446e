// The View commands over the view's section and its group: new sections and groups, renames,
// colour, moving the section among the user's sections, its properties and link, and deleting
// it into the Trash or, from there, for good. Each is one undo step.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin {
namespace ViewCommandImplementations {

// The shared enabling and creation step of the two new-section commands.
class NewSectionAbstractCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  // Commits in a transaction of its own, so that both record "View.NewSection".
  bool NeedsTransaction() override { return false; }

 protected:
  // A section with one note from its default template, committed as "View.NewSection", whose
  // view the window opens once its event loop runs.
  void CreateSection(const KestrinCore::Uuid& predecessorId);
};

class NewSectionCommand final : public NewSectionAbstractCommand {
 public:
  using NewSectionAbstractCommand::NewSectionAbstractCommand;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class NewSectionAfterCommand final : public NewSectionAbstractCommand {
 public:
  using NewSectionAbstractCommand::NewSectionAbstractCommand;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CopySectionLinkCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class DeleteSectionCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class MoveCopySectionCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class NewSectionGroupCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RenameSectionCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RenameSectionGroupCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SectionPropertiesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SetSectionColorCodeCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
