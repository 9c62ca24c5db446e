// The program's tree-list control: rows owned by the control, each with a parent, ordered
// children, a text and one owned payload; expanded and visible flags; a selection kept in the
// order rows were selected and a focused row kept apart from it; the level (-1 for the invisible
// root) and the absolute index in pre-order over every row, expanded or not.
//
// Columns carry an owned tag (the panes keep an attribute id there), a visible flag, widths, a
// sort marker and a "cannot move" flag. Cell texts, images, state images, overlays and row
// heights are not stored: the control asks its callbacks while it paints, so only rows on screen
// are asked. A callback left empty gives the row's own text in every column and no images.
//
// The control is a QAbstractItemModel; CreateView gives a TreeListView over it that follows the
// control's expanded, hidden, selected and focused rows, hands the user's choices back, answers
// hit tests, opens in-place editors and offers drag-over hooks. Rows must not be deleted while a
// caller walks them. Between BeginUpdate and EndUpdate the model sends one reset instead of a
// signal per change, the views repaint once, and no change event of the control fires; a single
// selection or focus event follows EndUpdate when either changed inside. A reset makes a view lay
// out every expanded row again, so an update sends none for the selection, the focus or the
// columns' header (captions, markers, widths, places, visibility), and tells the views of its
// first few rows inserted one by one (a new note's row); more, or other changes, end in the reset.
//
// A control given a loader fills lazily. A row marked unread has children that are no rows yet:
// it draws its expander, and its children are read the first time they are asked for (counted,
// expanded, inserted into). Whatever walks the whole tree (GetNext and GetPrev, absolute
// indexes, the last row, select all, full expand) makes the tree whole first; nothing else does,
// so a tree nobody walks keeps only the rows shown. The views learn of a row's read children all
// at once.
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDragMoveEvent;
class QDropEvent;
class QPainter;
class QWidget;

namespace Kestrin {

// The base of row payloads; a row frees its payload when it is deleted.
class TreeListNodeData {
 public:
  virtual ~TreeListNodeData() = default;
};

// The base of column tags; a column frees its tag when it is deleted or given another.
class TreeListColumnTag {
 public:
  virtual ~TreeListColumnTag() = default;
};

class TreeList;
class TreeListColumn;
class TreeListNode;
class TreeListView;

// Reads the rows of a lazily filled control. Neither call throws: a failed read keeps the rows
// it made. Rows are added with AddChild and may be given texts, payloads, expanded flags and
// unread marks; a row expanded here has its own children read at once.
class TreeListLoader {
 public:
  virtual ~TreeListLoader() = default;
  // The children of the row (it has none yet).
  virtual void ReadChildren(TreeListNode* node) = 0;
  // The children of every listed row (they have none yet, and none is under another), and
  // theirs, down to the leaves.
  virtual void ReadAll(TreeList& tree, const std::vector<TreeListNode*>& unread) = 0;
  // How many rows the whole tree has, told without reading them; none when it cannot tell.
  virtual std::optional<int> CountAll() { return std::nullopt; }
};

class TreeListNode {
 public:
  TreeListNode(const TreeListNode&) = delete;
  TreeListNode& operator=(const TreeListNode&) = delete;
  ~TreeListNode();

