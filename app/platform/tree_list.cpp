/*
 * Keeps a tree of rows and its columns as a Qt item model and shows it in one or more tree views.
 * Setters change the node or column first and then report to the tree, which tells the views at
 * once or, inside an update, leaves the work to the outermost EndUpdate. Choices made in a view
 * come back through the connections of CreateView, and syncingFromView_ keeps the two directions
 * from answering each other. Children may be read late by a loader: walks over nodes read what
 * they need, while the model's own answers count only the rows already made.
 */
#include "platform/tree_list.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaProperty>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Kestrin {

namespace {

// Within this many pixels of a header section's right edge a press resizes the column.
constexpr int kSizingEdgeWidth = 3;
// Rows inserted inside one update that the views hear of one by one.
constexpr int kInsertSignalsPerUpdate = 8;
// Between a cell's edges and its rich text.
constexpr int kHtmlPadding = 3;

// A cell's rich text laid out as it is drawn: wrapped within the cell's width, at its words
// where it can.
void LayOutHtml(QTextDocument& document, const QFont& font, const QString& html, int width) {
  // The measuring in GetHtmlHeight and the painting in DrawHtml both lay out here, so a measured
  // height fits what is drawn. The margin is zero because the callers take kHtmlPadding off the
  // width themselves.
  document.setDocumentMargin(0);
  document.setDefaultFont(font);
  QTextOption wrapping = document.defaultTextOption();
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document.setDefaultTextOption(wrapping);
  document.setHtml(html);
  // A negative width would mean no wrapping to the document. A column 4 pixels wide leaves 4 - 2 *
  // 3 = -2, which becomes 1.
  document.setTextWidth(std::max(1, width));
}

// Pre-order successor; descend says whether the node's own children come next.
TreeListNode* NextInPreOrder(const TreeListNode* node, bool descend) {
  if (descend && node->HasChildren()) return node->GetFirstChild();
  // Climbs until some ancestor has a next sibling. The root has no parent and ends the climb, so
  // the last row of the tree gives null.
  for (; node->GetParent(); node = node->GetParent()) {
    if (TreeListNode* sibling = node->GetNextSibling()) return sibling;
  }
  return nullptr;
}

}  // namespace

// Several old codes may share one new code: 9 and 19 both give Image. A code that is not in the
// table gives None.
TreeListHitCode TreeListHitCodeFromLegacy(int code) {
  struct Entry {
    int legacy;
    TreeListHitCode code;
  };
  static constexpr Entry kTable[] = {
      {9, TreeListHitCode::Image},       {19, TreeListHitCode::Image},
      {18, TreeListHitCode::StateImage}, {26, TreeListHitCode::StateImage},
      {21, TreeListHitCode::Cell},
  };
  for (const Entry& entry : kTable) {
    if (entry.legacy == code) return entry.code;
  }
  return TreeListHitCode::None;
}

// TreeListNode

TreeListNode::TreeListNode(TreeList* tree, TreeListNode* parent, int level)
    : tree_(tree), parent_(parent), level_(level) {}

TreeListNode::~TreeListNode() = default;

// Reads the children first, so the count is right for an unread row too. A call that looks like a
// plain getter can therefore run the loader and add rows.
int TreeListNode::GetCount() const {
  Read();
  return static_cast<int>(children_.size());
}

// Takes effect only on a row without children, below the root, while the tree has a loader. The
// loader must therefore be set before rows are marked, and set again after Clear, which drops it.
void TreeListNode::SetUnread() {
  if (children_.empty() && parent_ && tree_->loader_) unread_ = true;
}

// ReadChildren clears unread_ before it calls the loader, so a getter used on the same row during
// the read comes back here and returns at once.
void TreeListNode::Read() const {
  if (unread_) tree_->ReadChildren(const_cast<TreeListNode*>(this));
}

// An index outside the children gives null. The sibling getters rely on this at both ends: the
// first child asks for -1, the last one for the count.
TreeListNode* TreeListNode::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return children_[index].get();
}

TreeListNode* TreeListNode::GetFirstChild() const {
  Read();
  return children_.empty() ? nullptr : children_.front().get();
}

TreeListNode* TreeListNode::GetLastChild() const {
  Read();
  return children_.empty() ? nullptr : children_.back().get();
}

TreeListNode* TreeListNode::GetNextSibling() const {
  return parent_ ? parent_->GetItem(index_ + 1) : nullptr;
}

TreeListNode* TreeListNode::GetPrevSibling() const {
  return parent_ ? parent_->GetItem(index_ - 1) : nullptr;
}

// Visible means the row's own flag, not whether its parents are expanded: the children of a
// collapsed row are still returned. A hidden row is passed over with everything below it, since
// the step from it does not descend.
TreeListNode* TreeListNode::GetNext(bool visibleOnly) const {
  tree_->EnsureWhole();
  TreeListNode* node = NextInPreOrder(this, !visibleOnly || visible_);
  while (visibleOnly && node && !node->visible_) node = NextInPreOrder(node, false);
  return node;
}

// The exact reverse of the pre-order walk. With A holding A1 and A2, followed by B, the row before
// B is A2, the row before A1 is A, and A has none, as the root is not a row.
TreeListNode* TreeListNode::GetPrev(bool visibleOnly) const {
  if (!parent_) return nullptr;
  tree_->EnsureWhole();
  TreeListNode* sibling = GetPrevSibling();
  while (visibleOnly && sibling && !sibling->visible_) sibling = sibling->GetPrevSibling();
  if (!sibling) {
    if (parent_->IsRoot()) return nullptr;
    // A hidden parent is no answer either, so the search goes on from it as if it had been asked
    // itself.
    if (visibleOnly && !parent_->visible_) return parent_->GetPrev(true);
    return parent_;
  }
  TreeListNode* node = sibling;
  for (;;) {
    // From the previous sibling the walk goes down through last children, passing hidden ones when
    // asked to, because the deepest last descendant comes directly before this row.
    TreeListNode* child = node->GetLastChild();
    while (visibleOnly && child && !child->visible_) child = child->GetPrevSibling();
    if (!child) return node;
    node = child;
  }
}

// With the whole tree read first, the loop can use the child lists directly. A row without
// children is its own last descendant.
TreeListNode* TreeListNode::GetLastDescendant() const {
  tree_->EnsureWhole();
  const TreeListNode* node = this;
  while (!node->children_.empty()) node = node->children_.back().get();
  return const_cast<TreeListNode*>(node);
}

// The place among all rows in pre-order, hidden and collapsed ones included; the root answers -1.
// The first call numbers every row, which reads whatever the loader still holds.
int TreeListNode::GetAbsoluteIndex() const {
  if (!parent_) return -1;
  tree_->EnsureAbsoluteIndexes();
  return absoluteIndex_;
}

// A row is not its own ancestor, so callers that mean "this row or one below it" test for equality
// as well.
bool TreeListNode::HasAsParent(const TreeListNode* ancestor) const {
  if (!ancestor) return false;
  for (const TreeListNode* node = parent_; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

// The row's own state is not looked at. The loop also passes the root, which the constructor marks
// expanded and SetExpanded refuses to change, so a top-level row gets true.
bool TreeListNode::AreAncestorsExpanded() const {
  for (const TreeListNode* node = parent_; node; node = node->parent_) {
    if (!node->expanded_) return false;
  }
  return true;
}

void TreeListNode::SetText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  tree_->NodeTextChanged(this);
}

void TreeListNode::SetExpanded(bool expanded) {
  if (expanded_ == expanded || !parent_) return;
  // The children are read while the row still counts as collapsed, so they are in place before the
  // views are told to open it.
  if (expanded) Read();
  expanded_ = expanded;
  tree_->NodeExpandedChanged(this);
}

void TreeListNode::Expand(bool recursive) {
  // Reading everything in one go lets the loader answer with a single ReadAll, where SetExpanded
  // would otherwise ask it for one branch after another.
  if (recursive) tree_->EnsureWhole();
  tree_->BeginUpdate();
  SetExpanded(true);
  if (recursive) {
    for (const auto& child : children_) child->Expand(true);
  }
  tree_->EndUpdate();
}

void TreeListNode::Collapse(bool recursive) {
  // Rows read later would come back with their stored expanded state.
  if (recursive) tree_->EnsureWhole();
  tree_->BeginUpdate();
  if (recursive) {
    for (const auto& child : children_) child->Collapse(true);
  }
  SetExpanded(false);
  tree_->EndUpdate();
}

void TreeListNode::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  tree_->NodeVisibleChanged(this);
}

