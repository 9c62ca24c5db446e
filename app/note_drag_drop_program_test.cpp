// Drags and drops of notes between the real frames of two started notebooks, the drop of files
// from other programs, the note-list keys and the attachments strip, through the program's
// entry. Drops go through the lists' own drop handling with the payload a drag carries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/tree_item.h"
#include "base/command_args.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "commands/window_popup_vars.h"
#include "commands/window_popups.h"
#include "commands/window_roles.h"
#include "forms/view_frame.h"
#include "interop/core_links.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/attachment_list.h"
#include "panes/note_list_columns.h"
#include "panes/note_moves.h"
#include "panes/perspectives_fragment_view_impl.h"
#include "platform/desktop_launcher.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/data_source_paster.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "startup/program_entry.h"
#include "startup/screen_cursors.h"
#include "startup/test_program_home.h"
#include "views/drag_objects.h"
#include "widgets/base_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace note_drag_drop_program_test {

// Writes a notebook file with one section and closes it again, so the program can open it. The
// ASSERT macros return from this function only: after a failed one the caller carries on, though
// the test is marked as failed.
void MakeNotebook(const QString& file, const QString& sectionTitle, const QStringList& titles) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  ASSERT_TRUE(made && made->IsValid());
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
  manager->BeginTransaction();
  KestrinCore::Section* section = CreateSection(*manager, GetUserRootSectionGroupId(), sectionTitle,
                                                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  // The latest top-level note. Blank-led titles in a row all go under it, so the depth never
  // passes 1, and the first title must have no leading blank, as there is no parent for it yet.
  // {"Alpha", " Child", "Beta"} gives Alpha/0, Child/1, Beta/0.
  KestrinCore::Note* last = nullptr;
  for (const QString& title : titles) {
    // A leading blank makes a child of the note before.
    const bool child = title.startsWith(u' ');
    KestrinCore::Note* note =
        builder->AddLastChild(child ? last : outline->GetRoot(), GetDefaultNoteTemplateId());
    // Trimming takes off the blank that marks a child, so the stored title is "Child", not "
    // Child".
    note->SetTitle(*ToCoreString(title.trimmed()));
    if (!child) last = note;
  }
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
}

// "title/depth" of a section's notes as stored.
QStringList Stored(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& sectionId) {
  // Reads the repository and not the list on screen, so a check against it proves what the drop
  // changed in the notebook. The order is the enumerator's, with a child after its parent. A tree
  // item whose note is not found shows as "?", and no enumerator at all gives an empty list.
  QStringList rows;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
      manager.GetNoteRepository()->GetTreeItems(sectionId, *GetNullUuid()));
  while (items && items->MoveNext()) {
    const KestrinCore::Note* note = manager.GetNoteRepository()->Find(items->GetCurrent()->GetId());
    rows << (note ? ToUnicodeString(&note->GetTitle()) : QStringLiteral("?")) + u'/' +
                QString::number(items->GetCurrent()->GetDepth());
  }
  return rows;
}

// Compares the whole title and returns the first match, or null when no view has it. The titles
// asked for here are those of the sections that MakeNotebook and MakeLinksNotebook create.
View* ViewTitled(MainWindowRole& window, const QString& title) {
  for (View* view : window.GetWindow()->GetViews())
    if (view->GetTitle() == title) return view;
  return nullptr;
}

// The window, views and frames one run works on, with helpers that act on them the way a user's
// drag would. The pointers are borrowed. They have to be fetched again when the window's views may
// have changed, as Inspect does after it opens a third notebook.
struct Scene {
  MainWindowRole* window = nullptr;
  View* inbox = nullptr;
  View* other = nullptr;
  TViewFrame* inboxFrame = nullptr;
  TViewFrame* otherFrame = nullptr;