  TreeList* GetTreeList() const { return tree_; }
  // Null for the invisible root.
  TreeListNode* GetParent() const { return parent_; }
  // Reads unread children first.
  int GetCount() const;
  // True for an unread row too, without reading it.
  bool HasChildren() const { return !children_.empty() || unread_; }
  // Marks a row below the root that has no children yet as having some for the control's
  // loader to read; nothing without a loader.
  void SetUnread();
  bool IsUnread() const { return unread_; }
  TreeListNode* GetItem(int index) const;
  TreeListNode* GetFirstChild() const;
  TreeListNode* GetLastChild() const;
  TreeListNode* GetNextSibling() const;
  TreeListNode* GetPrevSibling() const;
  // The following row in pre-order over the whole tree, expanded or not; null after the last.
  // With visibleOnly, rows whose Visible flag is off are passed over with their subtrees;
  // collapsed branches are walked either way.
  TreeListNode* GetNext(bool visibleOnly = false) const;
  // The row before in pre-order (the parent, or the last row of the previous sibling's subtree);
  // null before the first row.
  TreeListNode* GetPrev(bool visibleOnly = false) const;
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
  // True when every row on the parent chain, the root included, is expanded.
  bool AreAncestorsExpanded() const;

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
  void Expand(bool recursive);
  void Collapse(bool recursive);
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  bool IsSelected() const { return selected_; }
  // Refused (the row stays unselected) when the control's can-select hook says no.
  void SetSelected(bool selected);
  bool IsFocused() const;
  void SetFocused(bool focused);

  // The row's height as the height callback gave it, asked again after InvalidateHeight.
  int GetHeight() const;
  bool IsHeightValid() const { return height_ >= 0; }
  void InvalidateHeight();

  // New rows; the control owns them.
  TreeListNode* AddChild();
  TreeListNode* AddChildFirst();
  TreeListNode* InsertChild(int index);
  // Moves the row with its subtree to the given place among newParent's children (clamped;
  // counted after the row left its old place). Refused for the root and into its own subtree.
  void MoveTo(TreeListNode* newParent, int index);
  // Deletes the row with its subtree (never the root).
  void Delete();
  void DeleteChildren();

 private:
  friend class TreeList;
  TreeListNode(TreeList* tree, TreeListNode* parent, int level);
  void SetLevels(int level);
  // Reads the row's children when it is unread.
  void Read() const;

  TreeList* tree_;
  TreeListNode* parent_;
  int level_;
  int index_ = -1;
  mutable int absoluteIndex_ = -1;
  mutable int height_ = -1;
  std::vector<std::unique_ptr<TreeListNode>> children_;
  QString text_;
  std::unique_ptr<TreeListNodeData> data_;
  bool expanded_ = false;
  bool visible_ = true;
  bool selected_ = false;
  bool unread_ = false;
  // Its children are being read: the views see none until they are all there.
  bool reading_ = false;
};

// The markers of a column header: images 0 to 3 of the sort-marker list, 4 for none.
constexpr int kTreeListNoSortMarker = 4;

class TreeListColumn {
 public:
  // Makes the editor of a cell; the view owns it while it is open.
  using EditorFactory =
      std::function<QWidget*(QWidget* parent, TreeListNode* node, TreeListColumn* column)>;

  TreeListColumn(const TreeListColumn&) = delete;
  TreeListColumn& operator=(const TreeListColumn&) = delete;

  TreeList* GetTreeList() const { return tree_; }
  // The place in the control's column list (the item index).
  int GetItemIndex() const { return index_; }
  // The place on screen among all columns, hidden ones included.
  int GetPosition() const;
  void SetPosition(int position);

  const QString& GetCaption() const { return caption_; }
  void SetCaption(const QString& caption);
  TreeListColumnTag* GetTag() const { return tag_.get(); }
  void SetTag(std::unique_ptr<TreeListColumnTag> tag) { tag_ = std::move(tag); }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  int GetWidth() const { return width_; }
  void SetWidth(int width);
  int GetMinWidth() const { return minWidth_; }
  void SetMinWidth(int width);
  int GetSortMarker() const { return sortMarker_; }
  void SetSortMarker(int marker);
  bool CanMove() const { return canMove_; }
  void SetCanMove(bool canMove) { canMove_ = canMove; }
  // Null: the cell cannot be edited in place.
  void SetEditorFactory(EditorFactory factory) { editorFactory_ = std::move(factory); }
  const EditorFactory& GetEditorFactory() const { return editorFactory_; }

 private:
  friend class TreeList;
  TreeListColumn(TreeList* tree, int index) : tree_(tree), index_(index) {}

