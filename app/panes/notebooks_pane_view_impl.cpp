/*
 * Shows the open notebooks, their section groups and sections as one tree and turns what the user
 * does there into calls on a listener. Calls from outside build and change the rows, a parent
 * before its children, and find them again through the data attached to each row. Choices,
 * expansions and drops go the other way, from the tree's callbacks, the view's hooks and the event
 * filter to listener_. While silent_ is set, selection and expansion changes are not reported, so
 * a change made from outside does not echo. Remembered row pointers must be cleared before rows
 * are deleted.
 */
#include "panes/notebooks_pane_view_impl.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <cmath>

#include "base/fragment.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "panes/tree_list_utilities.h"
#include "platform/res_string.h"
#include "sessions/node_data.h"
#include "startup/app.h"
#include "views/drag_objects.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

namespace {

// The pane's narrowest width in design pixels.
constexpr int kMinimumPaneWidth = 120;

// Decides which rows may be dropped on each other: a notebook on a notebook, a section on a
// section. Group rows match nothing, not even another group.
bool SameKind(const TreeListNode* a, const TreeListNode* b) {
  return (IsNotebookNode(a) && IsNotebookNode(b)) || (IsSectionNode(a) && IsSectionNode(b));
}

// The notebook row above a row, the row itself included.
TreeListNode* NotebookOf(TreeListNode* node) {
  // The climb stops at the tree's invisible root, so a row with no notebook above it gives
  // nullptr.
  while (node != nullptr && !node->IsRoot()) {
    if (IsNotebookNode(node)) return node;
    node = node->GetParent();
  }
  return nullptr;
}

}  // namespace

// Puts the row at the given final index among its siblings. With three rows, moving row 0 to index
// 1 makes target 2, and since 3 > 2 the call is MoveTo(parent, 1). Moving row 0 to index 2 makes
// target 3, which is no longer below the count, so the row goes to the end.
void MoveNodeAmongSiblings(TreeListNode* node, unsigned index) {
  TreeListNode* parent = node->GetParent();
  const int cur = node->GetIndex();
  const int wanted = static_cast<int>(index);
  const int target = wanted > cur ? wanted + 1 : wanted;
  const int count = parent->GetCount();
  // Inserting before the row now at target; MoveTo counts after the row left its place.
  if (count > target) {
    node->MoveTo(parent, target > cur ? target - 1 : target);
  } else {
    node->MoveTo(parent, count);
  }
}

// Only the top level is searched, as AddNotebook puts notebooks directly below the root.
TreeListNode* FindNotebookNode(const TreeList& tree, SessionId id) {
  for (int i = 0; i < tree.GetTopCount(); ++i) {
    TreeListNode* node = tree.GetTopItem(i);
    if (const NotebookInfoData* data = GetNotebookInfoData(node))
      if (data->sessionId == id) return node;
  }
  return nullptr;
}

