// The frame's note lists under keys and the mouse, their hover hints, and the attachments strip,
// over a real notebook in a real frame. Commands go to a recording window container.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <set>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/note_service.h"
#include "api/perspective_repository.h"
#include "api/resource.h"
#include "api/revision_service.h"
#include "api/system_attributes.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/window_popup_vars.h"
#include "forms/frame_messages.h"
#include "forms/test_frame_fixture.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "panes/attachment_list.h"
#include "panes/note_attachments_fragment.h"
#include "panes/note_form_pane.h"
#include "panes/note_list_columns.h"
#include "panes/tree_editor_hint.h"
#include "platform/test_application.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_session.h"
#include "sessions/perspective_rules.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "widgets/file_type_icon.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Answers the enabled identifiers as enabled and records every run.
class RecordingCommands final : public CommandContainer {
 public:
  // Records the run whether or not the command is enabled, so an entry in runs means the frame
  // asked for the command, not that its state allowed it. The arguments are not kept.
  bool Execute(const std::string& id, CommandArgs*) override {
    runs.push_back(id);
    return true;
  }
  CommandState GetState(const std::string& id, CommandArgs*) override {
    // Just the second argument depends on the identifier: a command is enabled when the test has
    // put it into the enabled set, and an empty set disables all of them.
    return CommandState(true, enabled.count(id) > 0, true, false, QString(), QString(), QImage(),
                        -1);
  }
  // In the order of the calls. Key empties it before it sends a key; a test that sends keys itself
  // has to do the same.
  std::vector<std::string> runs;
  std::set<std::string> enabled;
};

// Takes the frame's open-link messages before the frame hands them to the desktop.
class OpenLinkRecorder final : public QObject {
 public:
  // Returning true consumes the event, so the frame does not see the message and no browser opens
  // during the test. An open-link message with another payload type is swallowed too, but leaves
  // nothing in opened.
  bool eventFilter(QObject*, QEvent* event) override {
    if (!IsFrameEvent(event) || static_cast<FrameEvent*>(event)->Message() != kMsgOpenLink)
      return false;
    if (auto* text = static_cast<FrameEvent*>(event)->PayloadAs<TextPayload>())
      opened << text->text;
    return true;
  }
  QStringList opened;
};

// Build fills the note, frame and list pointers, which are null until then. Row, Focus, Key and
// ShowColumn dereference them unchecked, so a test either calls Build first or assigns frame, tree
// and list itself, as the header test does with the flat list.
class NoteListInputTest : public FrameTest {
 protected:
  void SetUp() override {
    // The options and shared resources come up before the base fixture and go down after it, in
    // reverse order, so they exist for as long as anything the base fixture sets up or tears down.
    CreateOptions();
    CreateSharedResources();
    FrameTest::SetUp();
    mainCore.Form()->show();
    // From here on, whatever asks for the active container gets the recorder, so commands are
    // noted instead of carried out. A test therefore sees no effect of a command, such as a row
    // expanding.
    application_.activeContainer = [this] { return &commands; };
  }
  void TearDown() override {
    FrameTest::TearDown();
    DestroySharedResources();
    DestroyOptions();
  }
  // Alpha (with Child, expanded or not) and Beta, the focus on the given note.
  void Build(bool expanded = true) {
    alpha = AddNote(QStringLiteral("Alpha"));
    child = AddNote(QStringLiteral("Child"), alpha);
    beta = AddNote(QStringLiteral("Beta"));
    frame = &FrameOf(MakeView());
    tree = frame->GetTreeList(NoteListKind::kOutline);
    list = tree->GetView();
    // The expansion gives Child a visible row below Alpha. Build(false) leaves Alpha collapsed,
    // for tests that need the closed state or want Alpha and Beta on adjacent rows.
    if (expanded) FindNodeForNote(*tree, alpha->GetId())->Expand(false);
  }
  // Looks the node up by the note's id on each call, so tests hold no node pointer across changes
  // to the tree. The callers use the result unchecked, so the note must have a row.
  TreeListNode* Row(KestrinCore::Note* note) { return FindNodeForNote(*tree, note->GetId()); }
  // The old selection is cleared first because selecting a node adds to it; afterwards the note's
  // row is both the selected and the focused one. The focused column is not touched.
  void Focus(KestrinCore::Note* note) {
    tree->ClearSelection();
    TreeListNode* node = Row(note);
    node->SetSelected(true);
    tree->SetFocusedNode(node);
  }
  // Returns the commands of this one key press, as earlier runs are dropped first. The key goes to
  // the list itself, so an open cell editor does not get it.
  std::vector<std::string> Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    commands.runs.clear();
    QTest::keyClick(list, static_cast<Qt::Key>(key), modifiers);
    return commands.runs;
  }
  TreeListColumn* ShowColumn(const KestrinCore::Uuid& attributeId) {
    TreeListColumn* column = FindColumnForAttribute(*tree, attributeId);
    // An EXPECT, because gtest's ASSERT macros return without a value and so do not compile in a
    // function that returns one. A missing column fails the test and comes back as null.
    EXPECT_NE(column, nullptr);
    if (column != nullptr) column->SetVisible(true);
    return column;
  }

  // Declared before application_, whose callback hands out its address: members are destroyed in
  // reverse order, so the recorder is still there while application_ goes away.
  RecordingCommands commands;
  TestSharedMainCore application_;
  KestrinCore::Note* alpha = nullptr;
  KestrinCore::Note* child = nullptr;
  KestrinCore::Note* beta = nullptr;
  TViewFrame* frame = nullptr;
  TreeList* tree = nullptr;
  TreeListView* list = nullptr;
};