  TreeList* tree_;
  int index_;
  QString caption_;
  std::unique_ptr<TreeListColumnTag> tag_;
  bool visible_ = true;
  int width_ = 100;
  int minWidth_ = 20;
  int sortMarker_ = kTreeListNoSortMarker;
  bool canMove_ = true;
  EditorFactory editorFactory_;
};

// The parts of the control a point can fall on.
enum class TreeListHitCode {
  None,          // outside every row and the header
  Header,        // a column header, away from its edge
  SizingEdge,    // the right edge of a column header, where a drag resizes the column
  Indent,        // left of a row's expand button, or the button's place on a row without children
  ExpandButton,  // the button that expands or collapses a row with children
  StateImage,    // the row's state image
  Image,         // the row's image (with its overlay)
  Cell,          // the text of a cell
};

// Codes of the hit test that the older panes used: 9 and 19 (image), 18 and 26 (state image),
// 21 (cell); None for any other.
TreeListHitCode TreeListHitCodeFromLegacy(int code);

struct TreeListHitInfo {
  TreeListHitCode code = TreeListHitCode::None;
  TreeListNode* node = nullptr;
  TreeListColumn* column = nullptr;
};

class TreeList : public QAbstractItemModel {
 public:
  // Asked while a cell is painted.
  using CellTextCallback =
      std::function<QString(const TreeListNode* node, const TreeListColumn* column)>;
  // An index into the control's image list, or -1 for none.
  using ImageCallback = std::function<int(const TreeListNode* node)>;
  using HeightCallback = std::function<int(const TreeListNode* node)>;
  using CanSelectCallback = std::function<bool(const TreeListNode* node)>;
  using CanEditCallback = std::function<bool(TreeListNode* node, TreeListColumn* column)>;
  // The editor's value (its user property) when the user commits an in-place edit.
  using EditedCallback =
      std::function<void(TreeListNode* node, TreeListColumn* column, const QVariant& value)>;
  using NodeCallback = std::function<void(TreeListNode* node)>;
  // An in-place editor that opened, once it holds the cell's value: its font and first value.
  using EditorCallback =
      std::function<void(TreeListNode* node, TreeListColumn* column, QWidget* editor)>;
  // Adjusts the font and colours of a cell before it is painted; style arrives with the
  // view's own font and colours.
  struct CellStyle {
    QFont font;
    QColor textColor;
    QColor backgroundColor;  // invalid: the view's own background
    bool selected = false;
    bool controlFocused = false;
    bool hotTracked = false;
    // Column 0 only: the row's image and overlay are drawn greyed out, and at the top of a row
    // taller than one line instead of centred.
    bool imagesDimmed = false;
    bool imagesAtTop = false;
  };
  using CellStyleCallback =
      std::function<void(const TreeListNode* node, const TreeListColumn* column, CellStyle& style)>;
  using Callback = std::function<void()>;
  // Rich text (HTML) drawn in place of a cell's plain text; an empty answer draws the plain text.
  using CellHtmlCallback = std::function<QString(
      const TreeListNode* node, const TreeListColumn* column, const CellStyle& style)>;
  // A check box drawn in the cell, ticked or not; none without an answer. Clicks on it are the
  // caller's to handle.
  // An image drawn left of the text of a cell in a column after the first; none for a null icon.
  using CellIconCallback =
      std::function<QIcon(const TreeListNode* node, const TreeListColumn* column)>;
  using CellCheckCallback =
      std::function<std::optional<bool>(const TreeListNode* node, const TreeListColumn* column)>;

  explicit TreeList(QObject* parent = nullptr);
  ~TreeList() override;

