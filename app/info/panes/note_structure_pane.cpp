/*
 * Turns JSON heading reports into a nested row list in a dock, and turns clicks and Enter on those
 * rows into scroll commands. The presenter follows the window's active view and asks it for
 * headings by running a command; reports are taken in by UpdateHeadings, which refills the rows
 * between BeginUpdate and EndUpdate. A chosen row travels from eventFilter through ClickRow to
 * OnHeadingClicked as a path. The presenter borrows the pane, the window and the attached View, so
 * it has to deregister from them while they still exist.
 */
#include "info/panes/note_structure_pane.h"

#include <QApplication>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "base/command_ids.h"
#include "sessions/note_list.h"
#include "sessions/view_event_args.h"

namespace Kestrin {
namespace {

struct HeadingRow final : TreeListNodeData {
  int level = 1;
  QString path;
};

// The static cast relies on nodes carrying nothing but a HeadingRow, which AddHeading attaches;
// null and the root give null.
const HeadingRow* HeadingRowOf(const TreeListNode* node) {
  return node != nullptr && !node->IsRoot() ? static_cast<const HeadingRow*>(node->GetData())
                                            : nullptr;
}

// The node must be neither null nor the root, since the row is dereferenced unchecked.
int LevelOf(const TreeListNode* node) { return HeadingRowOf(node)->level; }

}  // namespace

// "[]" gives an engaged, empty list, while text that is no JSON array gives nullopt, so callers
// can tell the two apart.
std::optional<NoteHeadings> ParseNoteHeadings(const QString& text) {
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
  if (!document.isArray()) return std::nullopt;
  const QJsonArray array = document.array();
  NoteHeadings headings;
  headings.reserve(array.size());
  for (const QJsonValue& element : array) {
    // An element that is not an object converts to an empty one, so its tag is empty and the check
    // below skips it.
    const QJsonObject entry = element.toObject();
    const QString tag = entry.value(QLatin1String("tg")).toString();
    // The level is the tag's last digit ("h2"); an entry without one cannot be placed.
    if (tag.isEmpty() || !tag.back().isDigit()) continue;
    const int level = tag.back().digitValue();
    if (level < 0) continue;
    headings.push_back({entry.value(QLatin1String("tx")).toString(),
                        entry.value(QLatin1String("xp")).toString(), level});
  }
  return headings;
}

// The widgets belong to the dock through content, and this object is the dock's child as well.
NoteStructurePaneViewImpl::NoteStructurePaneViewImpl(QDockWidget* dock, double scale,
                                                     std::function<void()> relayout)
    : QObject(dock), dock_(dock), scale_(scale), relayout_(std::move(relayout)) {
  auto* content = new QWidget(dock);
  content->setObjectName(QStringLiteral("NoteStructureContent"));
  tree_.CreateColumn();
  list_ = tree_.CreateView(content);
  list_->setObjectName(QStringLiteral("NoteStructureList"));
  list_->setHeaderHidden(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setMouseTracking(true);
  // Mouse events of an item view arrive at its viewport and key events at the list itself, so
  // eventFilter has to watch both.
  list_->viewport()->installEventFilter(this);
  list_->installEventFilter(this);
  info_ = new QLabel(tr("No headings found."), content);
  info_->setObjectName(QStringLiteral("NoteStructureInfoPanel"));
  info_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(info_);
  layout->addWidget(list_, 1);
  dock->setWidget(content);
  tree_.SetExpandedChangedCallback([this](TreeListNode* node) {
    // Collapsing the focused row's branch leaves nothing focused or selected.
    TreeListNode* focused = tree_.GetFocusedNode();
    if (node->IsExpanded() || focused == nullptr) return;
    if (focused == node || focused->HasAsParent(node)) {
      tree_.SetFocusedNode(nullptr);
      tree_.ClearSelection();
    }
  });
  // Qt also emits this when the dock's tab is selected. No listener is set before a presenter
  // registers or after it has gone.
  QObject::connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible && listener_ != nullptr) listener_->OnShown();
  });
}

// The callback captures this, so it is dropped before the members it uses are destroyed.
NoteStructurePaneViewImpl::~NoteStructurePaneViewImpl() { tree_.SetExpandedChangedCallback({}); }

// isHidden() reads the dock's own flag, so a dock shown inside a window that is not on screen
// still counts as visible.
bool NoteStructurePaneViewImpl::IsVisible() const { return dock_ && !dock_->isHidden(); }

void NoteStructurePaneViewImpl::SetVisible(bool visible) {
  if (dock_) dock_->setVisible(visible);
  if (relayout_) relayout_();
}