// Each of the widgets except the tree may be null, and the parts that need it are then left out.
// The tree gets its callbacks in any case, so the rows work without a view.
NotebooksPaneViewImpl::NotebooksPaneViewImpl(QToolButton* closeButton, QWidget* header,
                                             QWidget* panel, TreeList* tree, TreeListView* treeView,
                                             QSplitter* splitter, double scale)
    : closeButton_(closeButton),
      header_(header),
      panel_(panel),
      tree_(tree),
      treeView_(treeView),
      splitter_(splitter),
      scale_(scale) {
  if (SharedResources != nullptr)
    tree_->SetImages(SharedResources->NotebookListImageList.GetImages());
  tree_->SetImageSize(Scaled(kSectionRowHeight));
  // Notebooks and sections share one image list. A notebook of colour code 3 takes image 3, a
  // section of the same code takes image kSectionImageOffset + 3. A row of no known kind has no
  // image, given as -1.
  tree_->SetImageCallback([](const TreeListNode* node) {
    if (const NotebookInfoData* notebook = GetNotebookInfoData(node)) return notebook->colourCode;
    if (const SectionInfoData* section = GetSectionInfoData(node))
      return section->colourCode + kSectionImageOffset;
    if (IsSectionGroupNode(node)) return kSectionGroupImage;
    return -1;
  });
  tree_->SetHeightCallback([this](const TreeListNode* node) {
    return Scaled(IsNotebookNode(node) ? kNotebookRowHeight : kSectionRowHeight);
  });
  tree_->SetCellStyleCallback(
      [this](const TreeListNode* node, const TreeListColumn*, TreeList::CellStyle& style) {
        // The same condition as in GetNodeBackground. The two must change together, or a hot row
        // gets the text colour of one state on the background of the other.
        const bool hot = (dragOverInProgress_ && node == dropHighlight_) ||
                         (node == hotNode_ && !dragOverInProgress_ && dragNode_ == nullptr);
        style.backgroundColor = GetNodeBackground(node);
        style.textColor =
            hot ? GetSkinPanelTextColor().ToQColor() : GetSkinContentTextColor().ToQColor();
        // The pane paints its selected rows itself through the background colour, so the tree's
        // own selection look is switched off.
        style.selected = false;
        if (IsNotebookNode(node)) style.font.setPixelSize(Scaled(kNotebookTitleFontPixels));
      });
  tree_->SetSelectionChangedCallback([this] { ReportSelection(); });
  tree_->SetExpandedChangedCallback([this](TreeListNode* node) { OnExpandedChanged(node); });

  if (panel_ != nullptr) panel_->setMinimumWidth(Scaled(kMinimumPaneWidth));
  hoverTimer_.setInterval(kNotesHoverActivationMs);
  // One shot for each start: DragOver starts the timer anew when the pointer reaches another row,
  // and resting on a row activates it once.
  hoverTimer_.setSingleShot(true);
  QObject::connect(&hoverTimer_, &QTimer::timeout, this, [this] { ActivateHoveredNode(); });

  if (treeView_ != nullptr) {
    treeView_->setHeaderHidden(true);
    treeView_->setRootIsDecorated(true);
    // A double click is given a meaning of its own in eventFilter, so it must not also open or
    // close the row.
    treeView_->setExpandsOnDoubleClick(false);
    treeView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The one column is as wide as the pane: a caption is cut only where the pane ends.
    treeView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treeView_->setTextElideMode(Qt::ElideRight);
    treeView_->header()->setStretchLastSection(true);
    treeView_->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Without tracking, moves arrive only while a button is down, and neither the hot row nor the
    // tooltip would follow the pointer.
    treeView_->setMouseTracking(true);
    treeView_->viewport()->setMouseTracking(true);
    treeView_->installEventFilter(this);
    treeView_->viewport()->installEventFilter(this);
    treeView_->SetDragMoveHook([this](QDragMoveEvent* event, const TreeListHitInfo&) {
      const QMimeData* data = event->mimeData();
      // Only a drag started by this very view counts as internal. A row dragged from another
      // window's pane has the same format but another source, and dragNode_ says nothing about it,
      // so it is passed on as no row at all.
      const bool internal = event->source() == treeView_->viewport() &&
                            data->hasFormat(QString::fromLatin1(kNotebookNodeMimeType));
      const DragOverResult result = DragOver(internal ? dragNode_ : nullptr,
                                             IsNotesDragObject(data), event->position().toPoint());
      if (result.accepted) event->setDropAction(result.copy ? Qt::CopyAction : Qt::MoveAction);
      return result.accepted;
    });
    treeView_->SetDropHook([this](QDropEvent* event, const TreeListHitInfo&) {
      const QMimeData* data = event->mimeData();
      const bool internal = event->source() == treeView_->viewport() &&
                            data->hasFormat(QString::fromLatin1(kNotebookNodeMimeType));
      Drop(internal ? dragNode_ : nullptr, IsNotesDragObject(data), event->position().toPoint());
    });
    treeView_->SetDragLeaveHook([this] { EndDrag(); });
    dropLine_ = std::make_unique<SimpleDragFeedbackPainter>(
        treeView_, GetSkinAccentColor().ToQColor(), scale_);
  }
  if (header_ != nullptr) header_->installEventFilter(this);
  if (closeButton_ != nullptr)
    QObject::connect(closeButton_, &QToolButton::clicked, this, [this] {
      if (listener_ != nullptr) listener_->OnClosePane();
    });
  if (splitter_ != nullptr)
    QObject::connect(splitter_, &QSplitter::splitterMoved, this, [this] {
      // The header is no part of the splitter's layout, so its width is set after the panel's on
      // each move. The listener gets the width with the scale taken out, the form in which SetSize
      // and SetWidth take it back.
      if (header_ != nullptr && panel_ != nullptr) header_->setFixedWidth(panel_->width());
      if (listener_ != nullptr && panel_ != nullptr)
        listener_->OnWidthChanged(UnscaledFragmentSize(panel_->width(), scale_));
    });
}