  KestrinCore::EntityManager& Manager(View* view) {
    return *view->GetCoreSession()->GetEntityManager();
  }
  TreeList& Tree(TViewFrame* frame) { return *frame->GetTreeList(NoteListKind::kOutline); }
  // Finds the first row whose title cell matches, or null. After a copy two rows may have the same
  // title, and the upper one wins. Callers look rows up again instead of keeping the pointer,
  // because Select rebuilds the tree.
  TreeListNode* Row(TViewFrame* frame, const QString& title) {
    TreeList& tree = Tree(frame);
    TreeListColumn* column = FindColumnForSystemAttribute(tree, SystemAttributeIndex::kTitle);
    for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
      if (tree.GetCellText(node, column) == title) return node;
    return nullptr;
  }
  // Makes one note both the sole selection and the focused row. The rebuild comes first so that
  // the list shows what earlier drops and undos left in the notebook. Callers that need a child
  // row expand the tree again afterwards.
  void Select(TViewFrame* frame, const QString& title) {
    frame->RebuildOutlineTree();
    TreeList& tree = Tree(frame);
    tree.ClearSelection();
    TreeListNode* node = Row(frame, title);
    ASSERT_NE(node, nullptr) << title.toStdString();
    node->SetSelected(true);
    tree.SetFocusedNode(node);
  }
  // The payload a drag out of the view's outline carries.
  std::unique_ptr<QMimeData> Payload(View* view) {
    // Call Select before this, as the drag object is built on the view's note list. It also names
    // the window, the notebook file and id, and the view, from which the receiving side can tell
    // where the notes come from.
    auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
    CoreSession* session = view->GetCoreSession();
    const NotesDragControlObject drag(frame->GetTreeList(NoteListKind::kOutline)->GetView(),
                                      window->GetWindowId(), session->GetFileName(),
                                      *session->GetEntityManager()->GetNotebookId(), view->GetId());
    return std::unique_ptr<QMimeData>(drag.CreateMimeData());
  }
  // Where a point falls on a row: the upper or lower half of its title, or its image.
  enum Zone { kAbove, kBelow, kImage };
  // Gives a point in the viewport's coordinates, which is what the drop events use. A title with
  // no row gives a point near the bottom edge of the list instead.
  QPoint PointOn(TViewFrame* frame, const QString& title, Zone zone) {
    TreeListView* list = Tree(frame).GetView();
    TreeListNode* node = Row(frame, title);
    if (node == nullptr) return QPoint(5, list->viewport()->height() - 3);
    const QRect cell = list->GetCellRect(node);
    if (zone == kImage) {
      // The place of the image is not known here, so the row's middle line is searched pixel by
      // pixel from the left until the list itself reports an image. If it never does, the code
      // falls through to the lower half of the title.
      for (int x = 0; x < cell.right(); ++x) {
        const QPoint at(x, cell.center().y());
        if (list->HitTest(list->viewport()->mapTo(list, at)).code == TreeListHitCode::Image)
          return at;
      }
    }
    return QPoint(cell.left() + 20, zone == kAbove ? cell.top() + 2 : cell.bottom() - 2);
  }
  // Drags over and drops through the frame's handlers; true when the list took the drop.
  static TreeListHitInfo HitAt(TViewFrame* frame, const QPoint& at) {
    // The point is relative to the viewport, while HitTest takes one relative to the whole list
    // widget. Without the mapping the header above the rows would shift the hit to another place.
    TreeListView* list = frame->GetTreeList(NoteListKind::kOutline)->GetView();
    return list->HitTest(list->viewport()->mapTo(list, at));
  }
  bool Drop(TViewFrame* frame, const QMimeData& data, const QPoint& at,
            Qt::KeyboardModifiers modifiers) {
    // Offers all three actions, so that the choice is left to the frame's handler and the modifier
    // keys. A refused drag ends here without a drop, just as Qt delivers none to a widget that
    // refused the drag.
    QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        modifiers);
    if (!frame->NoteListDragOver(NoteListKind::kOutline, over, HitAt(frame, at))) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                    Qt::LeftButton, modifiers);
    frame->NoteListDrop(NoteListKind::kOutline, drop, HitAt(frame, at));
    // Lets work that the drop has posted to the event queue run now, so that the caller's checks
    // see its result.
    QCoreApplication::sendPostedEvents();
    return drop.isAccepted();
  }
  bool Accepts(TViewFrame* frame, const QMimeData& data, const QPoint& at,
               Qt::KeyboardModifiers modifiers) {
    // Only the drag-over is run, so a refusal can be checked without changing the notebook.
    QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        modifiers);
    return frame->NoteListDragOver(NoteListKind::kOutline, over, HitAt(frame, at));
  }
  Qt::DropAction ActionOver(TViewFrame* frame, const QMimeData& data, const QPoint& at,
                            Qt::KeyboardModifiers modifiers) {
    // The handler writes its choice into the event, and that is what is returned. IgnoreAction
    // stands for a refused drag, so a caller can compare a single value.
    QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        modifiers);
    return frame->NoteListDragOver(NoteListKind::kOutline, over, HitAt(frame, at))
               ? over.dropAction()
               : Qt::IgnoreAction;
  }
  // The undo of the view's list, as the program runs it.
  bool Undo(View* view) {
    // With nothing to undo this returns false before any command runs. The history belongs to the
    // notebook, so after a move between notebooks each side has to be asked through its own view.
    CommandArgs none;
    return Manager(view).GetRevisionService()->CanUndo() &&
           view->GetActiveNoteList()->Execute("Common.Undo", &none);
  }
  // This is compared with fixed strings such as "Pseudo.DragNotes", which tell a move from a copy.
  // UndoName below is only compared between the two notebooks.
  QString UndoInfo(View* view) {
    return ToUnicodeString(&Manager(view).GetRevisionService()->GetUndoActionInfo());
  }
  QString UndoName(View* view) {
    return ToUnicodeString(&Manager(view).GetRevisionService()->GetUndoActionName());
  }
};

// The notes-moved events the workspace hears.
struct MovedRecorder final : NotesMovedBetweenViewsListener {
  struct Move {
    View* source;
    std::vector<AutoUuid> ids;
    AutoUuid target;
    KestrinCore::NoteDestination position;
  };
  std::vector<Move> moves;
  void OnNotesMovedBetweenViews(NotesMovedBetweenViewsEventArgs& args) override {
    // The ids are copied into values of its own, because the checks run after the drop, when the
    // event's arguments are no longer at hand.
    moves.push_back({args.GetSourceView(), args.GetNoteIds(), AutoUuid(args.GetTargetNoteId()),
                     args.GetPosition()});
  }
};

// A file this process cannot read; empty when none can be made. Permissions do not stop root,
// so then a kernel setting that may only be written stands in.
QString UnreadableFile(const QString& folder) {
  const QString own = QDir(folder).filePath(QStringLiteral("Locked.dat"));
  QFile file(own);
  if (file.open(QIODevice::WriteOnly)) {
    file.write("locked");
    file.close();
    file.setPermissions({});
    // Tries to open the file instead of trusting the permissions just set. If it still opens, as
    // it does for root, the file is of no use here and the search goes on.
    if (!QFile(own).open(QIODevice::ReadOnly)) return own;
  }
  // This path is only opened for reading, never written. Where it does not exist, or can be read
  // after all, the empty result tells the caller to leave the unreadable file out of its drop.
  const QString writeOnly = QStringLiteral("/proc/sys/vm/drop_caches");
  QFile setting(writeOnly);
  if (QFileInfo(writeOnly).isFile() && !setting.open(QIODevice::ReadOnly)) return writeOnly;
  return QString();
}

// The texts of the message boxes that come up while it lives; each box is closed at once.
struct MessageBoxCloser {
  QStringList texts;
  QTimer timer;
  MessageBoxCloser() {
    // A modal box runs an event loop of its own inside the drop, and the timer keeps firing in it.
    // Without this the drop would wait for a user and not return.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      // With no modal widget up, or one that is not a dialog, this is null and the next tick looks
      // again.
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      // The text is read before the box is closed. A box without such a label is closed too but
      // adds no text, so a caller that counts the texts will notice it.
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("MessageLabel")))
        texts << label->text();
      box->accept();
    });
    timer.start(20);
  }
};