std::optional<int> NoteStructurePaneViewImpl::GetSize() const {
  if (!dock_) return std::nullopt;
  return UnscaledFragmentSize(dock_->width(), scale_);
}

void NoteStructurePaneViewImpl::SetSize(int size) {
  if (!dock_) return;
  // No value means the width stays as it is.
  const std::optional<int> applied = FragmentWidthToApply(size, scale_, dock_->width());
  if (!applied) return;
  if (auto* window = qobject_cast<QMainWindow*>(dock_->parentWidget()))
    window->resizeDocks({dock_.data()}, {*applied}, Qt::Horizontal);
}

void NoteStructurePaneViewImpl::EndUpdate() {
  // Rows are expanded while the update is still open; the expanded callback returns early for an
  // expanding node and keeps the focus.
  tree_.FullExpand();
  tree_.EndUpdate();
}

// Compares the level with the deepest last row. After h1, h3 a new h2 climbs from h3 to h1 and
// becomes its child, a sibling of h3; after h1, h4, h3 a new h1 climbs to the first h1 and goes
// beside it, at the top.
void NoteStructurePaneViewImpl::AddHeading(const QString& text, int level, const QString& path) {
  TreeListNode* parent = tree_.GetRoot();
  TreeListNode* last = tree_.GetRoot()->GetLastChild();
  while (last != nullptr && last->HasChildren()) last = last->GetLastChild();
  if (last != nullptr) {
    if (level > LevelOf(last)) {
      parent = last;
    } else if (level == LevelOf(last)) {
      parent = last->GetParent();
    } else {
      // Skips ancestors deeper than the new heading. Reaching the root leaves parent at the root,
      // as for h1 after h2.
      TreeListNode* above = last->GetParent();
      while (above != nullptr && !above->IsRoot() && LevelOf(above) > level)
        above = above->GetParent();
      if (above != nullptr && !above->IsRoot())
        parent = LevelOf(above) == level ? above->GetParent() : above;
    }
  }
  auto row = std::make_unique<HeadingRow>();
  row->level = level;
  row->path = path;
  TreeListNode* node = parent->AddChild();
  node->SetText(text);
  node->SetData(std::move(row));
}

bool NoteStructurePaneViewImpl::IsInfoVisible() const { return !info_->isHidden(); }

// The label and the list share the space, so exactly one of them is shown after this call.
void NoteStructurePaneViewImpl::SetInfoVisible(bool visible) {
  info_->setVisible(visible);
  list_->setVisible(!visible);
}

void NoteStructurePaneViewImpl::SelectHeading(const QString& path) {
  if (tree_.GetTopCount() == 0) return;
  if (path.isEmpty()) {
    tree_.ClearSelection();
    return;
  }
  for (TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    if (HeadingRowOf(node)->path.compare(path, Qt::CaseInsensitive) != 0) continue;
    // Clearing first keeps the former row from staying selected beside the new one.
    tree_.ClearSelection();
    node->SetSelected(true);
    tree_.SetFocusedNode(node);
    list_->MakeVisible(node);
    return;
  }
}

void NoteStructurePaneViewImpl::UpdateColors() {
  QPalette palette = info_->palette();
  palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Text));
  info_->setPalette(palette);
}

// The indent is the depth in the tree, not the heading level: an h4 directly under an h1 gets one
// blank.
QStringList NoteStructurePaneViewImpl::GetRowTexts() const {
  QStringList rows;
  for (TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel(), u' ') + node->GetText();
  return rows;
}

QString NoteStructurePaneViewImpl::GetSelectedText() const {
  TreeListNode* selected = tree_.GetFirstSelected();
  return selected != nullptr ? selected->GetText() : QString();
}

void NoteStructurePaneViewImpl::ClickRow(TreeListNode* node) {
  const HeadingRow* row = HeadingRowOf(node);
  if (row == nullptr || listener_ == nullptr) return;
  // The path is copied because the row belongs to its node, and the listener's commands may lead
  // to the rows being rebuilt.
  const QString path = row->path;
  listener_->OnHeadingClicked(path);
}