NotebooksPaneViewImpl::~NotebooksPaneViewImpl() {
  // Cleared first, so that a callback still fired during the teardown reports to nobody.
  listener_ = nullptr;
  dropLine_.reset();
  if (treeView_ != nullptr) {
    // The filters, hooks and callbacks all lead to this object, while the widgets and the tree can
    // go on living after it. Each one set in the constructor is therefore taken back here. The
    // signal connections need no such step: they end with their context object.
    treeView_->removeEventFilter(this);
    treeView_->viewport()->removeEventFilter(this);
    treeView_->SetDragMoveHook(nullptr);
    treeView_->SetDropHook(nullptr);
    treeView_->SetDragLeaveHook(nullptr);
  }
  if (header_ != nullptr) header_->removeEventFilter(this);
  tree_->SetSelectionChangedCallback(nullptr);
  tree_->SetExpandedChangedCallback(nullptr);
  tree_->SetCellStyleCallback(nullptr);
  tree_->SetHeightCallback(nullptr);
  tree_->SetImageCallback(nullptr);
}

int NotebooksPaneViewImpl::Scaled(int pixels) const {
  // Rounds to the nearest pixel, halves away from zero: 25 at a scale of 1.5 is 37.5 and becomes
  // 38.
  return static_cast<int>(std::lround(pixels * scale_));
}

// Asks whether the panel itself was hidden, not whether it is on screen. In a window that has not
// been shown yet the pane still counts as visible.
bool NotebooksPaneViewImpl::IsVisible() const { return panel_ != nullptr && !panel_->isHidden(); }

void NotebooksPaneViewImpl::SetVisible(bool visible) {
  // Handle 1 is the one between the splitter's first two widgets. It goes with the panel, or a
  // grip would be left with nothing to size.
  if (splitter_ != nullptr && splitter_->handle(1) != nullptr)
    splitter_->handle(1)->setVisible(visible);
  if (header_ != nullptr) header_->setVisible(visible);
  if (panel_ != nullptr) panel_->setVisible(visible);
}

std::optional<int> NotebooksPaneViewImpl::GetSize() const {
  if (panel_ == nullptr) return std::nullopt;
  return UnscaledFragmentSize(panel_->width(), scale_);
}

// Takes a size without the scale. No value from FragmentWidthToApply means there is nothing to
// apply, and the layout is left as it is.
void NotebooksPaneViewImpl::SetSize(int size) {
  if (panel_ == nullptr) return;
  if (const std::optional<int> width = FragmentWidthToApply(size, scale_, panel_->width())) {
    if (splitter_ != nullptr && splitter_->indexOf(panel_) == 0) {
      QList<int> sizes = splitter_->sizes();
      if (sizes.size() >= 2) {
        // What the panel gains, its neighbour loses, so the sum stays the same and the splitter
        // has no reason to spread the sizes anew.
        sizes[1] += sizes[0] - *width;
        sizes[0] = *width;
        splitter_->setSizes(sizes);
      }
    }
    panel_->resize(*width, panel_->height());
  }
}

// Unlike SetSize, this applies the width without asking FragmentWidthToApply. A width of 200 at a
// scale of 1.5 is 300 pixels, and splitter sizes of 240 and 760 become 300 and 700.
void NotebooksPaneViewImpl::SetWidth(int width) {
  if (panel_ == nullptr) return;
  const int scaled = Scaled(width);
  if (splitter_ != nullptr && splitter_->indexOf(panel_) == 0) {
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() >= 2) {
      sizes[1] += sizes[0] - scaled;
      sizes[0] = scaled;
      splitter_->setSizes(sizes);
    }
  }
  panel_->resize(scaled, panel_->height());
  // Setting sizes from code does not send splitterMoved, so the handler that keeps the header in
  // step does not run and the header is set here.
  if (header_ != nullptr) header_->setFixedWidth(scaled);
}

void NotebooksPaneViewImpl::RefreshColors() {
  if (treeView_ == nullptr) return;
  // The painter is given its colour when it is made, so a new skin needs a new painter. The rows
  // read the skin's colours each time they are styled and need only a repaint.
  dropLine_ = std::make_unique<SimpleDragFeedbackPainter>(treeView_,
                                                          GetSkinAccentColor().ToQColor(), scale_);
  treeView_->viewport()->update();
}

TreeListNode* NotebooksPaneViewImpl::FindNotebook(SessionId id) const {
  return FindNotebookNode(*tree_, id);
}

// Searches the rows of all notebooks, since a view id comes without its notebook. The first match
// wins, so view ids have to be unique across the whole tree.
TreeListNode* NotebooksPaneViewImpl::FindSection(int viewId) const {
  for (TreeListNode* node = tree_->GetFirstNode(); node != nullptr; node = node->GetNext())
    if (const SectionInfoData* data = GetSectionInfoData(node))
      if (data->viewId == viewId) return node;
  return nullptr;
}

