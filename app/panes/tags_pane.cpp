#include "panes/tags_pane.h"

#include <QAction>
#include <QAnyStringView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "api/core_values.h"
#include "api/mixins.h"
#include "api/string.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/main_window_role.h"
#include "commands/window_popups.h"
#include "interop/color_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "interop/interface_cast.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/node_data.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/tag_lineage.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/drag_objects.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

constexpr int kNameColumn = 0;
constexpr int kCountColumn = 1;
constexpr int kTagImage = 4;

const KestrinCore::DomainEventKind kTagsPaneKinds[] = {
    KestrinCore::DomainEventKind::NoteChanged, KestrinCore::DomainEventKind::NoteRemoved,
    KestrinCore::DomainEventKind::TagAdded, KestrinCore::DomainEventKind::TagChanged,
    KestrinCore::DomainEventKind::TagRemoved};

const KestrinCore::Uuid& NodeTagId(const TreeListNode* node) {
  const KestrinCore::Uuid* id = node != nullptr ? GetNodeUuid(node) : nullptr;
  return id != nullptr ? *id : *GetNullUuid();
}

Options* PaneOptions() { return GetOptions(); }

uint32_t HashOf(const KestrinCore::Uuid& id) {
  const auto* hashed = InterfaceCast<KestrinCore::HashCodeProvider>(id);
  return hashed != nullptr ? hashed->GetHashCode() : 0;
}

}  // namespace

// A tag row's id with its note count, and the id's hash code for the rows' index.
class TagNodeData final : public UuidNodeData {
 public:
  TagNodeData(const KestrinCore::Uuid& id, int count)
      : UuidNodeData(id), count_(count), hash_(HashOf(*GetId())) {}
  int GetCount() const { return count_; }
  void SetCount(int count) { count_ = count; }
  uint32_t GetHash() const { return hash_; }

 private:
  int count_;
  uint32_t hash_;
};

// --- the view ---

