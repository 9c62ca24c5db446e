#include "platform/tree_list.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace Kestrin {

// TreeListNode

TreeListNode::TreeListNode(TreeList* tree, TreeListNode* parent, int level)
    : tree_(tree), parent_(parent), level_(level) {}

TreeListNode::~TreeListNode() = default;

TreeListNode* TreeListNode::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return children_[index].get();
}

TreeListNode* TreeListNode::GetFirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}

TreeListNode* TreeListNode::GetLastChild() const {
  return children_.empty() ? nullptr : children_.back().get();
}

TreeListNode* TreeListNode::GetNextSibling() const {
  return parent_ ? parent_->GetItem(index_ + 1) : nullptr;
}

TreeListNode* TreeListNode::GetPrevSibling() const {
  return parent_ ? parent_->GetItem(index_ - 1) : nullptr;
}

TreeListNode* TreeListNode::GetNext() const {
  if (!children_.empty()) return children_.front().get();
  for (const TreeListNode* node = this; node->parent_; node = node->parent_) {
    if (TreeListNode* sibling = node->GetNextSibling()) return sibling;
  }
  return nullptr;
}

TreeListNode* TreeListNode::GetLastDescendant() const {
  const TreeListNode* node = this;
  while (!node->children_.empty()) node = node->children_.back().get();
  return const_cast<TreeListNode*>(node);
}

int TreeListNode::GetAbsoluteIndex() const {
  if (!parent_) return -1;
  tree_->EnsureAbsoluteIndexes();
  return absoluteIndex_;
}

bool TreeListNode::HasAsParent(const TreeListNode* ancestor) const {
  if (!ancestor) return false;
  for (const TreeListNode* node = parent_; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

void TreeListNode::SetText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  tree_->NodeTextChanged(this);
}

void TreeListNode::SetExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  tree_->NodeExpandedChanged(this);
}

void TreeListNode::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  tree_->NodeVisibleChanged(this);
}

void TreeListNode::SetSelected(bool selected) {
  if (selected_ == selected || !parent_) return;
  selected_ = selected;
  if (selected) {
    tree_->selection_.push_back(this);
  } else {
    auto& selection = tree_->selection_;
    const auto found = std::find(selection.begin(), selection.end(), this);
    if (found != selection.end()) selection.erase(found);
  }
  tree_->NodeSelectedChanged(this);
}

bool TreeListNode::IsFocused() const { return tree_->focused_ == this; }

void TreeListNode::SetFocused(bool focused) {
  if (focused) {
    tree_->SetFocusedNode(this);
  } else if (IsFocused()) {
    tree_->SetFocusedNode(nullptr);
  }
}

TreeListNode* TreeListNode::AddChild() { return tree_->InsertNode(this, GetCount()); }

TreeListNode* TreeListNode::AddChildFirst() { return tree_->InsertNode(this, 0); }

TreeListNode* TreeListNode::InsertChild(int index) {
  return tree_->InsertNode(this, std::clamp(index, 0, GetCount()));
}

void TreeListNode::Delete() {
  if (parent_) tree_->DeleteNode(this);
}

void TreeListNode::DeleteChildren() {
  tree_->BeginUpdate();
  while (!children_.empty()) tree_->DeleteNode(children_.back().get());
  tree_->EndUpdate();
}

// The views over the control: each follows the control's flags and reports the user's choices.

class TreeList::ViewLink {
 public:
  ~ViewLink() {
    for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
  }
  QPointer<QTreeView> view;
  std::vector<QMetaObject::Connection> connections;
};

// TreeList

TreeList::TreeList(QObject* parent)
    : QAbstractItemModel(parent), root_(new TreeListNode(this, nullptr, -1)) {
  root_->expanded_ = true;
}

TreeList::~TreeList() {
  // Views may outlive the model only as widgets without a model.
  std::vector<std::unique_ptr<ViewLink>> views = std::move(views_);
  for (const auto& link : views) {
    if (link->view) link->view->setModel(nullptr);
  }
}

TreeListNode* TreeList::InsertNode(TreeListNode* parent, int index) {
  if (Signals()) beginInsertRows(IndexFromNode(parent), index, index);
  auto& children = parent->children_;
  auto* node = new TreeListNode(this, parent, parent->level_ + 1);
  children.insert(children.begin() + index, std::unique_ptr<TreeListNode>(node));
  for (int i = index; i < static_cast<int>(children.size()); ++i) children[i]->index_ = i;
  StructureChanged();
  if (Signals()) endInsertRows();
  return node;
}