// Finds the row below which a child of the given group belongs. The notebook row stands for its
// root group, so that group's id gives the notebook itself and top-level sections hang directly
// below it.
TreeListNode* NotebooksPaneViewImpl::FindParent(SessionId id,
                                                const KestrinCore::Uuid& groupId) const {
  TreeListNode* notebook = FindNotebook(id);
  if (notebook == nullptr) return nullptr;
  if (UuidEquals(GetNotebookInfoData(notebook)->sectionGroupId.Get(), groupId)) return notebook;
  // The first row after the notebook's subtree, or null for the last notebook. The walk stops
  // there, so a group of another notebook is never returned.
  TreeListNode* end = notebook->GetLastDescendant()->GetNext();
  for (TreeListNode* node = notebook->GetNext(); node != nullptr && node != end;
       node = node->GetNext())
    if (const SectionGroupInfoData* data = GetSectionGroupInfoData(node))
      if (UuidEquals(data->sectionGroupId.Get(), groupId)) return node;
  return nullptr;
}

// Takes a point in the viewport's coordinates. Empty space below the rows gives nullptr, and so
// does a pane without a view.
TreeListNode* NotebooksPaneViewImpl::NodeAt(const QPoint& point) const {
  if (treeView_ == nullptr) return nullptr;
  const QModelIndex index = treeView_->indexAt(point);
  return index.isValid() ? tree_->NodeFromIndex(index) : nullptr;
}

void NotebooksPaneViewImpl::AddNotebook(SessionId id, const QString& title,
                                        const KestrinCore::Uuid& rootGroupId, const QString& hint,
                                        Color color, int colorCode) {
  // The new row goes to the end of the list; a different place is reached with MoveNotebook.
  TreeListNode* node = tree_->GetRoot()->AddChild();
  node->SetText(title);
  // Until the data is attached, FindNotebook cannot find the row, so its groups and sections can
  // be added only after this call.
  SetNodeData(node, std::make_unique<NotebookInfoData>(id, rootGroupId, hint, color, colorCode));
}

void NotebooksPaneViewImpl::AddSectionGroup(SessionId id, const KestrinCore::Uuid& groupId,
                                            const QString& title,
                                            const KestrinCore::Uuid& parentGroupId) {
  TreeListNode* parent = FindParent(id, parentGroupId);
  // The parent must be in the tree already. A group told before its parent group is skipped
  // without a word, and whatever belongs into it would be skipped as well.
  if (parent == nullptr) return;
  TreeListNode* node = parent->AddChild();
  node->SetText(title);
  SetNodeData(node, std::make_unique<SectionGroupInfoData>(groupId));
}

void NotebooksPaneViewImpl::AddSection(SessionId id, int viewId, const QString& title,
                                       const KestrinCore::Uuid& parentGroupId, const QString& hint,
                                       Color color, int colorCode) {
  TreeListNode* parent = FindParent(id, parentGroupId);
  if (parent == nullptr) return;
  TreeListNode* node = parent->AddChild();
  node->SetText(title);
  SetNodeData(node, std::make_unique<SectionInfoData>(viewId, hint, color, colorCode));
}

void NotebooksPaneViewImpl::SetNotebookTitle(SessionId id, const QString& title) {
  if (TreeListNode* node = FindNotebook(id)) node->SetText(title);
}

void NotebooksPaneViewImpl::SetNotebookHint(SessionId id, const QString& hint) {
  // Needs no repaint: the hint is read from the row's data when the pointer next moves.
  if (TreeListNode* node = FindNotebook(id)) GetNotebookInfoData(node)->hint = hint;
}

void NotebooksPaneViewImpl::SetNotebookColor(SessionId id, Color color, int colorCode) {
  TreeListNode* node = FindNotebook(id);
  if (node == nullptr) return;
  NotebookInfoData* data = GetNotebookInfoData(node);
  data->colour = color;
  data->colourCode = colorCode;
  // The image callback reads the colour code while painting, and the tree does not know that the
  // data has changed, so the repaint is asked for here.
  if (treeView_ != nullptr) treeView_->viewport()->update();
}

void NotebooksPaneViewImpl::UpdateSection(int viewId, const QString& title, Color color,
                                          int colorCode) {
  TreeListNode* node = FindSection(viewId);
  if (node == nullptr) return;
  node->SetText(title);
  SectionInfoData* data = GetSectionInfoData(node);
  data->colour = color;
  data->colourCode = colorCode;
}

// A moved row's expanded state is told again; that is no user's expansion.
void NotebooksPaneViewImpl::MoveNotebook(SessionId id, unsigned index) {
  TreeListNode* node = FindNotebook(id);
  if (node == nullptr) return;
  const bool wasSilent = silent_;
  silent_ = true;
  MoveNodeAmongSiblings(node, index);
  silent_ = wasSilent;
}

