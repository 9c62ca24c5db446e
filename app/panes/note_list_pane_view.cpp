/*
 * Drives a tree list that shows notes as rows and attributes as columns, and passes the user's
 * column moves, resizes and editor button clicks on to a listener. Methods take note and attribute
 * ids and look up the row or column afresh on each call, so an id with no row or column usually
 * makes the call do nothing. Cell text is pulled by the tree through a callback, first from an
 * optional text source and then through the listener. Two flags keep the pane's own changes from
 * being reported as the user's: one spans BeginUpdate to EndUpdate, the other a single width
 * change. Columns get their attribute id before their editors are hooked, and give up their tag
 * before they are deleted.
 */
#include "panes/note_list_pane_view.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

#include "base/scoped_update.h"
#include "panes/attribute_ui_builders.h"
#include "panes/note_list_columns.h"
#include "panes/tree_list_utilities.h"
#include "sessions/node_data.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

namespace {

// The static outlives every caller, so the reference can be returned and held freely.
const KestrinCore::Uuid& NullId() {
  static const AutoUuid null;
  return null.Get();
}

// Group rows and missing siblings both give the null id, which lets callers compare neighbours
// without testing each one first. For a note row the reference points into the node's own data, so
// it must not be kept past the node.
const KestrinCore::Uuid& NoteIdOrNull(const TreeListNode* node) {
  return node && IsNoteNode(node) ? *GetNodeNoteId(node) : NullId();
}

// Ctrl+Enter and Shift+Enter close the in-place editor, keeping the value.
class EditorKeys : public QObject {
 public:
  // The editor is the QObject parent, so the filter is destroyed together with the editor it
  // watches.
  EditorKeys(QWidget* editor, TreeList* tree) : QObject(editor), tree_(tree) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Plain Enter goes on to the editor untouched; returning true further down swallows the key
    // once the editor has been closed.
    if (!enter || !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) return false;
    HideEditor(*tree_);
    return true;
  }

 private:
  TreeList* tree_;
};

}  // namespace

// The tree must be non-null and outlive this object, since the destructor still uses it. The pane
// control, node images and sort images may be null. A scale factor of zero or less becomes 1.0,
// because GetColumnWidth divides by it.
NoteListPaneViewImpl::NoteListPaneViewImpl(TreeList* tree, QWidget* paneControl,
                                           const ImageList* nodeImages,
                                           const ImageList* columnImages,
                                           const ImageList* sortImages, double scaleFactor)
    : tree_(tree),
      paneControl_(paneControl),
      nodeImages_(nodeImages),
      columnImages_(columnImages),
      sortImages_(sortImages),
      scaleFactor_(scaleFactor > 0 ? scaleFactor : 1.0) {
  tree_->SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    return CellText(node, column);
  });
  if (sortImages_) tree_->SetSortMarkerImages(sortImages_->GetImages());
  ConnectView();
}

NoteListPaneViewImpl::~NoteListPaneViewImpl() {
  // The callback captures this object, so it has to go before the object does; otherwise the next
  // repaint would call into freed memory.
  tree_->SetCellTextCallback(nullptr);
  if (TreeListView* view = tree_->GetView()) view->header()->disconnect(view);
}

// Does nothing when the tree has no view yet, and is called just once, from the constructor. The
// header's logical index is used directly as the tree's column index.
void NoteListPaneViewImpl::ConnectView() {
  TreeListView* view = tree_->GetView();
  if (!view) return;
  QHeaderView* header = view->header();
  // After the control's own handlers, which keep the columns' places and widths.
  QObject::connect(header, &QHeaderView::sectionMoved, view, [this](int logical, int, int) {
    // Moves made while the tree is syncing its views are not the user's and are passed over.
    if (!tree_->IsSyncingViews()) ColumnPositionChanged(tree_->GetColumn(logical));
  });
  QObject::connect(header, &QHeaderView::sectionResized, view, [this](int logical, int, int) {
    if (!tree_->IsSyncingViews()) ColumnSizeChanged(tree_->GetColumn(logical));
  });
}