bool NoteStructurePaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The event's position is relative to the viewport and is mapped to the list's coordinates for
    // HitTest.
    const TreeListHitInfo hit =
        list_->HitTest(list_->viewport()->mapTo(list_, mouse->position().toPoint()));
    // The expand button only expands or collapses.
    if (mouse->button() == Qt::LeftButton && hit.node != nullptr &&
        hit.code != TreeListHitCode::ExpandButton && hit.code != TreeListHitCode::None)
      ClickRow(hit.node);
  } else if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        tree_.GetFocusedNode() != nullptr) {
      ClickRow(tree_.GetFocusedNode());
      // Enter is consumed here, so the list does not handle it too; mouse releases are passed on.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

NoteStructurePanePresenter::NoteStructurePanePresenter(NoteStructurePaneView& view, Window& window,
                                                       ApplicationEventDispatcherImpl* application,
                                                       CommandFunction execute)
    : view_(view), window_(window), application_(application), execute_(std::move(execute)) {
  view_.SetListener(this);
  window_.AddListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  view_.UpdateColors();
  // Comes last because showing the pane can call OnShown, which needs the listener in place. No
  // view is attached yet.
  if (WindowSession* session = window_.GetWindowSession()) SyncWithWindowSession(*session);
}

NoteStructurePanePresenter::~NoteStructurePanePresenter() {
  // Detaching also switches the pane to its information panel, so view_ must outlive the
  // presenter.
  AttachView(nullptr);
  if (application_ != nullptr) application_->RemoveListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->RemoveListener(this);
  window_.RemoveListener(this);
  view_.SetListener(nullptr);
}

// Asks for a selection in the active list, not for keyboard focus; a missing view or list counts
// as no note.
bool NoteStructurePanePresenter::HasFocusedNote(View* view) const {
  NoteList* list = view != nullptr ? view->GetActiveNoteList() : nullptr;
  return list != nullptr && list->HasSelectedNotes();
}

void NoteStructurePanePresenter::UpdateHeadings(int viewId, const NoteHeadings& headings,
                                                const QString& activePath) {
  if (attachedView_ == nullptr || attachedView_->GetId() != viewId) return;
  view_.BeginUpdate();
  view_.Clear();
  for (const NoteHeading& heading : headings)
    view_.AddHeading(heading.text, heading.level, heading.path);
  view_.EndUpdate();
  // Selection waits until the new rows exist. The panel covers even a filled list when the view
  // has no selected note.
  view_.SelectHeading(activePath);
  view_.SetInfoVisible(headings.empty() || !HasFocusedNote(attachedView_));
}

void NoteStructurePanePresenter::AttachView(View* view) {
  // Removing before adding keeps a single registration when the same view is attached again.
  if (attachedView_ != nullptr) attachedView_->RemoveListener(this);
  attachedView_ = view;
  if (attachedView_ != nullptr) attachedView_->AddListener(this);
  if (attachedView_ == nullptr) view_.SetInfoVisible(true);
}

// A null view changes nothing. Without a selected note the panel covers the old rows, which stay
// in the tree.
void NoteStructurePanePresenter::RefreshHeadings(View* view) {
  if (view == nullptr) return;
  if (HasFocusedNote(view)) {
    CommandArgs args;
    view->Execute(CommandIds::View::RefreshHeadings, &args);
  } else {
    view_.SetInfoVisible(true);
  }
}

void NoteStructurePanePresenter::OnShown() { RefreshHeadings(attachedView_); }

void NoteStructurePanePresenter::OnHeadingClicked(const QString& path) {
  if (!execute_) return;
  StringCommandArgs target(path);
  // Scrolling runs before the editor is activated, and both argument objects live on the stack for
  // the duration of the calls.
  execute_(CommandIds::View::ScrollToXPath, &target);
  CommandArgs none;
  execute_(CommandIds::View::ActivateNoteEditor, &none);
}

void NoteStructurePanePresenter::OnNoteSelectionChanged(ViewEventArgs& args) {
  RefreshHeadings(args.GetView());
}

void NoteStructurePanePresenter::OnViewRemoving(ViewEventArgs& args) {
  // Drops the borrowed pointer before the view goes away.
  if (args.GetView() == attachedView_) AttachView(nullptr);
}

void NoteStructurePanePresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  // Attaching comes first, so a report made during the refresh command already matches the
  // attached view's id.
  AttachView(args.GetActiveView());
  RefreshHeadings(args.GetActiveView());
}

void NoteStructurePanePresenter::SyncWithWindowSession(WindowSession& session) {
  const bool visible = session.IsPaneVisible(WindowPane::NoteStructure);
  // SetVisible also runs the relayout, so it is called just for a real change.
  if (view_.IsVisible() != visible) view_.SetVisible(visible);
  const int width = session.GetPaneSize(WindowPane::NoteStructure).Value();
  // A width of 0 is never applied.
  if (width != 0 && view_.GetSize() != width) view_.SetSize(width);
}

}  // namespace Kestrin