using Ids = std::vector<std::string>;

TEST_F(NoteListInputTest, NoteListKeysRunTheirCommandsOrLeaveTheKeyToTheControl) {
  Build();
  // MoveDown alone is enabled, yet the table expects InsertNote, Common.Delete and others to run.
  // Those keys run their command without regard to its state, while Ctrl+Alt+Up yields nothing
  // because View.MoveUp is disabled.
  commands.enabled = {"View.MoveDown"};
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    Ids runs;
  };
  // The keypad's Enter carries KeypadModifier, which must not hide the Ctrl next to it. Other
  // extra modifiers do count: Ctrl+K runs Link.EditLink, Ctrl+Shift+K runs nothing.
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, {"View.InsertNote"}},
      {Qt::Key_Return, Qt::ShiftModifier, {"View.InsertNoteBefore"}},
      {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, {"View.InsertSubnote"}},
      {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, {"View.InsertSubnoteFirst"}},
      // Disabled: nothing runs, and the key does not move the focus either.
      {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, {}},
      {Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, {"View.MoveDown"}},
      {Qt::Key_Delete, Qt::NoModifier, {"Common.Delete"}},
      {Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, {"Note.StateIconMenu"}},
      {Qt::Key_K, Qt::ControlModifier, {"Link.EditLink"}},
      {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, {}},
      {Qt::Key_Left, Qt::NoModifier, {"View.Collapse"}},
      {Qt::Key_Home, Qt::ShiftModifier | Qt::AltModifier, {}},
  };
  // Each case starts again from Alpha, so a focus moved by one key cannot spoil the next. Left
  // does not change the outline either: View.Collapse is recorded, not performed, and Alpha stays
  // expanded.
  for (const Case& each : cases) {
    Focus(alpha);
    EXPECT_EQ(Key(each.key, each.modifiers), each.runs) << each.key << " " << each.modifiers;
    EXPECT_EQ(tree->GetFocusedNode(), Row(alpha)) << each.key << " " << each.modifiers;
  }
  // Up is the control's own.
  Focus(beta);
  // With no modifiers Up runs no command and the tree control moves the focus off Beta by itself.
  EXPECT_EQ(Key(Qt::Key_Up), Ids());
  EXPECT_NE(tree->GetFocusedNode(), Row(beta));
  // With the option, Enter is the control's too.
  GetOptions()->disableReturnCreate = true;
  Focus(alpha);
  EXPECT_EQ(Key(Qt::Key_Return), Ids());
  GetOptions()->disableReturnCreate = false;
}

TEST_F(NoteListInputTest, NoteListKeysLeftAndRightWalkTheOutline) {
  Build(false);
  Focus(alpha);
  // The recorder does not expand anything, so Alpha is still collapsed after this key and the test
  // has to expand the row itself before the second Right.
  EXPECT_EQ(Key(Qt::Key_Right), Ids({"View.Expand"}));
  Row(alpha)->Expand(false);
  // On an expanded row Right steps to the first child without a command, and the selection moves
  // along with the focus instead of growing.
  EXPECT_EQ(Key(Qt::Key_Right), Ids());
  EXPECT_EQ(tree->GetFocusedNode(), Row(child));
  EXPECT_TRUE(Row(child)->IsSelected());
  EXPECT_FALSE(Row(alpha)->IsSelected());
  // Child has nothing to collapse, so Left goes to its parent rather than running View.Collapse.
  EXPECT_EQ(Key(Qt::Key_Left), Ids());
  EXPECT_EQ(tree->GetFocusedNode(), Row(alpha));
  EXPECT_TRUE(Row(alpha)->IsSelected());
  EXPECT_FALSE(Row(child)->IsSelected());
}

