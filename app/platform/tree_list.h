// The program's tree-list control: rows owned by the control, each with a parent, ordered
// children, a text and one owned payload; expanded and visible flags; a selection kept in the
// order rows were selected and a focused row kept apart from it; the level (-1 for the invisible
// root) and the absolute index in pre-order over every row, expanded or not.
//
// The control is a QAbstractItemModel; CreateView gives a QTreeView over it that follows the
// control's expanded, hidden, selected and focused rows and hands the user's choices back.
// Rows must not be deleted while a caller walks them. Between BeginUpdate and EndUpdate the
// model sends one reset instead of a signal per change.
#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QTreeView;
class QWidget;

namespace Kestrin {

// The base of row payloads; a row frees its payload when it is deleted.
class TreeListNodeData {
 public:
  virtual ~TreeListNodeData() = default;
};

class TreeList;

class TreeListNode {
 public:
  TreeListNode(const TreeListNode&) = delete;
  TreeListNode& operator=(const TreeListNode&) = delete;
  ~TreeListNode();

  TreeList* GetTreeList() const { return tree_; }
  // Null for the invisible root.
  TreeListNode* GetParent() const { return parent_; }
  int GetCount() const { return static_cast<int>(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  TreeListNode* GetItem(int index) const;
  TreeListNode* GetFirstChild() const;
  TreeListNode* GetLastChild() const;
  TreeListNode* GetNextSibling() const;
  TreeListNode* GetPrevSibling() const;
  // The following row in pre-order over the whole tree, expanded or not; null after the last.
  TreeListNode* GetNext() const;
  // The last row of this row's subtree (the row itself when it has no children).
  TreeListNode* GetLastDescendant() const;
  bool IsRoot() const { return parent_ == nullptr; }
  // Index among the parent's children; -1 for the root.
  int GetIndex() const { return index_; }
  // -1 for the invisible root, 0 for top-level rows.
  int GetLevel() const { return level_; }
  // Position in pre-order over every row below the root (0 for the first top-level row); -1
  // for the root.
  int GetAbsoluteIndex() const;
  bool HasAsParent(const TreeListNode* ancestor) const;

  const QString& GetText() const { return text_; }
  void SetText(const QString& text);

  // Owned by the row; null when it has none.
  TreeListNodeData* GetData() const { return data_.get(); }
  // The row frees a payload it held before.
  void SetData(std::unique_ptr<TreeListNodeData> data) { data_ = std::move(data); }
  // Hands the payload to the caller and leaves the slot empty.
  std::unique_ptr<TreeListNodeData> TakeData() { return std::move(data_); }

  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected);
  bool IsFocused() const;
  void SetFocused(bool focused);

  // New rows; the control owns them.
  TreeListNode* AddChild();
  TreeListNode* AddChildFirst();
  TreeListNode* InsertChild(int index);
  // Deletes the row with its subtree (never the root).
  void Delete();
  void DeleteChildren();

 private:
  friend class TreeList;
  TreeListNode(TreeList* tree, TreeListNode* parent, int level);

  TreeList* tree_;
  TreeListNode* parent_;
  int level_;
  int index_ = -1;
  mutable int absoluteIndex_ = -1;
  std::vector<std::unique_ptr<TreeListNode>> children_;
  QString text_;
  std::unique_ptr<TreeListNodeData> data_;
  bool expanded_ = false;
  bool visible_ = true;
  bool selected_ = false;
};

class TreeList : public QAbstractItemModel {
 public:
  explicit TreeList(QObject* parent = nullptr);
  ~TreeList() override;

  // The invisible root; its children are the top-level rows.
  TreeListNode* GetRoot() const { return root_.get(); }
  int GetTopCount() const { return root_->GetCount(); }
  TreeListNode* GetTopItem(int index) const { return root_->GetItem(index); }
  // The first top-level row, null for an empty tree.
  TreeListNode* GetFirstNode() const { return root_->GetFirstChild(); }
  // Every row below the root.
  int GetAbsoluteCount() const;
  // The row at a pre-order position, null outside the range.
  TreeListNode* GetAbsoluteItem(int index) const;
  void Clear();

  // The selection in the order rows were selected.
  int GetSelectionCount() const { return static_cast<int>(selection_.size()); }
  TreeListNode* GetSelection(int index) const { return selection_.at(index); }
  const std::vector<TreeListNode*>& GetSelections() const { return selection_; }
  void ClearSelection();
  // Selects every row in pre-order.
  void SelectAll();
  // The selected rows with the lowest and highest absolute index, null without a selection.
  TreeListNode* GetFirstSelected() const;
  TreeListNode* GetLastSelected() const;

  TreeListNode* GetFocusedNode() const { return focused_; }
  void SetFocusedNode(TreeListNode* node);

  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return updateCount_ > 0; }

  // A view over this control; the caller owns it through its parent widget.
  QTreeView* CreateView(QWidget* parent = nullptr);

  TreeListNode* NodeFromIndex(const QModelIndex& index) const;
  QModelIndex IndexFromNode(const TreeListNode* node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  friend class TreeListNode;
  class ViewLink;

  TreeListNode* InsertNode(TreeListNode* parent, int index);
  void DeleteNode(TreeListNode* node);
  void DropFromSelection(TreeListNode* node);
  void StructureChanged() { absoluteValid_ = false; }
  void EnsureAbsoluteIndexes() const;
  bool Signals() const { return updateCount_ == 0; }
  void NodeTextChanged(TreeListNode* node);
  void NodeExpandedChanged(TreeListNode* node);
  void NodeVisibleChanged(TreeListNode* node);
  void NodeSelectedChanged(TreeListNode* node);
  void SyncView();

  std::unique_ptr<TreeListNode> root_;
  std::vector<TreeListNode*> selection_;
  TreeListNode* focused_ = nullptr;
  int updateCount_ = 0;
  mutable bool absoluteValid_ = false;
  mutable std::vector<TreeListNode*> preOrder_;
  std::vector<std::unique_ptr<ViewLink>> views_;
  bool syncingFromView_ = false;
};

}  // namespace Kestrin