TagsPaneViewImpl::TagsPaneViewImpl(const TagsPaneControls& controls)
    : controls_(controls), tree_(std::make_unique<TreeList>()) {
  tree_->CreateColumn(QStringLiteral("Tag"));
  tree_->CreateColumn(QStringLiteral("Count"));
  tree_->SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    if (column == tree_->GetColumn(kCountColumn)) return QString::number(GetCount(node));
    return node->GetText();
  });
  tree_->SetImageCallback([](const TreeListNode*) { return kTagImage; });
  tree_->SetCellStyleCallback([this](const TreeListNode* node, const TreeListColumn*,
                                     TreeList::CellStyle& style) {
    // A tag no note outside the trash and the templates carries is written dimmed.
    if (GetCount(node) != 0 || style.selected) return;
    const QColor background = style.backgroundColor.isValid()
                                  ? style.backgroundColor
                                  : QApplication::palette().color(QPalette::Base);
    style.textColor =
        EnsureColorContrast(GetSkinDisabledTextColor(), Color::FromQColor(background)).ToQColor();
  });
  tree_->SetCanSelectCallback([this](const TreeListNode* node) { return CanSelect(node); });
  tree_->SetSelectionChangedCallback([this] {
    if (!updating_ && listener_ != nullptr) listener_->OnSelectionChanged(SelectedIds());
  });
  tree_->SetFocusedNodeChangedCallback([this](TreeListNode* node) {
    if (listener_ != nullptr) listener_->OnFocusedTagChanged(NodeTagId(node));
  });
  QWidget* parent = controls_.content != nullptr ? controls_.content : controls_.dockSite;
  treeView_ = tree_->CreateView(parent);
  treeView_->setObjectName(QStringLiteral("TagsList"));
  treeView_->setHeaderHidden(true);
  treeView_->setRootIsDecorated(false);
  treeView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  treeView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  treeView_->setContextMenuPolicy(Qt::DefaultContextMenu);
  if (parent != nullptr) {
    auto* layout = qobject_cast<QVBoxLayout*>(parent->layout());
    if (layout == nullptr && parent->layout() == nullptr) {
      layout = new QVBoxLayout(parent);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    if (layout != nullptr) layout->addWidget(treeView_, 1);
    newTagButton_ = new QPushButton(QStringLiteral("New Tag"), parent);
    newTagButton_->setObjectName(QStringLiteral("NewTagButton"));
    newTagButton_->setFlat(true);
    if (layout != nullptr) layout->addWidget(newTagButton_);
    if (QAction* action = controls_.newTagAction) {
      // The button keeps its caption and follows the action's state.
      parent->addAction(action);
      newTagButton_->setEnabled(action->isEnabled());
      QObject::connect(action, &QAction::changed, newTagButton_, [button = newTagButton_, action] {
        button->setEnabled(action->isEnabled());
      });
      QObject::connect(newTagButton_, &QPushButton::clicked, action, &QAction::trigger);
    } else {
      newTagButton_->setEnabled(false);
    }
  }
  treeView_->installEventFilter(this);
  treeView_->viewport()->installEventFilter(this);
  if (controls_.dockSite != nullptr) controls_.dockSite->installEventFilter(this);
  treeView_->SetDragMoveHook([this](QDragMoveEvent* event, const TreeListHitInfo& hit) {
    const std::optional<QStringList> tags = ReadTagDrag(event->mimeData());
    const bool accepted = listener_ != nullptr && tags && CanDropOn(*tags, hit.node);
    if (dropTarget_ != hit.node || dropAccepted_ != accepted) treeView_->viewport()->update();
    dropTarget_ = hit.node;
    dropAccepted_ = accepted;
    return accepted;
  });
  treeView_->SetDropHook([this](QDropEvent* event, const TreeListHitInfo& hit) {
    dropAccepted_ = false;
    dropTarget_ = nullptr;
    treeView_->viewport()->update();
    if (const std::optional<QStringList> tags = ReadTagDrag(event->mimeData()))
      DropOn(*tags, hit.node);
  });
  treeView_->SetDragLeaveHook([this] {
    dropAccepted_ = false;
    dropTarget_ = nullptr;
    treeView_->viewport()->update();
  });
  treeView_->SetPaintHook([this](QPainter& painter) {
    if (!dropAccepted_ || dropTarget_ == nullptr) return;
    painter.setPen(QPen(GetSkinAccentColor().ToQColor(), 2));
    painter.drawRect(treeView_->GetRowRect(dropTarget_).adjusted(1, 1, -1, -1));
  });
  QObject::connect(treeView_, &QAbstractItemView::doubleClicked, this, [this] {
    if (listener_ != nullptr) listener_->OnShowNotes();
  });
}

TagsPaneViewImpl::~TagsPaneViewImpl() {
  tree_->SetSelectionChangedCallback({});
  tree_->SetFocusedNodeChangedCallback({});
  tree_->SetCanSelectCallback({});
  if (controls_.dockSite != nullptr) controls_.dockSite->removeEventFilter(this);
  delete treeView_;
}

bool TagsPaneViewImpl::IsVisible() const {
  return controls_.dockSite != nullptr && !controls_.dockSite->isHidden();
}

void TagsPaneViewImpl::SetVisible(bool visible) {
  if (controls_.dockSite == nullptr || visible == IsVisible()) return;
  controls_.dockSite->setVisible(visible);
  if (visible && controls_.arrangePanes) controls_.arrangePanes();
}

std::optional<int> TagsPaneViewImpl::GetSize() const {
  if (controls_.dockSite == nullptr) return std::nullopt;
  return UnscaledFragmentSize(controls_.dockSite->width(), controls_.scale);
}

void TagsPaneViewImpl::SetSize(int size) {
  if (controls_.dockSite == nullptr) return;
  if (const std::optional<int> width =
          FragmentWidthToApply(size, controls_.scale, controls_.dockSite->width()))
    controls_.dockSite->resize(*width, controls_.dockSite->height());
}

void TagsPaneViewImpl::ShowEmptyMessage(const QString& text) {
  emptyMessage_ = text;
  Clear();
}

void TagsPaneViewImpl::Clear() {
  if (updating_) StartRebuild();
  rows_.clear();
  pending_.clear();
  shown_.clear();
  tree_->Clear();
  hasNested_ = false;
}