TEST_F(NoteListInputTest, NoteListKeysTabWrapsBetweenTheColumnsOrGoesToTheEditor) {
  Build();
  // A second visible column is needed for the wrap to show: with a single one, first and last
  // would be the same column and each check would pass without any movement.
  ShowColumn(GetSystemAttributeId(SystemAttributeIndex::kComment));
  std::vector<TreeListColumn*> visible;
  // Tab follows the order in which the columns are displayed, so the expected neighbours are taken
  // in position order with the hidden ones left out.
  for (TreeListColumn* column : tree->GetColumnsInPositionOrder())
    if (column->IsVisible()) visible.push_back(column);
  ASSERT_GE(visible.size(), 2u);
  Focus(alpha);
  tree->SetFocusedColumn(visible.back());
  Key(Qt::Key_Tab);
  EXPECT_EQ(tree->GetFocusedColumn(), visible.front());
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so both are sent. From
  // the first column it wraps to the last.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(tree->GetFocusedColumn(), visible.back());
  // One step back without a wrap. With two visible columns the index is 0, the first column; with
  // three it is 1, the middle one.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(tree->GetFocusedColumn(), visible[visible.size() - 2]);
  GetOptions()->tabMovesToTextEditor = true;
  tree->SetFocusedColumn(visible.back());
  Key(Qt::Key_Tab);
  // With the option on, Tab no longer wraps to the first column; the focused column stays as it
  // was.
  EXPECT_EQ(tree->GetFocusedColumn(), visible.back());
  GetOptions()->tabMovesToTextEditor = false;
}

TEST_F(NoteListInputTest, NoteListKeysEscapeClearsTheFilterTextThenTheTagFilter) {
  Build();
  commands.enabled = {CommandIds::View::ClearNoteListTags};
  auto* bar = frame->findChild<QWidget*>(QStringLiteral("FilterNotesBarPanel"));
  auto* edit = bar->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  bar->show();
  edit->setText(QStringLiteral("zzz"));
  Focus(alpha);
  // One Escape undoes one thing. The first empties the filter text and runs nothing, although the
  // tag command is enabled; the second finds the text empty and runs the tag command; the third,
  // with that command disabled, does nothing.
  EXPECT_EQ(Key(Qt::Key_Escape), Ids());
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_EQ(Key(Qt::Key_Escape), Ids({CommandIds::View::ClearNoteListTags}));
  commands.enabled.clear();
  EXPECT_EQ(Key(Qt::Key_Escape), Ids());
}

TEST_F(NoteListInputTest, NoteListKeysDeleteWhileEditingACellDeletesText) {
  Build();
  commands.enabled = {"Misc.EditValue"};
  Focus(beta);
  tree->SetFocusedColumn(FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle));
  ASSERT_TRUE(list->ShowEdit());
  QWidget* editor = list->GetEditor();
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  commands.runs.clear();
  // The title cell may be edited in a single-line or a multi-line editor, so both are handled. The
  // caret goes to the start, which also drops any selection; Delete then removes just the B of
  // \"Beta\" and leaves \"eta\".
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setCursorPosition(0);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(line->text(), QStringLiteral("eta"));
  } else {
    auto* memo = qobject_cast<QPlainTextEdit*>(editor);
    ASSERT_NE(memo, nullptr);
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("eta"));
  }
  // Common.Delete among the runs would mean that the key reached the list's handling and asked to
  // delete the note instead of a letter.
  EXPECT_EQ(commands.runs, Ids());
}

TEST_F(NoteListInputTest, NoteListMouseHeaderClickSortsUnlessThePressMovedBeyondTheDragDistance) {
  AddNote(QStringLiteral("a"));
  AddNote(QStringLiteral("b"));
  KestrinCore::Perspective* perspective = AddNewSectionPerspective(
      *Manager().GetPerspectiveRepository(), KestrinCore::PerspectiveType::List, sectionId.Get());
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  ViewImpl& view = MakeView();
  frame = &FrameOf(view);
  view.SetActivePerspective(perspective);
  tree = frame->GetTreeList(NoteListKind::kFlatList);
  list = tree->GetView();
  // Sorting is kept per section and perspective, so this is the session that belongs to the list
  // perspective just activated, and the place where a header click becomes visible to the test.
  PerspectiveSession& sorting = session->GetNotebookSession()
                                    ->GetSectionSession(sectionId.Get())
                                    .GetPerspectiveSession(perspective->GetId());
  TreeListColumn* title = FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle);
  QHeaderView* header = list->header();
  // Ten pixels in from the section's left edge, because QHeaderView takes a press close to an edge
  // as the start of a resize.
  const QPoint at(header->sectionViewportPosition(title->GetItemIndex()) + 10,
                  header->height() / 2);
  const int distance = QGuiApplication::styleHints()->startDragDistance();
  // A press that moved on before its release is a drag, not a click.
  QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // A move with the left button held is reported with NoButton as the changed button and
  // LeftButton among the pressed ones. The offset lies past the limit: with a drag distance of 10
  // the mouse travels 12 pixels.
  QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(distance + 2, 0)),
                   header->viewport()->mapToGlobal(QPointF(at + QPoint(distance + 2, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &move);
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      at + QPoint(distance + 2, 0));
  EXPECT_FALSE(sorting.HasSorting());
  // The same spot without movement does sort, which shows that the column can be sorted and that
  // the movement alone held the sorting back before.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(sorting.HasSorting());
}