void NotebooksPaneViewImpl::MoveSection(int viewId, unsigned index) {
  TreeListNode* node = FindSection(viewId);
  if (node == nullptr) return;
  const bool wasSilent = silent_;
  silent_ = true;
  MoveNodeAmongSiblings(node, index);
  silent_ = wasSilent;
}

void NotebooksPaneViewImpl::RemoveNotebook(SessionId id) {
  if (TreeListNode* node = FindNotebook(id)) {
    // These pointers may lead to the row or to one below it. They are all cleared before the
    // deletion, as a later mouse move, repaint or drop would otherwise use a row that is gone. In
    // a running drag the drop then finds no dragged row and does nothing.
    dropHighlight_ = hotNode_ = dragNode_ = pressNode_ = nullptr;
    node->Delete();
  }
}

void NotebooksPaneViewImpl::RemoveSection(int viewId) {
  if (TreeListNode* node = FindSection(viewId)) {
    dropHighlight_ = hotNode_ = dragNode_ = pressNode_ = nullptr;
    node->Delete();
  }
}

void NotebooksPaneViewImpl::ClearNotebook(SessionId id) {
  // Only the children go. The notebook's row keeps its place and its data, so new sections can be
  // added below it at once.
  if (TreeListNode* node = FindNotebook(id)) {
    dropHighlight_ = hotNode_ = dragNode_ = pressNode_ = nullptr;
    node->DeleteChildren();
  }
}

bool NotebooksPaneViewImpl::IsNotebookExpanded(SessionId id) {
  TreeListNode* node = FindNotebook(id);
  return node != nullptr && node->IsExpanded();
}

void NotebooksPaneViewImpl::SetNotebookExpanded(SessionId id, bool expanded) {
  TreeListNode* node = FindNotebook(id);
  if (node == nullptr) return;
  // The listener is told only of expansions that come from the user. The former value is put back,
  // not false, so a call made inside another silent step does not end that step's silence.
  const bool wasSilent = silent_;
  silent_ = true;
  node->SetExpanded(expanded);
  silent_ = wasSilent;
}

bool NotebooksPaneViewImpl::IsNotebookAt(const QPoint& point) {
  return IsNotebookNode(NodeAt(point));
}

bool NotebooksPaneViewImpl::IsSectionAt(const QPoint& point) {
  return IsSectionNode(NodeAt(point));
}

// Makes the row the only selected and focused one without telling the listener.
void NotebooksPaneViewImpl::SelectSilently(TreeListNode* node) {
  const bool wasSilent = silent_;
  silent_ = true;
  tree_->BeginUpdate();
  tree_->ClearSelection();
  node->SetSelected(true);
  node->SetFocused(true);
  // The tree holds its change event back until the bracket closes, so the bracket has to end while
  // silent_ is still set.
  tree_->EndUpdate();
  silent_ = wasSilent;
  if (treeView_ != nullptr) treeView_->viewport()->update();
}

void NotebooksPaneViewImpl::SelectNotebook(SessionId id) {
  TreeListNode* node = FindNotebook(id);
  if (node == nullptr) return;
  tree_->SetFocusedNode(nullptr);
  SelectSilently(node);
}

void NotebooksPaneViewImpl::SelectSection(int viewId) {
  TreeListNode* node = FindSection(viewId);
  if (node == nullptr) return;
  // The tree shows a selected row by expanding its parents; the pane keeps them as the user
  // left them.
  collapseAfterExpand_ = !node->AreAncestorsExpanded();
  // The closed ancestors are noted before the selection opens them. If "Alpha" is open and its
  // group "Projects" closed, choosing "Garden" in it opens "Projects", and only "Projects" is
  // closed again afterwards.
  std::vector<TreeListNode*> collapsed;
  for (TreeListNode* parent = node->GetParent(); parent != nullptr && !parent->IsRoot();
       parent = parent->GetParent())
    if (!parent->IsExpanded()) collapsed.push_back(parent);
  SelectSilently(node);
  const bool wasSilent = silent_;
  silent_ = true;
  for (TreeListNode* parent : collapsed) parent->SetExpanded(false);
  silent_ = wasSilent;
  collapseAfterExpand_ = false;
}

