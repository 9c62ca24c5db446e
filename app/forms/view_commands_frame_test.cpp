// The View commands over the program's real frame and a real notebook: the outline moves, the
// hoist, the inserts, the clone paste's cached state and the renames.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "api/revision_service.h"
#include "base/command_args.h"
#include "base/formatting.h"
#include "forms/test_frame_fixture.h"
#include "forms/view_command_services_impl.h"
#include "panes/note_list_columns.h"
#include "platform/date_time.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/outline_session.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "views/insert_commands.h"
#include "views/view_command_registration.h"
#include "views/view_command_services.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

// Counts calls and not states: going into a hoist and out of it again makes two.
class HoistCounter final : public ViewEventListener {
 public:
  void OnHoistChanged(ViewEventArgs&) override { ++changes; }
  int changes = 0;
};

class FrameCommandTest : public FrameTest {
 protected:
  // The options exist before any view does, because the program's hosts read them through
  // GetOptions. The frames get a pointer to services and not a copy, which is why a test can swap
  // a field such as sectionPicker or messages after its view was made.
  void SetUp() override {
    CreateOptions();
    services = MakeProgramViewCommandServices();
    frames.commands = &RegisterViewCommands;
    FrameTest::SetUp();
    mainCore.Form()->show();
  }
  // The reverse order of SetUp: the views are destroyed first, while the options they may read
  // still exist.
  void TearDown() override {
    FrameTest::TearDown();
    DestroyOptions();
  }

  // Parent "P" with the children "1" to "5", and "Q" after it; the view over them.
  void MakeOutline() {
    // Gives seven rows: P and Q at level 0, and 1 to 5 at level 1 with the indexes 0 to 4.
    KestrinCore::Note* parent = AddNote(QStringLiteral("P"));
    for (int i = 1; i <= 5; ++i) AddNote(QString::number(i), parent);
    AddNote(QStringLiteral("Q"));
    view = &MakeView();
    QApplication::processEvents();
    // A plain pointer into the frame. Tests fetch it again after a hoist or a rebuild, since the
    // frame may then show another tree.
    tree = FrameOf(*view).GetTreeList(NoteListKind::kOutline);
    tree->FullExpand();
    QApplication::processEvents();
  }

  // The row's note title: the tree paints its texts from the notes.
  QString Text(const TreeListNode* node) {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    // A row that stands for no note gives an empty text.
    return id != nullptr ? NoteFacade::FromNoteId(Manager(), *id).GetTitle() : QString();
  }

  // The first match in tree order wins, so titles within a test have to differ. A miss records a
  // failure and returns null.
  TreeListNode* Row(const QString& text) {
    for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
      if (Text(node) == text) return node;
    ADD_FAILURE() << "no row " << text.toStdString();
    return nullptr;
  }

  // Title editors open only once the event loop has turned, as on a busy machine where the list
  // still lays out the new row in the command's own turn.
  void OpenTitlesOnlyAfterTheLoopTurns() {
    // The flag is shared because both lambdas outlive this function: the column keeps one and the
    // timer the other.
    auto laidOut = std::make_shared<bool>(false);
    // A null editor means that editing does not start. The zero timer below fires only when events
    // are next processed, so every attempt before that fails and a later one gets a line edit.
    tree->GetColumn(0)->SetEditorFactory(
        [laidOut](QWidget* parent, TreeListNode*, TreeListColumn*) -> QWidget* {
          return *laidOut ? new QLineEdit(parent) : nullptr;
        });
    QTimer::singleShot(0, [laidOut] { *laidOut = true; });
  }

  // Selects the rows, focusing the last.
  void Select(std::initializer_list<const char*> texts) {
    // Drops the earlier selection, so the listed rows are the whole of it. The focus goes to the
    // last one listed, not the lowest in the tree: {"2", "4"} selects both and focuses 4.
    tree->ClearSelection();
    TreeListNode* last = nullptr;
    for (const char* text : texts) {
      last = Row(QString::fromLatin1(text));
      last->SetSelected(true);
    }
    tree->SetFocusedNode(last);
  }

  // The rows as "text/level", in tree order.
  QStringList Rows() {
    // The level makes a change of parent visible: a note 3 that leaves P turns from "3/1" into
    // "3/0".
    QStringList rows;
    for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
      rows << Text(node) + u'/' + QString::number(node->GetLevel());
    return rows;
  }
  // The same read again from the notebook.
  QStringList StoredRows() {
    // Rebuilding throws away what the tree holds and reads the notebook, so a move made only in
    // the rows would show up here. It also replaces the tree member; a test that goes on selects
    // its rows anew.
    FrameOf(*view).RebuildOutlineTree();
    tree = FrameOf(*view).GetTreeList(NoteListKind::kOutline);
    tree->FullExpand();
    return Rows();
  }