  // The invisible root; its children are the top-level rows.
  TreeListNode* GetRoot() const { return root_.get(); }
  int GetTopCount() const { return root_->GetCount(); }
  TreeListNode* GetTopItem(int index) const { return root_->GetItem(index); }
  // The first top-level row, null for an empty tree.
  TreeListNode* GetFirstNode() const { return root_->GetFirstChild(); }
  // The last row in pre-order, null for an empty tree.
  TreeListNode* GetLastNode() const;
  // Every row below the root.
  int GetAbsoluteCount() const;
  // The same, from the loader without reading the rest where it can tell.
  int GetWholeCount() const;
  // The row at a pre-order position, null outside the range.
  TreeListNode* GetAbsoluteItem(int index) const;
  // Drops the rows, the loader with them.
  void Clear();
  // The loader reads the unread rows the caller marks from now on, until the tree is whole.
  void SetLoader(std::unique_ptr<TreeListLoader> loader);
  bool IsWhole() const { return !loader_; }
  // Reads every unread row and drops the loader.
  void EnsureWhole() const;
  void FullExpand();
  void FullCollapse();
  // Every row made so far in pre-order, reading none. A row still unread is collapsed, so every
  // row a view can show is among them.
  template <typename Visit>
  void ForEachReadRow(Visit visit) const {
    for (TreeListNode* row = NextMadeRow(root_.get(), nullptr); row;
         row = NextMadeRow(row, nullptr))
      visit(row);
  }
  // The first row made so far in pre-order that matches, reading none; null when none does.
  template <typename Match>
  TreeListNode* FindReadRow(Match match) const {
    for (TreeListNode* row = NextMadeRow(root_.get(), nullptr); row;
         row = NextMadeRow(row, nullptr))
      if (match(row)) return row;
    return nullptr;
  }

  // Columns. A control without columns shows one unnamed column.
  TreeListColumn* CreateColumn(const QString& caption = QString());
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  TreeListColumn* GetColumn(int itemIndex) const;
  // Column items in screen order.
  std::vector<TreeListColumn*> GetColumnsInPositionOrder() const;
  void DeleteColumn(TreeListColumn* column);
  TreeListColumn* GetFocusedColumn() const { return focusedColumn_; }
  void SetFocusedColumn(TreeListColumn* column);

  // The selection in the order rows were selected.
  int GetSelectionCount() const { return static_cast<int>(selection_.size()); }
  TreeListNode* GetSelection(int index) const { return selection_.at(index); }
  const std::vector<TreeListNode*>& GetSelections() const { return selection_; }
  void ClearSelection();
  // Selects every row in pre-order that the can-select hook lets through.
  void SelectAll();
  // Flips the selection of every row on screen (visible, ancestors expanded).
  void InvertSelect();
  // The selected rows with the lowest and highest absolute index, null without a selection.
  TreeListNode* GetFirstSelected() const;
  TreeListNode* GetLastSelected() const;

  TreeListNode* GetFocusedNode() const { return focused_; }
  void SetFocusedNode(TreeListNode* node);

  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return updateCount_ > 0; }
  // True while the control moves, sizes or hides its views' header sections itself, so that
  // header signals then are no user's doing.
  bool IsSyncingViews() const { return syncingFromView_; }
  // Heights are measured again (after InvalidateHeight of rows or a change of their looks).
  void LayoutChanged();
  // The row's cells that callbacks draw changed: the views paint the row again.
  void NodeCellsChanged(TreeListNode* node) { NodeTextChanged(node); }