// Turns unscaled widths into pixels, rounding to the nearest: 33 at a factor of 1.25 gives 41.25,
// so 41. GetColumnWidth reverses it: 41 / 1.25 is 32.8, which rounds back to 33.
int NoteListPaneViewImpl::Scaled(int width) const {
  return static_cast<int>(std::lround(width * scaleFactor_));
}

QString NoteListPaneViewImpl::CellText(const TreeListNode* node,
                                       const TreeListColumn* column) const {
  if (!IsNoteNode(node)) {
    // A row that is not a note has text in its first column alone. With children it also shows
    // their count, so a group "Work" holding three rows reads "Work [3]".
    if (column && column->GetItemIndex() != 0) return QString();
    if (node->HasChildren()) {
      return QStringLiteral("%1 [%2]").arg(node->GetText()).arg(node->GetCount());
    }
    return node->GetText();
  }
  QString text = cellText_ ? cellText_(node, column) : node->GetText();
  const KestrinCore::Uuid* attributeId = GetColumnAttributeId(column);
  // The listener gets the text found so far and may replace it; whether the row has the focus is
  // passed along too.
  if (listener_ && attributeId) {
    listener_->GetDisplayText(*GetNodeNoteId(node), *attributeId, node->IsFocused(), text);
  }
  return text;
}

// While the flag is set, column moves and resizes are not reported and the selection mode is not
// recomputed.
void NoteListPaneViewImpl::BeginUpdate() {
  updating_ = true;
  tree_->BeginUpdate();
}

void NoteListPaneViewImpl::EndUpdate() {
  tree_->EndUpdate();
  // The flag is cleared before UpdateSelectionMode, which returns early while it is set.
  updating_ = false;
  UpdateSelectionMode();
  UpdateSortMarkers();
  if (!tree_->GetFocusedColumn() && tree_->GetColumnCount() > 0) {
    tree_->SetFocusedColumn(tree_->GetColumn(0));
  }
}

void NoteListPaneViewImpl::UpdateSelectionMode() {
  if (updating_) return;
  // With two or more visible columns the focus is drawn across the whole row; with one it stays on
  // the cell.
  invertSelect_ = GetVisibleColumnCount(*tree_) > 1;
  if (TreeListView* view = tree_->GetView()) view->setAllColumnsShowFocus(invertSelect_);
}

void NoteListPaneViewImpl::UpdateSortMarkers() {
  for (int i = 0; i < tree_->GetColumnCount(); ++i) {
    TreeListColumn* column = tree_->GetColumn(i);
    const KestrinCore::Uuid* id = GetColumnAttributeId(column);
    // Without a listener or an attribute id the column gets no marker, which also clears one left
    // from an earlier sort.
    const int marker = listener_ && id ? listener_->GetSortMarker(*id) : kTreeListNoSortMarker;
    if (column->GetSortMarker() != marker) column->SetSortMarker(marker);
  }
}

void NoteListPaneViewImpl::SetPaneWidth(int width) {
  if (paneControl_) paneControl_->resize(Scaled(width), paneControl_->height());
}

void NoteListPaneViewImpl::HideAllColumns() {
  // Starts at 1 so that the first column stays visible.
  for (int i = 1; i < tree_->GetColumnCount(); ++i) tree_->GetColumn(i)->SetVisible(false);
}

void NoteListPaneViewImpl::MoveColumnAfter(const KestrinCore::Uuid& attributeId,
                                           const KestrinCore::Uuid& afterAttributeId) {
  TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  TreeListColumn* after = FindColumnForAttribute(*tree_, afterAttributeId);
  if (!column || !after || column == after) return;
  // The moved column leaves its old place first, which shifts the ones behind it. Coming from the
  // right, 4 to after 2, the target is 2 + 1 = 3. Coming from the left, 1 to after 3, the other
  // column slides down to 2 and the target is 3 itself. The lower bound of 1 keeps position 0 for
  // the first column.
  const int target = after->GetPosition() + (column->GetPosition() > after->GetPosition() ? 1 : 0);
  column->SetPosition(std::max(1, target));
}