  // Execute gets an empty CommandArgs when the caller passes none. The assertion leaves only this
  // helper, so a command that was not executed is recorded as a failure while the test runs on.
  void Run(const char* id, CommandArgs* args = nullptr) {
    CommandArgs none;
    ASSERT_TRUE(view->Execute(id, args != nullptr ? args : &none)) << id;
  }
  bool Enabled(const char* id) { return view->GetState(id, nullptr).GetEnabled(); }
  KestrinCore::RevisionService& Revisions() { return *Manager().GetRevisionService(); }
  // Names the last undoable step; the tests compare it with the id of the command that made it.
  QString UndoInfo() { return QString::fromUtf8(Revisions().GetUndoActionInfo().c_str()); }

  ViewImpl* view = nullptr;
  TreeList* tree = nullptr;
};

// These add nothing to the fixture. They exist to group the tests under suite names of their own.
class OutlineCommandTest : public FrameCommandTest {};
class NavigationCommandTest : public FrameCommandTest {};
class InsertCommandTest : public FrameCommandTest {};
class NoteLevelCommandTest : public FrameCommandTest {};

TEST_F(OutlineCommandTest, MovesTheSelectionInOneStepKeepingItsOrder) {
  MakeOutline();
  Select({"2", "4"});
  struct Case {
    const char* command;
    QStringList rows;
  };
  // The cases build on each other. MoveUp takes 2 past 1 and then 4 past 3, turning 1 2 3 4 5 into
  // 2 1 4 3 5; MoveDown starts from that order.
  const Case cases[] = {
      {"View.MoveUp", {"P/0", "2/1", "1/1", "4/1", "3/1", "5/1", "Q/0"}},
      // 4 moves first, then 2: back where they were.
      {"View.MoveDown", {"P/0", "1/1", "2/1", "3/1", "4/1", "5/1", "Q/0"}},
  };
  for (const Case& c : cases) {
    const uint32_t before = Revisions().GetRevisionCount();
    ASSERT_TRUE(Enabled(c.command)) << c.command;
    Run(c.command);
    EXPECT_EQ(Rows(), c.rows) << c.command;
    // Two notes moved but only one revision was added, so a single undo takes the whole command
    // back.
    EXPECT_EQ(Revisions().GetRevisionCount(), before + 1) << c.command;
    EXPECT_EQ(UndoInfo(), QString::fromLatin1(c.command));
    // The moved rows must keep selection and focus, because the next case works on them without
    // selecting again.
    EXPECT_TRUE(Row(QStringLiteral("2"))->IsSelected());
    EXPECT_TRUE(Row(QStringLiteral("4"))->IsFocused());
  }
  EXPECT_EQ(StoredRows(), cases[1].rows);

  // Both leave P and land right behind it in their old order, before Q.
  Select({"3", "4"});
  Run("View.MoveLeft");
  const QStringList left = {"P/0", "1/1", "2/1", "5/1", "3/0", "4/0", "Q/0"};
  EXPECT_EQ(Rows(), left);
  EXPECT_EQ(StoredRows(), left);

  // A move to the right makes the note a child of the sibling before it: 4 goes under 3.
  Select({"4"});
  Run("View.MoveRight");
  EXPECT_EQ(StoredRows(), (QStringList{"P/0", "1/1", "2/1", "5/1", "3/0", "4/1", "Q/0"}));
}

TEST_F(OutlineCommandTest, MovesAreDisabledWhereTheyCannotMove) {
  MakeOutline();
  // 1 is the first child. Nothing stands before it, so it can neither move up nor become the child
  // of a previous sibling; moving down past 2 and left out of P remain.
  Select({"1"});
  EXPECT_FALSE(Enabled("View.MoveUp"));
  EXPECT_FALSE(Enabled("View.MoveRight"));
  EXPECT_TRUE(Enabled("View.MoveDown"));
  EXPECT_TRUE(Enabled("View.MoveLeft"));
  // P is at the top level already and has no parent to leave.
  Select({"P"});
  EXPECT_FALSE(Enabled("View.MoveLeft"));

  // 3 has siblings on both sides and a parent, so all four moves would be possible. What disables
  // them below is the filter text alone, and clearing it brings MoveUp back.
  Select({"3"});
  view->GetViewSession()->SetFilterText(QStringLiteral("x"));
  for (const char* command : {"View.MoveUp", "View.MoveDown", "View.MoveLeft", "View.MoveRight"})
    EXPECT_FALSE(Enabled(command)) << command << " with filter text";
  view->GetViewSession()->SetFilterText(QString());
  EXPECT_TRUE(Enabled("View.MoveUp"));

  FrameOf(*view).ActivateList(NoteListKind::kFlatList);
  for (const char* command : {"View.MoveUp", "View.MoveDown", "View.MoveLeft", "View.MoveRight"})
    EXPECT_FALSE(Enabled(command)) << command << " in the flat list";
}