// The root cannot be selected, and CanSelect may refuse a row. A refusal leaves the flag as it was
// and is not reported, so a caller that needs to know reads the flag again, as the selection
// handler in CreateView does.
void TreeListNode::SetSelected(bool selected) {
  if (selected_ == selected || !parent_) return;
  if (selected && !tree_->CanSelect(this)) return;
  selected_ = selected;
  if (selected) {
    // The list keeps the order in which rows were selected, not the order in the tree. Whoever
    // needs tree order sorts by absolute index.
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

// A negative height means not measured yet. The callback runs on the first request, and its answer
// stays until InvalidateHeight or a new height callback drops it.
int TreeListNode::GetHeight() const {
  if (height_ < 0) height_ = tree_->MeasureHeight(this);
  return height_;
}

// Only marks the row; the views are not told here and go on using the height they laid out until
// something makes them measure again.
void TreeListNode::InvalidateHeight() { height_ = -1; }

TreeListNode* TreeListNode::AddChild() { return tree_->InsertNode(this, GetCount()); }

TreeListNode* TreeListNode::AddChildFirst() { return tree_->InsertNode(this, 0); }

TreeListNode* TreeListNode::InsertChild(int index) {
  return tree_->InsertNode(this, std::clamp(index, 0, GetCount()));
}

// Refuses the root, a parent from another tree, and a target that is the row itself or lies below
// it, which would cut the branch loose from the root. The index needs no check by the caller, as
// MoveNode clamps it.
void TreeListNode::MoveTo(TreeListNode* newParent, int index) {
  if (!parent_ || !newParent || newParent->tree_ != tree_) return;
  if (newParent == this || newParent->HasAsParent(this)) return;
  tree_->MoveNode(this, newParent, index);
}

void TreeListNode::Delete() {
  if (parent_) tree_->DeleteNode(this);
}

void TreeListNode::DeleteChildren() {
  // Deleting from the back leaves no later sibling to renumber each time.
  tree_->BeginUpdate();
  while (!children_.empty()) tree_->DeleteNode(children_.back().get());
  // An unread row has made no children to delete; clearing the mark keeps the loader from bringing
  // them in later.
  unread_ = false;
  tree_->EndUpdate();
}

// Levels are stored, not computed, so a moved branch has to be renumbered down to its last row.
void TreeListNode::SetLevels(int level) {
  level_ = level;
  for (const auto& child : children_) child->SetLevels(level + 1);
}

// TreeListColumn

int TreeListColumn::GetPosition() const {
  // A column has two numbers: index_, its place in the model, and its place in positions_, the
  // order on screen. Moving a column changes only the second.
  const auto& positions = tree_->positions_;
  return static_cast<int>(std::find(positions.begin(), positions.end(), this) - positions.begin());
}

// The position counts the list after the column has left it. With A, B, C on screen, moving A to 2
// leaves B, C and then gives B, C, A. Values outside the columns go to the nearest end.
void TreeListColumn::SetPosition(int position) {
  auto& positions = tree_->positions_;
  position = std::clamp(position, 0, static_cast<int>(positions.size()) - 1);
  positions.erase(positions.begin() + GetPosition());
  positions.insert(positions.begin() + position, this);
  tree_->ColumnChanged(this);
}

void TreeListColumn::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  if (tree_->Signals()) {
    Q_EMIT tree_->headerDataChanged(Qt::Horizontal, index_, index_);
  } else {
    tree_->headerChangedInUpdate_ = true;
  }
}

void TreeListColumn::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  tree_->ColumnChanged(this);
}

// A width under the column's minimum is raised to it before the comparison, so asking for 10 on a
// column already at its minimum of 30 changes nothing and tells no view.
void TreeListColumn::SetWidth(int width) {
  width = std::max(width, minWidth_);
  if (width_ == width) return;
  width_ = width;
  tree_->ColumnChanged(this);
}

void TreeListColumn::SetMinWidth(int width) {
  minWidth_ = std::max(0, width);
  // The new minimum must be stored before this call, because SetWidth clamps against it.
  if (width_ < minWidth_) SetWidth(minWidth_);
}

void TreeListColumn::SetSortMarker(int marker) {
  // Anything out of range counts as no marker, whose value is also the upper bound.
  marker = (marker < 0 || marker > kTreeListNoSortMarker) ? kTreeListNoSortMarker : marker;
  if (sortMarker_ == marker) return;
  sortMarker_ = marker;
  if (tree_->Signals()) {
    Q_EMIT tree_->headerDataChanged(Qt::Horizontal, index_, index_);
  } else {
    tree_->headerChangedInUpdate_ = true;
  }
}

// The delegate paints cells from the control's callbacks and makes the columns' editors.

class TreeListDelegate : public QStyledItemDelegate {
 public:
  TreeListDelegate(TreeListView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    TreeList* tree = view_->GetTreeList();
    const TreeListNode* node = tree->NodeFromIndex(index);
    if (!node) return;
    // Counts the cells painted in this view; the drawing itself does not depend on it.
    ++view_->paintedCells_;
    const TreeListColumn* column = tree->GetColumn(index.column());
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The delegate draws the first column's images itself. With the decoration left on, the style
    // would set space aside for an icon a second time; other columns switch it on again below when
    // they have one.
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.icon = QIcon();
    TreeList::CellStyle style;
    style.font = opt.font;
    style.selected = (opt.state & QStyle::State_Selected) != 0;
    style.controlFocused = view_->hasFocus();
    style.hotTracked = (opt.state & QStyle::State_MouseOver) != 0;
    // The callback starts from the palette's colour, so one that leaves textColor alone keeps the
    // normal look, selected or not.
    style.textColor =
        opt.palette.color(style.selected ? QPalette::HighlightedText : QPalette::Text);
    if (tree->GetCellStyleCallback()) {
      tree->GetCellStyleCallback()(node, column, style);
      opt.font = style.font;
      opt.fontMetrics = QFontMetrics(style.font);
      // The style takes the text colour from one palette role for selected cells and from another
      // for the rest, so the callback's colour goes into both.
      opt.palette.setColor(QPalette::Text, style.textColor);
      opt.palette.setColor(QPalette::HighlightedText, style.textColor);
      // A selected row keeps its highlight: the callback's background applies only to rows that
      // are not selected.
      if (style.backgroundColor.isValid() && !style.selected) {
        opt.backgroundBrush = style.backgroundColor;
      }
    }
    QStyle* widgetStyle = view_->style();
    // The background goes first, across the whole cell, so that it lies under the images drawn
    // next.
    widgetStyle->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, view_);
    if (index.column() == 0) {
      const int size = tree->GetImageSize();
      // In a row 40 pixels high with images of 16, the centred place is 12 below the top and
      // imagesAtTop makes it 1. In a row of 16 the centred place is 0, and the smaller value wins,
      // so the image does not slip out below.
      const int centred = opt.rect.top() + (opt.rect.height() - size) / 2;
      const int top =
          style.imagesAtTop ? std::min(centred, opt.rect.top() + kImageTopMargin) : centred;
      int x = opt.rect.left();
      if (tree->HasStateImages()) {
        if (const QPixmap* image = tree->GetStateImage(tree->GetStateImageIndex(node))) {
          painter->drawPixmap(QRect(x, top, size, size), *image);
        }
        // The space is used even when this row has no state image, so texts line up from row to
        // row. GetTextLeft and ViewportHitTest count the same widths and must change together with
        // this.
        x += size;
      }
      if (tree->HasImages()) {
        painter->save();
        // The saved painter limits the opacity to the image and its overlay; the state image
        // before them and the text after them are drawn at full strength.
        if (style.imagesDimmed) painter->setOpacity(kDimmedImageOpacity);
        if (const QPixmap* image = tree->GetImage(tree->GetImageIndex(node))) {
          painter->drawPixmap(QRect(x, top, size, size), *image);
        }
        if (const QPixmap* overlay = tree->GetImage(tree->GetOverlayIndex(node))) {
          painter->drawPixmap(QRect(x, top, size, size), *overlay);
        }
        painter->restore();
        x += size;
      }
      // Everything drawn from opt from here on starts to the right of the images, and so does not
      // cover them.
      opt.rect.setLeft(x);
    } else if (tree->GetCellIconCallback()) {
      const QIcon icon = tree->GetCellIconCallback()(node, column);
      if (!icon.isNull()) {
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.icon = icon;
        opt.decorationSize = QSize(tree->GetImageSize(), tree->GetImageSize());
      }
    }
    const QString html =
        tree->GetCellHtmlCallback() ? tree->GetCellHtmlCallback()(node, column, style) : QString();
    if (html.isEmpty()) {
      widgetStyle->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view_);
    } else {
      // The control is still drawn, with its text removed, so background, icon and check box look
      // the same as in plain cells; the rich text then goes on top.
      opt.text.clear();
      widgetStyle->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view_);
      DrawHtml(painter, opt, html);
    }
    if (tree->HasHorizontalGridLines()) {
      painter->save();
      painter->setPen(opt.palette.color(QPalette::Midlight));
      // Uses the untouched option.rect, since opt.rect may have lost its left part to the images
      // and the line would start after them.
      painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
      painter->restore();
    }
  }

  // The rich text sits in the cell's text area, wrapped within it and centred vertically.
  static void DrawHtml(QPainter* painter, const QStyleOptionViewItem& opt, const QString& html) {
    const QRect area = opt.rect.adjusted(kHtmlPadding, 0, -kHtmlPadding, 0);
    QTextDocument document;
    LayOutHtml(document, opt.font, html, area.width());
    // Text of 14 pixels in an area of 20 starts 3 down. Text taller than the area starts at its
    // top, so that the clipping cuts the end and not the first line.
    const int top = area.top() + std::max(0, (area.height() - int(document.size().height())) / 2);
    painter->save();
    painter->setClipRect(area);
    painter->translate(area.left(), top);
    document.drawContents(painter);
    painter->restore();
  }
  // Above an image drawn at the top of its row.
  static constexpr int kImageTopMargin = 1;
  // A cut row's images show through at this opacity.
  static constexpr double kDimmedImageOpacity = 0.4;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TreeList* tree = view_->GetTreeList();
    const TreeListNode* node = tree->NodeFromIndex(index);
    // With a height callback the answer may be an estimate taken from another row.
    // MeasureShownRows corrects it for rows that come on screen.
    if (node && tree->HasHeightCallback())
      return QSize(option.rect.width(), tree->GetHeightHint(node));
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Leaves one pixel above and below an image even when the font is small.
    size.setHeight(std::max(size.height(), tree->GetImageSize() + 2));
    return size;
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    TreeList* tree = view_->GetTreeList();
    TreeListNode* node = tree->NodeFromIndex(index);
    TreeListColumn* column = tree->GetColumn(index.column());
    if (!node || !column || !column->GetEditorFactory()) return nullptr;
    QWidget* editor = column->GetEditorFactory()(parent, node, column);
    // The view remembers the one editor that counts: commitData and closeEditor ignore any other,
    // and ShowEdit reports success by it.
    view_->editor_ = editor;
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    TreeList* tree = view_->GetTreeList();
    // An editor factory that put the cell's value in itself marks the editor so; the cell's
    // text would not give every editor its value back.
    TreeListNode* node = tree->NodeFromIndex(index);
    TreeListColumn* column = tree->GetColumn(index.column());
    // The user property is the one a widget class declares as its main value, such as the text of
    // a line edit. It lets any editor be filled and read without knowing its type.
    const QMetaProperty property = editor->metaObject()->userProperty();
    if (!editor->property("kestrinEditorValueSet").toBool() && property.isValid())
      property.write(editor, tree->GetCellText(node, column));
    // Called last, when the editor already holds its value, so the callback can select or change
    // what is there.
    if (tree->GetEditorOpenedCallback()) tree->GetEditorOpenedCallback()(node, column, editor);
  }

  // Nothing is written to the model here: the value goes to the edited callback, which has to
  // store it. An editor without a user property reports an invalid QVariant.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    TreeList* tree = view_->GetTreeList();
    const QMetaProperty property = editor->metaObject()->userProperty();
    tree->CommitEdit(tree->NodeFromIndex(index), tree->GetColumn(index.column()),
                     property.isValid() ? property.read(editor) : QVariant());
  }

  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // Clears the pointer only if it still means this editor, so the late end of an old editor does
    // not forget a newer one.
    if (view_->editor_ == editor) view_->editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QRect rect = option.rect;
    // Starts the editor where the text starts, leaving the row's images uncovered.
    if (index.column() == 0) rect.setLeft(view_->GetTextLeft(index, rect.left()));
    editor->setGeometry(rect);
  }

 private:
  TreeListView* view_;
};