  // Callbacks asked while painting.
  void SetCellTextCallback(CellTextCallback callback) { cellText_ = std::move(callback); }
  void SetImageCallback(ImageCallback callback) { image_ = std::move(callback); }
  void SetOverlayCallback(ImageCallback callback) { overlay_ = std::move(callback); }
  void SetStateImageCallback(ImageCallback callback) { stateImage_ = std::move(callback); }
  // Without a height callback every row has the view's default height.
  void SetHeightCallback(HeightCallback callback);
  bool HasHeightCallback() const { return static_cast<bool>(height_); }
  // The height a view lays the row out with: its own once measured, else that of the row
  // measured last, so rows off screen cost nothing until they show.
  int GetHeightHint(const TreeListNode* node) const;
  void SetCellStyleCallback(CellStyleCallback callback) { cellStyle_ = std::move(callback); }
  const CellStyleCallback& GetCellStyleCallback() const { return cellStyle_; }
  void SetCellHtmlCallback(CellHtmlCallback callback) { cellHtml_ = std::move(callback); }
  const CellHtmlCallback& GetCellHtmlCallback() const { return cellHtml_; }
  void SetCellCheckCallback(CellCheckCallback callback) { cellCheck_ = std::move(callback); }
  void SetCellIconCallback(CellIconCallback callback) { cellIcon_ = std::move(callback); }
  const CellIconCallback& GetCellIconCallback() const { return cellIcon_; }
  void SetCanSelectCallback(CanSelectCallback callback) { canSelect_ = std::move(callback); }
  void SetCanEditCallback(CanEditCallback callback) { canEdit_ = std::move(callback); }
  void SetEditedCallback(EditedCallback callback) { edited_ = std::move(callback); }
  void SetEditorOpenedCallback(EditorCallback callback) { editorOpened_ = std::move(callback); }
  const EditorCallback& GetEditorOpenedCallback() const { return editorOpened_; }
  // Change events; none fires inside an update bracket.
  void SetSelectionChangedCallback(Callback callback) { selectionChanged_ = std::move(callback); }
  void SetFocusedNodeChangedCallback(NodeCallback callback) { focusChanged_ = std::move(callback); }
  void SetExpandedChangedCallback(NodeCallback callback) { expandedChanged_ = std::move(callback); }

  // What the callbacks answer (the row's text and no images without them).
  QString GetCellText(const TreeListNode* node, const TreeListColumn* column) const;
  int GetImageIndex(const TreeListNode* node) const { return image_ ? image_(node) : -1; }
  int GetOverlayIndex(const TreeListNode* node) const { return overlay_ ? overlay_(node) : -1; }
  int GetStateImageIndex(const TreeListNode* node) const {
    return stateImage_ ? stateImage_(node) : -1;
  }
  bool CanSelect(const TreeListNode* node) const { return !canSelect_ || canSelect_(node); }
  bool CanEdit(TreeListNode* node, TreeListColumn* column) const;
  void CommitEdit(TreeListNode* node, TreeListColumn* column, const QVariant& value);

  // The image lists: images, with overlays drawn over them, and state images left of them.
  void SetImages(std::vector<QPixmap> images) { images_ = std::move(images); }
  void SetStateImages(std::vector<QPixmap> images) { stateImages_ = std::move(images); }
  void SetSortMarkerImages(std::vector<QPixmap> images) { sortMarkers_ = std::move(images); }
  bool HasImages() const { return !images_.empty(); }
  bool HasStateImages() const { return !stateImages_.empty(); }
  const QPixmap* GetImage(int index) const;
  const QPixmap* GetStateImage(int index) const;
  const QPixmap* GetSortMarkerImage(int marker) const;
  // Lines between rows, drawn at the bottom of every row.
  bool HasHorizontalGridLines() const { return horizontalGridLines_; }
  void SetHorizontalGridLines(bool shown);
  // The side of the square that images take in a row.
  int GetImageSize() const { return imageSize_; }
  void SetImageSize(int size) { imageSize_ = size; }

  // A view over this control; the caller owns it through its parent widget.
  TreeListView* CreateView(QWidget* parent = nullptr);
  // The first live view, null without one.
  TreeListView* GetView() const;
  // The view whose in-place editor is open, null when none is.
  TreeListView* GetEditingView() const;
  // Makes the row the top row of every view; inside an update bracket once the bracket ends.
  void SetTopNode(TreeListNode* node);

  TreeListNode* NodeFromIndex(const QModelIndex& index) const;
  QModelIndex IndexFromNode(const TreeListNode* node, int column = 0) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  friend class TreeListNode;
  friend class TreeListColumn;
  friend class TreeListView;
  class ViewLink;