// Holds the result of a run for the test that started it. It begins with a text, so a run that
// never reaches its checks counts as failed; the last statement of each inspection clears it.
QString failure = QStringLiteral("did not run");
// Stops at the first condition that does not hold, since later steps build on the state the
// earlier ones leave. It returns without a value, so it fits only in functions that return void.
#define CHECK(condition)                                                   \
  if (!(condition)) {                                                      \
    failure = QStringLiteral("line %1: %2").arg(__LINE__).arg(#condition); \
    return;                                                                \
  }

// Runs inside the started program. The steps share one pair of notebooks and must keep their
// order: the early ones undo what they did, the later ones build on the rows left behind. The
// messages list is filled by the note lists while this runs and is used only to explain a failed
// zone case.
void Inspect(const QString& folder, const QStringList& messages) {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  Scene s;
  s.window = RoleOf<MainWindowRole>(ProgramSharedMain()->GetActiveMainForm());
  CHECK(s.window != nullptr);
  // Only the second notebook is opened here. The first, with the section "Inbox", comes from the
  // program's command line.
  CHECK(OpenNotebookFile(QDir(folder).absoluteFilePath("Other.knb"), true));
  QCoreApplication::sendPostedEvents();
  s.inbox = ViewTitled(*s.window, QStringLiteral("Inbox"));
  s.other = ViewTitled(*s.window, QStringLiteral("Elsewhere"));
  CHECK(s.inbox != nullptr && s.other != nullptr);
  // Both views are activated before their frames are fetched, the inbox last so that it stays the
  // active view.
  s.window->GetWindow()->ActivateView(s.other);
  s.window->GetWindow()->ActivateView(s.inbox);
  s.inboxFrame = dynamic_cast<TViewFrame*>(s.inbox->GetFrameCore());
  s.otherFrame = dynamic_cast<TViewFrame*>(s.other->GetFrameCore());
  CHECK(s.inboxFrame != nullptr && s.otherFrame != nullptr);
  const AutoUuid inboxSection(s.inbox->GetSectionId());
  const AutoUuid otherSection(s.other->GetSectionId());
  // The lambdas read the scene and the repository anew at each call, so they give the state at the
  // moment of the check.
  auto inboxRows = [&] { return Stored(s.Manager(s.inbox), inboxSection.Get()); };
  auto otherRows = [&] { return Stored(s.Manager(s.other), otherSection.Get()); };
  CHECK(inboxRows() == QStringList({"Alpha/0", "Child/1", "Beta/0"}));
  s.Tree(s.inboxFrame).FullExpand();

  // Refusals: onto itself without Ctrl, onto a descendant with or without.
  s.Select(s.inboxFrame, "Alpha");
  // Select has just rebuilt the tree, and the checks below need the row of Child to be found and
  // visible.
  s.Tree(s.inboxFrame).FullExpand();
  // The payload holds Alpha, whose branch includes Child. Placing it beside Child would put Alpha
  // inside its own branch, which is why Ctrl does not help there, while next to Alpha itself a
  // copy makes sense.
  std::unique_ptr<QMimeData> payload = s.Payload(s.inbox);
  CHECK(!s.Accepts(s.inboxFrame, *payload, s.PointOn(s.inboxFrame, "Alpha", Scene::kBelow),
                   Qt::NoModifier));
  CHECK(!s.Accepts(s.inboxFrame, *payload, s.PointOn(s.inboxFrame, "Child", Scene::kBelow),
                   Qt::NoModifier));
  CHECK(!s.Accepts(s.inboxFrame, *payload, s.PointOn(s.inboxFrame, "Child", Scene::kBelow),
                   Qt::ControlModifier));
  // With Ctrl a note copies next to itself.
  CHECK(s.Drop(s.inboxFrame, *payload, s.PointOn(s.inboxFrame, "Alpha", Scene::kBelow),
               Qt::ControlModifier));
  // The copy takes the child along and lands behind the whole branch of the original, not between
  // Alpha and its child.
  CHECK(inboxRows() == QStringList({"Alpha/0", "Child/1", "Alpha/0", "Child/1", "Beta/0"}));
  CHECK(s.UndoInfo(s.inbox) == "Pseudo.DragAndCopyNotes");
  // Undoing brings back the starting rows, on which the next cases rely.
  CHECK(s.Undo(s.inbox));
  CHECK(inboxRows() == QStringList({"Alpha/0", "Child/1", "Beta/0"}));

  // The zones of a move: above a row is before it, on its image its last child (below it is
  // after it, as the copy above showed).
  struct ZoneCase {
    const char* dragged;
    const char* target;
    Scene::Zone zone;
    // The rows expected in the notebook after the drop.
    QStringList rows;
  };
  // Each case starts from Alpha/0, Child/1, Beta/0, because the loop undoes the one before. In the
  // second, Beta dropped on Alpha's image goes behind the existing Child and gets depth 1. In the
  // third, Alpha takes Child along to the end.
  const ZoneCase zones[] = {
      {"Beta", "Alpha", Scene::kAbove, {"Beta/0", "Alpha/0", "Child/1"}},
      {"Beta", "Alpha", Scene::kImage, {"Alpha/0", "Child/1", "Beta/1"}},
      // An open branch after the last top-level note.
      {"Alpha", "Beta", Scene::kBelow, {"Beta/0", "Alpha/0", "Child/1"}},
  };
  for (const ZoneCase& zone : zones) {
    s.Select(s.inboxFrame, zone.dragged);
    s.Tree(s.inboxFrame).FullExpand();
    payload = s.Payload(s.inbox);
    // Pairs with EndNoteDrag below, which settles the selection once the drop is done.
    s.inboxFrame->RememberDragSelection();
    CHECK(s.Drop(s.inboxFrame, *payload, s.PointOn(s.inboxFrame, zone.target, zone.zone),
                 Qt::NoModifier));
    // Written out instead of using CHECK, so that the failure names the zone (0 above, 1 below, 2
    // image), the rows found and whatever the note lists reported.
    if (inboxRows() != zone.rows) {
      failure = QStringLiteral("zone %1: %2 %3")
                    .arg(zone.zone)
                    .arg(inboxRows().join(u' '), messages.join(u'|'));
      return;
    }
    // The drag's end leaves the dropped note the one selection, as child and as sibling.
    s.inboxFrame->EndNoteDrag();
    const std::vector<TreeListNode*> picked = s.Tree(s.inboxFrame).GetSelections();
    CHECK(picked.size() == 1 && picked[0] == s.Row(s.inboxFrame, zone.dragged));
    CHECK(s.UndoInfo(s.inbox) == "Pseudo.DragNotes");
    CHECK(s.Undo(s.inbox));
    CHECK(inboxRows() == QStringList({"Alpha/0", "Child/1", "Beta/0"}));
  }

  // The source list's drag cursor follows each row it passes: the program's pictures where the
  // notes would nest, the system's shapes beside a row, for the action the drop would take.
  {
    // The comparisons of cursor pictures below depend on these two being loaded.
    CHECK(HasScreenCursor(DragSubCursor) && HasScreenCursor(DragSubCopyCursor));
    s.Select(s.otherFrame, "Gamma");
    s.Select(s.inboxFrame, "Beta");
    TreeListView* source = s.Tree(s.inboxFrame).GetView();
    // This drag is never started. It only gives the handler a drag of the source list whose
    // cursors can be read afterwards.
    std::unique_ptr<QDrag> drag = std::make_unique<QDrag>(source);
    // QDrag takes ownership of its mime data, hence the release.
    drag->setMimeData(s.Payload(s.inbox).release());
    struct CursorCase {
      TViewFrame* frame;
      const char* row;
      Scene::Zone zone;
      Qt::KeyboardModifiers keys;
      // Serves twice: as the action the list should choose, and as the key under which the drag's
      // cursor picture is looked up.
      Qt::DropAction action;
      int cursor;
    };
    // Within one notebook a plain drag moves and Ctrl copies; into the other notebook a plain drag
    // copies and Shift moves. The zone picks the kind of cursor: the image gives one of the
    // nesting pictures, the halves of a title give the ordinary ones.
    const CursorCase cursors[] = {
        {s.inboxFrame, "Alpha", Scene::kImage, Qt::NoModifier, Qt::MoveAction, DragSubCursor},
        {s.inboxFrame, "Alpha", Scene::kImage, Qt::ControlModifier, Qt::CopyAction,
         DragSubCopyCursor},
        {s.inboxFrame, "Alpha", Scene::kAbove, Qt::NoModifier, Qt::MoveAction, DragCursor},
        {s.otherFrame, "Gamma", Scene::kImage, Qt::NoModifier, Qt::CopyAction, DragSubCopyCursor},
        {s.otherFrame, "Gamma", Scene::kImage, Qt::ShiftModifier, Qt::MoveAction, DragSubCursor},
        {s.otherFrame, "Gamma", Scene::kBelow, Qt::NoModifier, Qt::CopyAction, DragCopyCursor},
    };
    for (const CursorCase& c : cursors) {
      const Qt::DropAction action =
          s.ActionOver(c.frame, *drag->mimeData(), s.PointOn(c.frame, c.row, c.zone), c.keys);
      // Three things must agree: the action, the cursor number kept as a property on the source
      // list, and the picture set on the drag. Equal cache keys mean that the two pixmaps share
      // the same data, so no pixels are compared.
      if (action != c.action || source->property(kDragCursorProperty).toInt() != c.cursor ||
          drag->dragCursor(c.action).cacheKey() != GetScreenCursor(c.cursor).pixmap().cacheKey()) {
        failure = QStringLiteral("cursor over %1 (%2): action %3, cursor %4")
                      .arg(QString::fromLatin1(c.row))
                      .arg(c.zone)
                      .arg(action)
                      .arg(source->property(kDragCursorProperty).toInt());
        return;
      }
    }
  }

  // While notes are dragged the lists show no note; the drop lets go of the flag, and the end of
  // the drag shows the restored selection again.
  {
    SharedMainCore* shared = GetSharedMainCore();
    CHECK(shared != nullptr);
    // A press and a move beyond the drag distance start a drag from the list (offscreen it ends at
    // once, as if cancelled): the drag's start cleared the list's cursor, its end the flag, and
    // the selection stays.
    TreeListView* list = s.Tree(s.inboxFrame).GetView();
    // The cursor cases above left this property set. The check makes sure there is something for
    // the start of the drag to clear.
    CHECK(list->property(kDragCursorProperty).isValid());
    s.Select(s.inboxFrame, "Alpha");
    const QPoint pressed = s.PointOn(s.inboxFrame, "Alpha", Scene::kBelow);
    // Moves sideways on the same row, 8 pixels further than the distance at which Qt counts a move
    // as a drag.
    const QPoint away = pressed + QPoint(QApplication::startDragDistance() + 8, 0);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(list->viewport(), away);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, away);
    CHECK(!list->property(kDragCursorProperty).isValid());
    CHECK(!shared->IsDraggingNotes());
    CHECK(s.Tree(s.inboxFrame).GetSelectionCount() == 1 &&
          s.Tree(s.inboxFrame).GetSelection(0) == s.Row(s.inboxFrame, "Alpha"));
    s.inboxFrame->ShowNoteText();
    // The id is kept instead of the row, because the tree is rebuilt several times before it is
    // compared again.
    const AutoUuid alpha(*GetNodeNoteId(s.Row(s.inboxFrame, "Alpha")));
    CHECK(UuidEquals(s.inboxFrame->GetShownNoteId(), alpha.Get()));
    // Remembers Alpha as the selection to restore. Beta is selected later on, so finding Alpha
    // selected at the end proves that the remembered selection was used.
    s.inboxFrame->RememberDragSelection();
    shared->SetDraggingNotes(true);
    // Stops a timer that may still run from the earlier selection, so that the next check tells
    // only whether selecting Beta starts it.
    s.inboxFrame->GetShowNoteTextTimer()->stop();
    s.Select(s.inboxFrame, "Beta");
    CHECK(!s.inboxFrame->GetShowNoteTextTimer()->isActive());
    // The view still remembers the note its list moved to.
    CHECK(UuidEquals(s.inbox->GetViewSession()->GetActiveNoteId(),
                     *GetNodeNoteId(s.Row(s.inboxFrame, "Beta"))));
    // Called directly, without the timer: even then no note may be shown while the flag is set.
    s.inboxFrame->ShowNoteText();
    CHECK(s.inboxFrame->GetShownNoteId().IsNull());
    payload = s.Payload(s.inbox);
    CHECK(s.Drop(s.inboxFrame, *payload, s.PointOn(s.inboxFrame, "Alpha", Scene::kAbove),
                 Qt::NoModifier));
    CHECK(!shared->IsDraggingNotes());
    CHECK(inboxRows() == QStringList({"Beta/0", "Alpha/0", "Child/1"}));
    CHECK(s.Undo(s.inbox));
    CHECK(inboxRows() == QStringList({"Alpha/0", "Child/1", "Beta/0"}));
    s.inboxFrame->RebuildOutlineTree();
    // The drop has already let go of the flag, so it is set again to see that EndNoteDrag clears
    // it by itself, as it must when a drag ends without a drop.
    shared->SetDraggingNotes(true);
    s.inboxFrame->EndNoteDrag();
    CHECK(!shared->IsDraggingNotes());
    TreeList& tree = s.Tree(s.inboxFrame);
    CHECK(tree.GetSelectionCount() == 1 &&
          UuidEquals(*GetNodeNoteId(tree.GetSelection(0)), alpha.Get()));
    CHECK(s.inboxFrame->GetShowNoteTextTimer()->isActive());
    s.inboxFrame->ShowNoteText();
    CHECK(UuidEquals(s.inboxFrame->GetShownNoteId(), alpha.Get()));
  }

  // An attribute row on the Title header: the hidden column shows right of it and stays for the
  // perspective; on a visible column the drop only focuses it; a row of another session is refused.
  {
    TreeList& tree = s.Tree(s.inboxFrame);
    QHeaderView* header = tree.GetView()->header();
    const AutoUuid priority(GetSystemAttributeUuid(SystemAttributeIndex::kPriority));
    TreeListColumn* title = FindColumnForSystemAttribute(tree, SystemAttributeIndex::kTitle);
    TreeListColumn* column = FindColumnForAttribute(tree, priority.Get());
    // The case needs a column that exists in the list but is hidden at first.
    CHECK(title != nullptr && column != nullptr && !column->IsVisible());
    // A point 12 pixels into the Title section at half the header's height. It is computed before
    // any column is shown or moved.
    const QPoint onTitle(header->sectionViewportPosition(title->GetItemIndex()) + 12,
                         header->height() / 2);
    // Sends the events to the header's viewport, which is the widget that receives them in a real
    // drag. A refused enter event ends the attempt, as no drop would follow it.
    auto dropOnTitle = [&](SessionId session) {
      const AttributeDragControlObject row(nullptr, priority.Get(), session);
      const std::unique_ptr<QMimeData> data(row.CreateMimeData());
      QDragEnterEvent over(onTitle, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                           Qt::NoModifier);
      QCoreApplication::sendEvent(header->viewport(), &over);
      if (!over.isAccepted()) return false;
      QDropEvent drop(QPointF(onTitle), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                      Qt::NoModifier);
      QCoreApplication::sendEvent(header->viewport(), &drop);
      return drop.isAccepted();
    };
    const SessionId own = s.inbox->GetCoreSession()->GetId();
    // Any number other than the notebook's own session will do here. The refused row must also
    // leave the column hidden.
    CHECK(!dropOnTitle(own + 1));
    CHECK(!column->IsVisible());
    CHECK(dropOnTitle(own));
    CHECK(column->IsVisible() && column->GetPosition() == title->GetPosition() + 1);
    CHECK(tree.GetFocusedColumn() == column);
    // Looks past the list at the session data of this section and perspective, where the column
    // must have become visible too; otherwise the change would be lost with the list.
    CHECK(s.inbox->GetCoreSession()
              ->GetNotebookSession()
              ->GetSectionSession(inboxSection.Get())
              .GetPerspectiveSession(s.inbox->GetActivePerspectiveId().Get())
              .GetColumn(priority.Get())
              .IsVisible());
    // Moves the column away from Title and the focus off it, so that the second drop shows both
    // results: the position stays as it is, and the focus comes back.
    const int last = tree.GetColumnCount() - 1;
    column->SetPosition(last);
    tree.SetFocusedColumn(title);
    CHECK(dropOnTitle(own));
    CHECK(column->GetPosition() == last && tree.GetFocusedColumn() == column);
  }

  // Into the other notebook a plain drag copies, after the row dropped on.
  s.Select(s.inboxFrame, "Beta");
  payload = s.Payload(s.inbox);
  s.Select(s.otherFrame, "Gamma");
  s.Select(s.inboxFrame, "Beta");
  // Asking for the action changes nothing, so the same payload can be dropped right after.
  CHECK(s.ActionOver(s.otherFrame, *payload, s.PointOn(s.otherFrame, "Gamma", Scene::kBelow),
                     Qt::NoModifier) == Qt::CopyAction);
  CHECK(s.Drop(s.otherFrame, *payload, s.PointOn(s.otherFrame, "Gamma", Scene::kBelow),
               Qt::NoModifier));
  CHECK(otherRows() == QStringList({"Gamma/0", "Beta/0"}));
  // The source keeps its notes, and the undo step is looked for in the notebook that received the
  // copy.
  CHECK(inboxRows() == QStringList({"Alpha/0", "Child/1", "Beta/0"}));
  CHECK(s.UndoInfo(s.other) == "Pseudo.DragAndCopyNotes");

  // With Shift it moves: two undo steps with one text, the source in its Deleted Notes; on empty
  // space the notes become the last top-level notes.
  s.Select(s.otherFrame, "Gamma");
  s.Select(s.inboxFrame, "Alpha");
  payload = s.Payload(s.inbox);
  s.otherFrame->RebuildOutlineTree();
  // Taken before the drop, because the row of Alpha is gone from this list afterwards.
  const AutoUuid alphaId(*GetNodeNoteId(s.Row(s.inboxFrame, "Alpha")));
  MovedRecorder moved;
  // The listener is a local object, so it is removed before the first CHECK. A CHECK that returned
  // earlier would leave the dispatcher with a pointer to a destroyed object; this is why the
  // result of the drop is kept and checked only after the removal.
  GetNotesMovedDispatcher().AddListener(&moved);
  const bool shiftDropped = s.Drop(
      s.otherFrame, *payload, QPoint(5, s.Tree(s.otherFrame).GetView()->viewport()->height() - 3),
      Qt::ShiftModifier);
  GetNotesMovedDispatcher().RemoveListener(&moved);
  CHECK(shiftDropped);
  // The sources' move to Deleted Notes is told, though no view shows that section.
  CHECK(moved.moves.size() == 1 && moved.moves[0].source == s.inbox &&
        moved.moves[0].position == KestrinCore::NoteDestination::LastChild);
  // Only the top of the moved branch is named: Alpha, not its child.
  CHECK(moved.moves[0].ids.size() == 1 && moved.moves[0].ids[0] == alphaId);
  CHECK(UuidEquals(moved.moves[0].target.Get(),
                   s.Manager(s.inbox).GetOutline(GetDeletedNotesSectionId())->GetRoot()->GetId()));
  // Alpha comes after Beta, which the plain drag before had copied here, and brings its child
  // along.
  CHECK(otherRows() == QStringList({"Gamma/0", "Beta/0", "Alpha/0", "Child/1"}));
  CHECK(inboxRows() == QStringList({"Beta/0"}));
  CHECK(Stored(s.Manager(s.inbox), GetDeletedNotesSectionId()).contains("Alpha/0"));
  CHECK(s.UndoInfo(s.inbox) == "Pseudo.DragNotesBetweenNotebooks");
  CHECK(s.UndoInfo(s.other) == "Pseudo.DragNotesBetweenNotebooks");
  // Both notebooks must offer the same text that is not empty, although each has its own undo
  // step.
  CHECK(!s.UndoName(s.inbox).isEmpty() && s.UndoName(s.inbox) == s.UndoName(s.other));

  // A file from the file manager: CRLF, a percent-encoded name; it becomes a note.
  const QString name = QString::fromUtf8(
      "Pr\xc3\xbc"
      "fung notes.txt");
  // The literal above is split after \xbc because a hex escape takes in every hex digit that
  // follows, and the "f" of "fung" is one.
  QFile file(QDir(folder).filePath(name));
  CHECK(file.open(QIODevice::WriteOnly));
  file.write("checked\n");
  file.close();
  QMimeData files;
  // Sets the raw bytes instead of calling setUrls, so that the line end and the percent-encoding
  // are exactly those wanted. The check below confirms that the ü really travels as %C3%BC.
  files.setData("text/uri-list", QUrl::fromLocalFile(file.fileName()).toEncoded() + "\r\n");
  CHECK(QString::fromLatin1(files.data("text/uri-list")).contains("%C3%BC"));
  s.Select(s.inboxFrame, "Beta");
  CHECK(s.ActionOver(s.inboxFrame, files, s.PointOn(s.inboxFrame, "Beta", Scene::kBelow),
                     Qt::AltModifier) == Qt::LinkAction);
  CHECK(
      s.Drop(s.inboxFrame, files, s.PointOn(s.inboxFrame, "Beta", Scene::kBelow), Qt::NoModifier));
  // The inbox held only Beta after the move, so the new note makes two, and it stands last because
  // it was dropped below Beta.
  CHECK(inboxRows().size() == 2);
  CHECK(
      inboxRows().back().startsWith(QString::fromUtf8("Pr\xc3\xbc"
                                                      "fung notes")));

  // What a drop leaves out is reported after the paste, in order: a file too big for a note (a
  // sparse file above the notebook's limit), then a file that cannot be read.
  {
    const QString big = QDir(folder).filePath(QStringLiteral("Big.bin"));
    QFile sparse(big);
    // 250 shifted left by 20 is 262144000 bytes. Only the length is set and nothing is written, so
    // on file systems that support holes the file takes hardly any space.
    CHECK(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(250) << 20));
    sparse.close();
    const QString unreadable = UnreadableFile(folder);
    QList<QUrl> urls{QUrl::fromLocalFile(big)};
    // Without an unreadable file the drop has one URL, and one message is expected instead of two.
    if (!unreadable.isEmpty()) urls << QUrl::fromLocalFile(unreadable);
    QMimeData left;
    left.setUrls(urls);
    bool dropped = false;
    QStringList texts;
    {
      // Must be alive during the drop, because the drop does not return until its message boxes
      // are closed. The texts are copied out before the closer goes.
      MessageBoxCloser boxes;
      dropped = s.Drop(s.inboxFrame, left, s.PointOn(s.inboxFrame, "Beta", Scene::kBelow),
                       Qt::NoModifier);
      texts = boxes.texts;
    }
    CHECK(dropped);
    // One message for each file, in the order of the URLs; the two checks below rely on that
    // order.
    CHECK(texts.size() == urls.size());
    CHECK(texts[0].contains(QStringLiteral("exceeded maximum allowed size")) &&
          texts[0].contains("Big.bin"));
    if (!unreadable.isEmpty())
      CHECK(texts[1].contains(QStringLiteral("could not be read")) &&
            texts[1].contains(QFileInfo(unreadable).fileName()));
  }

  // A dropped notebook file opens that notebook.
  MakeNotebook(QDir(folder).absoluteFilePath("Third.knb"), "Third", {"Delta"});
  QMimeData notebook;
  notebook.setUrls({QUrl::fromLocalFile(QDir(folder).absoluteFilePath("Third.knb"))});
  CHECK(s.Drop(s.inboxFrame, notebook, s.PointOn(s.inboxFrame, "Beta", Scene::kBelow),
               Qt::NoModifier));
  CHECK(GetOpenCoreSessions()->FindByFileName(QDir(folder).absoluteFilePath("Third.knb")) !=
        nullptr);

  // A notes drag whose source view has gone is refused.
  s.inbox = ViewTitled(*s.window, QStringLiteral("Inbox"));
  // Opening another notebook may change the window's views, so the views and frames are looked up
  // again before they are used.
  s.other = ViewTitled(*s.window, QStringLiteral("Elsewhere"));
  CHECK(s.inbox != nullptr && s.other != nullptr);
  s.inboxFrame = dynamic_cast<TViewFrame*>(s.inbox->GetFrameCore());
  s.otherFrame = dynamic_cast<TViewFrame*>(s.other->GetFrameCore());
  NotesDragRecord gone;
  // The window, the file and the notebook id are real ones, but the view id matches no view of
  // this run. The payload is otherwise well formed, so the refusal is not due to unreadable data.
  const NotesDragControlObject stale(nullptr, s.window->GetWindowId(),
                                     s.inbox->GetCoreSession()->GetFileName(),
                                     *s.Manager(s.inbox).GetNotebookId(), 987654);
  std::unique_ptr<QMimeData> stalePayload(stale.CreateMimeData());
  CHECK(!s.Accepts(s.otherFrame, *stalePayload, s.PointOn(s.otherFrame, "Gamma", Scene::kBelow),
                   Qt::NoModifier));
  // Reached only when all the checks above have passed.
  failure.clear();
}