// The header paints the columns' sort markers from the control's marker images, or the
// style's arrows without them (0 and 2 ascending, 1 and 3 descending).
class TreeListHeader : public QHeaderView {
 public:
  TreeListHeader(TreeList* tree, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), tree_(tree) {
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const TreeListColumn* column = tree_->GetColumn(logicalIndex);
    if (!column || column->GetSortMarker() == kTreeListNoSortMarker) return;
    const int marker = column->GetSortMarker();
    // In a section 24 pixels high with images of 16 the mark is 16 wide, 4 from the top, and its
    // left edge is 20 before the section's right. A lower section shrinks the mark to keep 4
    // pixels free in height.
    const int size = std::min(rect.height() - 4, tree_->GetImageSize());
    const QRect markRect(rect.right() - size - 4, rect.top() + (rect.height() - size) / 2, size,
                         size);
    painter->save();
    if (const QPixmap* image = tree_->GetSortMarkerImage(marker)) {
      painter->drawPixmap(markRect, *image);
    } else {
      QStyleOptionHeader option;
      option.initFrom(this);
      option.rect = markRect;
      option.sortIndicator =
          marker % 2 == 0 ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
      style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, painter, this);
    }
    painter->restore();
  }

 private:
  TreeList* tree_;
};

// The views over the control: each follows the control's flags and reports the user's choices.

class TreeList::ViewLink {
 public:
  // The connected functions hold a pointer to the tree. Cutting the connections here means that a
  // view which outlives the tree no longer calls into it.
  ~ViewLink() {
    for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
  }
  // Becomes null by itself when the view is deleted, which is why each loop over views_ tests it
  // or first drops the empty links.
  QPointer<TreeListView> view;
  std::vector<QMetaObject::Connection> connections;
};

// TreeList

TreeList::TreeList(QObject* parent)
    : QAbstractItemModel(parent), root_(new TreeListNode(this, nullptr, -1)) {
  // The root is never shown. Its level of -1 puts top-level rows at 0, and being expanded lets
  // tests on all ancestors pass through it.
  root_->expanded_ = true;
}

TreeList::~TreeList() {
  // Views may outlive the model only as widgets without a model.
  std::vector<std::unique_ptr<ViewLink>> views = std::move(views_);
  // views_ is already empty at this point, so anything the detaching sets off finds no view to
  // update.
  for (const auto& link : views) {
    if (link->view) link->view->setModel(nullptr);
  }
}

// Outside an update every insert is announced. Inside one, the first 8 are, which spares the views
// a full layout for a few new rows; the ninth gets false, and InsertNode then turns to one reset
// for the rest. After a reset has begun, or during a read, single inserts are not announced.
bool TreeList::SignalsRowInsert() {
  if (Signals()) return true;
  if (resetInUpdate_ || reading_ > 0) return false;
  return ++rowsInsertedInUpdate_ <= kInsertSignalsPerUpdate;
}

TreeListNode* TreeList::InsertNode(TreeListNode* parent, int index) {
  // The parent's own children must be there first, or a later read would add them behind the new
  // row.
  parent->Read();
  const bool signals = reading_ == 0 && SignalsRowInsert();
  // Three ways lead through here: an announced insert, a reset for the whole update, or, while the
  // loader reads, silence, since ShowReadChildren announces those rows together afterwards.
  if (signals) {
    beginInsertRows(IndexFromNode(parent), index, index);
  } else if (reading_ == 0) {
    BeginResetInUpdate();
  }
  auto& children = parent->children_;
  auto* node = new TreeListNode(this, parent, parent->level_ + 1);
  children.insert(children.begin() + index, std::unique_ptr<TreeListNode>(node));
  // The stored index must equal the place in the list at all times, as the model indexes and the
  // sibling getters are built from it. Only the rows from the new one on have moved.
  for (int i = index; i < static_cast<int>(children.size()); ++i) children[i]->index_ = i;
  StructureChanged();
  if (signals) endInsertRows();
  return node;
}

void TreeList::MoveNode(TreeListNode* node, TreeListNode* newParent, int index) {
  TreeListNode* oldParent = node->parent_;
  const int oldIndex = node->index_;
  // Asking for the count also reads the new parent's children, which has to happen before the move
  // is announced. Within one parent the row itself does not count: of A, B, C, moving A to the end
  // means index 2, which the model's signal calls 3, as A is still in its place then.
  const int count = newParent->GetCount() - (newParent == oldParent ? 1 : 0);
  index = std::clamp(index, 0, count);
  if (newParent == oldParent && index == oldIndex) return;
  // The model's move counts the destination before the row leaves its place.
  const int destination = (newParent == oldParent && index > oldIndex) ? index + 1 : index;
  const bool signals = Signals();
  if (!signals) BeginResetInUpdate();
  if (signals) {
    beginMoveRows(IndexFromNode(oldParent), oldIndex, oldIndex, IndexFromNode(newParent),
                  destination);
  }
  auto& from = oldParent->children_;
  std::unique_ptr<TreeListNode> moving = std::move(from[oldIndex]);
  from.erase(from.begin() + oldIndex);
  for (int i = oldIndex; i < static_cast<int>(from.size()); ++i) from[i]->index_ = i;
  auto& to = newParent->children_;
  to.insert(to.begin() + index, std::move(moving));
  for (int i = index; i < static_cast<int>(to.size()); ++i) to[i]->index_ = i;
  node->parent_ = newParent;
  node->SetLevels(newParent->level_ + 1);
  StructureChanged();
  if (signals) {
    endMoveRows();
    // A view forgets the expanded state of rows that moved; tell it again.
    for (TreeListNode* row = node; row; row = NextMadeRow(row, node)) {
      if (row->expanded_) NodeExpandedChanged(row);
    }
  }
}

// Must run while the row is still in the tree: it finds the rows below it by their parents, and
// after the delete the focus, the pending top row and the selection would point to freed rows.
void TreeList::DropFromSelection(TreeListNode* node) {
  if (pendingTop_ && (pendingTop_ == node || pendingTop_->HasAsParent(node))) {
    pendingTop_ = nullptr;
  }
  if (focused_ && (focused_ == node || focused_->HasAsParent(node))) {
    focused_ = nullptr;
    // Inside an update the callback waits for EndUpdate and then gets whatever has the focus at
    // that time, which may be a new row.
    if (Signals()) {
      if (focusChanged_) focusChanged_(nullptr);
    } else {
      focusChangedInUpdate_ = true;
    }
  }
  if (selection_.empty()) return;
  const size_t before = selection_.size();
  std::erase_if(selection_, [node](TreeListNode* selected) {
    if (selected != node && !selected->HasAsParent(node)) return false;
    selected->selected_ = false;
    return true;
  });
  if (selection_.size() != before) SelectionChanged();
}

