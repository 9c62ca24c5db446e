// The view frame's note lists under the keyboard and the mouse: the rules of the one key table
// both lists share (forms/note_list_keys.h), the clicks on state icons, headers and titles, the
// context menus, and the hover hints of the Has Tags, Has Comment and Has Attachments cells.
// Modifiers are the events' own.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>

#include "api/core_values.h"
#include "api/note_repository.h"
#include "base/command.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "commands/command_routing.h"
#include "forms/frame_messages.h"
#include "forms/note_list_keys.h"
#include "forms/view_frame.h"
#include "panes/note_list_appearance.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_pane_presenter.h"
#include "panes/note_navigation.h"
#include "panes/tree_editor_hint.h"
#include "sessions/attribute_facade.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "widgets/app_update.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

// The state is asked for on each call, so a key rule decides by whether the command can run at the
// moment of the press.
bool IsEnabled(const std::string& id) { return GetCommandState(id, nullptr).GetEnabled(); }

// Checks nothing itself: a rule that must respect a disabled command calls IsEnabled first, while
// kRun and the mouse handlers run theirs without asking.
void Run(const std::string& id) {
  CommandArgs args;
  ExecuteAndTrackCommand(id, &args);
}

// Callers rely on the position order: front() and back() are taken as the first and last cell of a
// row. The result is empty when no column is visible, so it must be tested before either is used.
std::vector<TreeListColumn*> VisibleColumns(const TreeList& tree) {
  std::vector<TreeListColumn*> visible;
  for (TreeListColumn* column : tree.GetColumnsInPositionOrder())
    if (column->IsVisible()) visible.push_back(column);
  return visible;
}

// Routes a list's events to the frame's handlers; a handler answering true swallows the event.
class NoteListInputFilter final : public QObject {
 public:
  // Three widgets are watched because Qt delivers keys to the focused list itself but mouse and
  // drag events to the viewport under the cursor, and the header has its own. As a QObject child
  // of the list, the filter is deleted together with it.
  NoteListInputFilter(TViewFrame* frame, TreeListView* list, NoteListKind kind)
      : QObject(list),
        frame_(frame),
        list_(list),
        viewport_(list->viewport()),
        headerViewport_(list->header()->viewport()),
        kind_(kind) {
    list->installEventFilter(this);
    viewport_->installEventFilter(this);
    headerViewport_->installEventFilter(this);
  }