// Chooses the notebook after the given one, or the one before it if that is the last. The
// neighbour is found from the notebook's own row, so the call has to come before RemoveNotebook.
// With a single notebook nothing changes.
void NotebooksPaneViewImpl::SelectNeighbourNotebook(SessionId id) {
  if (listener_ == nullptr) return;
  TreeListNode* node = FindNotebook(id);
  if (node == nullptr) return;
  TreeListNode* neighbour = node->GetNextSibling();
  if (neighbour == nullptr) neighbour = node->GetPrevSibling();
  if (neighbour == nullptr) return;
  tree_->BeginUpdate();
  // silent_ is left alone here, unlike in SelectSilently, because the listener is meant to hear of
  // the new choice.
  tree_->ClearSelection();
  neighbour->SetSelected(true);
  neighbour->SetFocused(true);
  tree_->EndUpdate();
  // Inside the update bracket of a batch the tree holds its change event back; the choice is
  // the user's all the same.
  if (tree_->IsUpdating()) ReportSelection();
}

SessionId NotebooksPaneViewImpl::GetSelectedNotebookId() {
  TreeListNode* node = tree_->GetSelectionCount() > 0 ? tree_->GetSelection(0) : nullptr;
  if (node == nullptr) return 0;
  if (const NotebookInfoData* data = GetNotebookInfoData(node)) return data->sessionId;
  if (const NotebookInfoData* parent = GetNotebookInfoData(node->GetParent()))
    return parent->sessionId;
  return 0;
}

void NotebooksPaneViewImpl::ReportSelection() {
  // Clearing the selection fires the callback too. The count is 0 then, and the moment between the
  // old row and the new one is not reported.
  if (silent_ || listener_ == nullptr || tree_->GetSelectionCount() == 0) return;
  TreeListNode* node = tree_->GetSelection(0);
  // A selected group row is neither of the two kinds and reports nothing, so the window keeps its
  // active view.
  if (const NotebookInfoData* notebook = GetNotebookInfoData(node)) {
    if (notebook->sessionId != 0) listener_->OnNotebookSelected(notebook->sessionId);
  } else if (const SectionInfoData* section = GetSectionInfoData(node)) {
    if (section->viewId != 0) listener_->OnSectionSelected(section->viewId);
  }
}

void NotebooksPaneViewImpl::OnExpandedChanged(TreeListNode* node) {
  if (silent_) return;
  if (node->IsExpanded() && collapseAfterExpand_) {
    collapseAfterExpand_ = false;
    silent_ = true;
    node->SetExpanded(false);
    silent_ = false;
    return;
  }
  // Only notebooks have an expansion the listener hears about; opening a group stays within this
  // tree.
  const NotebookInfoData* data = GetNotebookInfoData(node);
  if (data == nullptr || listener_ == nullptr) return;
  if (node->IsExpanded())
    listener_->OnNotebookExpanded(data->sessionId);
  else
    listener_->OnNotebookCollapsed(data->sessionId);
}

// Tells whether a row is marked as current: it is selected, it is the direct parent of the focused
// row, or the listener names its section as the active one. The last test marks the active section
// even when the selection stands elsewhere.
bool NotebooksPaneViewImpl::IsHighlighted(const TreeListNode* node) {
  if (node == nullptr) return false;
  if (node->IsSelected()) return true;
  const TreeListNode* focused = tree_->GetFocusedNode();
  if (focused != nullptr && focused->GetParent() == node) return true;
  const SectionInfoData* section = GetSectionInfoData(node);
  return section != nullptr && listener_ != nullptr && listener_->IsActiveSection(section->viewId);
}

QColor NotebooksPaneViewImpl::GetNodeBackground(const TreeListNode* node) {
  // During a drag over the pane only the drop target is hot. The hover row counts again once
  // neither a drag over the pane nor one of its own rows is under way.
  const bool hot = (dragOverInProgress_ && node == dropHighlight_) ||
                   (node == hotNode_ && !dragOverInProgress_ && dragNode_ == nullptr);
  if (hot) return GetSkinSelectionColor().ToQColor();
  if (IsHighlighted(node)) return GetSkinNotebookPaneColor().ToQColor();
  return GetSkinLayoutControlColor().ToQColor();
}

// Answers whether the row under the pointer takes the drag and shows it. Dragged notes are never
// accepted, they only start the hover timer; a dragged row gets a drop line when its target fits.
NotebooksPaneViewImpl::DragOverResult NotebooksPaneViewImpl::DragOver(TreeListNode* dragged,
                                                                      bool notes,
                                                                      const QPoint& point) {
  dragOverInProgress_ = true;
  const bool internal = dragged != nullptr;
  if (!internal && !notes) return {};
  TreeListNode* hit = NodeAt(point);
  if (notes) {
    // Started again only when the row changes. Moves within one row let the time run on, or a hand
    // that is not quite still would never open anything.
    if (hit != dropHighlight_) hoverTimer_.start();
    TreeListNode* before = dropHighlight_;
    dropHighlight_ = hit;
    if (treeView_ != nullptr && before != hit) treeView_->viewport()->update();
    // Held here only to open a destination; the drop goes to a note list.
    return {false, false};
  }
  // A row takes no drop of itself or of another kind, and a selected row takes none at all.
  bool accepted = hit != nullptr && hit != dragged && !hit->IsSelected() && SameKind(dragged, hit);
  if (!accepted) {
    // Painting with no row takes away the line left from the last row that fitted.
    if (dropLine_ != nullptr) dropLine_->Paint(nullptr, 0, 0);
    dropHighlight_ = nullptr;
    if (treeView_ != nullptr) treeView_->viewport()->update();
    return {};
  }
  if (dropLine_ != nullptr) dropLine_->Paint(hit, point.x(), point.y());
  // A target below another parent is marked as a copy, which the drag hook turns into the copy
  // action; among siblings it is a move.
  return {true, hit->GetParent() != dragged->GetParent()};
}