void TagsPaneViewImpl::BeginUpdate() {
  updating_ = true;
  pending_.clear();
  repeated_ = 0;
  repeatedCounts_.clear();
  repeatedCounts_.reserve(shown_.size());
  // The tags are compared with the rows shown as they come; with no rows they make new ones.
  repeating_ = !shown_.empty();
  if (!repeating_) Clear();
}

void TagsPaneViewImpl::StartRebuild() {
  repeating_ = false;
  if (treeUpdating_) return;
  treeUpdating_ = true;
  tree_->BeginUpdate();
}

void TagsPaneViewImpl::EndUpdate() {
  if (repeating_ && repeated_ == shown_.size()) {
    repeating_ = false;
    ApplyRepeatedCounts();
    updating_ = false;
    return;
  }
  if (repeating_) LeaveRepeating();
  BuildPendingRows();
  treeView_->setRootIsDecorated(hasNested_);
  if (treeUpdating_) {
    treeUpdating_ = false;
    tree_->EndUpdate();
  }
  FitCountColumn();
  updating_ = false;
}

void TagsPaneViewImpl::LeaveRepeating() {
  std::vector<PendingTag> repeated;
  repeated.reserve(repeated_);
  for (size_t i = 0; i < repeated_; ++i) {
    ShownTag& shown = shown_[i];
    PendingTag tag{shown.node->GetText(),
                   std::make_unique<TagNodeData>(*shown.data->GetId(), repeatedCounts_[i]),
                   std::move(shown.parentId), 0};
    if (tag.parentId) tag.parentHash = HashOf(*tag.parentId);
    repeated.push_back(std::move(tag));
  }
  StartRebuild();
  rows_.clear();
  shown_.clear();
  tree_->Clear();
  hasNested_ = false;
  for (PendingTag& tag : repeated) QueueTag(std::move(tag));
}

void TagsPaneViewImpl::ApplyRepeatedCounts() {
  for (size_t i = 0; i < shown_.size(); ++i) {
    const ShownTag& shown = shown_[i];
    if (shown.data->GetCount() == repeatedCounts_[i]) continue;
    shown.data->SetCount(repeatedCounts_[i]);
    tree_->NodeCellsChanged(shown.node);
  }
  FitCountColumn();
}

void TagsPaneViewImpl::FitCountColumn() {
  // The widest count text of every row, also of collapsed ones and past the first thousand that
  // the view's own fitting looks at; rows of one count are measured once.
  std::unordered_map<int, const TreeListNode*> byCount;
  for (const ShownTag& shown : shown_) byCount.emplace(shown.data->GetCount(), shown.node);
  int width = 0;
  for (const auto& [count, node] : byCount)
    width = std::max(width,
                     treeView_->sizeHintForIndex(tree_->IndexFromNode(node, kCountColumn)).width());
  treeView_->setColumnWidth(kCountColumn, width);
}

void TagsPaneViewImpl::AddTag(const KestrinCore::String& name, const KestrinCore::Uuid& tagId,
                              const KestrinCore::Uuid& parentId, int noteCount) {
  emptyMessage_.clear();
  if (repeating_) {
    const ShownTag* shown = repeated_ < shown_.size() ? &shown_[repeated_] : nullptr;
    const QUtf8StringView text(name.c_str(), static_cast<qsizetype>(name.GetSize()));
    if (shown != nullptr && UuidEquals(*shown->data->GetId(), tagId) &&
        (shown->parentId ? !parentId.IsNull() && UuidEquals(*shown->parentId, parentId)
                         : parentId.IsNull()) &&
        QAnyStringView::equal(shown->node->GetText(), text)) {
      repeatedCounts_.push_back(noteCount);
      ++repeated_;
      return;
    }
    LeaveRepeating();
  }
  PendingTag tag{ToUnicodeString(name), std::make_unique<TagNodeData>(tagId, noteCount), nullptr,
                 0};
  if (!parentId.IsNull()) {
    tag.parentId.reset(CloneUuid(parentId));
    tag.parentHash = HashOf(parentId);
  }
  if (updating_) {
    QueueTag(std::move(tag));
    return;
  }
  TreeListNode* parent = FindTagNode(parentId);
  TreeListNode* node = (parent != nullptr ? parent : tree_->GetRoot())->AddChild();
  if (parent != nullptr) hasNested_ = true;
  node->SetText(tag.name);
  TagNodeData* data = tag.data.get();
  const IdKey key{data->GetId(), data->GetHash()};
  SetNodeData(node, std::move(tag.data));
  AddRow(key, TagRow{node, 0});
  shown_.push_back(ShownTag{node, data, std::move(tag.parentId)});
}