void TreeList::DeleteNode(TreeListNode* node) {
  TreeListNode* parent = node->parent_;
  const int index = node->index_;
  DropFromSelection(node);
  const bool signals = Signals();
  if (signals) {
    beginRemoveRows(IndexFromNode(parent), index, index);
  } else {
    BeginResetInUpdate();
  }
  auto& children = parent->children_;
  // The row leaves the list first and is freed only after its siblings have their new numbers, so
  // nothing still in the tree refers to it when its memory goes.
  std::unique_ptr<TreeListNode> removed = std::move(children[index]);
  children.erase(children.begin() + index);
  for (int i = index; i < static_cast<int>(children.size()); ++i) children[i]->index_ = i;
  StructureChanged();
  removed.reset();  // frees the subtree with its payloads
  if (signals) endRemoveRows();
}

void TreeList::Clear() {
  BeginUpdate();
  // The reset has to begin before any row is freed, because the views may still hold indexes that
  // point to the rows.
  BeginResetInUpdate();
  if (!selection_.empty()) selectionChangedInUpdate_ = true;
  if (focused_) focusChangedInUpdate_ = true;
  // The rows' own selected flags need no clearing, as the rows go away just below.
  selection_.clear();
  focused_ = nullptr;
  pendingTop_ = nullptr;
  root_->children_.clear();
  loader_.reset();
  StructureChanged();
  EndUpdate();
}

void TreeList::SetLoader(std::unique_ptr<TreeListLoader> loader) { loader_ = std::move(loader); }

// Like the ordinary pre-order step, but over the rows already made: it never asks the loader,
// which makes it usable during a read or a move. It stays below the given row and returns null
// once the walk would leave it.
TreeListNode* TreeList::NextMadeRow(const TreeListNode* node, const TreeListNode* within) {
  if (!node->children_.empty()) return node->children_.front().get();
  for (; node != within && node->parent_; node = node->parent_) {
    const auto& siblings = node->parent_->children_;
    if (node->index_ + 1 < static_cast<int>(siblings.size()))
      return siblings[node->index_ + 1].get();
    if (node->parent_ == within) return nullptr;
  }
  return nullptr;
}

// Makes every row that is still unread, through one call to ReadAll. Many walks call this on each
// step, so the usual case, no loader left or a read under way, returns at once.
void TreeList::EnsureWhole() const {
  if (!loader_ || reading_ > 0) return;
  auto* self = const_cast<TreeList*>(this);
  std::vector<TreeListNode*> unread;
  ForEachReadRow([&unread](TreeListNode* row) {
    if (row->unread_) unread.push_back(row);
  });
  // Walks inside the read see the rows made so far and read nothing more.
  const std::unique_ptr<TreeListLoader> loader = std::move(self->loader_);
  // The loader has been moved out of the tree by now, so SetUnread marks nothing during the read
  // and ReadAll has to make the rows down to full depth. Afterwards the loader is gone, and the
  // tree stays whole.
  if (!unread.empty()) self->ReadHidden(unread, [&] { loader->ReadAll(*self, unread); });
}

void TreeList::ReadChildren(TreeListNode* node) {
  // Cleared before the loader runs, because the loader adds children through calls that ask for
  // this row's count and would start the same read again. Without a loader the row simply ends up
  // with no children.
  node->unread_ = false;
  if (!loader_) return;
  ReadHidden({node}, [&] { loader_->ReadChildren(node); });
}

template <typename Read>
void TreeList::ReadHidden(const std::vector<TreeListNode*>& rows, Read read) {
  for (TreeListNode* row : rows) {
    row->unread_ = false;
    row->reading_ = true;
  }
  // The counter silences inserts and changes made by the loader, while each row's reading_ flag
  // makes the model report no children for it. The counter must be back down before the rows are
  // shown, since ShowReadChildren announces nothing while it is above zero.
  ++reading_;
  read();
  --reading_;
  for (TreeListNode* row : rows) ShowReadChildren(row);
}

void TreeList::ShowReadChildren(TreeListNode* node) {
  const int count = static_cast<int>(node->children_.size());
  // Rows read inside another read show with that one's.
  if (reading_ > 0 || count == 0 || !Signals()) {
    node->reading_ = false;
    // Rows read inside an update are covered by the reset at its end instead of by an insert of
    // their own.
    if (count > 0 && reading_ == 0) BeginResetInUpdate();
    return;
  }
  // The flag stays set until the insert has been announced, so the row count still answers 0 then,
  // and it is cleared before the end, when the count must include the new rows. For five children
  // the signal names rows 0 to 4, with a count of 0 before and 5 after.
  beginInsertRows(IndexFromNode(node), 0, count - 1);
  node->reading_ = false;
  endInsertRows();
  // Hidden and expanded states set by the loader reached no view during the read, so they are
  // passed on now, for all rows below this one. The views are told directly, without the expanded
  // callback, as the user has opened nothing.
  for (TreeListNode* row = NextMadeRow(node, node); row; row = NextMadeRow(row, node)) {
    if (!row->visible_) NodeVisibleChanged(row);
    if (!row->expanded_) continue;
    for (const auto& link : views_) {
      if (link->view) link->view->setExpanded(IndexFromNode(row), true);
    }
  }
}

void TreeList::FullExpand() {
  EnsureWhole();
  BeginUpdate();
  for (TreeListNode* node = GetFirstNode(); node; node = node->GetNext()) {
    if (node->HasChildren()) node->SetExpanded(true);
  }
  EndUpdate();
}

void TreeList::FullCollapse() {
  BeginUpdate();
  for (TreeListNode* node = GetFirstNode(); node; node = node->GetNext()) node->SetExpanded(false);
  EndUpdate();
}

TreeListNode* TreeList::GetLastNode() const {
  TreeListNode* last = root_->GetLastChild();
  return last ? last->GetLastDescendant() : nullptr;
}

void TreeList::EnsureAbsoluteIndexes() const {
  EnsureWhole();
  if (absoluteValid_) return;
  // One walk fills both directions: the number in each row and the list from number to row. Both
  // stay in use until the structure changes.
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

// A loader may know the number without making any row, which is much cheaper than reading the tree
// just to count it. Only without such an answer are the rows made and counted.
int TreeList::GetWholeCount() const {
  if (loader_) {
    if (const std::optional<int> count = loader_->CountAll()) return *count;
  }
  return GetAbsoluteCount();
}

TreeListNode* TreeList::GetAbsoluteItem(int index) const {
  EnsureAbsoluteIndexes();
  if (index < 0 || index >= static_cast<int>(preOrder_.size())) return nullptr;
  return preOrder_[index];
}

TreeListColumn* TreeList::CreateColumn(const QString& caption) {
  const int index = GetColumnCount();
  // The implicit column of a control without columns becomes the first real one.
  const bool insert = Signals() && index > 0;
  if (insert) beginInsertColumns(QModelIndex(), index, index);
  if (!Signals()) BeginResetInUpdate();
  auto* column = new TreeListColumn(this, index);
  column->caption_ = caption;
  columns_.emplace_back(column);
  positions_.push_back(column);
  if (insert) endInsertColumns();
  if (Signals()) {
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
    for (const auto& link : views_) {
      if (link->view) SyncColumns(link->view);
    }
  }
  return column;
}

TreeListColumn* TreeList::GetColumn(int itemIndex) const {
  if (itemIndex < 0 || itemIndex >= GetColumnCount()) return nullptr;
  return columns_[itemIndex].get();
}

std::vector<TreeListColumn*> TreeList::GetColumnsInPositionOrder() const { return positions_; }

void TreeList::DeleteColumn(TreeListColumn* column) {
  if (!column || column->tree_ != this) return;
  const int index = column->index_;
  // The column count never answers less than 1, so removing the last column leaves it at 1 and
  // must not be announced as a removal.
  const bool remove = Signals() && GetColumnCount() > 1;
  if (remove) beginRemoveColumns(QModelIndex(), index, index);
  if (!Signals()) BeginResetInUpdate();
  if (focusedColumn_ == column) focusedColumn_ = nullptr;
  std::erase(positions_, column);
  columns_.erase(columns_.begin() + index);
  // Later columns move down by one in the model. Their order on screen is not touched, as
  // positions_ holds pointers and not numbers.
  for (int i = index; i < GetColumnCount(); ++i) columns_[i]->index_ = i;
  if (remove) endRemoveColumns();
  if (Signals()) {
    for (const auto& link : views_) {
      if (link->view) SyncColumns(link->view);
    }
  }
}

// The column is remembered even when no row has the focus and is then used by the next
// SetFocusedNode. Moving a view's current cell here does not touch its selection.
void TreeList::SetFocusedColumn(TreeListColumn* column) {
  if (column && column->tree_ != this) return;
  focusedColumn_ = column;
  if (!Signals() || syncingFromView_ || !focused_) return;
  for (const auto& link : views_) {
    if (link->view) {
      link->view->selectionModel()->setCurrentIndex(
          IndexFromNode(focused_, column ? column->index_ : 0), QItemSelectionModel::NoUpdate);
    }
  }
}

void TreeList::ClearSelection() {
  BeginUpdate();
  // The flags are cleared on a list taken aside; SetSelected on each row would search and shorten
  // the selection every time. The views follow at EndUpdate, and the callback runs once.
  const std::vector<TreeListNode*> selected = std::move(selection_);
  selection_.clear();
  for (TreeListNode* node : selected) node->selected_ = false;
  if (!selected.empty()) selectionChangedInUpdate_ = true;
  EndUpdate();
}

void TreeList::SelectAll() {
  BeginUpdate();
  // Takes hidden rows and those in collapsed branches too, and so reads the whole tree. Rows that
  // CanSelect refuses are left out.
  for (TreeListNode* node = root_->GetFirstChild(); node; node = node->GetNext()) {
    node->SetSelected(true);
  }
  EndUpdate();
}

void TreeList::InvertSelect() {
  BeginUpdate();
  for (TreeListNode* node = root_->GetFirstChild(); node; node = node->GetNext(true)) {
    // Rows in collapsed branches keep their state, as the user cannot see them change.
    if (node->AreAncestorsExpanded()) node->SetSelected(!node->selected_);
  }
  EndUpdate();
}

// The selection is in the order of selecting, so its front is not the topmost row. With row 7
// selected before row 3, this gives row 3, and GetLastSelected gives row 7.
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
  // Set before the views are told: each view answers the new current cell with a signal that comes
  // back here, and the comparison above then ends it.
  focused_ = node;
  if (!Signals()) {
    focusChangedInUpdate_ = true;
    return;
  }
  if (!syncingFromView_) {
    const int column = focusedColumn_ ? focusedColumn_->index_ : 0;
    for (const auto& link : views_) {
      if (link->view) {
        link->view->selectionModel()->setCurrentIndex(IndexFromNode(node, column),
                                                      QItemSelectionModel::NoUpdate);
      }
    }
  }
  if (focusChanged_) focusChanged_(node);
}

