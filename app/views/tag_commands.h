// The View commands on tags: making, renaming, moving and deleting the notebook's tags, taking
// one off a note, copying tag texts, and the view's tag filter (the lineage texts its note list
// is restricted to, kept in the view session). The tags come from the main window's popup tag
// ids; a tag that is gone makes the changing commands do nothing.
#pragma once

#include <memory>

#include "interop/auto_uuid.h"
#include "views/internal_view_command.h"

class QWidget;

namespace KestrinCore {
class EntityManager;
}

namespace Kestrin {

class WindowPanes;

// What the tag commands need of the tags pane and the tag picker, which sit above this folder.
// Without one among the View commands' hosts the move is disabled and the pane is not refreshed.
class TagCommandHost {
 public:
  virtual ~TagCommandHost() = default;
  virtual void RefreshTagsPane(WindowPanes& window) = 0;
  virtual void SetCurrentTag(WindowPanes& window, const KestrinCore::Uuid& tagId) = 0;
  // The move picker for the tag: 1 with parent set to the chosen tag, 12 for the top level (only
  // offered when the tag has a parent), anything else for cancel.
  virtual int ChooseNewParent(QWidget* owner, KestrinCore::EntityManager& manager,
                              const KestrinCore::Uuid& tagId, AutoUuid& parent) = 0;
};

namespace ViewCommandImplementations {

class AddNoteListTagsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ClearNoteListTagsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CopyTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class CopyTagsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class DeleteTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class MoveTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class NewNestedTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class NewTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RemoveNoteListTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RemoveNoteTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class RenameTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ShowNotesForTagsCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ToggleNoteListTagCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class UpdateNoteListTagFiltersCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