void TagsPaneViewImpl::QueueTag(PendingTag tag) {
  AddRow(IdKey{tag.data->GetId(), tag.data->GetHash()}, TagRow{nullptr, pending_.size()});
  pending_.push_back(std::move(tag));
}

bool TagsPaneViewImpl::IdKeyEqual::operator()(const IdKey& a, const IdKey& b) const {
  return a.hash == b.hash && UuidEquals(*a.id, *b.id);
}

void TagsPaneViewImpl::AddRow(const IdKey& key, const TagRow& row) {
  // A tag listed twice keeps its last row, keyed by the id that row holds.
  const auto [at, added] = rows_.try_emplace(key, row);
  if (added) return;
  rows_.erase(at);
  rows_.emplace(key, row);
}

TreeListNode* TagsPaneViewImpl::FindTagNode(const KestrinCore::Uuid& tagId) const {
  if (tagId.IsNull()) return nullptr;
  const auto found = rows_.find(IdKey{&tagId, HashOf(tagId)});
  return found != rows_.end() ? found->second.node : nullptr;
}

void TagsPaneViewImpl::SelectTag(const KestrinCore::Uuid& tagId) {
  TreeListNode* node = FindTagNode(tagId);
  if (node == nullptr) return;
  const bool wasUpdating = updating_;
  updating_ = true;
  tree_->ClearSelection();
  node->SetSelected(true);
  node->SetFocused(true);
  treeView_->MakeVisible(node);
  updating_ = wasUpdating;
}

bool TagsPaneViewImpl::IsCountVisible() const { return !treeView_->isColumnHidden(kCountColumn); }

void TagsPaneViewImpl::SetCountVisible(bool visible) {
  treeView_->setColumnHidden(kCountColumn, !visible);
}

void TagsPaneViewImpl::ApplySkinColors() {
  if (newTagButton_ != nullptr) {
    QPalette palette = newTagButton_->palette();
    palette.setColor(QPalette::ButtonText, GetSkinContentTextColor().ToQColor());
    newTagButton_->setPalette(palette);
  }
  treeView_->viewport()->update();
}

int TagsPaneViewImpl::GetCount(const TreeListNode* node) const {
  const auto* data = node != nullptr ? dynamic_cast<const TagNodeData*>(node->GetData()) : nullptr;
  return data != nullptr ? data->GetCount() : 0;
}