// Updates nest, and only the count changes for the inner ones. The allowance of single insert
// signals starts afresh with the outermost update alone.
void TreeList::BeginUpdate() {
  if (updateCount_++ == 0) rowsInsertedInUpdate_ = 0;
}

// Begins the model's reset at most once per update. Nothing but EndUpdate closes it, so callers
// must be inside an update, or the views would wait for an end that does not come.
void TreeList::BeginResetInUpdate() {
  if (std::exchange(resetInUpdate_, true)) return;
  beginResetModel();
}

void TreeList::EndUpdate() {
  // An end without a begin is ignored instead of making the count negative.
  if (updateCount_ == 0) return;
  if (--updateCount_ > 0) return;
  const bool headerChanged = std::exchange(headerChangedInUpdate_, false);
  // Two ways to bring the views up to date: after a reset everything is applied anew from the
  // nodes, otherwise only header, selection and focus are.
  if (std::exchange(resetInUpdate_, false)) {
    endResetModel();
    SyncView();
  } else {
    // Only the selection, the focus, the header or what the callbacks answer changed: a reset
    // would make the views lay out every expanded row again.
    std::erase_if(views_, [](const std::unique_ptr<ViewLink>& link) { return !link->view; });
    if (headerChanged && !columns_.empty())
      Q_EMIT headerDataChanged(Qt::Horizontal, 0, GetColumnCount() - 1);
    for (const auto& link : views_) {
      if (headerChanged) SyncColumns(link->view);
      SyncSelection(link->view);
      link->view->viewport()->update();
    }
  }
  // Scrolling needs the views to know the rows again, so it comes after the reset has ended and
  // the expanded rows are open.
  if (TreeListNode* top = std::exchange(pendingTop_, nullptr)) SetTopNode(top);
  // The callbacks come last and find model and views in step. Each flag is cleared before its
  // callback runs, so a callback may start an update of its own without being called again for
  // this one.
  if (focusChangedInUpdate_) {
    focusChangedInUpdate_ = false;
    if (focusChanged_) focusChanged_(focused_);
  }
  if (selectionChangedInUpdate_) {
    selectionChangedInUpdate_ = false;
    if (selectionChanged_) selectionChanged_();
  }
}

void TreeList::SelectionChanged() {
  if (!Signals()) {
    selectionChangedInUpdate_ = true;
  } else if (selectionChanged_) {
    selectionChanged_();
  }
}

void TreeList::LayoutChanged() {
  if (!Signals()) {
    BeginResetInUpdate();  // the reset at EndUpdate measures again
    return;
  }
  for (const auto& link : views_) {
    if (link->view) link->view->scheduleDelayedItemsLayout();
  }
}

void TreeList::SetHeightCallback(HeightCallback callback) {
  height_ = std::move(callback);
  // The estimate for unmeasured rows goes together with the measured heights, as both came from
  // the old callback.
  lastHeight_ = -1;
  ForEachReadRow([](TreeListNode* node) { node->height_ = -1; });
  for (const auto& link : views_) {
    // With uniform heights a view takes one row's height for all of them, which is quicker but
    // right only when no callback gives rows their own.
    if (link->view) link->view->setUniformRowHeights(!height_);
  }
  LayoutChanged();
}

int TreeList::MeasureHeight(const TreeListNode* node) const {
  if (!height_) return 0;
  lastHeight_ = height_(node);
  return lastHeight_;
}

// Lets a view lay out many rows without measuring them all: an unmeasured row borrows the height
// measured last. If that was 48, each new row counts as 48 until it comes on screen. Only when
// nothing has been measured yet is the row itself measured.
int TreeList::GetHeightHint(const TreeListNode* node) const {
  if (node->IsHeightValid() || lastHeight_ < 0) return node->GetHeight();
  return lastHeight_;
}

QString TreeList::GetCellText(const TreeListNode* node, const TreeListColumn* column) const {
  if (!node) return QString();
  return cellText_ ? cellText_(node, column) : node->text_;
}

// The column's editor factory is required. The callback can only refuse beyond that, and without
// one every cell of such a column may be edited.
bool TreeList::CanEdit(TreeListNode* node, TreeListColumn* column) const {
  if (!node || !column || !column->GetEditorFactory()) return false;
  return !canEdit_ || canEdit_(node, column);
}

void TreeList::CommitEdit(TreeListNode* node, TreeListColumn* column, const QVariant& value) {
  if (node && edited_) edited_(node, column, value);
}

void TreeList::SetHorizontalGridLines(bool shown) {
  if (horizontalGridLines_ == shown) return;
  horizontalGridLines_ = shown;
  for (const auto& link : views_) {
    if (link->view) link->view->viewport()->update();
  }
}

const QPixmap* TreeList::GetImage(int index) const {
  if (index < 0 || index >= static_cast<int>(images_.size())) return nullptr;
  return &images_[index];
}

const QPixmap* TreeList::GetStateImage(int index) const {
  if (index < 0 || index >= static_cast<int>(stateImages_.size())) return nullptr;
  return &stateImages_[index];
}

const QPixmap* TreeList::GetSortMarkerImage(int marker) const {
  if (marker < 0 || marker >= static_cast<int>(sortMarkers_.size())) return nullptr;
  return &sortMarkers_[marker];
}

TreeListNode* TreeList::NodeFromIndex(const QModelIndex& index) const {
  // An index of another model, such as a proxy over this one, carries a pointer that means
  // something else, so it is turned down before the pointer is used.
  if (!index.isValid() || index.model() != this) return nullptr;
  return static_cast<TreeListNode*>(index.internalPointer());
}

QModelIndex TreeList::IndexFromNode(const TreeListNode* node, int column) const {
  // The root becomes the invalid index, which is how Qt names the parent of top-level rows.
  // Callers can thus pass any row's parent without a special case.
  if (!node || node->IsRoot()) return QModelIndex();
  return createIndex(node->index_, column, const_cast<TreeListNode*>(node));
}

QModelIndex TreeList::index(int row, int column, const QModelIndex& parent) const {
  const TreeListNode* parentNode = parent.isValid() ? NodeFromIndex(parent) : root_.get();
  if (!parentNode || column < 0 || column >= columnCount()) return QModelIndex();
  // The model answers from the rows made, and a row's children only once they are all read.
  if (parentNode->reading_ || row < 0 || row >= static_cast<int>(parentNode->children_.size()))
    return QModelIndex();
  return createIndex(row, column, parentNode->children_[row].get());
}

QModelIndex TreeList::parent(const QModelIndex& child) const {
  const TreeListNode* node = NodeFromIndex(child);
  return node ? IndexFromNode(node->parent_) : QModelIndex();
}

int TreeList::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the first column's cells have children; answering for the others would
  // show the branch once per column.
  if (parent.isValid() && parent.column() != 0) return 0;
  const TreeListNode* node = parent.isValid() ? NodeFromIndex(parent) : root_.get();
  return node && !node->reading_ ? static_cast<int>(node->children_.size()) : 0;
}

bool TreeList::hasChildren(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return false;
  const TreeListNode* node = parent.isValid() ? NodeFromIndex(parent) : root_.get();
  // An unread row claims to have children before anyone knows, so that the view offers to open it
  // and asks for them. If the read then brings none, the mark is gone and the answer becomes
  // false.
  return node && !node->reading_ && (node->unread_ || !node->children_.empty());
}

bool TreeList::canFetchMore(const QModelIndex& parent) const {
  const TreeListNode* node = NodeFromIndex(parent);
  return node && node->unread_;
}