// Runs the program's entry with a body that creates the notebooks and inspects them. The result
// comes back in two ways: the exit code, and the failure text, which names the first check that
// did not hold.
TEST(NoteDragDropProgramTest, NotesMoveCopyAndImportBetweenTheFramesOfTwoStartedNotebooks) {
  QTemporaryDir folder;
  // Put back after the run, so that the temporary folder does not stay the working directory of
  // whatever runs next.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  ProgramRegistry registry;
  RegisterProgram(registry);
  QStringList messages;
  MainWindowParts parts;
  parts.noteListMessages = [&messages](const QString& message) { messages << message; };
  registry.Add(std::move(parts));
  const QString path = folder.path();
  // The notebooks are made before Inspect creates the main form, so that the file named on the
  // command line exists by the time the program opens it.
  registry.SetRun([path, &messages] {
    MakeNotebook(QDir(path).absoluteFilePath("Drops.knb"), "Inbox", {"Alpha", " Child", "Beta"});
    MakeNotebook(QDir(path).absoluteFilePath("Other.knb"), "Elsewhere", {"Gamma"});
    Inspect(path, messages);
  });
  // Writable arrays and a closing null pointer, as a real main function receives them. The
  // notebook is given by a relative name, so it is found through the working directory.
  char program[] = "kestrin";
  char notebook[] = "Drops.knb";
  char* argv[] = {program, notebook, nullptr};
  EXPECT_EQ(RunProgram(2, argv, registry), 0);
  QDir::setCurrent(previous);
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// Records what would go to the desktop.
class RecordingLauncher final : public DesktopLauncher {
 public:
  // Answers as if the desktop had taken the address, so the program goes on as usual while nothing
  // is opened outside it.
  bool OpenUrl(const QUrl& url) override {
    urls << url.toString();
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return true; }
  QStringList urls;
};

// The section "Links": a web link and a link to a local Markdown file, both web link notes.
void MakeLinksNotebook(const QString& file, const QString& document) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  ASSERT_TRUE(made && made->IsValid());
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
  manager->BeginTransaction();
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Links"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  // The document is stored as given, as a plain path and not as a file URL. The check of the
  // preview turns it into a URI itself.
  for (const auto& [title, url] :
       {std::pair<QString, QString>{QStringLiteral("Web"),
                                    QStringLiteral("https://example.org/page")},
        std::pair<QString, QString>{QStringLiteral("Readme"), document}}) {
    KestrinCore::Note* note = builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
    const NoteFacade facade(note, manager.get());
    // The template goes first, so the title and the address are set on a note that already is a
    // web link note.
    facade.ApplyTemplate(GetSystemTemplateId(DataSourcePaster::kWebLinkTemplate));
    facade.SetTitle(title);
    facade.SetUrl(url);
  }
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
}