void TagsPaneViewImpl::BuildPendingRows() {
  if (pending_.empty()) return;
  const size_t count = pending_.size();
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t> parentOf(count, kNone);
  for (size_t i = 0; i < count; ++i) {
    const PendingTag& tag = pending_[i];
    if (!tag.parentId) continue;
    const auto found = rows_.find(IdKey{tag.parentId.get(), tag.parentHash});
    if (found != rows_.end() && found->second.node == nullptr && found->second.pending != i)
      parentOf[i] = found->second.pending;
  }
  // Each tag's children, in the order they were added, as one array sliced by parent.
  std::vector<size_t> firstChild(count + 1, 0);
  for (size_t i = 0; i < count; ++i)
    if (parentOf[i] != kNone) ++firstChild[parentOf[i] + 1];
  for (size_t i = 0; i < count; ++i) firstChild[i + 1] += firstChild[i];
  std::vector<size_t> children(firstChild[count]);
  std::vector<size_t> filled(firstChild.begin(), firstChild.end() - 1);
  for (size_t i = 0; i < count; ++i)
    if (parentOf[i] != kNone) children[filled[parentOf[i]]++] = i;
  std::vector<TreeListNode*> made(count, nullptr);
  std::vector<TagNodeData*> data(count, nullptr);
  const auto make = [&](size_t index, TreeListNode* parent) {
    PendingTag& tag = pending_[index];
    TreeListNode* node = parent->AddChild();
    node->SetText(tag.name);
    data[index] = tag.data.get();
    SetNodeData(node, std::move(tag.data));
    made[index] = node;
    return node;
  };
  std::vector<std::pair<size_t, TreeListNode*>> stack;
  const auto walk = [&](size_t root, TreeListNode* parent) {
    stack.clear();
    stack.emplace_back(root, make(root, parent));
    while (!stack.empty()) {
      const auto [index, node] = stack.back();
      stack.pop_back();
      if (firstChild[index] == firstChild[index + 1]) continue;
      hasNested_ = true;
      for (size_t c = firstChild[index]; c < firstChild[index + 1]; ++c)
        if (made[children[c]] == nullptr) stack.emplace_back(children[c], make(children[c], node));
    }
  };
  for (size_t i = 0; i < count; ++i)
    if (parentOf[i] == kNone) walk(i, tree_->GetRoot());
  // Tags whose parents form a loop (a damaged notebook) still show, at the top.
  for (size_t i = 0; i < count; ++i)
    if (made[i] == nullptr) walk(i, tree_->GetRoot());
  for (auto& [key, row] : rows_)
    if (row.node == nullptr) row.node = made[row.pending];
  shown_.reserve(shown_.size() + count);
  for (size_t i = 0; i < count; ++i)
    shown_.push_back(ShownTag{made[i], data[i], std::move(pending_[i].parentId)});
  pending_.clear();
}

std::vector<AutoUuid> TagsPaneViewImpl::SelectedIds() const {
  std::vector<AutoUuid> ids;
  for (int i = 0; i < tree_->GetSelectionCount(); ++i) {
    const KestrinCore::Uuid& id = NodeTagId(tree_->GetSelection(i));
    if (!id.IsNull()) ids.emplace_back(id);
  }
  return ids;
}

bool TagsPaneViewImpl::CanSelect(const TreeListNode* node) const {
  if (node == nullptr || (node->IsSelected() && tree_->GetSelectionCount() == 1)) return true;
  const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) return true;
  // Multi-selection stays among siblings.
  for (int i = 0; i < tree_->GetSelectionCount(); ++i)
    if (tree_->GetSelection(i)->GetParent() != node->GetParent()) return false;
  return true;
}

bool TagsPaneViewImpl::CanDropOn(const QStringList& tags, TreeListNode* target) const {
  return listener_ != nullptr && !tags.isEmpty() && listener_->CanDropTags(tags, NodeTagId(target));
}

void TagsPaneViewImpl::DropOn(const QStringList& tags, TreeListNode* target) {
  // The tree changes only through the refresh the move causes.
  if (CanDropOn(tags, target)) listener_->MoveTags(tags, NodeTagId(target));
}

void TagsPaneViewImpl::DeleteFocusedTag() {
  TreeListNode* focused = tree_->GetFocusedNode();
  if (focused == nullptr || listener_ == nullptr) return;
  const AutoUuid id(NodeTagId(focused));
  TreeListNode* neighbour = focused->GetLastDescendant()->GetNext();
  if (neighbour == nullptr) neighbour = focused->GetPrev();
  const AutoUuid neighbourId(NodeTagId(neighbour));
  listener_->OnDeleteTag(id.Get());
  if (tree_->GetSelectionCount() == 0 && !neighbourId.Get().IsNull() &&
      FindTagNode(neighbourId.Get()) != nullptr) {
    SelectTag(neighbourId.Get());
    if (listener_ != nullptr) listener_->OnSelectionChanged({neighbourId});
  }
}

void TagsPaneViewImpl::StartDrag() {
  const QStringList paths =
      listener_ != nullptr ? listener_->GetTagPaths(SelectedIds()) : QStringList();
  TagDragControlObject drag(treeView_, paths);
  drag.Execute(Qt::MoveAction | Qt::CopyAction | Qt::LinkAction);
}

void TagsPaneViewImpl::ShowPopup(const QPoint& viewportPos) {
  const TreeListHitInfo hit = treeView_->HitTest(viewportPos);
  QMenu* menu = hit.node != nullptr ? controls_.tagsPopupMenu : controls_.noSelectionPopupMenu;
  if (menu != nullptr) menu->popup(treeView_->viewport()->mapToGlobal(viewportPos));
}

