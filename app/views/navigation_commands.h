// The View commands that move the selection through a view's note tree, jump anywhere through
// the go-to dialog, search the note editor through the find dialog, show the backlinks popup and
// scroll the editor to an element. The ten movements change no data.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin {
namespace ViewCommandImplementations {

// The movements: disabled while a title is edited in place and in the flat list (GoFirst and
// GoLast test the perspective instead); the target row becomes the only selected, focused row.
class TreeMoveCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  bool IsBlocked();
  // The row the movement goes to; null when it has none.
  virtual TreeListNode* GetTarget() = 0;
  void DoExecute(CommandArgs* args) override;
  TreeListNode* GetSelectedNode();
  TreeListNode* GetOutlineSelectedNode();
};

#define KESTRIN_TREE_MOVE_COMMAND(Name)       \
  class Name final : public TreeMoveCommand { \
   public:                                    \
    using TreeMoveCommand::TreeMoveCommand;   \
                                              \
   protected:                                 \
    TreeListNode* GetTarget() override;       \
  };

KESTRIN_TREE_MOVE_COMMAND(GoDownCommand)
KESTRIN_TREE_MOVE_COMMAND(GoDownVisibleCommand)
KESTRIN_TREE_MOVE_COMMAND(GoUpCommand)
KESTRIN_TREE_MOVE_COMMAND(GoUpVisibleCommand)
KESTRIN_TREE_MOVE_COMMAND(GoFirstSiblingCommand)
KESTRIN_TREE_MOVE_COMMAND(GoLastSiblingCommand)
KESTRIN_TREE_MOVE_COMMAND(GoLeftCommand)
KESTRIN_TREE_MOVE_COMMAND(GoRightCommand)
#undef KESTRIN_TREE_MOVE_COMMAND

// GoFirst and GoLast: enabled in an outline perspective whose list holds a row.
class GoEndCommand : public TreeMoveCommand {
 public:
  using TreeMoveCommand::TreeMoveCommand;
  bool IsEnabled(CommandArgs* args) override;
};

class GoFirstCommand final : public GoEndCommand {
 public:
  using GoEndCommand::GoEndCommand;

 protected:
  TreeListNode* GetTarget() override;
};

class GoLastCommand final : public GoEndCommand {
 public:
  using GoEndCommand::GoEndCommand;

 protected:
  TreeListNode* GetTarget() override;
};

class GoAnythingCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class GoAddressCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class FindCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
  virtual int GetPage() const;
};

class ReplaceCommand final : public FindCommand {
 public:
  using FindCommand::FindCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  int GetPage() const override;
};

// FindPrevious is the same step: the dialog's own direction decides.
class FindNextCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

class FindPreviousCommand final : public FindNextCommand {
 public:
  using FindNextCommand::FindNextCommand;
};

class ShowBacklinksCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

class ScrollToXPathCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool NeedsTransaction() override { return false; }

 protected:
  void DoExecute(CommandArgs* args) override;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