void TreeList::DropFromSelection(TreeListNode* node) {
  if (focused_ && (focused_ == node || focused_->HasAsParent(node))) focused_ = nullptr;
  if (selection_.empty()) return;
  std::erase_if(selection_, [node](TreeListNode* selected) {
    if (selected != node && !selected->HasAsParent(node)) return false;
    selected->selected_ = false;
    return true;
  });
}

void TreeList::DeleteNode(TreeListNode* node) {
  TreeListNode* parent = node->parent_;
  const int index = node->index_;
  DropFromSelection(node);
  if (Signals()) beginRemoveRows(IndexFromNode(parent), index, index);
  auto& children = parent->children_;
  std::unique_ptr<TreeListNode> removed = std::move(children[index]);
  children.erase(children.begin() + index);
  for (int i = index; i < static_cast<int>(children.size()); ++i) children[i]->index_ = i;
  StructureChanged();
  removed.reset();  // frees the subtree with its payloads
  if (Signals()) endRemoveRows();
}

void TreeList::Clear() {
  BeginUpdate();
  selection_.clear();
  focused_ = nullptr;
  root_->children_.clear();
  StructureChanged();
  EndUpdate();
}

void TreeList::EnsureAbsoluteIndexes() const {
  if (absoluteValid_) return;
  preOrder_.clear();
  int index = 0;
  for (TreeListNode* node = root_->GetFirstChild(); node; node = node->GetNext()) {
    node->absoluteIndex_ = index++;
    preOrder_.push_back(node);
  }
  absoluteValid_ = true;
}

int TreeList::GetAbsoluteCount() const {
  EnsureAbsoluteIndexes();
  return static_cast<int>(preOrder_.size());
}

TreeListNode* TreeList::GetAbsoluteItem(int index) const {
  EnsureAbsoluteIndexes();
  if (index < 0 || index >= static_cast<int>(preOrder_.size())) return nullptr;
  return preOrder_[index];
}

void TreeList::ClearSelection() {
  BeginUpdate();
  const std::vector<TreeListNode*> selected = std::move(selection_);
  selection_.clear();
  for (TreeListNode* node : selected) node->selected_ = false;
  EndUpdate();
}

void TreeList::SelectAll() {
  BeginUpdate();
  for (TreeListNode* node = root_->GetFirstChild(); node; node = node->GetNext()) {
    node->SetSelected(true);
  }
  EndUpdate();
}

TreeListNode* TreeList::GetFirstSelected() const {
  if (selection_.empty()) return nullptr;
  return *std::min_element(selection_.begin(), selection_.end(),
                           [](const TreeListNode* a, const TreeListNode* b) {
                             return a->GetAbsoluteIndex() < b->GetAbsoluteIndex();
                           });
}

TreeListNode* TreeList::GetLastSelected() const {
  if (selection_.empty()) return nullptr;
  return *std::max_element(selection_.begin(), selection_.end(),
                           [](const TreeListNode* a, const TreeListNode* b) {
                             return a->GetAbsoluteIndex() < b->GetAbsoluteIndex();
                           });
}

void TreeList::SetFocusedNode(TreeListNode* node) {
  if (node && (node->tree_ != this || node->IsRoot())) return;
  if (focused_ == node) return;
  focused_ = node;
  if (!Signals() || syncingFromView_) return;
  for (const auto& link : views_) {
    if (link->view) {
      link->view->selectionModel()->setCurrentIndex(IndexFromNode(node),
                                                    QItemSelectionModel::NoUpdate);
    }
  }
}

void TreeList::BeginUpdate() {
  if (updateCount_++ == 0) beginResetModel();
}

void TreeList::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) {
    endResetModel();
    SyncView();
  }
}

TreeListNode* TreeList::NodeFromIndex(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return nullptr;
  return static_cast<TreeListNode*>(index.internalPointer());
}

QModelIndex TreeList::IndexFromNode(const TreeListNode* node) const {
  if (!node || node->IsRoot()) return QModelIndex();
  return createIndex(node->index_, 0, const_cast<TreeListNode*>(node));
}