bool TagsPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_.dockSite) {
    if (event->type() == QEvent::Show && listener_ != nullptr) listener_->OnShown();
    return false;
  }
  if (watched == treeView_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool editing = treeView_->IsEditing();
    switch (key->key()) {
      case Qt::Key_Delete:
        DeleteFocusedTag();
        return true;
      case Qt::Key_F2:
        if (listener_ != nullptr) listener_->OnRenameTag(NodeTagId(tree_->GetFocusedNode()));
        return true;
      case Qt::Key_Escape:
        if (editing || listener_ == nullptr) return false;
        listener_->OnClosePane();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (editing || listener_ == nullptr) return false;
        listener_->OnShowNotes();
        return true;
      default:
        return false;
    }
  }
  if (watched == treeView_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_ = mouse->button() == Qt::LeftButton;
        pressPos_ = mouse->position().toPoint();
        return false;
      }
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressed_ && (mouse->position().toPoint() - pressPos_).manhattanLength() >=
                            QApplication::startDragDistance()) {
          pressed_ = false;
          if (tree_->GetSelectionCount() > 0) StartDrag();
          return true;
        }
        return false;
      }
      case QEvent::MouseButtonRelease:
        pressed_ = false;
        return false;
      case QEvent::ContextMenu:
        ShowPopup(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
      default:
        return false;
    }
  }
  return false;
}

// --- the presenter ---

TagsPanePresenter::TagsPanePresenter(TagsPaneView* view, OpenCoreSessions* sessions, Window* window,
                                     WindowPopupVars* popupVars, WindowSession* windowSession,
                                     ApplicationEventDispatcherImpl* application,
                                     CommandExecutor executor)
    : view_(view),
      sessions_(sessions),
      window_(window),
      popupVars_(popupVars),
      windowSession_(windowSession),
      application_(application),
      executor_(std::move(executor)) {
  view_->SetListener(this);
  turnEnd_.setSingleShot(true);
  turnEnd_.setInterval(0);
  QObject::connect(&turnEnd_, &QTimer::timeout, &turnEnd_, [this] {
    refreshedThisTurn_ = false;
    if (!refreshOwed_) return;
    refreshOwed_ = false;
    if (view_->IsVisible()) RefreshTags();
  });
  if (sessions_ != nullptr) sessions_->AddListener(this);
  if (window_ != nullptr) window_->AddListener(this);
  if (windowSession_ != nullptr) windowSession_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  if (const Options* options = PaneOptions()) view_->SetCountVisible(options->GetShowTagsCount());
  view_->ApplySkinColors();
  if (windowSession_ != nullptr) OnWindowSessionChanged(*windowSession_);
  if (window_ != nullptr)
    if (View* active = window_->GetActiveView()) AttachSession(active->GetCoreSessionId());
  RefreshTags();
}

TagsPanePresenter::~TagsPanePresenter() {
  DetachSession();
  if (application_ != nullptr) application_->RemoveListener(this);
  if (windowSession_ != nullptr) windowSession_->RemoveListener(this);
  if (window_ != nullptr) window_->RemoveListener(this);
  if (sessions_ != nullptr) sessions_->RemoveListener(this);
  view_->SetListener(nullptr);
}

void TagsPanePresenter::AttachSession(SessionId id) {
  if (id == currentSessionId_) return;
  DetachSession();
  if (sessions_ == nullptr || !sessions_->Contains(id)) return;
  currentSessionId_ = id;
  accessor_.SetCoreSession(sessions_->GetById(id));
  for (KestrinCore::DomainEventKind kind : kTagsPaneKinds)
    accessor_.GetDomainEvents()->AddListener(kind, this);
}

void TagsPanePresenter::DetachSession() {
  if (accessor_.GetCoreSession() != nullptr)
    for (KestrinCore::DomainEventKind kind : kTagsPaneKinds)
      accessor_.GetDomainEvents()->RemoveListener(kind, this);
  accessor_.SetCoreSession(nullptr);
  currentSessionId_ = 0;
}