TEST_F(OutlineCommandTest, HoistTogglesAndTellsEveryTime) {
  MakeOutline();
  HoistCounter counter;
  // The counter lives on the stack and is registered by address, so it has to be removed before
  // the test ends.
  mainCore.ViewEvents().AddListener(&counter);
  Select({"P"});
  // The id is kept apart from the row, as the hoist may replace the tree that the row belongs to.
  const AutoUuid parent(*GetNodeNoteId(Row(QStringLiteral("P"))));
  // The image index tells the two states apart: 111 while nothing is hoisted, 112 while a note is.
  EXPECT_EQ(view->GetState("View.ToggleHoist", nullptr).GetImageIndex(), 111);
  Run("View.ToggleHoist");
  EXPECT_EQ(AutoUuid(view->GetOutlineSession()->GetNoteId()), parent);
  EXPECT_EQ(view->GetState("View.ToggleHoist", nullptr).GetImageIndex(), 112);
  // The hoisted note itself takes no sibling.
  tree = FrameOf(*view).GetTreeList(NoteListKind::kOutline);
  EXPECT_EQ(counter.changes, 1);
  Run("View.ToggleHoist");
  // A null note id is how the outline session says that no hoist is in force.
  EXPECT_TRUE(view->GetOutlineSession()->GetNoteId().IsNull());
  EXPECT_EQ(counter.changes, 2);
  mainCore.ViewEvents().RemoveListener(&counter);
}

// Answers the section picker with a fixed choice.
class ChoosingPicker final : public SectionPickerHost {
 public:
  // Takes pointers to the test's own variables, so the test changes the answer between two runs by
  // assigning to them. The variables have to outlive the picker.
  ChoosingPicker(int* result, AutoUuid* section) : result_(result), section_(section) {}
  int Run(QWidget*, const std::vector<SectionPickerRow>& rows, const KestrinCore::Uuid&,
          AutoUuid& chosen) override {
    offered = static_cast<int>(rows.size());
    chosen = *section_;
    return *result_;
  }
  int offered = 0;

 private:
  int* result_;
  AutoUuid* section_;
};

TEST_F(OutlineCommandTest, MoveCopyNoteLiftsTheHoistAndAppendsInOrder) {
  KestrinCore::Section* archive = AddSection(*session, QStringLiteral("Archive"));
  const AutoUuid archiveId(archive->GetId());
  const AutoUuid projectsId = sectionId;
  // AddNote and MakeView both read sectionId. Pointing it at the archive for a moment fills that
  // section and opens a second view on it, with an id of its own; it is set back before the main
  // outline is made.
  sectionId = archiveId;
  AddNote(QStringLiteral("Old"));
  ViewImpl& archiveView = MakeView(8);
  sectionId = projectsId;
  MakeOutline();
  int result = SectionPickerHost::kMove;
  AutoUuid target = archiveId;
  services.sectionPicker = std::make_shared<ChoosingPicker>(&result, &target);
  const auto archiveRows = [&] {
    // The archive's view is rebuilt at each call, so the rows come from the notebook and do not
    // depend on that view having noticed the move.
    FrameOf(archiveView).RebuildOutlineTree();
    TreeList* rows = FrameOf(archiveView).GetTreeList(NoteListKind::kOutline);
    rows->FullExpand();
    QStringList texts;
    for (TreeListNode* node = rows->GetFirstNode(); node != nullptr; node = node->GetNext())
      texts << Text(node) + u'/' + QString::number(node->GetLevel());
    return texts;
  };

  // The own section: nothing moves.
  target = projectsId;
  Select({"Q"});
  Run("View.MoveCopyNote");
  // Seven is the full outline: choosing the section the note is already in neither removes nor
  // doubles it.
  EXPECT_EQ(StoredRows().size(), 7);

  // The hoisted note moves: the hoist goes first, the notes land at the end in their order.
  target = archiveId;
  Select({"P"});
  Run("View.ToggleHoist");
  // The hoist changed what the frame shows, so the tree and the row of P are looked up again
  // before selecting.
  tree = FrameOf(*view).GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();
  Select({"P"});
  Run("View.MoveCopyNote");
  // Had the hoist stayed, the view would point at a note that now belongs to the other section.
  EXPECT_TRUE(view->GetOutlineSession()->GetNoteId().IsNull());
  // P brings its children along at their levels, and the existing note Old stays in front.
  EXPECT_EQ(archiveRows(), (QStringList{"Old/0", "P/0", "1/1", "2/1", "3/1", "4/1", "5/1"}));
  EXPECT_EQ(StoredRows(), QStringList{"Q/0"});
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.MoveCopyNote"));

  // A copy leaves the source alone.
  result = SectionPickerHost::kCopy;
  // Q is the only note left in the source. The picker reads the new result through its pointer, so
  // the same object now answers with a copy.
  Select({"Q"});
  Run("View.MoveCopyNote");
  EXPECT_EQ(StoredRows(), QStringList{"Q/0"});
  EXPECT_EQ(archiveRows().last(), QStringLiteral("Q/0"));
  // Drops the picker while the two variables it points to still exist.
  services.sectionPicker = nullptr;
}