void TreeList::fetchMore(const QModelIndex& parent) {
  // This is where a view's request reaches the loader; the other model functions only look at rows
  // already made.
  if (const TreeListNode* node = NodeFromIndex(parent)) node->Read();
}

// At least one column, so rows are shown even before a column has been created.
int TreeList::columnCount(const QModelIndex&) const { return std::max(1, GetColumnCount()); }

QVariant TreeList::data(const QModelIndex& index, int role) const {
  const TreeListNode* node = NodeFromIndex(index);
  if (!node) return QVariant();
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return GetCellText(node, GetColumn(index.column()));
  }
  if (role == Qt::CheckStateRole && cellCheck_) {
    // No value means a cell without a check box, which is different from one that is not ticked.
    if (const std::optional<bool> checked = cellCheck_(node, GetColumn(index.column())))
      return *checked ? Qt::Checked : Qt::Unchecked;
  }
  return QVariant();
}

QVariant TreeList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  const TreeListColumn* column = GetColumn(section);
  return column ? QVariant(column->caption_) : QVariant();
}

Qt::ItemFlags TreeList::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TreeListColumn* column = GetColumn(index.column());
  // Says only that the column has editors. Whether this very cell may be edited is asked in
  // TreeListView::edit, when someone tries.
  if (column && column->GetEditorFactory()) flags |= Qt::ItemIsEditable;
  // Checkable for the screen readers, which tell a ticked cell by it.
  if (cellCheck_ && cellCheck_(NodeFromIndex(index), column)) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

void TreeList::NodeTextChanged(TreeListNode* node) {
  // While the loader reads, the views do not know the row yet. Its text is asked for when the row
  // is shown, so nothing needs to be said now.
  if (reading_ > 0) return;
  if (!Signals()) {
    BeginResetInUpdate();
    return;
  }
  // Covers the whole row, as a cell text callback may build any column's text from the node.
  const QModelIndex first = IndexFromNode(node);
  const QModelIndex last = IndexFromNode(node, columnCount() - 1);
  Q_EMIT dataChanged(first, last, {Qt::DisplayRole});
}

void TreeList::NodeExpandedChanged(TreeListNode* node) {
  if (reading_ > 0) return;
  if (!Signals()) BeginResetInUpdate();
  // The callback for expanded rows is left out inside an update; the views get the state from
  // SyncView when it ends.
  if (!Signals() || node->IsRoot()) return;
  for (const auto& link : views_) {
    if (link->view) link->view->setExpanded(IndexFromNode(node), node->expanded_);
  }
  if (expandedChanged_) expandedChanged_(node);
}

void TreeList::NodeVisibleChanged(TreeListNode* node) {
  if (reading_ > 0) return;
  if (!Signals()) BeginResetInUpdate();
  if (!Signals() || node->IsRoot()) return;
  for (const auto& link : views_) {
    if (link->view) {
      link->view->setRowHidden(node->index_, IndexFromNode(node->parent_), !node->visible_);
    }
  }
}

// Unlike a changed text, a changed selection starts no reset inside an update, since SyncSelection
// can bring it over alone. When the choice came from a view, that view shows it already.
void TreeList::NodeSelectedChanged(TreeListNode* node) {
  SelectionChanged();
  if (!Signals() || syncingFromView_) return;
  for (const auto& link : views_) {
    if (link->view) {
      link->view->selectionModel()->select(
          IndexFromNode(node),
          (node->selected_ ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
              QItemSelectionModel::Rows);
    }
  }
}

void TreeList::ColumnChanged(TreeListColumn*) {
  // A column's place, width or visibility is the header's: the rows stay as they are laid out.
  if (!Signals()) {
    headerChangedInUpdate_ = true;
    return;
  }
  for (const auto& link : views_) {
    if (link->view) SyncColumns(link->view);
  }
}

void TreeList::SyncColumns(TreeListView* view) {
  if (columns_.empty()) return;
  const bool wasSyncing = syncingFromView_;
  // Resizing and moving sections makes the header send the same signals as a drag by the user. The
  // flag keeps their handlers from writing widths and order back, and the earlier value is
  // restored because a handler may itself have called this.
  syncingFromView_ = true;
  QHeaderView* header = view->header();
  for (const auto& column : columns_) {
    view->setColumnHidden(column->index_, !column->visible_);
    if (header->sectionSize(column->index_) != column->width_) {
      header->resizeSection(column->index_, column->width_);
    }
  }
  for (int position = 0; position < static_cast<int>(positions_.size()); ++position) {
    // Fills the places from left to right, so a move does not disturb those already done. With A,
    // B, C shown and C, A, B wanted, C goes from 2 to 0 and the other two are then in place.
    const int from = header->visualIndex(positions_[position]->index_);
    if (from != position) header->moveSection(from, position);
  }
  syncingFromView_ = wasSyncing;
}

void TreeList::SyncView() {
  std::erase_if(views_, [](const std::unique_ptr<ViewLink>& link) { return !link->view; });
  if (views_.empty()) return;
  std::vector<TreeListNode*> expanded;
  std::vector<TreeListNode*> hidden;
  // A view forgets expanded and hidden rows at a reset, so both are collected once from the nodes
  // and then applied to each view. Unread rows are not touched.
  ForEachReadRow([&](TreeListNode* node) {
    if (!node->visible_) hidden.push_back(node);
    if (node->expanded_) expanded.push_back(node);
  });
  for (const auto& link : views_) {
    TreeListView* view = link->view;
    view->setUniformRowHeights(!height_);
    for (TreeListNode* node : hidden)
      view->setRowHidden(node->index_, IndexFromNode(node->parent_), true);
    for (TreeListNode* node : expanded) view->setExpanded(IndexFromNode(node), true);
    // Columns first: after a reset the header hides every section, and rows without a shown
    // section have no height, so the selection's repaint would walk every row to find one.
    SyncColumns(view);
    SyncSelection(view);
  }
}

void TreeList::SyncSelection(TreeListView* view) {
  // Runs of selected siblings make one range each; the selection is kept in the order rows
  // were selected, so the runs come from the rows in tree order.
  std::vector<TreeListNode*> selected = selection_;
  std::sort(selected.begin(), selected.end(), [](const TreeListNode* a, const TreeListNode* b) {
    return a->GetAbsoluteIndex() < b->GetAbsoluteIndex();
  });
  const int lastColumn = columnCount() - 1;
  QItemSelection selection;
  for (std::size_t first = 0; first < selected.size();) {
    std::size_t last = first;
    // With siblings 2, 3, 4 and 7 selected, the first run grows to 2 to 4 and stops, as 7 is not
    // 5; row 7 then makes a range of its own.
    while (last + 1 < selected.size() && selected[last + 1]->parent_ == selected[first]->parent_ &&
           selected[last + 1]->index_ == selected[last]->index_ + 1) {
      ++last;
    }
    const QModelIndex parent = IndexFromNode(selected[first]->parent_);
    selection.select(index(selected[first]->index_, 0, parent),
                     index(selected[last]->index_, lastColumn, parent));
    first = last + 1;
  }
  const bool wasSyncing = syncingFromView_;
  syncingFromView_ = true;
  // Replaces the view's selection with the tree's. The flag is set around it so that the handler
  // in CreateView does not take the change for the user's.
  view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  view->selectionModel()->setCurrentIndex(
      IndexFromNode(focused_, focusedColumn_ ? focusedColumn_->index_ : 0),
      QItemSelectionModel::NoUpdate);
  syncingFromView_ = wasSyncing;
}

void TreeList::SetTopNode(TreeListNode* node) {
  if (!node || node->IsRoot()) return;
  if (!Signals()) {
    // During an update the views may not know the row yet, so the wish is kept for EndUpdate.
    // Deleting the row, or one above it, in the meantime drops the wish.
    pendingTop_ = node;
    return;
  }
  for (const auto& link : views_) {
    if (link->view) link->view->ScrollToTop(node);
  }
}

TreeListView* TreeList::GetView() const {
  for (const auto& link : views_) {
    if (link->view) return link->view;
  }
  return nullptr;
}

TreeListView* TreeList::GetEditingView() const {
  for (const auto& link : views_) {
    if (link->view && link->view->IsEditing()) return link->view;
  }
  return nullptr;
}

TreeListView* TreeList::CreateView(QWidget* parent) {
  auto* view = new TreeListView(this, parent);
  auto link = std::make_unique<ViewLink>();
  link->view = view;
  auto& connections = link->connections;
  connections.push_back(QObject::connect(
      view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
      [this, view](const QItemSelection& selected, const QItemSelection& deselected) {
        if (syncingFromView_) return;
        syncingFromView_ = true;
        // The list holds one index per cell, so a row turns up once for each column. SetSelected
        // returns early for a row already in the wanted state, and the repeats cost nothing.
        for (const QModelIndex& index : deselected.indexes()) {
          if (TreeListNode* node = NodeFromIndex(index)) node->SetSelected(false);
        }
        QItemSelection refused;
        for (const QModelIndex& index : selected.indexes()) {
          TreeListNode* node = NodeFromIndex(index);
          if (!node) continue;
          node->SetSelected(true);
          if (!node->selected_) refused.select(index, index);
        }
        // Rows the tree refused are taken out of the view's selection after the loop, while the
        // flag is still set, so this correction does not come back as another choice of the user.
        if (!refused.isEmpty()) {
          view->selectionModel()->select(refused, QItemSelectionModel::Deselect);
        }
        syncingFromView_ = false;
      }));
  connections.push_back(QObject::connect(view->selectionModel(),
                                         &QItemSelectionModel::currentChanged, view,
                                         [this](const QModelIndex& current) {
                                           if (syncingFromView_) return;
                                           syncingFromView_ = true;
                                           if (TreeListColumn* column = GetColumn(current.column()))
                                             focusedColumn_ = column;
                                           SetFocusedNode(NodeFromIndex(current));
                                           syncingFromView_ = false;
                                         }));
  connections.push_back(
      QObject::connect(view, &QTreeView::expanded, view, [this](const QModelIndex& index) {
        TreeListNode* node = NodeFromIndex(index);
        // When the change came from SetExpanded the node already has the new state. Stopping here
        // keeps the callback from running twice.
        if (!node || node->expanded_) return;
        // A view with its layout pending expands without fetching.
        node->Read();
        node->expanded_ = true;
        if (expandedChanged_ && Signals()) expandedChanged_(node);
      }));
  connections.push_back(
      QObject::connect(view, &QTreeView::collapsed, view, [this](const QModelIndex& index) {
        TreeListNode* node = NodeFromIndex(index);
        if (!node || !node->expanded_) return;
        node->expanded_ = false;
        if (expandedChanged_ && Signals()) expandedChanged_(node);
      }));
  connections.push_back(QObject::connect(
      view->header(), &QHeaderView::sectionResized, view, [this, view](int logical, int, int size) {
        TreeListColumn* column = GetColumn(logical);
        // A hidden section reports size 0. Storing that would lose the width the column needs when
        // it is shown again.
        if (syncingFromView_ || !column || size == 0) return;
        if (size < column->minWidth_) {
          // The resize sends this signal once more, now with the minimum, and that second call
          // stores the width.
          view->header()->resizeSection(logical, column->minWidth_);
          return;
        }
        column->width_ = size;
      }));
  connections.push_back(QObject::connect(
      view->header(), &QHeaderView::sectionMoved, view, [this, view](int logical, int, int to) {
        TreeListColumn* column = GetColumn(logical);
        if (syncingFromView_ || !column) return;
        if (!column->canMove_) {
          SyncColumns(view);  // puts it back
          return;
        }
        std::erase(positions_, column);
        // The target is the place after the move, so the column must be out of the list first.
        // With A, B, C and A dragged to the end it is 2: B, C remain, and A goes in behind them.
        positions_.insert(positions_.begin() + std::min<size_t>(to, positions_.size()), column);
      }));
  views_.push_back(std::move(link));
  // Comes after the link is stored, since it works through views_; this gives the new view its
  // columns, expanded rows and selection.
  SyncView();
  return view;
}

// TreeListView

namespace {

// Takes every event of a view that is going: the filters its owners installed must not see it
// once it is no longer a tree list view. Lives as long as the program.
class GoingViewEvents final : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent*) override { return true; }
};