void TagsPanePresenter::RefreshTags() {
  ++refreshes_;
  refreshedThisTurn_ = true;
  refreshOwed_ = false;
  turnEnd_.start();
  if (accessor_.GetCoreSession() == nullptr) {
    view_->ShowEmptyMessage(LoadResString(Reconst::NoTagsAvailableMessage));
    return;
  }
  const Options* options = PaneOptions();
  const int order =
      options != nullptr && options->GetTagsOrder() != 0 ? kTagsOrderByCount : kTagsOrderByName;
  const DestroyingPtr<
      KestrinCore::DestroyableList<KestrinCore::EntityValuePair<KestrinCore::Tag*, uint32_t>>>
      tags(accessor_.GetTagRepository()->GetAllWithNoteCounts(order));
  if (!tags || tags->IsEmpty()) {
    view_->ShowEmptyMessage(LoadResString(Reconst::NoTagsAvailableMessage));
    return;
  }
  view_->BeginUpdate();
  const DestroyingPtr<
      KestrinCore::Enumerator<KestrinCore::EntityValuePair<KestrinCore::Tag*, uint32_t>>>
      walk(tags->GetEnumerator());
  while (walk && walk->MoveNext()) {
    const KestrinCore::EntityValuePair<KestrinCore::Tag*, uint32_t> pair = walk->GetCurrent();
    KestrinCore::Tag* tag = pair.entity;
    view_->AddTag(tag->GetName(), tag->GetId(), tag->GetParentId(), static_cast<int>(pair.value));
  }
  view_->EndUpdate();
  view_->SelectTag(focusedTagId_.Get());
}

void TagsPanePresenter::Run(const std::string& id, CommandArgs* args) {
  if (executor_) executor_(id, args);
}

void TagsPanePresenter::OnClosePane() { Run(CommandIds::Window::ToggleTagsPane); }

bool TagsPanePresenter::CanDropTags(const QStringList& tags, const KestrinCore::Uuid& targetId) {
  if (accessor_.GetCoreSession() == nullptr || tags.isEmpty()) return false;
  KestrinCore::TagService* service = accessor_.GetTagService();
  for (const QString& text : tags) {
    KestrinCore::Tag* tag = service->FindByLineage(*ToCoreString(text));
    if (tag == nullptr || !service->CanMove(tag, targetId)) return false;
  }
  return true;
}

QStringList TagsPanePresenter::GetTagPaths(const std::vector<AutoUuid>& tagIds) {
  QStringList paths;
  if (accessor_.GetCoreSession() == nullptr) return paths;
  for (const AutoUuid& id : tagIds)
    if (KestrinCore::Tag* tag = accessor_.GetTagRepository()->Find(id.Get()))
      paths << GetTagLineage(*accessor_.GetEntityManager(), *tag);
  return paths;
}

void TagsPanePresenter::OnShowNotes() { Run(CommandIds::View::ShowNotesForTags); }

void TagsPanePresenter::SetCurrentTagId(const KestrinCore::Uuid& tagId) {
  focusedTagId_ = AutoUuid(tagId);
  view_->SelectTag(tagId);
}

void TagsPanePresenter::OnFocusedTagChanged(const KestrinCore::Uuid& tagId) {
  focusedTagId_ = AutoUuid(tagId);
}

void TagsPanePresenter::OnSelectionChanged(const std::vector<AutoUuid>& tagIds) {
  if (popupVars_ != nullptr) popupVars_->SetTagIds(tagIds);
}

void TagsPanePresenter::OnRenameTag(const KestrinCore::Uuid&) { Run(CommandIds::View::RenameTag); }

void TagsPanePresenter::OnDeleteTag(const KestrinCore::Uuid&) { Run(CommandIds::View::DeleteTag); }