// Checks the attachment pane and the perspectives list of one frame. The order matters: the pane's
// height is changed step by step, and the single launch of the web link is counted again after the
// second click.
void InspectFrameControls(const QString& notebook, const QString& document,
                          RecordingLauncher& launcher) {
  Options* options = GetOptions();
  CHECK(options != nullptr);
  // The preview opens only when asked.
  options->autoOpenResource = false;
  options->autoOpenCodeFiles = false;
  options->autoRenderMarkdown = false;
  CHECK(StartFirstMainWindow() != nullptr);
  QCoreApplication::sendPostedEvents();
  MainCore* whole = ProgramSharedMain()->GetActiveMainForm();
  MainWindowRole* window = RoleOf<MainWindowRole>(whole);
  CHECK(window != nullptr);
  // Room for the pane's stored height below the editor, before the notebook's frame is laid out.
  window->GetForm()->resize(1000, 900);
  CHECK(OpenNotebookFile(notebook, true));
  QCoreApplication::sendPostedEvents();
  View* view = ViewTitled(*window, QStringLiteral("Links"));
  CHECK(view != nullptr);
  window->GetWindow()->ActivateView(view);
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  CHECK(frame != nullptr);
  // Only the window is filled in. Select takes the frame as an argument, so it works without the
  // views; the helpers that need a view are not used here.
  Scene s;
  s.window = window;
  // Shows the note at once instead of waiting for the frame's timer, then lets posted events and
  // layout finish, because the heights are measured right after it.
  auto show = [&](const QString& title) {
    s.Select(frame, title);
    frame->ShowNoteText();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  };
  const ScaleFactor scale(frame->GetScaleFactor());
  auto* panel = frame->findChild<QWidget*>(QStringLiteral("DefaultAttachmentPanel"));
  auto* link = frame->findChild<QLabel*>(QStringLiteral("ActivateLinkOrAttachmentLabel"));
  auto* splitter = frame->findChild<QSplitter*>(QStringLiteral("EditorSplitter"));
  CHECK(panel != nullptr && link != nullptr && splitter != nullptr);

  // The pane opens at the stored height; moving the splitter stores the new one, unscaled, and
  // the next note's pane keeps it.
  show(QStringLiteral("Web"));
  CHECK(panel->isVisible());
  const int opened = panel->height();
  CHECK(opened == options->previewHeight.ToPixels(frame->GetScaleFactor()));
  // Handle 0 of a QSplitter is always hidden. Handle 1 lies between the first two widgets, here
  // the editor and the pane below it.
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint middle = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, middle);
  // Dragging the handle up by 40 pixels makes the pane below it taller. The exact gain is left
  // open, as the layout has the last word.
  QTest::mouseMove(handle, middle - QPoint(0, 40));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 40));
  const int moved = panel->height();
  CHECK(moved > opened);
  // The option is kept in units that do not depend on the screen. At a factor of 1.5, for
  // instance, a pane of 300 pixels would be stored as 200.
  CHECK(options->previewHeight.Value() == scale.Revert(moved));
  show(QStringLiteral("Readme"));
  CHECK(panel->isVisible() && panel->height() == moved);
  // Changes the option without touching the splitter, to show that the pane takes its height from
  // the option each time a note is shown.
  options->previewHeight = DIP(150);
  show(QStringLiteral("Web"));
  CHECK(panel->height() == DIP(150).ToPixels(frame->GetScaleFactor()));

  // "Click to open the link": a web address goes to the desktop, a file the preview can show
  // opens in the preview.
  QTest::mouseClick(link, Qt::LeftButton);
  CHECK(launcher.urls == QStringList({QStringLiteral("https://example.org/page")}));
  show(QStringLiteral("Readme"));
  // Checked before the click too, so that the same question answered with yes afterwards can only
  // be the click's doing.
  CHECK(!frame->IsWebAddress(FilePathToUri(document)));
  QTest::mouseClick(link, Qt::LeftButton);
  QCoreApplication::sendPostedEvents();
  // Still the one launch from the web link: the local file did not go to the desktop.
  CHECK(launcher.urls.size() == 1);
  CHECK(frame->IsWebAddress(FilePathToUri(document)));

  // The perspectives list: a perspective's menu over an item, for that perspective; the
  // new-perspective menu over free space.
  PerspectivesFragmentViewImpl* perspectives = frame->GetPerspectivesView();
  CHECK(perspectives != nullptr);
  // The list has to be shown and laid out before its items have rectangles to click on.
  perspectives->SetVisible(true);
  QApplication::processEvents();
  QListWidget* list = perspectives->GetList();
  CHECK(list->count() > 0);
  QMenu* perspectiveMenu =
      window->GetForm()->findChild<QMenu*>(QStringLiteral("PerspectivePopupMenu"));
  QMenu* newMenu = window->GetForm()->findChild<QMenu*>(QStringLiteral("NewPerspectivePopupMenu"));
  WindowPopupVars* vars = RoleOf<WindowPopups>(whole)->GetPopupVars();
  CHECK(perspectiveMenu != nullptr && newMenu != nullptr && vars != nullptr);
  // Sends the event straight to the list's viewport. The checks look at the menus as soon as this
  // returns, which works only if a menu is shown without waiting for it to close.
  auto rightClick = [list](const QPoint& at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &event);
  };
  QListWidgetItem* first = list->item(0);
  rightClick(list->visualItemRect(first).center());
  CHECK(perspectiveMenu->isVisible() && !newMenu->isVisible());
  // Commands of the menu learn from this variable which perspective is meant, so it must hold the
  // clicked item's id, not just any id.
  CHECK(!vars->perspectiveId.Get().IsNull() &&
        UuidEquals(vars->perspectiveId.Get(), perspectives->ItemId(first)));
  // Hidden again so that the next check can tell which of the two menus the second click opened.
  perspectiveMenu->hide();
  const QPoint below(5, list->viewport()->height() - 3);
  // Makes sure the point really lies below the last item; a longer list would reach it and bring
  // up the other menu.
  CHECK(list->itemAt(below) == nullptr);
  rightClick(below);
  CHECK(newMenu->isVisible() && !perspectiveMenu->isVisible());
  newMenu->hide();
  failure.clear();
}