// Serves the leave hook, the drop and the end of StartDrag, so it may run more than once for a
// drag; each step does no harm when repeated.
void NotebooksPaneViewImpl::EndDrag() {
  dropHighlight_ = nullptr;
  dragOverInProgress_ = false;
  hoverTimer_.stop();
  if (dropLine_ != nullptr) dropLine_->Paint(nullptr, 0, 0);
  if (treeView_ != nullptr) treeView_->viewport()->update();
}

void NotebooksPaneViewImpl::Drop(TreeListNode* dragged, bool notes, const QPoint& point) {
  // Comes before all the early returns, so line, highlight and timer are gone whichever way the
  // drop ends.
  EndDrag();
  if (listener_ == nullptr) return;
  TreeListNode* hit = NodeAt(point);
  if (hit == nullptr) return;
  if (notes) {
    if (theApp != nullptr) theApp->ShowInformation(LoadResString(Reconst::ErrorCannotDropItemHere));
    return;
  }
  if (dragged == nullptr || hit == dragged || !SameKind(dragged, hit)) return;
  const QRect cell = treeView_ != nullptr ? treeView_->GetCellRect(hit) : QRect();
  // With a cell from 40 to 59 the middle is 40 + 19 / 2 = 49: a drop at 48 goes before the row,
  // one at 49 after it.
  const bool upper = point.y() < cell.top() + (cell.bottom() - cell.top()) / 2;
  if (const NotebookInfoData* notebook = GetNotebookInfoData(dragged)) {
    const int hitIndex = hit->GetIndex();
    // The index counts the list without the dragged notebook. Dropping 0 on the lower half of 2
    // gives 2 + 1 - 1 = 2; dropping 2 on the upper half of 0 gives 0.
    const int index = hitIndex + (upper ? 0 : 1) - (dragged->GetIndex() < hitIndex ? 1 : 0);
    // The row itself stays where it is: the listener gets the wanted place, and the tree changes
    // through MoveNotebook.
    listener_->OnNotebookDropped(notebook->sessionId, static_cast<unsigned>(std::max(index, 0)));
    return;
  }
  // SameKind has let only two notebooks or two sections through, and notebooks are done with, so
  // both rows hold section data here.
  const int a = GetSectionInfoData(dragged)->viewId;
  const int b = GetSectionInfoData(hit)->viewId;
  TreeListNode* notebook = NotebookOf(hit);
  const SessionId c = notebook != nullptr ? GetNotebookInfoData(notebook)->sessionId : 0;
  // Within one parent the row is moved at once and the listener told afterwards. For a target
  // below another parent nothing moves here; the listener gets both views and the target's
  // notebook.
  if (dragged->GetParent() == hit->GetParent()) {
    TreeListNode* parent = hit->GetParent();
    // The index among the siblings once the dragged row has left its place.
    int index = hit->GetIndex() + (upper ? 0 : 1);
    // Dropping 0 on the upper half of 2 starts at 2 and becomes 1, since the rows behind the
    // dragged one move up. Dropping 2 on the upper half of 1 stays at 1.
    if (dragged->GetIndex() < index) --index;
    const bool wasSilent = silent_;
    silent_ = true;
    dragged->MoveTo(parent, index);
    silent_ = wasSilent;
  }
  if (upper)
    listener_->OnSectionDroppedBefore(a, b, c);
  else
    listener_->OnSectionDroppedAfter(a, b, c);
}

void NotebooksPaneViewImpl::ActivateHoveredNode() {
  hoverTimer_.stop();
  if (treeView_ == nullptr || listener_ == nullptr) return;
  // A timer brings no position, so the row is looked up from where the pointer is now, which may
  // be past the row that started the timer. Over empty space nothing happens.
  TreeListNode* node = NodeAt(treeView_->viewport()->mapFromGlobal(QCursor::pos()));
  if (node == nullptr) return;
  if (const SectionInfoData* section = GetSectionInfoData(node)) {
    // An active section is not chosen a second time when the pointer rests on it.
    if (!listener_->IsActiveSection(section->viewId)) listener_->OnSectionSelected(section->viewId);
  } else if (const NotebookInfoData* notebook = GetNotebookInfoData(node)) {
    listener_->OnNotebookSelected(notebook->sessionId);
  }
}

