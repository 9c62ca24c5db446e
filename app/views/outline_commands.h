// The View commands that change what the outline shows and how it is ordered: expanding and
// collapsing rows, moving the selected notes up, down, out and in (each use one undo step),
// moving or copying them to another section, sorting a note's children and hoisting a branch.
#pragma once

#include "views/internal_view_command.h"

namespace Kestrin {
namespace ViewCommandImplementations {

// The row the expand and collapse commands work on: the single selected row, else the
// focused one.
class ExpandCollapseCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool NeedsTransaction() override { return false; }

 protected:
  TreeListNode* GetTargetNode();
  // The row (null: every row) of the active list, alone or with its branch, through the frame.
  void SetExpanded(TreeListNode* node, bool expanded, bool wholeBranch);
};

#define KESTRIN_EXPAND_COMMAND(Name)                    \
  class Name final : public ExpandCollapseCommand {     \
   public:                                              \
    using ExpandCollapseCommand::ExpandCollapseCommand; \
    bool IsEnabled(CommandArgs* args) override;         \
                                                        \
   protected:                                           \
    void DoExecute(CommandArgs* args) override;         \
  };

KESTRIN_EXPAND_COMMAND(ExpandCommand)
KESTRIN_EXPAND_COMMAND(ExpandChildrenCommand)
KESTRIN_EXPAND_COMMAND(ExpandAllCommand)
KESTRIN_EXPAND_COMMAND(CollapseCommand)
KESTRIN_EXPAND_COMMAND(CollapseChildrenCommand)
KESTRIN_EXPAND_COMMAND(CollapseAllCommand)
#undef KESTRIN_EXPAND_COMMAND

// The moves of the selected rows among their siblings and levels.
class MoveNodesCommand : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;

 protected:
  // The view may change its notes, shows no filter text and the outline is the list shown,
  // no title is being edited and the editor does not fill the window.
  bool IsMovable();
  void Move(TreeListNode* node, TreeListNode* reference, NodeInsertPosition position);
  // Focuses the remembered row again, scrolls it into view and names the undo step after the
  // selected note when there is one.
  void Finish(TreeListNode* focused);
};

#define KESTRIN_MOVE_COMMAND(Name)              \
  class Name final : public MoveNodesCommand {  \
   public:                                      \
    using MoveNodesCommand::MoveNodesCommand;   \
    bool IsEnabled(CommandArgs* args) override; \
                                                \
   protected:                                   \
    void DoExecute(CommandArgs* args) override; \
  };

KESTRIN_MOVE_COMMAND(MoveUpCommand)
KESTRIN_MOVE_COMMAND(MoveDownCommand)
KESTRIN_MOVE_COMMAND(MoveLeftCommand)
KESTRIN_MOVE_COMMAND(MoveRightCommand)
#undef KESTRIN_MOVE_COMMAND

class MoveCopyNoteCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  void RefreshSectionView(const KestrinCore::Uuid& sectionId);
};

// The enabled test of the three sort commands.
bool CanSortNotes(View* view);

class SortCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

// Sorts the shown rows once by a column, each parent's children among themselves, and records
// the choice as the view session's first sort rule; the notes keep their stored order.
class SortByColumnCommand : public InternalViewCommand {
 public:
  SortByColumnCommand(View* view, ViewFrameCore* frame, bool descending)
      : InternalViewCommand(view, frame), descending_(descending) {}
  bool IsEnabled(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;

 private:
  bool descending_;
};

class SortAscendingCommand final : public SortByColumnCommand {
 public:
  SortAscendingCommand(View* view, ViewFrameCore* frame)
      : SortByColumnCommand(view, frame, false) {}
};

class SortDescendingCommand final : public SortByColumnCommand {
 public:
  SortDescendingCommand(View* view, ViewFrameCore* frame)
      : SortByColumnCommand(view, frame, true) {}
};

class ToggleHoistCommand final : public InternalViewCommand {
 public:
  using InternalViewCommand::InternalViewCommand;
  bool IsEnabled(CommandArgs* args) override;
  QString GetCaption(CommandArgs* args) override;
  QString GetHint(CommandArgs* args) override;
  int GetImageIndex(CommandArgs* args) override;

 protected:
  void DoExecute(CommandArgs* args) override;
};

inline constexpr int kHoistImageIndex = 111;
inline constexpr int kDehoistImageIndex = 112;

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