TEST_F(OutlineCommandTest, SortByColumnOrdersTheRowsOnceAndRecordsTheRule) {
  MakeOutline();
  // The title column, as the note-list pane tags it.
  SetColumnAttribute(tree->GetColumn(0),
                     GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get());
  // The sort goes by the focused column, and the attribute set above is what ties that column to
  // the title.
  tree->SetFocusedColumn(tree->GetColumn(0));
  Select({"3"});
  Run("View.SortDescending");
  // Each level is sorted by itself and children stay under their parent: Q comes before P, and 5
  // down to 1 follow below P.
  EXPECT_EQ(Rows(), (QStringList{"Q/0", "P/0", "5/1", "4/1", "3/1", "2/1", "1/1"}));
  EXPECT_EQ(view->GetViewSession()->GetSortOptions().GetRule(0).GetDescending(), 1);
  // The column shows no marker, because the order was applied once and is not kept up.
  EXPECT_EQ(tree->GetColumn(0)->GetSortMarker(), kTreeListNoSortMarker);
  // Only the rows moved: the notes keep their stored order.
  EXPECT_EQ(StoredRows(), (QStringList{"P/0", "1/1", "2/1", "3/1", "4/1", "5/1", "Q/0"}));
}

TEST_F(NavigationCommandTest, GoesThroughTheTree) {
  MakeOutline();
  Row(QStringLiteral("P"))->Collapse(false);
  Select({"Q"});
  // The row before Q is 5, hidden inside the collapsed P: GoUp stays, GoUpVisible reaches P.
  Run("View.GoUp");
  EXPECT_EQ(GetSingleSelectedNode(*tree), Row(QStringLiteral("Q")));
  Run("View.GoUpVisible");
  EXPECT_EQ(GetSingleSelectedNode(*tree), Row(QStringLiteral("P")));
  Run("View.GoLast");
  EXPECT_EQ(GetSingleSelectedNode(*tree), Row(QStringLiteral("Q")));
  Run("View.GoFirst");
  EXPECT_EQ(GetSingleSelectedNode(*tree), Row(QStringLiteral("P")));
  // Going to a sibling needs one starting row, so with two selected both commands are disabled.
  Select({"1", "3"});
  EXPECT_FALSE(Enabled("View.GoFirstSibling"));
  EXPECT_FALSE(Enabled("View.GoLastSibling"));
  // From 3 the last sibling is 5, and going left from 5 selects the parent P.
  Select({"3"});
  Run("View.GoLastSibling");
  EXPECT_EQ(GetSingleSelectedNode(*tree), Row(QStringLiteral("5")));
  Run("View.GoLeft");
  EXPECT_EQ(GetSingleSelectedNode(*tree), Row(QStringLiteral("P")));

  // With P hoisted GoFirst selects P itself.
  Run("View.ToggleHoist");
  tree = FrameOf(*view).GetTreeList(NoteListKind::kOutline);
  Run("View.GoFirst");
  TreeListNode* first = GetSingleSelectedNode(*tree);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Text(first), QStringLiteral("P"));
  // P is the root of what the view shows now. A note inserted after it would lie outside the
  // hoist, so the command is off.
  EXPECT_FALSE(Enabled("View.InsertNote"));
}

TEST_F(InsertCommandTest, PutsANoteAfterTheSelectedOneAndOpensItsTitle) {
  MakeOutline();
  // The editor the note-list pane gives its title column.
  tree->GetColumn(0)->SetEditorFactory(
      [](QWidget* parent, TreeListNode*, TreeListColumn*) { return new QLineEdit(parent); });
  Select({"2"});
  // Six characters are just "C&hild", where the ampersand marks the shortcut letter; whatever the
  // caption adds behind it is left open.
  EXPECT_EQ(view->GetState("View.InsertSubnote", nullptr).GetCaption().left(6),
            QStringLiteral("C&hild"));
  const uint32_t before = Revisions().GetRevisionCount();
  Run("View.InsertNote");
  QApplication::processEvents();
  // The new row must be the next sibling of 2. That it is not titled 3 shows it was put between
  // the two.
  TreeListNode* inserted = Row(QStringLiteral("2"))->GetNextSibling();
  ASSERT_NE(inserted, nullptr);
  EXPECT_NE(Text(inserted), QStringLiteral("3"));
  EXPECT_TRUE(inserted->IsSelected());
  EXPECT_TRUE(view->GetActiveNoteList()->IsEditing());
  view->GetActiveNoteList()->CancelEdit();
  // Cancelling the title editor keeps the note: the insertion is one revision, recorded under the
  // command's id.
  EXPECT_EQ(Revisions().GetRevisionCount(), before + 1);
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.InsertNote"));

  // Blocked while the editor fills the window.
  window->GetWindowSession()->SetEditorModeEnabled(true);
  const int rows = tree->GetAbsoluteCount();
  // The command still counts as executed here, since Run asserts that; it just adds no row.
  Run("View.InsertNote");
  EXPECT_EQ(tree->GetAbsoluteCount(), rows);
}