void NotebooksPaneViewImpl::StartDrag(TreeListNode* node) {
  if (treeView_ == nullptr) return;
  // The drag hooks read the dragged row from here, so it has to be set before exec, which returns
  // only when the drag is over.
  dragNode_ = node;
  auto* drag = new QDrag(treeView_->viewport());
  auto* data = new QMimeData;
  // The hooks look only at the format, not at the bytes. The row itself travels in dragNode_, as
  // it means nothing outside this tree.
  data->setData(QString::fromLatin1(kNotebookNodeMimeType),
                QByteArray::number(QCoreApplication::applicationPid()));
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  // Cleared after exec has handled the drop. While it is set no row is painted as hovered, so
  // EndDrag's repaint follows it.
  dragNode_ = nullptr;
  EndDrag();
}

void NotebooksPaneViewImpl::UpdateHint(const QPoint& point) {
  TreeListNode* node = NodeAt(point);
  QString text;
  if (const NotebookInfoData* notebook = GetNotebookInfoData(node))
    text = notebook->hint;
  else if (const SectionInfoData* section = GetSectionInfoData(node))
    text = section->hint;
  // Repaints only when the pointer has reached another row, not on every move within one.
  if (node != hotNode_) {
    hotNode_ = node;
    treeView_->viewport()->update();
  }
  // Two neighbouring rows with equal hints keep the tooltip that is showing. Over empty space the
  // text is empty and the tooltip is hidden.
  if (node == nullptr || text != hint_) {
    hint_ = text;
    treeView_->setToolTip(text);
    QToolTip::hideText();
  }
}

// Returning true keeps an event from its widget. Presses, releases and plain moves are only noted
// and passed on, so the tree goes on selecting and expanding as usual.
bool NotebooksPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header_ && event->type() == QEvent::MouseButtonDblClick) {
    if (listener_ != nullptr) listener_->OnTogglePane();
    return true;
  }
  if (treeView_ == nullptr) return false;
  if (watched == treeView_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // While a caption is being edited, Escape belongs to the editor and must not close the pane.
    if (key->key() == Qt::Key_Escape && !treeView_->IsEditing()) {
      if (listener_ != nullptr) listener_->OnTogglePane();
      return true;
    }
    return false;
  }
  if (watched != treeView_->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      const QPoint point = mouse->position().toPoint();
      const TreeListHitInfo hit =
          treeView_->HitTest(treeView_->viewport()->mapTo(treeView_, point));
      // A press on the expand button is the user's own expansion.
      if (hit.code == TreeListHitCode::ExpandButton) collapseAfterExpand_ = false;
      // Only remembered here; whether the press becomes a drag is decided by the moves that
      // follow.
      pressNode_ = NodeAt(point);
      pressPoint_ = point;
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint point = mouse->position().toPoint();
      // A drag needs the left button held, a row under the press and the system's drag distance,
      // counted as the sum of both directions: 3 across and 4 down count as 7. Group rows cannot
      // be dragged.
      if ((mouse->buttons() & Qt::LeftButton) && pressNode_ != nullptr &&
          (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance() &&
          (IsNotebookNode(pressNode_) || IsSectionNode(pressNode_))) {
        TreeListNode* node = pressNode_;
        // Cleared before the drag starts, because the drag may swallow the button's release and a
        // later move would then start a second one.
        pressNode_ = nullptr;
        StartDrag(node);
        return true;
      }
      UpdateHint(point);
      break;
    }
    case QEvent::MouseButtonRelease:
      pressNode_ = nullptr;
      break;
    case QEvent::MouseButtonDblClick: {
      // The selected row counts, not the one under the pointer. Only a section consumes the double
      // click; for other rows it goes on to the view.
      TreeListNode* node = tree_->GetSelectionCount() > 0 ? tree_->GetSelection(0) : nullptr;
      if (const SectionInfoData* section = GetSectionInfoData(node)) {
        if (listener_ != nullptr) listener_->OnSectionDoubleClicked(section->viewId);
        return true;
      }
      break;
    }
    case QEvent::Leave:
      // No move arrives once the pointer is outside, so the last hovered row would stay lit
      // without this.
      if (hotNode_ != nullptr) {
        hotNode_ = nullptr;
        treeView_->viewport()->update();
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace Kestrin