bool NoteListPaneViewImpl::IsColumnVisible(const KestrinCore::Uuid& attributeId) {
  const TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  return column && column->IsVisible();
}

void NoteListPaneViewImpl::SetColumnVisible(const KestrinCore::Uuid& attributeId, bool visible) {
  TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  if (column && column->IsVisible() != visible) column->SetVisible(visible);
  UpdateSelectionMode();
}

std::optional<int> NoteListPaneViewImpl::GetColumnWidth(const KestrinCore::Uuid& attributeId) {
  const TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  // A width of 0 counts as no width at all, the same answer as for an attribute without a column.
  if (!column || column->GetWidth() == 0) return std::nullopt;
  return static_cast<int>(std::lround(column->GetWidth() / scaleFactor_));
}

void NoteListPaneViewImpl::SetColumnWidth(const KestrinCore::Uuid& attributeId, int width) {
  TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  if (!column || column->GetWidth() == Scaled(width)) return;
  // Setting the width makes the header signal a resize; the flag stops ColumnSizeChanged from
  // reporting it as the user's.
  applying_ = true;
  column->SetWidth(Scaled(width));
  applying_ = false;
}

// Wraps the column's editor factory so that each editor it makes also gets the key filter and its
// commit signals. The column must already carry its attribute id, which is dereferenced here, and
// a second call would wrap the wrapper.
void NoteListPaneViewImpl::HookEditors(TreeListColumn* column) {
  TreeListColumn::EditorFactory made = column->GetEditorFactory();
  if (!made) return;
  // The factory keeps its own copy of the id, as the one in the column's tag goes away with the
  // tag.
  const AutoUuid attributeId(*GetColumnAttributeId(column));
  TreeList* tree = tree_;
  column->SetEditorFactory([this, made, attributeId, tree](QWidget* parent, TreeListNode* node,
                                                           TreeListColumn* col) -> QWidget* {
    QWidget* editor = made(parent, node, col);
    if (!editor) return editor;
    editor->installEventFilter(new EditorKeys(editor, tree));
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      for (QAction* action : line->actions()) {
        QObject::connect(action, &QAction::triggered, editor, [this, line, attributeId] {
          if (listener_) listener_->EditorButtonClicked(attributeId.Get(), line->text());
        });
      }
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // Choosing an item from the list commits it at once.
      QObject::connect(combo, &QComboBox::activated, combo, [tree] { HideEditor(*tree); });
    }
    if (auto* rating = dynamic_cast<RatingEdit*>(editor)) {
      // A click on a star stores the rating at once.
      QObject::connect(rating, &QSpinBox::valueChanged, rating, [tree] { HideEditor(*tree); });
    }
    return editor;
  });
}

void NoteListPaneViewImpl::AddColumn(const KestrinCore::Uuid& attributeId) {
  // An attribute has at most one column; adding it again changes nothing.
  if (FindColumnForAttribute(*tree_, attributeId) || !listener_) return;
  std::unique_ptr<AttributeUiBuilder> builder =
      listener_->CreateColumnBuilder(attributeId, columnImages_);
  if (!builder) return;
  TreeListColumn* column = builder->CreateTreeListColumn(*tree_);
  // Must come before HookEditors, which reads the id back from the column.
  SetColumnAttribute(column, builder->GetAttributeId());
  HookEditors(column);
}

void NoteListPaneViewImpl::UpdateColumn(const KestrinCore::Uuid& attributeId) {
  TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  if (!column || !listener_) return;
  if (std::unique_ptr<AttributeUiBuilder> builder =
          listener_->CreateColumnBuilder(attributeId, columnImages_)) {
    // Sets up the existing column again instead of replacing it.
    builder->SetupTreeListColumn(column);
  }
}