QObject* GoingViewEventsFilter() {
  // Made once and deliberately not deleted, so that it still exists for views destroyed at the
  // very end of the program.
  static GoingViewEvents* const filter = new GoingViewEvents();
  return filter;
}

}  // namespace

TreeListView::TreeListView(TreeList* tree, QWidget* parent) : QTreeView(parent), tree_(tree) {
  setHeader(new TreeListHeader(tree, this));
  setItemDelegate(new TreeListDelegate(this));
  // Setting the model also creates the selection model that CreateView connects to. Giving the
  // view another model later would leave those connections on the old one.
  setModel(tree);
  // Without columns the rows still show under the implicit one, which has no caption worth a
  // header.
  setHeaderHidden(tree->GetColumnCount() == 0);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setUniformRowHeights(!tree->HasHeightCallback());
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setAllColumnsShowFocus(true);
}

TreeListView::~TreeListView() {
  // Installed last, the filter is asked first and ends every event's way.
  QObject* going = GoingViewEventsFilter();
  // The viewport, the header and the header's viewport are widgets of their own and get events
  // directly, so each of the four needs the filter.
  installEventFilter(going);
  viewport()->installEventFilter(going);
  header()->installEventFilter(going);
  header()->viewport()->installEventFilter(going);
}

int TreeListView::GetHtmlHeight(const TreeListNode* node, const TreeListColumn* column,
                                const QString& html) const {
  const int item = column != nullptr ? column->GetItemIndex() : 0;
  // Must come to the same width as the area DrawHtml paints in. For a first column of 200, a row
  // at level 1 under decorated roots, an indentation of 20 and images of 16, it is 200 - 6 - (16 +
  // 2 * 20) = 138.
  int width = header()->sectionSize(item) - 2 * kHtmlPadding;
  if (item == 0) {
    // The first column holds the row's indentation and its images before the text.
    const int depth = node->GetLevel() + (rootIsDecorated() ? 1 : 0);
    width -= GetTextLeft(tree_->IndexFromNode(node, 0), 0) + depth * indentation();
  }
  QTextDocument document;
  LayOutHtml(document, font(), html, width);
  // Rounded up, so that a part of a pixel does not cost the last line its lower edge.
  return static_cast<int>(std::ceil(document.size().height()));
}

int TreeListView::GetTextLeft(const QModelIndex& index, int cellLeft) const {
  if (index.column() != 0) return cellLeft;
  int left = cellLeft;
  if (tree_->HasStateImages()) left += tree_->GetImageSize();
  if (tree_->HasImages()) left += tree_->GetImageSize();
  return left;
}

QRect TreeListView::GetCellRect(const TreeListNode* node, const TreeListColumn* column) const {
  return visualRect(tree_->IndexFromNode(node, column ? column->GetItemIndex() : 0));
}

QRect TreeListView::GetRowRect(const TreeListNode* node) const {
  QRect rect = visualRect(tree_->IndexFromNode(node));
  // A row the view does not show, for instance under a collapsed parent, has an empty rectangle,
  // and that is returned as it is and not widened to the viewport.
  if (rect.isEmpty()) return rect;
  return QRect(0, rect.top(), viewport()->width(), rect.height());
}

// The point is in the coordinates of the whole view, header included. Rows are tested in those of
// the viewport, which starts below the header, so the point is shifted for them at the end.
TreeListHitInfo TreeListView::HitTest(const QPoint& point) const {
  const QHeaderView* head = header();
  if (!isHeaderHidden() && head->geometry().contains(point)) {
    TreeListHitInfo hit;
    const int x = point.x() - head->x();
    // The edge of a section belongs to the section on its left.
    for (int visual = 0; visual < head->count(); ++visual) {
      const int logical = head->logicalIndex(visual);
      if (head->isSectionHidden(logical)) continue;
      const int right = head->sectionViewportPosition(logical) + head->sectionSize(logical);
      // For a section that ends at 100, points from 97 to 103 count as its edge, also those
      // already inside the next section.
      if (std::abs(x - right) <= kSizingEdgeWidth) {
        hit.code = TreeListHitCode::SizingEdge;
        hit.column = tree_->GetColumn(logical);
        return hit;
      }
    }
    const int logical = head->logicalIndexAt(x);
    hit.code = logical >= 0 ? TreeListHitCode::Header : TreeListHitCode::None;
    hit.column = tree_->GetColumn(logical);
    return hit;
  }
  return ViewportHitTest(point - viewport()->pos());
}

TreeListHitInfo TreeListView::ViewportHitTest(const QPoint& point) const {
  TreeListHitInfo hit;
  const QModelIndex index = indexAt(point);
  TreeListNode* node = tree_->NodeFromIndex(index);
  // Empty space below or beside the rows gives a result without a node.
  if (!node) return hit;
  hit.node = node;
  hit.column = tree_->GetColumn(index.column());
  const QRect rect = visualRect(index);
  if (index.column() != 0) {
    hit.code = TreeListHitCode::Cell;
    return hit;
  }
  // The first column's rectangle begins after the indentation, so a point left of it is among the
  // branches. At level 1 with decorated roots and an indentation of 20 it begins at 40: from 20 to
  // 39 is the expand button if the row has children, and below 20 is indent.
  if (point.x() < rect.left()) {
    const bool onButton = point.x() >= rect.left() - indentation() && node->HasChildren() &&
                          (rootIsDecorated() || node->GetLevel() > 0);
    hit.code = onButton ? TreeListHitCode::ExpandButton : TreeListHitCode::Indent;
    return hit;
  }
  const int size = tree_->GetImageSize();
  int x = rect.left();
  if (tree_->HasStateImages()) {
    if (point.x() < x + size) {
      hit.code = TreeListHitCode::StateImage;
      return hit;
    }
    x += size;
  }
  // Tests the images in the order and with the widths paint uses, and like it counts the space of
  // an image the row does not have.
  if (tree_->HasImages() && point.x() < x + size) {
    hit.code = TreeListHitCode::Image;
    return hit;
  }
  hit.code = TreeListHitCode::Cell;
  return hit;
}

void TreeListView::MakeVisible(TreeListNode* node) {
  if (!node || node->IsRoot()) return;
  for (TreeListNode* parent = node->GetParent(); parent && !parent->IsRoot();
       parent = parent->GetParent()) {
    // A row under a collapsed parent has no place to scroll to, so all its ancestors are opened
    // first.
    parent->SetExpanded(true);
  }
  scrollTo(tree_->IndexFromNode(node), QAbstractItemView::EnsureVisible);
}