 protected:
  // Points are translated to list coordinates before they reach the frame, so its handlers can
  // pass them straight to HitTest, whichever viewport they came from.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Compared, never asked: the list sends events on as it is destroyed, when it is no longer
    // a tree view.
    const bool header = watched == headerViewport_;
    switch (event->type()) {
      case QEvent::KeyPress:
        return watched == list_ && frame_->NoteListKeyDown(kind_, *static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
        // A mouse event that a viewport does not accept travels on to its parent widgets, so the
        // same press could arrive a second time at the list. Skipping the list here keeps it from
        // being handled twice.
        if (watched == list_) return false;
        frame_->NoteListMouseDown(kind_, ToListPoint(watched, static_cast<QMouseEvent*>(event)),
                                  static_cast<QMouseEvent*>(event)->button());
        // The press goes on in every case: the frame only takes notes of it, and the list still
        // does its own selecting and expanding.
        return false;
      case QEvent::MouseMove:
        if (watched == list_) return false;
        return frame_->NoteListMouseMove(kind_,
                                         ToListPoint(watched, static_cast<QMouseEvent*>(event)),
                                         static_cast<QMouseEvent*>(event)->buttons());
      case QEvent::MouseButtonRelease:
        if (watched == list_) return false;
        return frame_->NoteListMouseUp(kind_,
                                       ToListPoint(watched, static_cast<QMouseEvent*>(event)),
                                       static_cast<QMouseEvent*>(event)->button(), header);
      case QEvent::MouseButtonDblClick:
        // Only the rows answer a double click; one on the header is left to the header.
        if (watched != viewport_) return false;
        return frame_->NoteListDblClick(kind_,
                                        ToListPoint(watched, static_cast<QMouseEvent*>(event)));
      case QEvent::ContextMenu:
        if (watched == list_) return false;
        frame_->NoteListContextPopup(kind_,
                                     static_cast<QWidget*>(watched)->mapTo(
                                         list_, static_cast<QContextMenuEvent*>(event)->pos()));
        // The event is consumed even where NoteListContextPopup opens no menu, as over a state
        // icon.
        return true;
      case QEvent::Leave:
        if (watched == viewport_) frame_->NoteListMouseLeave();
        return false;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Drags over the rows pass through untouched; only the column headers are handled here.
        // The last argument of ColumnHeaderDragDrop is false while the drag hovers and true for
        // the drop itself.
        if (!header) return false;
        auto* over = static_cast<QDragMoveEvent*>(event);
        if (frame_->ColumnHeaderDragDrop(kind_, over->mimeData(), ToListPoint(watched, over),
                                         false)) {
          over->acceptProposedAction();
        } else {
          // The refusal is recorded on the event and true is still returned, so the header view
          // cannot accept the drag by its own rules afterwards.
          over->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        if (!header) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (frame_->ColumnHeaderDragDrop(kind_, drop->mimeData(), ToListPoint(watched, drop),
                                         true)) {
          drop->acceptProposedAction();
        } else {
          drop->ignore();
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // mapTo needs the list to be an ancestor of the watched widget, which holds for both viewports.
  // With a header 24 pixels high and no border, (10, 5) in the rows becomes (10, 29), while (10,
  // 5) in the header stays (10, 5), so one HitTest can tell the two apart.
  QPoint ToListPoint(QObject* watched, const QMouseEvent* event) const {
    return static_cast<QWidget*>(watched)->mapTo(list_, event->position().toPoint());
  }
  // Serves drag enter, drag move and drop alike, since Qt derives the first two event classes from
  // QDropEvent.
  QPoint ToListPoint(QObject* watched, const QDropEvent* event) const {
    return static_cast<QWidget*>(watched)->mapTo(list_, event->position().toPoint());
  }

  TViewFrame* frame_;
  TreeListView* list_;
  QWidget* viewport_;
  QWidget* headerViewport_;
  NoteListKind kind_;
};

}  // namespace

// Call this once per list: a second call would add another filter and each event would be handled
// twice. The three hint timers must exist before the outline's call.
void TViewFrame::InstallNoteListInput(NoteListKind kind) {
  TreeList* tree = GetTreeList(kind);
  if (TreeListView* list = tree != nullptr ? tree->GetView() : nullptr) {
    new NoteListInputFilter(this, list, kind);
    // Attribute rows from the attributes pane are dropped on the column headers.
    list->header()->viewport()->setAcceptDrops(true);
    InstallNoteListDrops(kind);
    // The frame toggles the rows on a double click itself, after its own rules.
    list->setExpandsOnDoubleClick(false);
  }
  // The timers belong to the frame and not to a list, so only the outline's call wires them;
  // connecting them for the flat list too would fire each hint twice.
  if (kind != NoteListKind::kOutline) return;
  // A hint timer polls the cursor until its hint is shown or the mouse leaves for another cell.
  for (QTimer* timer : {showTagsTimer_, showCommentTimer_, showAttachmentTimer_})
    timer->setSingleShot(false);
  QObject::connect(showTagsTimer_, &QTimer::timeout, this,
                   [this] { ShowHoverHint(HoverKind::kTags); });
  QObject::connect(showCommentTimer_, &QTimer::timeout, this,
                   [this] { ShowHoverHint(HoverKind::kComment); });
  QObject::connect(showAttachmentTimer_, &QTimer::timeout, this,
                   [this] { ShowHoverHint(HoverKind::kAttachments); });
}

// --- Keys ---

// What a key's rule needs of the press, read once.
struct TViewFrame::NoteListKeyPress {
  NoteListKind kind;
  // The tree and the row are held by reference, which is enough because a press lives only on the
  // stack of NoteListKeyDown.
  TreeList& tree;
  TreeListView* list;
  int key;
  bool shift;
  // True while the list's in-place editor is open; false as well when the tree has no view.
  bool editing;
  // The row's command may be null. RunNoteListKey allows for that, but the clear-filter and
  // outline rules dereference it, so their table rows must name a command.
  const NoteListKeyRow& row;
};

// True swallows the key, false lets the list handle it too.
bool TViewFrame::NoteListKeyDown(NoteListKind kind, QKeyEvent& event) {
  // During an app update each key is swallowed before any list state is touched.
  if (IsAppUpdating()) return true;
  // Qt marks keypad keys, and on macOS the arrow keys too, with KeypadModifier. Without dropping
  // it, those presses would miss table rows that name only Ctrl, Shift or Alt.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const NoteListKeyRow* row = FindNoteListKey(event.key(), modifiers);
  // Answered before the column focus is set up, so a swallowed key leaves the focus as it was.
  if (row != nullptr && row->rule == NoteListKeyRule::kSwallow) return true;
  TreeList* tree = GetTreeList(kind);
  // The cell keys act on a focused column: the first visible one unless one is.
  const std::vector<TreeListColumn*> visible = VisibleColumns(*tree);
  if (tree->GetFocusedColumn() == nullptr && !visible.empty())
    tree->SetFocusedColumn(visible.front());
  // A key without a table row goes to the list, but by now it finds a focused column if any column
  // is visible.
  if (row == nullptr) return false;
  TreeListView* list = tree->GetView();
  const NoteListKeyPress press{kind,
                               *tree,
                               list,
                               event.key(),
                               modifiers.testFlag(Qt::ShiftModifier),
                               list != nullptr && list->IsEditing(),
                               *row};
  return RunNoteListKey(press);
}

// Turns the row's rule into an action. The result decides whether the list sees the key as well:
// kRunAndPass is the rule that runs its command and still passes the key on.
bool TViewFrame::RunNoteListKey(const NoteListKeyPress& press) {
  static const std::string kNoCommand;
  const std::string& command = press.row.command != nullptr ? *press.row.command : kNoCommand;
  switch (press.row.rule) {
    case NoteListKeyRule::kSwallow:
      return true;
    case NoteListKeyRule::kRunIfEnabled:
      // The key is swallowed even when the command is disabled, so the list does not fall back on
      // its own meaning for it.
      if (IsEnabled(command)) Run(command);
      return true;
    case NoteListKeyRule::kRun:
      Run(command);
      return true;
    case NoteListKeyRule::kRunAndPass:
      Run(command);
      return false;
    case NoteListKeyRule::kInsertNote: {
      const Options* options = GetOptions();
      // With the option set or an editor open, no note is inserted and the key goes on to the
      // list.
      if ((options != nullptr && options->disableReturnCreate) || press.editing) return false;
      Run(command);
      return true;
    }
    case NoteListKeyRule::kMoveColumn:
      return MoveFocusedColumnByKey(press);
    case NoteListKeyRule::kClearFilter:
      return ClearNoteFilterByKey(press);
    case NoteListKeyRule::kToggleCheckbox:
      return ToggleCheckboxByKey(press);
    case NoteListKeyRule::kTakeWhileEditing:
      // Runs nothing: the key is withheld from the list during editing and passed on otherwise.
      return press.editing;
    case NoteListKeyRule::kCollapseOrParent:
    case NoteListKeyRule::kExpandOrChild:
      return WalkOutlineByKey(press);
    case NoteListKeyRule::kDelete: {
      NoteList* notes =
          press.kind == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
      // Both the view and the note list are asked about editing, so that the key edits text in an
      // open editor and does not delete the note.
      if (press.editing || (notes != nullptr && notes->IsEditing())) return false;
      Run(command);
      return true;
    }
  }
  return false;
}

// Moves the focus one visible column and wraps at the ends. With columns A, B and C, forward goes
// from B to C and from C to A, and back goes from A to C. A single column wraps to itself.
bool TViewFrame::MoveFocusedColumnByKey(const NoteListKeyPress& press) {
  TreeList& tree = press.tree;
  const std::vector<TreeListColumn*> visible = VisibleColumns(tree);
  TreeListColumn* focused = tree.GetFocusedColumn();
  const bool first = !visible.empty() && focused == visible.front();
  const bool last = !visible.empty() && focused == visible.back();
  // Qt usually reports Shift+Tab as Key_Backtab, so either the key or the Shift flag means
  // backwards.
  const bool back = press.shift || press.key == Qt::Key_Backtab;
  const Options* options = GetOptions();
  // The option changes only the forward step from the last column; going back from the first one
  // still wraps.
  if (options != nullptr && options->tabMovesToTextEditor && !back && last) {
    FocusNoteEditor();
    return true;
  }
  // Everything below needs at least one column; the key is taken all the same.
  if (visible.empty()) return true;
  if (!back && last) {
    tree.SetFocusedColumn(visible.front());
  } else if (back && first) {
    tree.SetFocusedColumn(visible.back());
  } else {
    // The next or previous cell of the row.
    auto at = std::find(visible.begin(), visible.end(), focused);
    // Both ends were handled above, so the neighbour exists in either direction. A focused column
    // that is hidden is not found, and the focus then stays where it is.
    if (at != visible.end()) tree.SetFocusedColumn(back ? *(at - 1) : *(at + 1));
  }
  if (press.list != nullptr) press.list->viewport()->update();
  return true;
}

// Works in two steps: the first press empties the text of a shown filter bar, and a later one,
// finding it empty, runs the row's command. With an editor open or the command disabled, the key
// goes to the list.
bool TViewFrame::ClearNoteFilterByKey(const NoteListKeyPress& press) {
  if (!press.editing && filterNotesBarPanel_ != nullptr && !filterNotesBarPanel_->isHidden() &&
      !filterNotesBarEdit_->text().isEmpty()) {
    filterNotesBarEdit_->clear();
    return true;
  }
  if (press.editing || !IsEnabled(*press.row.command)) return false;
  Run(*press.row.command);
  return true;
}

// Takes the key only if the focused column holds a check box attribute and exactly one focused,
// editable note can receive the change. In any other case the list gets the key.
bool TViewFrame::ToggleCheckboxByKey(const NoteListKeyPress& press) {
  TreeListColumn* focused = press.tree.GetFocusedColumn();
  KestrinCore::EntityManager* manager = GetEntityManager();
  KestrinCore::Attribute* attribute =
      manager != nullptr ? GetColumnAttribute(focused, *manager) : nullptr;
  NoteList* notes =
      press.kind == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
  // The order matters: the pointer checks come first, so the calls after them are made only on
  // existing objects.
  if (attribute == nullptr || !AttributeFacade(attribute).IsCheckbox() || notes == nullptr ||
      !notes->IsSingleFocusedNote() || !notes->CanEditSelectedNote())
    return false;
  ToggleCheckboxValue(focused);
  return true;
}

// Each press does one step. On an expanded row with children the collapse key runs its command,
// and the next press moves to the parent. The expand key opens a collapsed row first, then moves
// to its first child; on a row without children it does nothing but is still taken.
bool TViewFrame::WalkOutlineByKey(const NoteListKeyPress& press) {
  if (press.editing) return false;
  TreeListNode* node = press.tree.GetFocusedNode();
  // A missing focused node, or one that belongs to another tree, leaves the key to the list.
  if (node == nullptr || node->GetTreeList() != &press.tree) return false;
  // A row that is focused but not selected is only selected by the first press; walking starts
  // with the next.
  if (!node->IsSelected()) {
    node->SetSelected(true);
    return true;
  }
  if (press.row.rule == NoteListKeyRule::kCollapseOrParent) {
    TreeListNode* parent = node->GetParent();
    if (node->IsExpanded() && node->HasChildren()) {
      Run(*press.row.command);
    } else if (parent != nullptr && !parent->IsRoot()) {
      RefreshAndReselectNode(parent, *this);
    }
    return true;
  }
  if (node->HasChildren() && !node->IsExpanded()) {
    Run(*press.row.command);
  } else if (node->HasChildren()) {
    RefreshAndReselectNode(node->GetFirstChild(), *this);
  }
  return true;
}

// --- The mouse ---

void TViewFrame::NoteListMouseDown(NoteListKind kind, const QPoint& point, Qt::MouseButton button) {
  // Starts the state that moves and the release read. dragArmed_ stays true while the mouse keeps
  // within the drag distance of this point, dragPending_ says a note drag may still begin, and
  // pressSpentOnDrag_ marks a press whose release must not count as a click.
  mouseDownPoint_ = point;
  dragArmed_ = true;
  pressSpentOnDrag_ = false;
  TreeListView* list = GetTreeList(kind)->GetView();
  const TreeListHitInfo hit = list->HitTest(point);
  // Only a left press on a row can become a note drag; on the expand button it belongs to opening
  // and closing the branch.
  dragPending_ =
      button == Qt::LeftButton && hit.node != nullptr && hit.code != TreeListHitCode::ExpandButton;
  if (hit.node == nullptr) return;
  // The list expands the row itself; the branch is shown once it has.
  if (button == Qt::LeftButton && hit.code == TreeListHitCode::ExpandButton &&
      !hit.node->IsExpanded())
    PostScrollBranchIntoView(hit.node);
  // Remembered so that NoteListMouseUp opens the state icon menu only when the release lands on an
  // icon too.
  if (button == Qt::RightButton) mouseDownOnButton_ = hit.code == TreeListHitCode::Image;
}

// With the left button down, the move serves a possible note drag; without it, the move chooses
// the hint for the cell under the mouse. True keeps the move from the list.
bool TViewFrame::NoteListMouseMove(NoteListKind kind, const QPoint& point,
                                   Qt::MouseButtons buttons) {
  const int threshold = QGuiApplication::styleHints()->startDragDistance();
  const QPoint delta = point - mouseDownPoint_;
  // Squares are compared, which needs no root. With a distance of 10, a move by (6, 7) gives 85
  // and is still a click, while (6, 8) gives 100 and ends it. Coming back does not arm it again;
  // only a new press does.
  if (threshold <= 0 || delta.x() * delta.x() + delta.y() * delta.y() >= threshold * threshold)
    dragArmed_ = false;
  if (buttons & Qt::LeftButton) {
    if (!dragPending_ || !CanStartNoteDrag(kind)) {
      // Within the drag distance a refusal is not final, and CanStartNoteDrag is asked again on
      // the next move. Beyond it the chance is gone for this press and the list gets the moves.
      if (!dragArmed_) dragPending_ = false;
      return false;
    }
    // Until the drag starts the list sees no move: its drag selection would narrow a
    // selection of several notes to the row under the mouse.
    if (dragArmed_) return true;
    // Cleared before the drag starts, so a move that arrives while it runs cannot start a second
    // one.
    dragPending_ = false;
    if (StartNoteDrag(kind)) {
      // The drag has run and the rows may have moved under the press: the list would take
      // the release the drag hands back for the end of a click or drag selection there, and
      // select rows nobody touched.
      pressSpentOnDrag_ = true;
      if (TreeListView* list = GetTreeList(kind)->GetView()) list->ForgetPress();
    }
    return true;
  }
  // No hint may come up while a menu or another popup is open.
  if (QApplication::activePopupWidget() != nullptr) return false;
  TreeListView* list = GetTreeList(kind)->GetView();
  const TreeListHitInfo hit = list->HitTest(point);
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return false;
  KestrinCore::Attribute* found = GetColumnAttribute(hit.column, *manager);
  if (hit.code == TreeListHitCode::Header || hit.code == TreeListHitCode::SizingEdge) return false;
  // Over empty space, a column without an attribute or a row without an existing note, hints
  // vanish and the waiting notes are forgotten, so a return to the same tags or comment cell
  // counts as a new hover.
  if (hit.node == nullptr || found == nullptr || !IsExistingNoteNode(*this, hit.node)) {
    ResetHints();
    hoverTagsNoteId_ = AutoUuid();
    hoverCommentNoteId_ = AutoUuid();
    return false;
  }
  const AttributeFacade attribute(found);
  const KestrinCore::Uuid& noteId = *GetNodeNoteId(hit.node);
  HoverKind hover = HoverKind::kNone;
  if (attribute.IsHasTags()) hover = HoverKind::kTags;
  if (attribute.IsHasComment()) hover = HoverKind::kComment;
  if (attribute.IsHasAttachments()) hover = HoverKind::kAttachments;
  if (hover != HoverKind::kNone) {
    // A reference into the frame's own field, so the assignments below are what the next move
    // compares with.
    AutoUuid& waiting = HoverNoteId(hover);
    QTimer* timer = HoverTimer(hover);
    const bool hintShown = HasTreeEditorHint() && GetTreeEditorHint()->isVisible();
    // If a hint is already showing, moving to another note's cell replaces it at once. Without
    // one, the note is remembered and the timer provides the delay. Moves within the same note's
    // cell do neither, so they cannot keep postponing the hint.
    if (hintShown && !(waiting == noteId)) {
      ResetHints();
      waiting = AutoUuid(noteId);
      ShowHoverHint(hover);
    } else if (!(waiting == noteId)) {
      waiting = AutoUuid(noteId);
      // A running timer is not restarted when the mouse goes on to another row. That is harmless
      // to the result, as ShowHoverHint looks up the cell under the cursor when the timer fires.
      if (!timer->isActive()) timer->start();
    }
    // Only one kind of hint may wait at a time; otherwise a timer from the previous column would
    // go on polling.
    for (HoverKind other : {HoverKind::kTags, HoverKind::kComment, HoverKind::kAttachments}) {
      if (other == hover) continue;
      HoverNoteId(other) = AutoUuid();
      HoverTimer(other)->stop();
    }
    return false;
  }
  if (attribute.IsComment() || attribute.IsTags()) {
    // A visible hint is put away first; the edit hint can come with a later move.
    if (HasTreeEditorHint() && GetTreeEditorHint()->isVisible()) {
      ResetHints();
    } else {
      ShowEditHint(*list, hit.node);
    }
    return false;
  }
  for (HoverKind other : {HoverKind::kTags, HoverKind::kComment}) {
    HoverNoteId(other) = AutoUuid();
    HoverTimer(other)->stop();
  }
  ShowValueHint(*list, *manager, point, kind == NoteListKind::kOutline, false);
  return false;
}

// Forgets the notes but stops no timer. One still running finds no matching cell under the cursor
// and shows nothing.
void TViewFrame::NoteListMouseLeave() {
  hoverTagsNoteId_ = AutoUuid();
  hoverCommentNoteId_ = AutoUuid();
}

// True means the release was used up here and the list does not see it.
bool TViewFrame::NoteListMouseUp(NoteListKind kind, const QPoint& point, Qt::MouseButton button,
                                 bool onHeader) {
  // Where a drop ended is no click: no task, check box or header answers it.
  if (std::exchange(pressSpentOnDrag_, false)) return true;
  TreeList* tree = GetTreeList(kind);
  TreeListView* list = tree->GetView();
  const TreeListHitInfo hit = list->HitTest(point);
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (onHeader) {
    // A press that moved beyond the drag distance was used to move a column and not to click it,
    // and a sizing edge has its own hit code. The release still goes on, so that the header can
    // finish its own work.
    if (button == Qt::LeftButton && hit.code == TreeListHitCode::Header && dragArmed_ &&
        hit.column != nullptr)
      if (const KestrinCore::Uuid* attributeId = GetColumnAttributeId(hit.column))
        if (NoteListPanePresenter* presenter = GetNoteListPanePresenter(NoteListKind::kFlatList))
          presenter->ColumnHeaderClicked(*attributeId);
    return false;
  }
  if (manager == nullptr || hit.node == nullptr || !IsNoteNode(hit.node)) return false;
  const bool onImage = hit.code == TreeListHitCode::Image;
  if (button == Qt::RightButton && onImage && mouseDownOnButton_) {
    mouseDownOnButton_ = false;
    Run(CommandIds::Note::StateIconMenu);
    return true;
  }
  if (button != Qt::LeftButton) return false;
  NoteList* notes = kind == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
  // The right to edit is asked of the selection, not of the node under the mouse.
  if (!view_->CanModify() || notes == nullptr || !notes->CanEditSelectedNote()) return false;
  if (onImage) {
    const NoteFacade note = GetNodeNoteFacade(*this, hit.node);
    // A single click on the icon acts only for tasks; for other notes the icon answers a double
    // click in NoteListDblClick.
    if (note.GetNote() != nullptr && note.IsTask()) {
      Run(CommandIds::Note::ToggleTask);
      return true;
    }
    return false;
  }
  KestrinCore::Attribute* found = GetColumnAttribute(hit.column, *manager);
  if (found != nullptr && AttributeFacade(found).IsCheckbox() && HasCurrentNote()) {
    ToggleCheckboxValue(hit.column);
    return true;
  }
  return false;
}

// The cell decides in a fixed order: the state icon, then values with an editor of their own, then
// a title with a link, and only then the opening or closing of the branch.
bool TViewFrame::NoteListDblClick(NoteListKind kind, const QPoint& point) {
  TreeList* tree = GetTreeList(kind);
  TreeListView* list = tree->GetView();
  const TreeListHitInfo hit = list->HitTest(point);
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (hit.node == nullptr || manager == nullptr) return false;
  const bool onImage = hit.code == TreeListHitCode::Image;
  if (onImage) {
    if (view_->CanModify() && HasCurrentNote()) {
      const NoteFacade note = GetNodeNoteFacade(*this, hit.node);
      if (note.GetNote() != nullptr && !note.IsTask()) {
        Run(CommandIds::View::StateIconDialog);
        return true;
      }
    }
    // A double click on an icon is consumed even for a task or in a view that cannot be modified,
    // so it never toggles the branch or opens the in-place editor.
    return true;
  }
  KestrinCore::Attribute* found = GetColumnAttribute(hit.column, *manager);
  if (found != nullptr) {
    const AttributeFacade attribute(found);
    if (attribute.IsCommentOrHasComment() || attribute.IsTagsOrHasTags()) {
      Run(CommandIds::Misc::EditValue);
      return true;
    }
    if (attribute.IsTitle() && IsNoteNode(hit.node) && !list->IsEditing()) {
      const NoteFacade note = GetNodeNoteFacade(*this, hit.node);
      if (note.GetNote() != nullptr && note.HasUrl()) {
        // The payload is a separate object handed over with the message, so it does not depend on
        // the local facade. Returning true keeps the branch and the title's editor closed.
        PostFrameMessage(this, kMsgOpenLink, std::make_unique<TextPayload>(note.GetUrl()));
        return true;
      }
    }
  }
  // An open editor keeps its double click, and the branch does not change under it.
  if (list->IsEditing()) return false;
  if (hit.node->HasChildren()) {
    if (hit.node->IsExpanded()) {
      hit.node->Collapse(false);
    } else {
      hit.node->Expand(false);
    }
  }
  // The in-place editor of a double click still opens, as the control's trigger asks.
  return false;
}

void TViewFrame::NoteListContextPopup(NoteListKind kind, const QPoint& point) {
  TreeListView* list = GetTreeList(kind)->GetView();
  const TreeListHitInfo hit = list->HitTest(point);
  const QPoint screen = list->mapToGlobal(point);
  if (hit.code == TreeListHitCode::Header || hit.code == TreeListHitCode::SizingEdge) {
    if (ViewSession* session = view_->GetViewSession()) {
      // The clicked column is stored in the session before the menu opens, because popup() returns
      // at once and the chosen action runs later. A column without an attribute stores the null
      // id, which replaces the one from an earlier click.
      const KestrinCore::Uuid* attributeId = GetColumnAttributeId(hit.column);
      session->SetColumnAttributeId(attributeId != nullptr ? *attributeId : *GetNullUuid());
    }
    if (QMenu* columns = FindFormMenu("ColumnPopupMenu")) columns->popup(screen);
    return;
  }
  // The icon's own menu comes from the right button's release in NoteListMouseUp; a second menu
  // here would compete with it.
  if (hit.code == TreeListHitCode::Image) return;
  if (QMenu* popup = FindFormMenu(IsNoteListOutline() ? "TreeEditorPopupMenu" : "FilterPopupMenu"))
    popup->popup(screen);
}

// --- Hover hints ---

AutoUuid& TViewFrame::HoverNoteId(HoverKind kind) {
  // Returned by reference so that callers can assign to it. Any kind other than tags and comment
  // yields the attachments field, so kNone must be ruled out before the call.
  return kind == HoverKind::kTags      ? hoverTagsNoteId_
         : kind == HoverKind::kComment ? hoverCommentNoteId_
                                       : hoverAttachmentNoteId_;
}

QTimer* TViewFrame::HoverTimer(HoverKind kind) {
  // Pairs each kind with its timer in the same way as HoverNoteId, with attachments again as the
  // fallback.
  return kind == HoverKind::kTags      ? showTagsTimer_
         : kind == HoverKind::kComment ? showCommentTimer_
                                       : showAttachmentTimer_;
}

void TViewFrame::ResetHints() {
  // Both lists are cleared, whichever is active, and one that does not exist is skipped. Waiting
  // notes and timers are not touched.
  for (TreeListView* list : {treeEditor_, filteredList_})
    if (list != nullptr) HideCellHints(*list);
  HideTreeEditorHint();
}

// Called by the timers, and directly when one hint replaces another. It trusts no remembered note
// but checks the window, cell and button afresh; apart from the inactive-window case, an early
// return leaves the timer running, so the next tick tries again.
void TViewFrame::ShowHoverHint(HoverKind kind) {
  QTimer* timer = HoverTimer(kind);
  QWidget* form = window();
  // No active window of ours: another application has the focus.
  if (QApplication::activeWindow() == nullptr ||
      (form != nullptr && QApplication::activeWindow() != form)) {
    timer->stop();
    return;
  }
  TreeList* tree = GetActiveTreeList();
  TreeListView* list = tree != nullptr ? tree->GetView() : nullptr;
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (list == nullptr || manager == nullptr) return;
  // The cursor is read now because it may have moved since the timer was started.
  const TreeListHitInfo hit = list->HitTest(list->mapFromGlobal(QCursor::pos()));
  KestrinCore::Attribute* found = GetColumnAttribute(hit.column, *manager);
  if (hit.node == nullptr || found == nullptr) return;
  const AttributeFacade attribute(found);
  const bool ofKind = kind == HoverKind::kTags      ? attribute.IsHasTags()
                      : kind == HoverKind::kComment ? attribute.IsHasComment()
                                                    : attribute.IsHasAttachments();
  // With the left button down a click or drag is under way, and a hint would get in its way.
  if (!ofKind || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  if (!IsExistingNoteNode(*this, hit.node)) return;
  const NoteFacade note = GetNodeNoteFacade(*this, hit.node);
  switch (kind) {
    case HoverKind::kTags:
      // The callback may run long after this call, when a tag is picked in the hint. It captures
      // nothing, so it does not depend on the frame or the note.
      ShowTagsHint(*list, hit.node, hit.column, GetNoteTagLines(note), [](const QString& tag) {
        StringCommandArgs args(tag);
        ExecuteAndTrackCommand(CommandIds::View::ToggleNoteListTag, &args);
      });
      break;
    case HoverKind::kComment:
      ShowCommentHint(*list, hit.node, hit.column, note.GetComment());
      break;
    default:
      ShowAttachmentsHint(*list, hit.node, hit.column, GetAttachmentNamesText(note));
      break;
  }
  // Reached only once a hint has been shown, which ends the polling for this cell.
  timer->stop();
}

}  // namespace Kestrin