void NoteListPaneViewImpl::RemoveColumn(const KestrinCore::Uuid& attributeId) {
  TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  if (!column) return;
  ScopedUpdate<TreeList> update(tree_);
  // The tag is reached through the column, so it is freed while the column still exists.
  FreeColumnTag(column);
  tree_->DeleteColumn(column);
}

void NoteListPaneViewImpl::RemoveAllColumns() {
  ScopedUpdate<TreeList> update(tree_);
  // Runs backwards so that deleting a column does not shift the ones still to be visited.
  for (int i = tree_->GetColumnCount() - 1; i >= 0; --i) {
    TreeListColumn* column = tree_->GetColumn(i);
    FreeColumnTag(column);
    tree_->DeleteColumn(column);
  }
}

// Tells whether the columns already match the wanted ids in the same order, so that they need no
// rebuilding. An id that yields no builder could never get a column and is skipped: for ids A, B,
// C with no builder for B, columns A, C match. The final test rejects surplus columns: ids A, B
// against columns A, B, C stop at 2 of 3.
bool NoteListPaneViewImpl::HasColumnsFor(const std::vector<AutoUuid>& attributeIds) {
  int next = 0;
  for (const AutoUuid& id : attributeIds) {
    const KestrinCore::Uuid* shown =
        next < tree_->GetColumnCount() ? GetColumnAttributeId(tree_->GetColumn(next)) : nullptr;
    if (shown && UuidEquals(*shown, id.Get())) {
      ++next;
    } else if (!listener_ || listener_->CreateColumnBuilder(id.Get(), columnImages_)) {
      return false;
    }
  }
  return next == tree_->GetColumnCount();
}

void NoteListPaneViewImpl::SetGridLines(bool on) {
  if (HasHorizontalGridLines(*tree_) != on) SetHorizontalGridLines(*tree_, on);
}

void NoteListPaneViewImpl::ShowNodeImages(bool on) {
  // An empty list takes the images away, and also stands in when there are none to show.
  tree_->SetImages(on && nodeImages_ ? nodeImages_->GetImages() : std::vector<QPixmap>());
  tree_->LayoutChanged();
}

void NoteListPaneViewImpl::SetTreeLines(bool on) {
  if (treeLines_ == on) return;
  treeLines_ = on;
  if (TreeListView* view = tree_->GetView()) view->setRootIsDecorated(on);
}

void NoteListPaneViewImpl::SetTitleWordWrap(bool on) {
  if (TreeListView* view = tree_->GetView()) view->setWordWrap(on);
  RefreshRowHeights();
}

void NoteListPaneViewImpl::EnableDragging() {
  if (TreeListView* view = tree_->GetView()) view->setDragEnabled(true);
}

void NoteListPaneViewImpl::DisableDragging() {
  if (TreeListView* view = tree_->GetView()) view->setDragEnabled(false);
}

void NoteListPaneViewImpl::RefreshRowHeights() {
  for (TreeListNode* node = tree_->GetFirstNode(); node; node = node->GetNext()) {
    // Heights are only marked stale here; the single layout after the loop works them out again.
    node->InvalidateHeight();
  }
  tree_->LayoutChanged();
  UpdateSortMarkers();
}

bool NoteListPaneViewImpl::IsNoteOrAncestorSelected(const KestrinCore::Uuid& noteId) {
  for (const TreeListNode* node = FindMadeNodeForNote(*tree_, noteId); node && !node->IsRoot();
       node = node->GetParent()) {
    // Group rows on the way up are passed over, so a selected group does not count. A note without
    // a row gives false.
    if (IsNoteNode(node) && node->IsSelected()) return true;
  }
  return false;
}