void TreeListView::ScrollToTop(TreeListNode* node) {
  if (!node || node->IsRoot()) return;
  scrollTo(tree_->IndexFromNode(node), QAbstractItemView::PositionAtTop);
}

// Each way of starting an edit passes here, mouse, key or ShowEdit, so the tree's permission is
// asked in this one place.
bool TreeListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  TreeListNode* node = tree_->NodeFromIndex(index);
  if (!node || !tree_->CanEdit(node, tree_->GetColumn(index.column()))) return false;
  return QTreeView::edit(index, trigger, event);
}

bool TreeListView::ShowEdit() {
  TreeListNode* node = tree_->GetFocusedNode();
  if (!node) return false;
  const TreeListColumn* column = tree_->GetFocusedColumn();
  const QModelIndex index = tree_->IndexFromNode(node, column ? column->GetItemIndex() : 0);
  scrollTo(index);
  // AllEditTriggers forces the edit whatever triggers the constructor allowed. The editor is
  // tested as well, because a factory may return none.
  return edit(index, QAbstractItemView::AllEditTriggers, nullptr) && editor_;
}

QWidget* TreeListView::GetEditor() const { return editor_; }

void TreeListView::commitData(QWidget* editor) {
  // An editor being replaced can still report after destroyEditor has let go of it. Only the
  // current one may write its value; closeEditor keeps to the same rule.
  if (editor != nullptr && editor == editor_) QTreeView::commitData(editor);
}

void TreeListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor != nullptr && editor == editor_) QTreeView::closeEditor(editor, hint);
}

void TreeListView::InvalidateRect(const QRect& viewportRect) {
  if (!viewportRect.isEmpty()) viewport()->update(viewportRect);
}

void TreeListView::SetDragMoveHook(DragMoveHook hook) {
  dragMove_ = std::move(hook);
  // Drops are accepted only while a hook is there to judge them; setting an empty hook turns them
  // off again.
  setAcceptDrops(static_cast<bool>(dragMove_));
  viewport()->setAcceptDrops(static_cast<bool>(dragMove_));
}

void TreeListView::MeasureShownRows() {
  if (!tree_->HasHeightCallback() || !model()) return;
  // The rectangles below are right only after a pending layout has been carried out.
  executeDelayedItemsLayout();
  if (header()->hiddenSectionCount() >= header()->count()) return;
  const int bottom = viewport()->height();
  const int lastColumn = tree_->columnCount() - 1;
  // A row measured taller or shorter moves those below it; each round measures at least one
  // more row, so the rounds end with the rows on screen.
  for (bool moved = true; moved;) {
    moved = false;
    for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid(); row = indexBelow(row)) {
      const QRect rect = visualRect(row);
      if (rect.top() >= bottom || rect.height() <= 0) break;
      const TreeListNode* node = tree_->NodeFromIndex(row);
      if (!node || node->IsHeightValid()) continue;
      // GetHeight measures the row and keeps the result. If it equals the height laid out, nothing
      // moves and the walk goes on. If an estimated 48 turns out to be 30, the rows below move up,
      // others may come on screen, and the walk starts again from the top.
      if (node->GetHeight() == rect.height()) continue;
      // The view measures the row again from the height now known.
      dataChanged(row, row.siblingAtColumn(lastColumn), {Qt::SizeHintRole});
      moved = true;
      break;
    }
  }
}

QRegion TreeListView::visualRegionForSelection(const QItemSelection& selection) const {
  // The tree view's own finds each range's place from the top row down, row by row: a row far
  // off screen costs a walk over every row between. Only rows on screen need painting.
  QRegion region;
  if (selection.isEmpty()) return region;
  const int bottom = viewport()->height();
  const int width = viewport()->width();
  // Without a shown column no row has a height, and the walk would never leave the top.
  if (header()->hiddenSectionCount() >= header()->count()) return region;
  for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid(); row = indexBelow(row)) {
    const QRect rect = visualRect(row);
    if (rect.top() >= bottom || rect.height() <= 0) break;
    const QModelIndex parent = row.parent();
    // Ranges name rows only within one parent, so the parent has to match as well as the row
    // number. One matching range is enough to add the row.
    for (const QItemSelectionRange& range : selection) {
      if (range.parent() == parent && range.top() <= row.row() && row.row() <= range.bottom()) {
        region += QRect(0, rect.top(), width, rect.height());
        break;
      }
    }
  }
  return region;
}

void TreeListView::SetFirstColumnFitsRows(bool fits) {
  firstColumnFitsRows_ = fits;
  if (!fits) header()->setStretchLastSection(true);
  // The fitting itself happens after a paint, so one is asked for here.
  viewport()->update();
}

int TreeListView::WidestShownRow() const {
  const TreeListColumn* column = tree_->GetColumn(0);
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  // The rows under the sideways scroll bar count too: the bar that shows or goes does not
  // change what the column needs.
  const int bottom = viewport()->height() + horizontalScrollBar()->sizeHint().height();
  int widest = 0;
  for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid(); row = indexBelow(row)) {
    if (visualRect(row).top() >= bottom) break;
    const TreeListNode* node = tree_->NodeFromIndex(row);
    if (node == nullptr) continue;
    TreeList::CellStyle look;
    look.font = font();
    // The callback may choose another font, bold for instance, which makes the text wider than the
    // view's own font would.
    if (tree_->GetCellStyleCallback()) tree_->GetCellStyleCallback()(node, column, look);
    const int depth = node->GetLevel() + (rootIsDecorated() ? 1 : 0);
    // For a top-level row with decorated roots, an indentation of 20, images of 16, a text of 100
    // and a margin of 6 this is 20 + 16 + 100 + 6 = 142.
    widest = std::max(
        widest, depth * indentation() + GetTextLeft(row.siblingAtColumn(0), 0) +
                    QFontMetrics(look.font).horizontalAdvance(tree_->GetCellText(node, column)) +
                    margin);
  }
  return widest;
}

void TreeListView::FitFirstColumn() {
  QHeaderView* head = header();
  int last = -1;
  int others = 0;
  for (int visual = 0; visual < head->count(); ++visual) {
    const int logical = head->logicalIndex(visual);
    if (head->isSectionHidden(logical)) continue;
    last = logical;
    if (logical != 0) others += head->sectionSize(logical);
  }
  const int room = viewport()->width() - others;
  // Only a first column that is also the last one shown is fitted; with another behind it, 0 is
  // wanted and the branch below gives the old width back.
  const int wanted = last == 0 ? WidestShownRow() : 0;
  if (wanted > room) {
    // Remembers the width only at the first fitting, or a later one would store an already fitted
    // width. A negative value means the column is not fitted.
    if (unfittedWidth_ < 0) unfittedWidth_ = head->sectionSize(0);
    head->setStretchLastSection(false);
    // A resize causes a paint, and the paint schedules the next fitting. Leaving an equal width
    // alone is what ends that circle.
    if (head->sectionSize(0) != wanted) head->resizeSection(0, wanted);
    return;
  }
  // Fitted no longer (the rows fit, or another column came after it): the first column gets
  // its width back, so a column shown later is not pushed off the list.
  if (unfittedWidth_ >= 0) {
    head->resizeSection(0, unfittedWidth_);
    unfittedWidth_ = -1;
  }
  if (!head->stretchLastSection()) head->setStretchLastSection(true);
}

void TreeListView::paintEvent(QPaintEvent* event) {
  // Rows get their final heights before anything is drawn, so no row is painted at an estimated
  // height.
  MeasureShownRows();
  // Sized after the paint: a section resized while the rows paint would paint them again.
  if (firstColumnFitsRows_ && !fitScheduled_) {
    // Several paints may come before the timer runs; the flag lets them share one fitting.
    fitScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
      fitScheduled_ = false;
      FitFirstColumn();
    });
  }
  QTreeView::paintEvent(event);
  if (!paint_) return;
  // The hook paints last, over the finished rows, and in viewport coordinates.
  QPainter painter(viewport());
  paint_(painter);
}

// Ends what the last press began, such as a drag or a growing selection, and the scrolling at the
// edges that goes with it.
void TreeListView::ForgetPress() {
  setState(NoState);
  stopAutoScroll();
}

void TreeListView::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
  // A refused enter would keep every later move of this drag from the view: a drag that starts
  // over its own rows, refused there, could then drop nowhere in the list. The view stays the
  // target with nothing to do until a move's answer says otherwise.
  if (!event->isAccepted() && dragMove_) {
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
  }
}

void TreeListView::dragMoveEvent(QDragMoveEvent* event) {
  // The hook gets the event and what lies under the pointer. Without a hook every move is refused.
  const bool accept = dragMove_ && dragMove_(event, ViewportHitTest(event->position().toPoint()));
  if (accept) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TreeListView::dragLeaveEvent(QDragLeaveEvent*) {
  if (dragLeave_) dragLeave_();
}

void TreeListView::dropEvent(QDropEvent* event) {
  if (!drop_) {
    event->ignore();
    return;
  }
  drop_(event, ViewportHitTest(event->position().toPoint()));
}

}  // namespace Kestrin