TEST_F(NoteListInputTest, NoteListMouseDoubleClickOnATitleWithAUrlOpensIt) {
  Build();
  NoteFacade(beta, &Manager()).SetUrl(QStringLiteral("https://example.org/page"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  OpenLinkRecorder recorder;
  // On the frame itself, because an event filter sees the events of the object it is installed on,
  // and it sees them before the object does.
  frame->installEventFilter(&recorder);
  Focus(beta);
  const QRect cell = list->GetCellRect(
      Row(beta), FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  // Delivers what is queued for the frame while the recorder is still installed. With the filter
  // removed first, a queued message would go to the frame's own handling.
  QCoreApplication::sendPostedEvents(frame);
  frame->removeEventFilter(&recorder);
  EXPECT_EQ(recorder.opened, QStringList({QStringLiteral("https://example.org/page")}));
  EXPECT_FALSE(list->IsEditing());
  // A title without one toggles the row instead.
  const QRect alphaCell = list->GetCellRect(
      Row(alpha), FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle));
  ASSERT_TRUE(Row(alpha)->IsExpanded());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, alphaCell.center());
  EXPECT_FALSE(Row(alpha)->IsExpanded());
}

TEST_F(NoteListInputTest, NoteListMouseRightClickOnAHeaderSetsTheContextColumn) {
  Build();
  TreeListColumn* title = FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle);
  QHeaderView* header = list->header();
  const QPoint at(header->sectionViewportPosition(title->GetItemIndex()) + 10,
                  header->height() / 2);
  // The context menu event is sent directly to the header's viewport, in that widget's
  // coordinates. It does not depend on the platform turning a right click into such an event.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
  QApplication::sendEvent(header->viewport(), &event);
  EXPECT_TRUE(UuidEquals(views.back()->GetViewSession()->GetColumnAttributeId(),
                         GetSystemAttributeId(SystemAttributeIndex::kTitle)));
}

TEST_F(NoteListInputTest, NoteDragDropACancelledDragRestoresTheSelectionItStartedWith) {
  Build();
  tree->ClearSelection();
  Row(alpha)->SetSelected(true);
  Row(child)->SetSelected(true);
  Row(beta)->SetSelected(true);
  tree->SetFocusedNode(Row(beta));
  frame->RememberDragSelection();
  // The drag over other rows changed the selection; the child went with its parent.
  tree->ClearSelection();
  Row(child)->SetSelected(true);
  // Ends the drag without a drop. Alpha and Beta come back; Child does not, although it was
  // selected both before the drag and at its end, since just the topmost selected notes are
  // remembered and Child lies under Alpha.
  frame->EndNoteDrag();
  EXPECT_TRUE(Row(alpha)->IsSelected());
  EXPECT_TRUE(Row(beta)->IsSelected());
  EXPECT_FALSE(Row(child)->IsSelected());
}