// A title editor that cannot open in the command's own turn (a list still laying out the new
// row on a busy machine) is open before the command returns: the keys typed after the command
// wait for it instead of reaching the outline.
TEST_F(InsertCommandTest, TheNewTitleOpensBeforeTheKeysTypedMeanwhileAreHandedOut) {
  MakeOutline();
  Select({"2"});
  OpenTitlesOnlyAfterTheLoopTurns();
  // No events are processed between this call and the check below. An editor that is open at that
  // point was therefore waited for by the command itself.
  Run("View.InsertNote");
  EXPECT_TRUE(view->GetActiveNoteList()->IsEditing());
  TreeListNode* inserted = Row(QStringLiteral("2"))->GetNextSibling();
  ASSERT_NE(inserted, nullptr);
  EXPECT_TRUE(inserted->IsSelected());
  view->GetActiveNoteList()->CancelEdit();
}

// The listeners hear of the new row selected, never of a list with nothing selected on the way;
// the list's count waits for the new row's title editor, even where the editor opens only after
// the event loop has turned, and then tells the new note counted.
TEST_F(InsertCommandTest, TellsTheNewSelectionAndThenTheCountOnceTheTitleIsOpen) {
  MakeOutline();
  Select({"2"});
  // Delivers what the setup and the selection still have queued, so that the recorder sees only
  // what the insert causes.
  QApplication::processEvents();
  struct CountRecorder final : ViewEventListener {
    void OnNoteSelectionChanged(ViewEventArgs&) override {
      // Records false when the event arrives with no note or with several selected.
      selections.push_back(list->IsSingleNoteSelected());
    }
    void OnNoteCountChanged(NoteListNoteCountChangedArgs& args) override {
      told.push_back({args.GetNodeCount(), list->IsEditing()});
    }
    NoteList* list = nullptr;
    std::vector<bool> selections;            // whether one note was selected
    std::vector<std::pair<int, bool>> told;  // the count, and whether the title was open
  } recorder;
  // Set before the recorder is registered, because both of its handlers use the list.
  recorder.list = view->GetActiveNoteList();
  mainCore.ViewEvents().AddListener(&recorder);
  const int notes = recorder.list->GetNoteCount();
  OpenTitlesOnlyAfterTheLoopTurns();
  Run("View.InsertNote");
  ASSERT_TRUE(recorder.list->IsEditing());
  // Lets late notifications through before the recorder is removed; a second count would then show
  // up in told.
  QApplication::processEvents();
  mainCore.ViewEvents().RemoveListener(&recorder);
  // Without this the check below would also pass if no selection had been announced at all.
  ASSERT_FALSE(recorder.selections.empty());
  EXPECT_EQ(std::count(recorder.selections.begin(), recorder.selections.end(), false), 0);
  using Told = std::vector<std::pair<int, bool>>;
  // Exactly one count is expected, sent while the title was open. Starting from seven notes the
  // entry would be {8, true}.
  EXPECT_EQ(recorder.told, (Told{{notes + 1, true}}));
  recorder.list->CancelEdit();
}

// The new note is the one the person works on next: its page loads as its title opens, not
// after the timer that lets keys run over the list.
TEST_F(InsertCommandTest, TheNewNoteIsShownAsItsTitleOpens) {
  MakeOutline();
  tree->GetColumn(0)->SetEditorFactory(
      [](QWidget* parent, TreeListNode*, TreeListColumn*) { return new QLineEdit(parent); });
  Select({"2"});
  // Twice the delay, so that the page of 2 has been announced before the recorder is added and
  // cannot appear among its notes.
  QTest::qWait(2 * kShowNoteTextDelayMs);
  ShownNotesRecorder recorder;
  mainCore.ViewEvents().AddListener(&recorder);
  Run("View.InsertNote");
  TreeListNode* inserted = Row(QStringLiteral("2"))->GetNextSibling();
  ASSERT_NE(inserted, nullptr);
  EXPECT_TRUE(view->GetActiveNoteList()->IsEditing());
  // Checked with no waiting in between, so the note was announced within the command and not by
  // the timer.
  EXPECT_EQ(recorder.shown, std::vector<AutoUuid>{AutoUuid(*GetNodeNoteId(inserted))});
  // A timer still pending would fire in this time and announce the note again; the size has to
  // stay at one.
  QTest::qWait(2 * kShowNoteTextDelayMs);
  EXPECT_EQ(recorder.shown.size(), 1u);
  mainCore.ViewEvents().RemoveListener(&recorder);
  view->GetActiveNoteList()->CancelEdit();
}