TEST(NoteDragDropProgramTest,
     TheAttachmentPanesLabelsHeightAndThePerspectivesMenusThroughTheProgram) {
  QTemporaryDir folder;
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const QString previous = QDir::currentPath();
  const QString document = QDir(folder.path()).absoluteFilePath(QStringLiteral("Readme.md"));
  QFile markdown(document);
  ASSERT_TRUE(markdown.open(QIODevice::WriteOnly));
  markdown.write("# Readme\n");
  markdown.close();
  // The variable is shared with the test above, which leaves it empty when it passes. Without this
  // a run that never got to its checks would look like a success.
  failure = QStringLiteral("did not run");
  // Registered by address below, so it is declared outside the run and outlives it.
  RecordingLauncher launcher;
  const int result = RunRealProgram(
      [&folder, &document, &launcher] {
        const QString notebook = QDir(folder.path()).absoluteFilePath(QStringLiteral("Links.knb"));
        MakeLinksNotebook(notebook, document);
        InspectFrameControls(notebook, document, launcher);
      },
      [&launcher](ProgramRegistry& registry) { registry.Add(DesktopLauncherItem{&launcher}); });
  QDir::setCurrent(previous);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

#undef CHECK

}  // namespace note_drag_drop_program_test
}  // namespace Kestrin