void TagsPanePresenter::MoveTags(const QStringList& tags, const KestrinCore::Uuid& targetId) {
  CoreSession* session = accessor_.GetCoreSession();
  if (session == nullptr) return;
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  std::vector<TagLineageChange> moves;
  {
    ScopedTransaction transaction(session);
    for (const QString& text : tags) {
      KestrinCore::Tag* tag = accessor_.GetTagService()->FindByLineage(*ToCoreString(text));
      if (tag == nullptr) continue;
      moves.push_back(MoveTag(manager, *tag, targetId));
    }
    if (moves.empty()) {
      transaction.Abandon();
      return;
    }
    transaction.CommitWithUndo(CommandIds::View::MoveTag, QString());
  }
  for (const TagLineageChange& move : moves) {
    TagLineageChangeCommandArgs args(move.oldLineage, move.newLineage);
    Run(CommandIds::View::UpdateNoteListTagFilters, &args);
  }
}

void TagsPanePresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                      const KestrinCore::DomainEventArgs&) {
  if (!view_->IsVisible()) return;
  const bool noteEvent = kind == KestrinCore::DomainEventKind::NoteChanged ||
                         kind == KestrinCore::DomainEventKind::NoteRemoved;
  if (noteEvent && refreshedThisTurn_) {
    refreshOwed_ = true;
    return;
  }
  RefreshTags();
}

void TagsPanePresenter::OnCoreSessionRefreshed(CoreSession*) { RefreshTags(); }

void TagsPanePresenter::OnCoreSessionClosing(CoreSession* session) {
  if (session == nullptr || session->GetId() != currentSessionId_) return;
  DetachSession();
  RefreshTags();
}

void TagsPanePresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  if (View* view = args.GetActiveView()) AttachSession(view->GetCoreSessionId());
  RefreshTags();
}

void TagsPanePresenter::OnWindowSessionChanged(WindowSession& session) {
  const bool visible = session.IsPaneVisible(WindowPane::Tags);
  if (visible != view_->IsVisible()) view_->SetVisible(visible);
  const int size = static_cast<int>(session.GetPaneSize(WindowPane::Tags).Value());
  if (size != 0 && view_->GetSize() != size) view_->SetSize(size);
}

void TagsPanePresenter::OnOptionsChanged(const EventArgs&) {
  if (const Options* options = PaneOptions())
    if (options->GetShowTagsCount() != view_->IsCountVisible())
      view_->SetCountVisible(options->GetShowTagsCount());
  RefreshTags();
}

void TagsPanePresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  view_->ApplySkinColors();
}

// --- the window's pane ---

namespace {

class TagsPane final : public MainWindowPane {
 public:
  TagsPane(TMain& window, QDockWidget& dock) {
    TagsPaneControls controls;
    controls.dockSite = &dock;
    QWidget* content = dock.widget();
    if (content == nullptr) {
      content = new QWidget(&dock);
      dock.setWidget(content);
    }
    controls.content = content;
    controls.tagsPopupMenu = window.FindMenu(QStringLiteral("TagsPopupMenu"));
    controls.noSelectionPopupMenu = window.FindMenu(QStringLiteral("TagsNoSelectionPopupMenu"));
    controls.newTagAction = window.FindAction(QStringLiteral("NewTag"));
    controls.scale = window.GetScaleFactor().Ratio();
    controls.arrangePanes = [&window] { window.ArrangeRightPanes(); };
    view_ = std::make_unique<TagsPaneViewImpl>(controls);
    // The button's action is brought up to date while the pane shows.
    window.GetActionUpdater().WatchBar(content);
    presenter_ = std::make_unique<TagsPanePresenter>(
        view_.get(), GetOpenCoreSessions(), window.As<MainWindowRole>().GetWindow(),
        window.As<WindowPopups>().GetPopupVars(), window.As<MainWindowRole>().GetWindowSession(),
        theApp != nullptr ? theApp->GetEventDispatcher() : nullptr,
        [](const std::string& id, CommandArgs* args) { ExecuteAndTrackCommand(id, args); });
  }
  // The presenter goes first: it detaches from the view.
  ~TagsPane() override { presenter_.reset(); }

 private:
  std::unique_ptr<TagsPaneViewImpl> view_;
  std::unique_ptr<TagsPanePresenter> presenter_;
};

}  // namespace

std::unique_ptr<MainWindowPane> MakeTagsPane(TMain& window, QDockWidget& dock) {
  if (GetOpenCoreSessions() == nullptr) return nullptr;
  return std::make_unique<TagsPane>(window, dock);
}

}  // namespace Kestrin