TEST_F(InsertCommandTest, PasteCloneKeepsItsAnswerForThreeHundredMilliseconds) {
  MakeOutline();
  Select({"2"});
  ViewCommandImplementations::PasteCloneCommand command(view, view->GetFrameCore());
  using Clock = ViewCommandImplementations::PasteCloneCommand::Clock;
  // The command reads this variable in place of the real clock, so the test moves time by adding
  // to it and does not wait.
  Clock::time_point now = Clock::now();
  command.SetClock([&now] { return now; });
  auto offer = [](const QString& source) {
    auto* data = new QMimeData;
    // The data is the path of the notebook the notes come from, as UTF-8 with a closing zero byte.
    // The clipboard takes ownership of the QMimeData.
    data->setData(GetClipboardFormatName(NotesSourceClipboardFormat()), source.toUtf8() + '\0');
    QGuiApplication::clipboard()->setMimeData(data);
  };
  // The path is offered in capitals and still matches the open notebook, so letter case does not
  // count. This first question also fills the cache.
  offer(session->GetFileName().toUpper());
  EXPECT_TRUE(command.IsEnabled(nullptr));
  offer(QStringLiteral("/elsewhere/Other.knb"));
  // The clipboard now names another notebook. At exactly kPasteCloneCacheMs the old answer still
  // holds; one millisecond later the clipboard is read again and the answer is false.
  now += std::chrono::milliseconds(ViewCommandImplementations::kPasteCloneCacheMs);
  EXPECT_TRUE(command.IsEnabled(nullptr));
  now += std::chrono::milliseconds(1);
  EXPECT_FALSE(command.IsEnabled(nullptr));
}

TEST_F(NoteLevelCommandTest, RenamesFromTheClipboardAndTheDate) {
  MakeOutline();
  Select({"2"});
  const auto title = [&] {
    return NoteFacade::FromNoteId(Manager(), *GetNodeNoteId(Row(QStringLiteral("2")))).GetTitle();
  };
  // Finds the note by its place, the second child of P, because its title is what the command
  // changes and a search for "2" would miss it.
  const auto renamed = [&] {
    for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
      if (node->GetLevel() == 1 && node->GetIndex() == 1)
        return NoteFacade::FromNoteId(Manager(), *GetNodeNoteId(node)).GetTitle();
    return QString();
  };
  ASSERT_EQ(title(), QStringLiteral("2"));
  // The first two lines are blank and are skipped. In the third the leading tab goes, the inner
  // tab becomes a space and the bell character is dropped, which leaves "Clip title"; the line
  // after it is not used.
  QGuiApplication::clipboard()->setText(QStringLiteral("\n \n\tClip\ttitle\x07\nmore"));
  Run("View.RenameNoteToClipboard");
  EXPECT_EQ(renamed(), QStringLiteral("Clip title"));
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.RenameNoteToClipboard"));

  // A clipboard of nothing but blanks leaves the title as it was.
  QGuiApplication::clipboard()->setText(QStringLiteral(" \n\t\n"));
  Run("View.RenameNoteToClipboard");
  EXPECT_EQ(renamed(), QStringLiteral("Clip title"));

  for (int kind : {0, 5}) {
    GetOptions()->defaultDateTimeFormat = kind;
    // The clock may tick over while the command runs. The text is formatted before and after it,
    // and either one is accepted.
    const QString early = FormatDateTimeByKind(kind, DateTime::Now());
    Run("View.RenameNoteToDateTime");
    const QString late = FormatDateTimeByKind(kind, DateTime::Now());
    const QString now = renamed();
    EXPECT_TRUE(now == early || now == late) << kind << " " << now.toStdString();
  }
}

