// The View commands on a section's perspectives: applying one, making new ones, making one the
// default, deleting one, going back to the default, the perspectives dialog and the perspectives
// bar.
#pragma once

#include "api/perspective.h"
#include "base/command_ids.h"
#include "views/internal_view_command.h"

namespace Kestrin::ViewCommandImplementations {

class ApplyPerspectiveCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Turns the section's default perspective from an outline into a list or back.
class ConvertDefaultPerspectiveCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override { return IsEnabled(args); }
  QString GetCaption(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CustomizePerspectiveCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  // The dialog writes its changes itself.
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class DeletePerspectiveCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class DuplicatePerspectiveCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  // The copy is the step of "View.NewPerspectiveFromTemplate" alone.
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class FindInDefaultPerspectiveCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Copies the perspectives the user picks from the notebook's other sections, as one step.
class NewPerspectiveFromSectionCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Copies a perspective of any section into the view's section as its own undo step, then
// applies the copy.
class NewPerspectiveFromTemplateCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

// A new empty perspective of the view's section, titled "List" or "Tree" made unique there,
// as its own undo step captioned with that title; then applied.
class NewPerspectiveAbstractCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) final;
  virtual KestrinCore::PerspectiveType GetPerspectiveType() const = 0;
  virtual const std::string& GetUndoKey() const = 0;
};

class NewPerspectiveListCommand final : public NewPerspectiveAbstractCommand {
 public:
  using NewPerspectiveAbstractCommand::NewPerspectiveAbstractCommand;

 protected:
  KestrinCore::PerspectiveType GetPerspectiveType() const override {
    return KestrinCore::PerspectiveType::List;
  }
  const std::string& GetUndoKey() const override { return CommandIds::View::NewPerspectiveList; }
};

class NewPerspectiveOutlineCommand final : public NewPerspectiveAbstractCommand {
 public:
  using NewPerspectiveAbstractCommand::NewPerspectiveAbstractCommand;

 protected:
  KestrinCore::PerspectiveType GetPerspectiveType() const override {
    return KestrinCore::PerspectiveType::Tree;
  }
  const std::string& GetUndoKey() const override { return CommandIds::View::NewPerspectiveOutline; }
};

class PerspectivesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  QString GetCaption(CommandArgs* args) override;
  // The dialog writes its changes itself.
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class SetDefaultPerspectiveCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Shows or hides an attribute's column in the active perspective; where the view may not change
// its notes only the column state of this program changes.
class TogglePerspectiveAttributeCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;
  bool NeedsTransaction() override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class TogglePerspectivesCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  QString GetHint(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace Kestrin::ViewCommandImplementations