TEST_F(NoteListInputTest, NoteDragDropAPressOnSeveralSelectedRowsKeepsThemWhileTheMouseMoves) {
  Build(false);
  tree->ClearSelection();
  Row(alpha)->SetSelected(true);
  Row(beta)->SetSelected(true);
  tree->SetFocusedNode(Row(beta));
  QWidget* port = list->viewport();
  const QPoint at = list->GetCellRect(Row(beta)).center();
  // Short of the drag distance the press may still become a drag of both notes; the list's drag
  // selection would have narrowed it to the row under the mouse.
  const QPoint near = at + QPoint(0, -QGuiApplication::styleHints()->startDragDistance() / 2);
  // The press must leave both rows selected, as it cannot yet be told from the start of a drag.
  // With a drag distance of 10 the move below goes 5 pixels up, towards Alpha's row, and so stays
  // under the limit.
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
  QMouseEvent move(QEvent::MouseMove, QPointF(near), port->mapToGlobal(QPointF(near)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  EXPECT_TRUE(Row(alpha)->IsSelected());
  EXPECT_TRUE(Row(beta)->IsSelected());
  // Let go there, it was a click on the row.
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, near);
  // The narrowing to the clicked row is put off until the release, when it is certain that no drag
  // followed.
  EXPECT_FALSE(Row(alpha)->IsSelected());
  EXPECT_TRUE(Row(beta)->IsSelected());
}

// --- Hover hints ---

class NoteListHintsTest : public NoteListInputTest {
 protected:
  void SetUp() override {
    NoteListInputTest::SetUp();
    // A hover hint appears just while the application is active; without an active window the
    // hover timer stops and shows nothing.
    QApplication::setActiveWindow(mainCore.Form());
  }
  QPoint CellCenter(KestrinCore::Note* note, TreeListColumn* column) {
    return list->viewport()->mapTo(list, list->GetCellRect(Row(note), column).center());
  }
  // Places the real cursor and sends a matching move event, so code that reads the cursor position
  // and code that reads the event agree on the cell. No button is held, otherwise the move could
  // count as a drag. The cell rectangle is in viewport coordinates.
  void Hover(KestrinCore::Note* note, TreeListColumn* column) {
    const QPoint viewportPoint = list->GetCellRect(Row(note), column).center();
    QCursor::setPos(list->viewport()->mapToGlobal(viewportPoint));
    QMouseEvent move(QEvent::MouseMove, QPointF(viewportPoint),
                     list->viewport()->mapToGlobal(QPointF(viewportPoint)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
  }
  // A hint that does not exist yet counts as not shown.
  static bool HintShown() { return HasTreeEditorHint() && GetTreeEditorHint()->isVisible(); }
  // Plain text, so markup that was rendered is gone from it while markup shown literally remains.
  // The text of a hidden hint is returned as well; HintShown tells whether it can be seen.
  static QString HintText() {
    return HasTreeEditorHint() ? GetTreeEditorHint()->GetViewer()->toPlainText() : QString();
  }
  // Takes the list's own column for the attribute or creates one when there is none. It is made
  // visible and given a width so that its cells have an area the mouse can be over.
  TreeListColumn* Column(int virtualIndex) {
    const KestrinCore::Uuid& id = GetVirtualAttributeId(virtualIndex);
    TreeListColumn* column = FindColumnForAttribute(*tree, id);
    if (column == nullptr) {
      column = tree->CreateColumn(QStringLiteral("hover"));
      SetColumnAttribute(column, id);
    }
    column->SetVisible(true);
    column->SetWidth(60);
    return column;
  }
};

TEST_F(NoteListHintsTest, NoteListHintsTagsWaitTheirTimeMoveAtOnceAndGiveWayToAComment) {
  alpha = AddNote(QStringLiteral("Alpha"));
  beta = AddNote(QStringLiteral("Beta"));
  NoteFacade(alpha, &Manager()).AddTags({QStringLiteral("red")});
  NoteFacade(beta, &Manager()).AddTags({QStringLiteral("blue")});
  NoteFacade(alpha, &Manager()).SetComment(QStringLiteral("use <b>bold</b> here"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  frame = &FrameOf(MakeView());
  tree = frame->GetTreeList(NoteListKind::kOutline);
  list = tree->GetView();
  TreeListColumn* tags = Column(VirtualAttributeIndex::kHasTags);
  TreeListColumn* comment = Column(VirtualAttributeIndex::kHasComment);
  QTimer* tagsTimer = frame->GetHoverTimer(TViewFrame::HoverKind::kTags);
  QTimer* commentTimer = frame->GetHoverTimer(TViewFrame::HoverKind::kComment);
  // Tags and comments wait 150 ms and attachments 250 ms before the hint opens.
  EXPECT_EQ(tagsTimer->interval(), 150);
  EXPECT_EQ(commentTimer->interval(), 150);
  EXPECT_EQ(frame->GetHoverTimer(TViewFrame::HoverKind::kAttachments)->interval(), 250);

  Hover(alpha, tags);
  EXPECT_TRUE(frame->GetHoverNoteId(TViewFrame::HoverKind::kTags) == alpha->GetId());
  EXPECT_TRUE(tagsTimer->isActive());
  // No event loop has run since the move, so the timer cannot have fired yet. The wait below runs
  // the loop until the hint is there, for two seconds at most.
  EXPECT_FALSE(HintShown());
  QTRY_VERIFY_WITH_TIMEOUT(HintShown(), 2000);
  EXPECT_FALSE(tagsTimer->isActive());
  EXPECT_TRUE(HintText().contains(QStringLiteral("red")));

  // Another note's tags cell: the hint follows at once.
  Hover(beta, tags);
  EXPECT_TRUE(frame->GetHoverNoteId(TViewFrame::HoverKind::kTags) == beta->GetId());
  // Checked without any waiting: the move event itself must have put the new text into the open
  // hint, as no timer could fire in between.
  EXPECT_TRUE(HintShown());
  EXPECT_TRUE(HintText().contains(QStringLiteral("blue")));

  // A comment cell cancels the tags and shows the comment as text.
  Hover(alpha, comment);
  EXPECT_TRUE(frame->GetHoverNoteId(TViewFrame::HoverKind::kTags).Get().IsNull());
  EXPECT_FALSE(tagsTimer->isActive());
  // The tags of the comment have to be readable as characters. Had the comment been taken as HTML,
  // the plain text would hold \"bold\" without them and the wait would run out.
  QTRY_VERIFY_WITH_TIMEOUT(HintText().contains(QStringLiteral("<b>bold</b>")), 2000);
}

TEST_F(NoteListHintsTest, NoteListHintsATimerFiringWhileAnotherApplicationIsActiveStops) {
  alpha = AddNote(QStringLiteral("Alpha"));
  NoteFacade(alpha, &Manager()).AddTags({QStringLiteral("red")});
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  frame = &FrameOf(MakeView());
  tree = frame->GetTreeList(NoteListKind::kOutline);
  list = tree->GetView();
  TreeListColumn* tags = Column(VirtualAttributeIndex::kHasTags);
  // The hint is shared, so one left open by an earlier test would make the last check fail.
  if (HasTreeEditorHint()) GetTreeEditorHint()->HideHintWindow();
  Hover(alpha, tags);
  QTimer* timer = frame->GetHoverTimer(TViewFrame::HoverKind::kTags);
  ASSERT_TRUE(timer->isActive());
  QApplication::setActiveWindow(nullptr);
  // Called directly in place of the timer's firing, which keeps the test free of waiting. The
  // timer is still active here, since no event loop has run since it was started.
  frame->ShowHoverHint(TViewFrame::HoverKind::kTags);
  EXPECT_FALSE(timer->isActive());
  EXPECT_FALSE(HintShown());
}

// --- The attachments strip ---

// Counts what the presenter asks of the strip.
class CountingStrip final : public NoteAttachmentsFragmentView {
 public:
  bool IsVisible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  void SetEventListener(NoteAttachmentsFragmentViewEventListener* l) override { listener = l; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  // Counting the clears counts the refreshes, because the presenter empties the strip before it
  // fills it. The captions start over too, so they hold the latest filling and not a sum of
  // several.
  void Clear() override {
    ++clears;
    captions.clear();
  }
  void AddAttachment(const QString& caption, const KestrinCore::Uuid&, const QPixmap&) override {
    captions << caption;
  }
  void SetColor(Color) override {}
  int GetIconSize() const override { return 16; }

  bool visible = false;
  int clears = 0;
  QStringList captions;
  NoteAttachmentsFragmentViewEventListener* listener = nullptr;
};

class NoteAttachmentsFragmentTest : public NoteListInputTest {
 protected:
  // report.txt stored, plan.pdf linked.
  void Attach(KestrinCore::Note* note) {
    const QString path = QDir(folder.path()).filePath(QStringLiteral("report.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    // Closed before the import, so that all 2048 bytes have left the write buffer and the
    // attachment gets its full size.
    file.close();
    const NoteFacade facade(note, &Manager());
    ASSERT_NE(facade.AddAttachmentFromFile(path), nullptr);
    // The link's size of 1024 is stated here, not measured from a file, and comes back in its
    // caption.
    KestrinCore::Resource* link = CreateLinkResource(
        *ToCoreString(QStringLiteral("plan")), *ToCoreString(QStringLiteral("pdf")),
        *ToCoreString(QStringLiteral("/tmp/plan.pdf")), 1024);
    ASSERT_NE(link, nullptr);
    Manager().GetNoteService()->AttachResource(
        note, link, GetSystemAttributeId(SystemAttributeIndex::kAttachments));
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  }
  QTemporaryDir folder;
};

TEST_F(NoteAttachmentsFragmentTest,
       NoteAttachmentsFragmentShowsNameAndSizeOfEachAttachmentWithTheLinkMarked) {
  Build();
  Attach(beta);
  Focus(beta);
  TAttachmentList* strip = frame->GetAttachmentList();
  ASSERT_NE(strip, nullptr);
  // isHidden looks at the strip's own state, whereas isVisible would also depend on whether each
  // of its parents is shown.
  EXPECT_FALSE(strip->isHidden());
  // plan.pdf comes first although it was attached second, so the strip does not follow the order
  // of attaching.
  EXPECT_EQ(strip->GetAttachments(),
            QStringList({FormatAttachmentCaption(QStringLiteral("plan.pdf"), 1024),
                         FormatAttachmentCaption(QStringLiteral("report.txt"), 2048)}));
  // Another note hides the strip.
  Focus(alpha);
  EXPECT_TRUE(strip->isHidden());
}

TEST_F(NoteAttachmentsFragmentTest, NoteAttachmentsFragmentLinkIconsDifferByTheOverlay) {
  const QPixmap plain = GetFileTypeIcon(QStringLiteral("plan.pdf"), false, 16);
  const QPixmap linked = GetFileTypeIcon(QStringLiteral("plan.pdf"), true, 16);
  EXPECT_EQ(plain.size(), QSize(16, 16));
  EXPECT_EQ(linked.size(), QSize(16, 16));
  // QPixmap has no comparison of its content, so the two are compared as images.
  EXPECT_NE(plain.toImage(), linked.toImage());
}

TEST_F(NoteAttachmentsFragmentTest,
       NoteAttachmentsFragmentRefreshesForItsNoteOnlyAndOpensOnDoubleClick) {
  Build();
  Attach(beta);
  Focus(beta);
  ViewImpl& view = *views.back();
  CountingStrip strip;
  WindowPopupVars vars;
  std::vector<std::string> runs;
  // The strip, the variables and runs are declared earlier and so outlive the presenter, which
  // works through pointers and a reference to them. It runs beside the presenter the frame has for
  // its own strip.
  NoteAttachmentsFragmentPresenter presenter(
      session, &view, &vars, &strip, nullptr,
      [&runs](const std::string& id, CommandArgs*) { runs.push_back(id); });
  presenter.Refresh();
  EXPECT_TRUE(strip.visible);
  EXPECT_EQ(strip.captions.size(), 2);
  const int clears = strip.clears;
  // A resource of another note changes: nothing to refresh.
  Attach(alpha);
  // Beta is still the focused note, so attaching to Alpha and flushing must not touch the strip
  // even though the notebook changed.
  EXPECT_EQ(strip.clears, clears);
  // One of its own: refreshed.
  KestrinCore::Resource* own = NoteFacade(beta, &Manager()).GetAttachments().front();
  own->SetName(*ToCoreString(QStringLiteral("renamed")));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // Compared with the count from before and not with a fixed number, since one change may lead to
  // more than one refresh.
  EXPECT_GT(strip.clears, clears);
  const AutoUuid resourceId(own->GetId());
  // Plays the strip's double-click through the listener the presenter registered. The command gets
  // no attachment as an argument here; the presenter leaves the resource's id in the window's
  // popup variables and then runs the command.
  strip.listener->OnAttachmentDoubleClick(resourceId.Get());
  EXPECT_EQ(runs, std::vector<std::string>({CommandIds::View::OpenAttachmentThirdParty}));
  EXPECT_TRUE(vars.attachmentId == resourceId.Get());
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

// --- The form pane ---

class NoteFormPaneTest : public NoteListInputTest {
 protected:
  // Leaves the new attribute unflushed. GiveForm flushes it later together with the form that uses
  // it.
  KestrinCore::Attribute* AddAttribute(KestrinCore::AttributeType type, const char* title) {
    KestrinCore::Attribute* attribute = CreateAttribute(
        type, KestrinCore::AttributeEditable::Editable,
        ToCoreString(QString::fromUtf8(title)).get(), ToCoreString(QString()).get());
    Manager().GetAttributeRepository()->Add(attribute);
    return attribute;
  }
  // A form of the given attributes (null for a spacer) on the note.
  void GiveForm(KestrinCore::Note* note, const std::vector<KestrinCore::Attribute*>& attributes) {
    KestrinCore::Form* form = CreateForm(*ToCoreString(QStringLiteral("Card")));
    CoreList<KestrinCore::FormField> fields;
    for (KestrinCore::Attribute* attribute : attributes)
      fields.Add(CreateFormField(attribute != nullptr ? attribute->GetId() : *GetNullUuid(), 1));
    form->SetFields(fields);
    Manager().GetFormRepository()->Add(form);
    // A note has a form by holding the form's id as the value of its form attribute, so this is
    // set once the form is in the repository.
    NoteFacade(note, &Manager())
        .SetUuid(form->GetId(), GetSystemAttributeId(SystemAttributeIndex::kForm));
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  }
  void Show(KestrinCore::Note* note) {
    Focus(note);
    // Rebuilds at once, so a test can look at the fields without running the event loop first.
    frame->GetNoteFormPanePresenter()->RebuildFields();
  }
  // Null when the pane has no field for the attribute; the callers test the cast result, which is
  // null then too.
  QWidget* EditorOf(const KestrinCore::Attribute* attribute) {
    for (const auto& field : frame->GetNoteFormPanePresenter()->GetFields())
      if (UuidEquals(field->GetAttributeId(), attribute->GetId()))
        return field->GetView()->GetEditor();
    return nullptr;
  }
};

TEST_F(NoteFormPaneTest, NoteFormPaneStoresATypedValueAtOnceAsOneUndoStepAndKeepsTheCaret) {
  KestrinCore::Attribute* name = AddAttribute(KestrinCore::AttributeType::Text, "Name");
  KestrinCore::Attribute* cost = AddAttribute(KestrinCore::AttributeType::Number, "Cost");
  KestrinCore::Attribute* due = AddAttribute(KestrinCore::AttributeType::DateTime, "Due");
  KestrinCore::Attribute* done = AddAttribute(KestrinCore::AttributeType::Checkbox, "Done");
  Build();
  GiveForm(beta, {name, cost, due, done});
  Show(beta);
  ASSERT_NE(frame->GetNoteFormPanePresenter(), nullptr);
  EXPECT_FALSE(frame->GetEntryFormPanel()->isHidden());
  EXPECT_EQ(frame->GetNoteFormPanePresenter()->GetFields().size(), 4u);
  auto* text = qobject_cast<QLineEdit*>(EditorOf(name));
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->isReadOnly());
  text->setFocus();
  // Sends three separate key clicks, so a value may be stored after each letter: A, An, Ann. If
  // storing refilled the editor and moved the caret, the next letter would land in the wrong
  // place; the text and position 3 show that it does not.
  QTest::keyClicks(text, QStringLiteral("Ann"));
  EXPECT_EQ(NoteFacade(beta, &Manager()).GetText(name->GetId()), QStringLiteral("Ann"));
  EXPECT_EQ(text->text(), QStringLiteral("Ann"));
  EXPECT_EQ(text->cursorPosition(), 3);
  KestrinCore::RevisionService* revisions = Manager().GetRevisionService();
  // The name of the latest undo step consists of the attribute's title and the note's title,
  // separated by a line break.
  EXPECT_EQ(ToUnicodeString(&revisions->GetUndoActionName()), QStringLiteral("Name\nBeta"));
  auto* check = qobject_cast<QCheckBox*>(EditorOf(done));
  ASSERT_NE(check, nullptr);
  check->setChecked(true);
  EXPECT_TRUE(NoteFacade(beta, &Manager()).GetBoolean(done->GetId()));
  // Storing the checkbox must not disturb what has been typed into the other field.
  EXPECT_EQ(text->text(), QStringLiteral("Ann"));
  // Without a form the pane hides.
  Focus(alpha);
  frame->GetNoteFormPanePresenter()->RebuildFields();
  EXPECT_TRUE(frame->GetEntryFormPanel()->isHidden());
}

TEST_F(NoteFormPaneTest, NoteFormPaneGivesALockedNoteReadOnlyEditors) {
  KestrinCore::Attribute* name = AddAttribute(KestrinCore::AttributeType::Text, "Name");
  Build();
  GiveForm(beta, {name});
  // Locked after the form has been stored and before Show builds the editors, so the read-only
  // state comes from building them for a note that is already locked.
  NoteFacade(beta, &Manager()).SetLocked(true);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  Show(beta);
  auto* text = qobject_cast<QLineEdit*>(EditorOf(name));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isReadOnly());
}

TEST_F(NoteFormPaneTest, NoteFormPaneGrowsToTheRowLimitAndScrollsTheRest) {
  std::vector<KestrinCore::Attribute*> attributes;
  // One more than the twelve rows the panel grows to, so exactly one row has to be scrolled to.
  for (int i = 0; i < 13; ++i)
    attributes.push_back(AddAttribute(KestrinCore::AttributeType::Text,
                                      QStringLiteral("F%1").arg(i).toUtf8().constData()));
  Build();
  GiveForm(beta, attributes);
  Show(beta);
  const double scale = frame->GetScaleFactor();
  // Each row is rounded before it is multiplied. At scale 1 twelve rows give 12 * 23 + 2 * 4 =
  // 284; at 1.25 a row is 28.75, rounded to 29, and the margins are 5 each, which makes 358.
  // Rounding the sum instead would give 355.
  auto rows = [scale](int count) {
    return count * std::lround(23 * scale) + 2 * std::lround(4 * scale);
  };
  EXPECT_EQ(frame->GetEntryFormPanel()->height(), rows(12));
  auto* box = frame->GetEntryFormPanel()->findChild<QScrollArea*>();
  ASSERT_NE(box, nullptr);
  // The content inside the scroll area keeps its full height, 307 at scale 1, while the panel
  // around it stops at 284.
  EXPECT_EQ(box->widget()->height(), rows(13));
  // One of a few rows fits whole.
  GiveForm(alpha, {attributes[0]});
  Show(alpha);
  // Showing a note with a smaller form must shrink the panel again, to 31 at scale 1.
  EXPECT_EQ(frame->GetEntryFormPanel()->height(), rows(1));
}

TEST(NoteFormPaneLabelTest, NoteFormPaneLabelsAreCutAtAWordWithAnEllipsis) {
  // Font metrics need a running application, and this plain test has no fixture that would create
  // one.
  EnsureTestApplication();
  const QFontMetrics metrics(QApplication::font());
  const QString text = QStringLiteral("Telephone number of the second office");
  // The width holds \"Telephone number\" and one pixel more, but not the ellipsis behind it. The
  // cut therefore falls back to the word before and gives \"Telephone…\" rather than a part of
  // \"number\".
  const QString cut = ElideFormLabel(
      text, metrics, metrics.horizontalAdvance(QStringLiteral("Telephone number")) + 1);
  EXPECT_EQ(cut, QStringLiteral("Telephone…"));
  EXPECT_EQ(ElideFormLabel(QStringLiteral("Short"), metrics, 200), QStringLiteral("Short"));
}

}  // namespace
}  // namespace Kestrin