  TreeListNode* InsertNode(TreeListNode* parent, int index);
  void DeleteNode(TreeListNode* node);
  void MoveNode(TreeListNode* node, TreeListNode* newParent, int index);
  void DropFromSelection(TreeListNode* node);
  void StructureChanged() { absoluteValid_ = false; }
  void EnsureAbsoluteIndexes() const;
  bool Signals() const { return updateCount_ == 0; }
  // Whether a row inserted now is told to the views as it happens; else the update's reset
  // tells them.
  bool SignalsRowInsert();
  void NodeTextChanged(TreeListNode* node);
  void NodeExpandedChanged(TreeListNode* node);
  void NodeVisibleChanged(TreeListNode* node);
  void NodeSelectedChanged(TreeListNode* node);
  void ColumnChanged(TreeListColumn* column);
  void SelectionChanged();
  // Inside an update, before the first change of the rows or columns themselves: the views
  // are told the model resets, and EndUpdate ends that reset.
  void BeginResetInUpdate();
  void SyncView();
  void SyncSelection(TreeListView* view);
  void SyncColumns(TreeListView* view);
  int MeasureHeight(const TreeListNode* node) const;
  // The row after node in pre-order over the rows made so far, inside within's subtree
  // unless within is null; reads nothing.
  static TreeListNode* NextMadeRow(const TreeListNode* node, const TreeListNode* within);
  void ReadChildren(TreeListNode* node);
  // Runs a read of rows hidden from the views, then shows each read row's children at once.
  template <typename Read>
  void ReadHidden(const std::vector<TreeListNode*>& rows, Read read);
  void ShowReadChildren(TreeListNode* node);

  std::unique_ptr<TreeListNode> root_;
  std::vector<std::unique_ptr<TreeListColumn>> columns_;
  std::vector<TreeListColumn*> positions_;
  TreeListColumn* focusedColumn_ = nullptr;
  std::vector<TreeListNode*> selection_;
  TreeListNode* focused_ = nullptr;
  TreeListNode* pendingTop_ = nullptr;
  int updateCount_ = 0;
  bool selectionChangedInUpdate_ = false;
  bool focusChangedInUpdate_ = false;
  // A change inside an update that the views learn only from a reset (rows, texts, expanded or
  // hidden rows, columns, heights): the reset began with it and ends with the update.
  bool resetInUpdate_ = false;
  // A column's caption, marker, width, place or visibility changed inside the update.
  bool headerChangedInUpdate_ = false;
  // Rows inserted inside the update so far.
  int rowsInsertedInUpdate_ = 0;
  mutable bool absoluteValid_ = false;
  mutable std::vector<TreeListNode*> preOrder_;
  std::vector<std::unique_ptr<ViewLink>> views_;
  bool syncingFromView_ = false;
  std::unique_ptr<TreeListLoader> loader_;
  // Rows are being read: they tell the views nothing until the read ends.
  int reading_ = 0;

  CellTextCallback cellText_;
  ImageCallback image_;
  ImageCallback overlay_;
  ImageCallback stateImage_;
  HeightCallback height_;
  CellStyleCallback cellStyle_;
  CellHtmlCallback cellHtml_;
  CellCheckCallback cellCheck_;
  CellIconCallback cellIcon_;
  CanSelectCallback canSelect_;
  CanEditCallback canEdit_;
  EditedCallback edited_;
  EditorCallback editorOpened_;
  Callback selectionChanged_;
  NodeCallback focusChanged_;
  NodeCallback expandedChanged_;
  std::vector<QPixmap> images_;
  std::vector<QPixmap> stateImages_;
  std::vector<QPixmap> sortMarkers_;
  int imageSize_ = 16;
  bool horizontalGridLines_ = false;
  // The last height the callback gave: the guess for rows not measured yet.
  mutable int lastHeight_ = -1;
};

