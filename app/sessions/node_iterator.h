// Walks over the rows of a note tree list: every note row, the selected branches (selected rows
// with everything under them), the selected rows among siblings, and the selection list in its
// own order. Only rows with a note payload count; group and placeholder rows are passed over.
// An iterator keeps no hold on the tree: rows must not be deleted or moved while it walks. The
// count is computed on first demand; the branch walk's end is fixed when it is created.
#pragma once

#include <QString>
#include <memory>

#include "platform/tree_list.h"

namespace Kestrin {

class NodeIterator {
 public:
  virtual ~NodeIterator() = default;
  // The first row of the walk, null when there is none.
  virtual TreeListNode* First() = 0;
  // The next row, null at the end; only after First gave a row.
  virtual TreeListNode* Next() = 0;
  virtual int GetCount() = 0;
  virtual int GetLevel() const = 0;
  virtual bool HasChildren() const = 0;
  virtual TreeListNode* GetCurrent() const = 0;
  virtual bool IsFirst() const = 0;
  // Position × 100 / count, 0 for an empty walk.
  virtual int GetProgress() = 0;
  // "1.2." for the second child of the first top-level row.
  virtual QString GetOutlineNumber() const = 0;
  // The number within the walk: selected siblings count 1., 2., ... in walk order.
  virtual QString GetRelativeOutlineNumber() const = 0;
};

class AbstractNodeIterator : public NodeIterator {
 public:
  explicit AbstractNodeIterator(TreeList* tree) : tree_(tree) {}
  TreeListNode* GetCurrent() const override { return current_; }
  bool IsFirst() const override { return current_ && current_ == first_; }
  int GetProgress() override;
  QString GetOutlineNumber() const override;
  QString GetRelativeOutlineNumber() const override;

 protected:
  // The 0-based number of a row at the first row's level within the walk.
  virtual int GetTopLevelNumber(const TreeListNode* node) const = 0;
  // The tree has more than one top-level row, or one that is a note row or has children.
  bool HasNoteRows() const;
  // Makes a row the walk's first (null leaves the walk empty).
  TreeListNode* Start(TreeListNode* node);
  TreeListNode* Advance(TreeListNode* node);

  TreeList* tree_;
  TreeListNode* first_ = nullptr;
  TreeListNode* current_ = nullptr;
  int count_ = -1;
  int position_ = 0;
};

class AllNodesIterator : public AbstractNodeIterator {
 public:
  using AbstractNodeIterator::AbstractNodeIterator;
  TreeListNode* First() override;
  TreeListNode* Next() override;
  int GetCount() override;
  int GetLevel() const override;
  bool HasChildren() const override;
  QString GetRelativeOutlineNumber() const override;

 protected:
  int GetTopLevelNumber(const TreeListNode* node) const override;
};

// Selected rows with their whole subtrees, in tree order, each row once.
class SelectedBranchesNodeIterator : public AbstractNodeIterator {
 public:
  explicit SelectedBranchesNodeIterator(TreeList* tree);
  TreeListNode* First() override;
  TreeListNode* Next() override;
  int GetCount() override;
  int GetLevel() const override;
  bool HasChildren() const override;

 protected:
  int GetTopLevelNumber(const TreeListNode* node) const override;

 private:
  TreeListNode* StartRow() const;
  TreeListNode* NextRow(const TreeListNode* top, const TreeListNode* node) const;

  TreeListNode* top_ = nullptr;
  TreeListNode* stop_ = nullptr;
};

// The selected note rows among the first selected row and its following siblings.
class SelectedNodesIterator : public AbstractNodeIterator {
 public:
  using AbstractNodeIterator::AbstractNodeIterator;
  TreeListNode* First() override;
  TreeListNode* Next() override;
  int GetCount() override;
  int GetLevel() const override { return 0; }
  bool HasChildren() const override { return false; }
  QString GetRelativeOutlineNumber() const override;

 protected:
  int GetTopLevelNumber(const TreeListNode* node) const override;
};

// The selected note rows in the order they were selected.
class SelectedNodesFastIterator : public AbstractNodeIterator {
 public:
  using AbstractNodeIterator::AbstractNodeIterator;
  TreeListNode* First() override;
  TreeListNode* Next() override;
  int GetCount() override;
  int GetLevel() const override { return 0; }
  bool HasChildren() const override { return false; }
  QString GetRelativeOutlineNumber() const override;

 protected:
  int GetTopLevelNumber(const TreeListNode* node) const override;

 private:
  int index_ = 0;
};

// The numbers are the export dialog's range index, which the settings keep.
enum class NodeIteratorKind : int {
  kAllNodes = 0,
  kSelectedBranches = 1,
  kSelectedNodes = 2,
  kSelectionList = 3
};

// Null for an unknown kind.
std::unique_ptr<NodeIterator> CreateNodeIterator(TreeList* tree, NodeIteratorKind kind);

// The number of selected note rows, as the selection walks count them.
int CountSelectedNoteRows(const TreeList& tree);

}  // namespace Kestrin