QModelIndex TreeList::index(int row, int column, const QModelIndex& parent) const {
  const TreeListNode* parentNode = parent.isValid() ? NodeFromIndex(parent) : root_.get();
  if (!parentNode || column != 0) return QModelIndex();
  TreeListNode* child = parentNode->GetItem(row);
  return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TreeList::parent(const QModelIndex& child) const {
  const TreeListNode* node = NodeFromIndex(child);
  return node ? IndexFromNode(node->parent_) : QModelIndex();
}

int TreeList::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  const TreeListNode* node = parent.isValid() ? NodeFromIndex(parent) : root_.get();
  return node ? node->GetCount() : 0;
}

int TreeList::columnCount(const QModelIndex&) const { return 1; }

QVariant TreeList::data(const QModelIndex& index, int role) const {
  const TreeListNode* node = NodeFromIndex(index);
  if (!node || role != Qt::DisplayRole) return QVariant();
  return node->text_;
}

void TreeList::NodeTextChanged(TreeListNode* node) {
  if (!Signals()) return;
  const QModelIndex index = IndexFromNode(node);
  Q_EMIT dataChanged(index, index, {Qt::DisplayRole});
}

void TreeList::NodeExpandedChanged(TreeListNode* node) {
  if (!Signals() || node->IsRoot()) return;
  for (const auto& link : views_) {
    if (link->view) link->view->setExpanded(IndexFromNode(node), node->expanded_);
  }
}

void TreeList::NodeVisibleChanged(TreeListNode* node) {
  if (!Signals() || node->IsRoot()) return;
  for (const auto& link : views_) {
    if (link->view) {
      link->view->setRowHidden(node->index_, IndexFromNode(node->parent_), !node->visible_);
    }
  }
}

void TreeList::NodeSelectedChanged(TreeListNode* node) {
  if (!Signals() || syncingFromView_) return;
  for (const auto& link : views_) {
    if (link->view) {
      link->view->selectionModel()->select(
          IndexFromNode(node), (node->selected_ ? QItemSelectionModel::Select
                                                : QItemSelectionModel::Deselect) |
                                   QItemSelectionModel::Rows);
    }
  }
}

void TreeList::SyncView() {
  std::erase_if(views_, [](const std::unique_ptr<ViewLink>& link) { return !link->view; });
  if (views_.empty()) return;
  for (const auto& link : views_) {
    QTreeView* view = link->view;
    QItemSelection selection;
    for (TreeListNode* node = root_->GetFirstChild(); node; node = node->GetNext()) {
      const QModelIndex index = IndexFromNode(node);
      if (!node->visible_) view->setRowHidden(node->index_, IndexFromNode(node->parent_), true);
      if (node->expanded_) view->setExpanded(index, true);
      if (node->selected_) selection.select(index, index);
    }
    const bool wasSyncing = syncingFromView_;
    syncingFromView_ = true;
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    view->selectionModel()->setCurrentIndex(IndexFromNode(focused_), QItemSelectionModel::NoUpdate);
    syncingFromView_ = wasSyncing;
  }
}

QTreeView* TreeList::CreateView(QWidget* parent) {
  auto* view = new QTreeView(parent);
  view->setModel(this);
  view->setHeaderHidden(true);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto link = std::make_unique<ViewLink>();
  link->view = view;
  auto& connections = link->connections;
  connections.push_back(QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                   [this](const QItemSelection& selected, const QItemSelection& deselected) {
                     if (syncingFromView_) return;
                     syncingFromView_ = true;
                     for (const QModelIndex& index : deselected.indexes()) {
                       if (TreeListNode* node = NodeFromIndex(index)) node->SetSelected(false);
                     }
                     for (const QModelIndex& index : selected.indexes()) {
                       if (TreeListNode* node = NodeFromIndex(index)) node->SetSelected(true);
                     }
                     syncingFromView_ = false;
                   }));
  connections.push_back(QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                   [this](const QModelIndex& current) {
                     if (syncingFromView_) return;
                     syncingFromView_ = true;
                     SetFocusedNode(NodeFromIndex(current));
                     syncingFromView_ = false;
                   }));
  connections.push_back(
      QObject::connect(view, &QTreeView::expanded, view, [this](const QModelIndex& index) {
        if (TreeListNode* node = NodeFromIndex(index)) node->expanded_ = true;
      }));
  connections.push_back(
      QObject::connect(view, &QTreeView::collapsed, view, [this](const QModelIndex& index) {
        if (TreeListNode* node = NodeFromIndex(index)) node->expanded_ = false;
      }));
  views_.push_back(std::move(link));
  SyncView();
  return view;
}

}  // namespace Kestrin