// The widget of the control. Rectangles and points are in the view's own coordinates unless
// named as the viewport's (rows are painted on the viewport, below the header).
class TreeListView : public QTreeView {
 public:
  // Drag-over hooks; a hook left empty refuses the drop.
  using DragMoveHook = std::function<bool(QDragMoveEvent* event, const TreeListHitInfo& hit)>;
  using DropHook = std::function<void(QDropEvent* event, const TreeListHitInfo& hit)>;
  using DragLeaveHook = std::function<void()>;
  // Paints over the rows (drag feedback), after they are drawn, in viewport coordinates.
  using PaintHook = std::function<void(QPainter& painter)>;

  explicit TreeListView(TreeList* tree, QWidget* parent = nullptr);
  // From here on the view's events, and its viewports', reach no filter its owners installed.
  ~TreeListView() override;

  TreeList* GetTreeList() const { return tree_; }
  TreeListHitInfo HitTest(const QPoint& point) const;
  // The rectangle of a row's cell in viewport coordinates (empty when it is not laid out); in
  // column 0 it starts right of the indent and the expand button, images included.
  QRect GetCellRect(const TreeListNode* node, const TreeListColumn* column = nullptr) const;
  // The rectangle of the whole row in viewport coordinates.
  QRect GetRowRect(const TreeListNode* node) const;
  // The height the cell's rich text (the cell HTML callback's) takes, wrapped within the cell as
  // the view draws it at the column's present width.
  int GetHtmlHeight(const TreeListNode* node, const TreeListColumn* column,
                    const QString& html) const;
  // Expands the ancestors and scrolls the row into view.
  void MakeVisible(TreeListNode* node);
  // With the first column the last one shown, it grows past the list's width to the widest row
  // on screen, its indentation included, and the list scrolls sideways to it: deep rows of a
  // narrow outline show their titles whole.
  void SetFirstColumnFitsRows(bool fits);
  // Makes the row the top row, with no pixel offset.
  void ScrollToTop(TreeListNode* node);
  // Opens the in-place editor of the focused cell; false when none opened.
  bool ShowEdit();
  QWidget* GetEditor() const;
  bool IsEditing() const { return GetEditor() != nullptr; }

  // A press that the owner turned into a drag of its own: the view ends its drag selection and
  // autoscroll as though the button had come up.
  void ForgetPress();

  // Setting a drag-move hook makes the view accept drops.
  void SetDragMoveHook(DragMoveHook hook);
  void SetDropHook(DropHook hook) { drop_ = std::move(hook); }
  void SetDragLeaveHook(DragLeaveHook hook) { dragLeave_ = std::move(hook); }
  void SetPaintHook(PaintHook hook) { paint_ = std::move(hook); }
  // Marks part of the viewport for repainting without erasing first.
  void InvalidateRect(const QRect& viewportRect);

  // The rows that painted their text since the counter was last reset (the benchmark's check
  // that only rows on screen are asked).

 protected:
  void paintEvent(QPaintEvent* event) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  // A commit or close for an editor that is no longer open (a queued one that arrives after
  // the editor closed another way) is dropped.
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class TreeList;
  friend class TreeListDelegate;
  TreeListHitInfo ViewportHitTest(const QPoint& point) const;
  // Before a paint: the rows on screen get their own heights in place of the guess they were
  // laid out with.
  void MeasureShownRows();
  // Where a cell's text starts, right of the images in column 0.
  int GetTextLeft(const QModelIndex& index, int cellLeft) const;
  // The first column's width that shows the rows on screen whole.
  int WidestShownRow() const;
  void FitFirstColumn();
  QPointer<QWidget> editor_;
  bool firstColumnFitsRows_ = false;
  bool fitScheduled_ = false;
  // The first column's width before it grew to its rows; -1 while it has not.
  int unfittedWidth_ = -1;

  TreeList* tree_;
  DragMoveHook dragMove_;
  DropHook drop_;
  DragLeaveHook dragLeave_;
  PaintHook paint_;
  mutable long long paintedCells_ = 0;
};

}  // namespace Kestrin