TEST_F(InsertCommandTest, NotesFromFilesKeepNoneWhenOneCannotBeRead) {
  MakeOutline();
  Select({"Q"});
  QTemporaryDir files;
  auto write = [&](const char* name) {
    QFile file(files.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
    return QFileInfo(file).canonicalFilePath();
  };
  const QString first = write("first.txt");
  QString second = write("second.txt");
  const QString third = write("third.txt");
  QFile::setPermissions(second, QFileDevice::Permissions());
  // Mode 000 stops every user but root; for root the path names a folder instead.
  if (::geteuid() == 0) {
    QFile::remove(second);
    QDir(files.path()).mkdir(QStringLiteral("second.txt"));
  }
  QStringList shown;
  // Collects the messages in a list, so the test can count them and look for file names.
  services.messages = [&](const QString& text) { shown << text; };
  QStringList offered = {first, second, third};
  ViewCommandImplementations::InsertNoteFromFileCommand command(
      view, &FrameOf(*view),
      [&](QWidget*, const QString&, const QString&, const QString&) { return offered; });
  CommandArgs none;
  const auto run = [&] { command.Execute("View.InsertNoteFromFile", &none); };
  const QStringList rowsBefore = Rows();
  const uint32_t revisions = Revisions().GetRevisionCount();
  ASSERT_TRUE(command.IsEnabled(&none));
  run();
  // first.txt could be read and stands before the bad file, yet no note of it may remain, neither
  // in the tree nor in the notebook, and no revision may be added.
  EXPECT_EQ(Rows(), rowsBefore);
  EXPECT_EQ(StoredRows(), rowsBefore);
  EXPECT_EQ(Revisions().GetRevisionCount(), revisions);
  ASSERT_EQ(shown.size(), 1);
  // The message names the file that failed and not the one that could be read.
  EXPECT_TRUE(shown[0].contains(QStringLiteral("second.txt"))) << shown[0].toStdString();
  EXPECT_FALSE(shown[0].contains(QStringLiteral("first.txt")));

  // Readable files all arrive in one step, in their order, after the selected note.
  offered = {first, third};
  Select({"Q"});
  run();
  // Q was the last row, so everything past the old number of rows is new: with seven rows before,
  // the indexes 7 and 8.
  const QStringList added = StoredRows().mid(rowsBefore.size());
  ASSERT_EQ(added.size(), 2);
  EXPECT_TRUE(added[0].startsWith(QStringLiteral("first"))) << added[0].toStdString();
  EXPECT_TRUE(added[1].startsWith(QStringLiteral("third"))) << added[1].toStdString();
  EXPECT_EQ(Revisions().GetRevisionCount(), revisions + 1);
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.InsertNoteFromFile"));

  // The function refers to the local list shown, so it is taken out before that list goes.
  services.messages = {};
}

TEST_F(NoteLevelCommandTest, BackgroundIconAndLockFollowTheirArguments) {
  MakeOutline();
  const auto note = [&](const char* title) {
    return NoteFacade::FromNoteId(Manager(), *GetNodeNoteId(Row(QString::fromLatin1(title))));
  };
  Select({"2"});
  // Codes up to 16 are accepted, and 16 itself takes the background away, as shown below; 17 is
  // out of range. wrongKind carries the valid number 3 in another argument type and is refused for
  // its type.
  ColorCodeCommandArgs red(3), none(16), beyond(17);
  IntegerCommandArgs wrongKind(3);
  EXPECT_TRUE(view->GetState("View.SetNoteBackgroundColorCode", &red).GetEnabled());
  EXPECT_TRUE(view->GetState("View.SetNoteBackgroundColorCode", &none).GetEnabled());
  EXPECT_FALSE(view->GetState("View.SetNoteBackgroundColorCode", &beyond).GetEnabled());
  EXPECT_FALSE(view->GetState("View.SetNoteBackgroundColorCode", &wrongKind).GetEnabled());
  Run("View.SetNoteBackgroundColorCode", &red);
  EXPECT_EQ(note("2").GetBackgroundColorCode(), 3);
  Run("View.SetNoteBackgroundColorCode", &none);
  EXPECT_FALSE(note("2").HasBackground());

  IntegerCommandArgs icon(5), noIcon(0);
  EXPECT_TRUE(view->GetState("View.SetStateIcon", &icon).IsVisible());
  // An icon number of 0 hides the command, and so does an argument of the wrong type.
  EXPECT_FALSE(view->GetState("View.SetStateIcon", &noIcon).IsVisible());
  EXPECT_FALSE(view->GetState("View.SetStateIcon", &red).IsVisible());
  Select({"1", "2"});
  Run("View.SetStateIcon", &icon);
  EXPECT_EQ(note("1").GetIcon(), 5);
  EXPECT_EQ(note("2").GetIcon(), 5);

  // Two unlocked notes lock; one locked among them unlocks both.
  Run("View.ToggleLocked");
  EXPECT_TRUE(note("1").IsLocked());
  EXPECT_TRUE(note("2").IsLocked());
  EXPECT_EQ(UndoInfo(), QStringLiteral("View.ToggleLocked"));
  Select({"2"});
  // Unlocks 2 alone, which leaves a mixed pair for the next step.
  Run("View.ToggleLocked");
  Select({"1", "2"});
  EXPECT_FALSE(note("2").IsLocked());
  // One locked note in the selection is enough for the checked state, and that state decides that
  // the next toggle unlocks.
  EXPECT_TRUE(view->GetState("View.ToggleLocked", nullptr).IsChecked());
  Run("View.ToggleLocked");
  EXPECT_FALSE(note("1").IsLocked());
  EXPECT_FALSE(note("2").IsLocked());
}

// A page served by Python's own web server on the loopback address; stopped with the object.
class PageServer {
 public:
  // Returns once the port is known or after about ten seconds, 100 rounds of at most 100 ms. If
  // the server never names a port GetPort stays 0, which the test has to check.
  explicit PageServer(const QString& folder) {
    server_.setWorkingDirectory(folder);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose a free one, so test runs do not collide. The -u switch turns
    // off output buffering; otherwise the line naming the port could stay in Python's buffer.
    server_.start(QStringLiteral("python3"),
                  {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                   QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
    QByteArray said;
    const QRegularExpression portText(QStringLiteral("port (\\d+)"));
    for (int i = 0; i < 100 && port_ == 0; ++i) {
      server_.waitForReadyRead(100);
      // The text may arrive in pieces, so it is gathered and searched as a whole each time.
      said += server_.readAll();
      const QRegularExpressionMatch match = portText.match(QString::fromLatin1(said));
      if (match.hasMatch()) port_ = match.captured(1).toInt();
    }
  }
  ~PageServer() {
    // A QProcess must not be destroyed while its program runs, so the server is killed and then
    // given up to two seconds to end.
    server_.kill();
    server_.waitForFinished(2000);
  }
  int GetPort() const { return port_; }

 private:
  QProcess server_;
  int port_ = 0;
};

TEST_F(NoteLevelCommandTest, StoreContentKeepsOneCopyOfAPageAndSynchronizesOnlyChanges) {
  QTemporaryDir site;
  QFile page(site.filePath(QStringLiteral("page.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html><head><title>Stored</title></head><body><p>kept words</p></body></html>");
  page.close();
  PageServer server(site.path());
  ASSERT_NE(server.GetPort(), 0);
  MakeOutline();
  Select({"2"});
  const AutoUuid noteId(*GetNodeNoteId(Row(QStringLiteral("2"))));
  const NoteFacade note = NoteFacade::FromNoteId(Manager(), noteId.Get());
  note.SetUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.GetPort()));
  // Writes the address to the notebook before the command looks at the note.
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  QStringList shown;
  services.messages = [&](const QString& text) { shown << text; };

  // There is nothing to synchronize until a copy has been stored.
  EXPECT_FALSE(Enabled("View.SynchronizeContent"));
  EXPECT_FALSE(view->GetState("View.StoreContent", nullptr).IsChecked());
  Run("View.StoreContent");
  // An empty list means that the command reported no problem; if it did, the failure prints the
  // message.
  ASSERT_EQ(shown, QStringList());
  const NoteFacade stored = NoteFacade::FromNoteId(Manager(), noteId.Get());
  ASSERT_TRUE(stored.HasExternalContent());
  // The file name is made from the page's title, "Stored", and not from page.html.
  EXPECT_EQ(stored.GetExternalContentName(), QStringLiteral("Stored_content.mht"));
  EXPECT_TRUE(view->GetState("View.StoreContent", nullptr).IsChecked());
  QByteArray copy = stored.OpenExternalContentStream()->readAll();
  QFile saved(site.filePath(QStringLiteral("copy.mht")));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write(copy);
  saved.close();
  QProcess parse;
  // Python's email module checks the copy independently of the program's own code. An MHT file is
  // a MIME message, and the page together with its resources has to be of type multipart/related.
  parse.start(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import email,sys; m=email.message_from_binary_file(open(sys.argv[1],'rb'));"
                      "print(m.get_content_type(), m.is_multipart())"),
       saved.fileName()});
  ASSERT_TRUE(parse.waitForFinished(10000));
  EXPECT_EQ(parse.readAllStandardOutput().trimmed(), QByteArray("multipart/related True"));

  // The page did not change: nothing is stored and Updated stays.
  const DateTime updated = stored.GetUpdated();
  const uint32_t revisions = Revisions().GetRevisionCount();
  Run("View.SynchronizeContent");
  EXPECT_EQ(shown, QStringList());
  const NoteFacade again = NoteFacade::FromNoteId(Manager(), noteId.Get());
  EXPECT_EQ(again.GetUpdated(), updated);
  EXPECT_EQ(again.OpenExternalContentStream()->readAll(), copy);
  EXPECT_EQ(Revisions().GetRevisionCount(), revisions);

  // Checked, the command takes the copy away.
  Run("View.StoreContent");
  EXPECT_FALSE(NoteFacade::FromNoteId(Manager(), noteId.Get()).HasExternalContent());

  // A scheme other than web and local file is never opened.
  NoteFacade::FromNoteId(Manager(), noteId.Get())
      .SetUrl(QStringLiteral("ftp://127.0.0.1/page.html"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  Run("View.StoreContent");
  // The refusal is reported once, and the note stays without a copy.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_FALSE(NoteFacade::FromNoteId(Manager(), noteId.Get()).HasExternalContent());
  services.messages = {};
}

}  // namespace
}  // namespace Kestrin