void NoteListPaneViewImpl::InvalidateColumnValues(const KestrinCore::Uuid& attributeId) {
  TreeListColumn* column = FindColumnForAttribute(*tree_, attributeId);
  if (tree_->GetTopCount() == 0 || !column) return;
  InvalidateHeightsForColumn(*tree_, attributeId);
  tree_->LayoutChanged();
}

void NoteListPaneViewImpl::InvalidateNote(const KestrinCore::Uuid& noteId) {
  TreeListNode* node = FindMadeNodeForNote(*tree_, noteId);
  if (!node) return;
  // Its cells are asked again: the row shows what the note holds now.
  node->InvalidateHeight();
  tree_->NodeCellsChanged(node);
}

TreeListNode* NoteListPaneViewImpl::InsertNoteNode(const KestrinCore::Uuid& noteId,
                                                   const KestrinCore::Uuid& parentNoteId,
                                                   bool atRoot) {
  // A note has one row: one already shown is not added again. Under a branch not read yet the
  // note gets its row from the file when the branch is read.
  if (TreeListNode* shown = FindMadeNodeForNote(*tree_, noteId)) return shown;
  TreeListNode* parent = atRoot ? tree_->GetRoot() : FindMadeNodeForNote(*tree_, parentNoteId);
  // The caller gets null both when the parent has no row and when its branch is unread.
  if (!parent || parent->IsUnread()) return nullptr;
  TreeListNode* node = InsertNode(*tree_, parent, NodeInsertPosition::LastChild);
  if (node) AttachNoteNodeData(node, noteId);
  return node;
}

void NoteListPaneViewImpl::MoveNoteNode(const KestrinCore::Uuid& noteId,
                                        const KestrinCore::Uuid& parentNoteId, bool toRoot) {
  TreeListNode* node = FindMadeNodeForNote(*tree_, noteId);
  TreeListNode* target = toRoot ? tree_->GetRoot() : FindMadeNodeForNote(*tree_, parentNoteId);
  // Into a branch not read yet the note goes with the branch's read, from the file. A whole tree
  // without its row does not show the note; a lazy one may have had it in a branch not read yet,
  // and it comes out as a row of its own.
  if (!target || target->IsUnread()) {
    if (node) node->Delete();
    return;
  }
  if (!node) {
    if (tree_->IsWhole()) return;
    if (TreeListNode* row = InsertNode(*tree_, target, NodeInsertPosition::LastChild))
      AttachNoteNodeData(row, noteId);
    return;
  }
  TreeListNode* parent = node->GetParent();
  // A note already under the wanted parent keeps its place among its siblings; otherwise it goes
  // to the end, and sorting it is left to ReorderNoteNode.
  if (toRoot && parent->IsRoot()) return;
  if (!toRoot && IsNoteNode(parent) && UuidEquals(*GetNodeNoteId(parent), parentNoteId)) return;
  node->MoveTo(target, target->GetCount());
}

// Puts one row back in order after its note changed, relying on its siblings being sorted already.
// CompareNotes gives 1 when the first note belongs after the second and -1 when it belongs before.
void NoteListPaneViewImpl::ReorderNoteNode(const KestrinCore::Uuid& noteId) {
  TreeListNode* node = FindMadeNodeForNote(*tree_, noteId);
  if (!node || !listener_) return;
  const KestrinCore::Uuid& previous = NoteIdOrNull(node->GetPrevSibling());
  const KestrinCore::Uuid& next = NoteIdOrNull(node->GetNextSibling());
  // In order with both neighbours means nothing has to move.
  if (listener_->CompareNotes(previous, noteId) != 1 &&
      listener_->CompareNotes(noteId, next) != 1) {
    return;
  }
  TreeListNode* parent = node->GetParent();
  // At the end of the list the row is out of the way, and the siblings before it form one sorted
  // run to search.
  node->MoveTo(parent, parent->GetCount());
  if (listener_->CompareNotes(noteId, NoteIdOrNull(node->GetPrevSibling())) == -1) {
    int low = 0;
    // This is the row's own index. The middle is always below high, so the row is never compared
    // with itself. With 10, 20, 30, 40 and the moved 25, high starts at 4: the middle 2 (30)
    // lowers high to 2, the middle 1 (20) raises low to 2, and the row goes to index 2, between 20
    // and 30.
    int high = parent->GetCount() - 1;
    while (low < high) {
      const int middle = (low + high) / 2;
      if (listener_->CompareNotes(NoteIdOrNull(parent->GetItem(middle)), noteId) == -1) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    node->MoveTo(parent, low);
  }
  // The row is scrolled into view just when it is the sole selection, so reordering other notes
  // does not move the user's view.
  if (tree_->GetSelectionCount() == 1 && tree_->GetSelection(0) == node) {
    if (TreeListView* view = tree_->GetView()) view->MakeVisible(node);
  }
}

void NoteListPaneViewImpl::RemoveNoteNodes(const KestrinCore::Uuid& noteId) {
  ScopedUpdate<TreeList> update(tree_);
  // The note is looked up again after each deletion, so repeated rows all go and no deleted node
  // is touched.
  while (TreeListNode* node = FindMadeNodeForNote(*tree_, noteId)) {
    TreeListNode* parent = node->GetParent();
    // A group whose single child is this note would be left empty, so the group goes and takes the
    // row with it.
    if (!parent->IsRoot() && !IsNoteNode(parent) && parent->GetCount() == 1) {
      parent->Delete();
    } else {
      node->Delete();
    }
  }
}

void NoteListPaneViewImpl::DeleteSelectedNodes(bool clearFocus) {
  // The qualified name is needed: inside the class the member of the same name hides the free
  // function.
  Kestrin::DeleteSelectedNodes(*tree_, clearFocus);
}

void NoteListPaneViewImpl::ColumnPositionChanged(TreeListColumn* column) {
  if (!column) return;
  // Position 0 belongs to the column with item index 0; another column dropped there is pushed
  // back to 1 before the move is reported.
  if (column->GetPosition() == 0 && tree_->GetColumnCount() > 1 &&
      tree_->GetColumnsInPositionOrder().front() == column && column->GetItemIndex() != 0) {
    column->SetPosition(1);
  }
  const KestrinCore::Uuid* id = GetColumnAttributeId(column);
  if (listener_ && id && !updating_) {
    if (column->IsVisible()) {
      const std::vector<TreeListColumn*> order = tree_->GetColumnsInPositionOrder();
      const TreeListColumn* before = nullptr;
      for (TreeListColumn* each : order) {
        if (each == column) break;
        // Hidden columns are skipped, so the listener hears of the neighbour the user sees: with
        // A, hidden B, then C, moving C reports it as after A. With no visible column ahead it
        // gets the null id.
        if (each->IsVisible()) before = each;
      }
      const KestrinCore::Uuid* afterId = GetColumnAttributeId(before);
      listener_->ColumnMoved(*id, afterId ? *afterId : NullId());
    } else {
      listener_->ColumnHidden(*id);
    }
  }
  UpdateSelectionMode();
}

void NoteListPaneViewImpl::ColumnSizeChanged(TreeListColumn* column) {
  // Reports user resizes of attribute columns, leaving out those made during an update or by
  // SetColumnWidth.
  if (updating_ || applying_ || !listener_ || !GetColumnAttributeId(column)) return;
  listener_->ColumnResized();
}

std::unique_ptr<NoteListPaneViewImpl> CreateNoteListPaneView(TreeList* tree, QWidget* paneControl,
                                                             const ImageList* nodeImages,
                                                             const ImageList* columnImages,
                                                             const ImageList* sortImages,
                                                             double scaleFactor) {
  return std::make_unique<NoteListPaneViewImpl>(tree, paneControl, nodeImages, columnImages,
                                                sortImages, scaleFactor);
}

}  // namespace Kestrin
