/*
 * Runs the note-list commands against a test frame with an outline tree and a flat list, then
 * checks the stored notes, the clipboard, the questions asked and the undo step. A test adds
 * notes, builds a view with MakeCommandView, selects rows and executes a command by its identifier
 * through the view's active list. The fixture stands in for the user: its question callback
 * records the dialog and answers with confirm, and refusals arrive in messages. Sections, notes
 * and dialog callbacks have to be in place before MakeCommandView, which registers the commands
 * and builds the tree from them.
 */
#include "panes/note_list_commands.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "api/note_service.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/unit_of_work.h"
#include "base/command_args.h"
#include "base/file_utils.h"
#include "base/fixed_captions.h"
#include "base/ui_texts.h"
#include "interop/unique_names.h"
#include "panes/note_list_test_frame.h"
#include "panes/note_moves.h"
#include "panes/notes_clipboard.h"
#include "panes/notes_paste.h"
#include "platform/res_string.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// Records the announcements of moves between views.
class MoveLog : public NotesMovedBetweenViewsListener {
 public:
  // The dispatcher keeps the listener beyond this call, so the destructor has to take it out
  // again; otherwise a move in a later test would reach a log whose stack frame is gone.
  MoveLog() { GetNotesMovedDispatcher().AddListener(this); }
  ~MoveLog() override { GetNotesMovedDispatcher().RemoveListener(this); }
  void OnNotesMovedBetweenViews(NotesMovedBetweenViewsEventArgs& args) override {
    // The three vectors grow together: index i in each of them belongs to the same announcement.
    sections.push_back(UuidToUnicodeString(args.GetTargetSectionId()));
    counts.push_back(static_cast<int>(args.GetNoteIds().size()));
    positions.push_back(args.GetPosition());
  }
  std::vector<QString> sections;
  std::vector<int> counts;
  std::vector<KestrinCore::NoteDestination> positions;
};

// Notes are passed around as ids and looked up again on use. The member frame is the frame of the
// view made last, so helpers that default to it change their target once a second view exists.
class NoteListCommandTest : public NoteListTest {
 protected:
  void SetUp() override {
    NoteListTest::SetUp();
    noteListMessages = [this](const QString& message) { messages << message; };
    // The callback reads confirm when the question comes up, not when it is installed, so a test
    // may change its answer between two commands.
    noteDialogs.question = [this](TaskDialog& dialog) {
      dialogs.push_back(dialog.GetState());
      return confirm;
    };
    // The clipboard belongs to the whole process, so formats offered by an earlier test would
    // still be there for a paste.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    // The cut notes are kept outside the fixture. A test that ends with a cut still pending, such
    // as the one in the list perspective, would otherwise hand it on to the next.
    ClearCutNotes();
    NoteListTest::TearDown();
  }

  // A view of the section with the note-list commands in both lists, as the frame wires them.
  ViewImpl& MakeCommandView(int id = 7) {
    // The view shows the section that sectionId names at this moment; a test that wants another
    // section, or the trash, assigns sectionId first.
    ViewImpl& view = MakeView(id);
    if (KestrinCore::Perspective* outline = view.GetDefaultPerspective())
      view.SetActivePerspective(outline);
    // The commands keep their own NoteListDialogs member, so a callback such as commentEditor must
    // be set in noteDialogs before this loop.
    for (NoteListKind kind : kNoteListKinds)
      RegisterNoteListCommands(*frame, *frame->lists[kind], *frame->lists[kind], noteDialogs);
    // Comes after the notes were added, so that Row finds a tree row for each of them.
    frame->RebuildOutlineTree();
    return view;
  }

  TreeList& Outline(ListsFrame* f = nullptr) {
    return (f ? f : frame)->trees[NoteListKind::kOutline];
  }

  // Commands reset the unit of work, which frees the notes it held: tests keep ids.
  AutoUuid Add(const QString& title, const AutoUuid& parent = AutoUuid()) {
    // The parent is fetched anew by its id, and a null id gives a note at the top level:
    // Add("Child", a) is stored as "Child/1", Add("Beta") as "Beta/0".
    KestrinCore::Note* under =
        parent.Get().IsNull() ? nullptr : Manager().GetNoteRepository()->Find(parent.Get());
    return AutoUuid(AddNote(title, under)->GetId());
  }
  static TreeListNode* Row(TreeList& tree, const AutoUuid& id) {
    return FindNodeForNote(tree, id.Get());
  }
  NoteFacade Facade(const AutoUuid& id) { return NoteFacade::FromNoteId(Manager(), id.Get()); }

  // Only these rows selected, the first focused.
  void Select(std::initializer_list<AutoUuid> notes, ListsFrame* f = nullptr) {
    // The previous selection is dropped first, so a command sees just the notes named here. An
    // empty list leaves nothing selected and no focused row.
    TreeList& tree = Outline(f);
    tree.ClearSelection();
    TreeListNode* first = nullptr;
    for (const AutoUuid& note : notes) {
      TreeListNode* row = Row(tree, note);
      // ASSERT_NE returns from this helper and not from the calling test, which is also why Select
      // has to return void.
      ASSERT_NE(row, nullptr);
      row->SetSelected(true);
      if (first == nullptr) first = row;
    }
    tree.SetFocusedNode(first);
  }

  // As the view hands them on while the list has the focus.
  static NoteList& List(ViewImpl& view) { return *view.GetActiveNoteList(); }
  // The arguments go along with the query as well as with the execution, so a state can be asked
  // for with a value, as the font size test does.
  static CommandState State(ViewImpl& view, const char* id, CommandArgs* args) {
    return List(view).GetState(id, args);
  }
  // True does not mean that anything changed: a cut refused with a message and a delete declined
  // in the dialog return true as well. Tests therefore check the stored rows or messages too.
  bool Run(ViewImpl& view, const char* id) {
    CommandArgs none;
    return List(view).Execute(id, &none);
  }
  bool Enabled(ViewImpl& view, const char* id) {
    CommandArgs none;
    return State(view, id, &none).GetEnabled();
  }

  // Describes the step that undo would take back next. The tests compare it with a command
  // identifier, which shows under which name the transaction was recorded.
  QString UndoInfo() {
    return ToUnicodeString(&Manager().GetRevisionService()->GetUndoActionInfo());
  }
  static QString Id(const AutoUuid& note) { return UuidToUnicodeString(note.Get()); }

  // The stream layout written out field by field, independently of the writer.
  static QByteArray SelectionFixture(const QString& file, const QString& notebook,
                                     const QString& section, int flat,
                                     const std::vector<QString>& ids) {
    QByteArray bytes;
    // Four bytes, lowest first: 258 becomes 02 01 00 00. Shifting by hand keeps the result
    // independent of the byte order of the machine.
    auto number = [&](uint32_t value) {
      for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // The length counts UTF-8 bytes, not characters, and no terminator follows; "é" is written as
    // the number 2 and two bytes.
    auto text = [&](const QString& value) {
      const QByteArray utf8 = value.toUtf8();
      number(static_cast<uint32_t>(utf8.size()));
      bytes.append(utf8);
    };
    text(file);
    text(notebook);
    text(section);
    number(static_cast<uint32_t>(flat));
    // The count precedes the ids because the ids run to the end of the stream without an end mark.
    number(static_cast<uint32_t>(ids.size()));
    for (const QString& id : ids) text(id);
    return bytes;
  }

  QStringList messages;
  // Holds the states in the order the questions were asked, declined ones included, so a second
  // question is found at index 1.
  std::vector<TaskDialog::State> dialogs;
  // True accepts a question, false declines it and leaves the notes as they are.
  bool confirm = true;
  // What the fixture's note-list commands ask through: the question recorded and answered.
  NoteListDialogs noteDialogs;
};

TEST_F(NoteListCommandTest, BothListsHoldTheTwentySevenCommandsInTheirOrder) {
  MakeCommandView();
  const std::vector<std::string>& ids = GetNoteListCommandIds();
  ASSERT_EQ(ids.size(), 27u);
  EXPECT_EQ(ids.front(), "Formatting.ApplyBackColor");
  EXPECT_EQ(ids.back(), "Common.Undo");
  for (NoteListKind kind : kNoteListKinds) {
    // The count rules out extra commands and the lookups below rule out absent ones; neither check
    // would do alone.
    EXPECT_EQ(frame->lists[kind]->GetBucket()->GetCount(), 27);
    for (const std::string& id : ids)
      EXPECT_NE(frame->lists[kind]->GetBucket()->Find(id), nullptr) << id;
  }
}

TEST_F(NoteListCommandTest, CopyOffersTheTextTheStreamAndTheSourceButNoCutOrFlatMarker) {
  const AutoUuid a = Add(QStringLiteral("Alpha"));
  const AutoUuid child = Add(QStringLiteral("Child"), a);
  Add(QString(), child);
  const AutoUuid b = Add(QStringLiteral("Beta"));
  ViewImpl& view = MakeCommandView();
  // Child is left out of the selection on purpose: the text lists the descendants of a selected
  // note, while the stream names only the selected notes themselves.
  Select({a, b});
  ASSERT_TRUE(Run(view, "Common.Copy"));

  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  QStringList formats = data->formats();
  // Sorted because the order in which the formats are offered is not part of what is tested.
  formats.sort();
  EXPECT_EQ(formats, QStringList({"Kestrin:NotesSelection", "Kestrin:NotesSource", "text/plain"}));
  // One, two and no tabs; the untitled grandchild is its tabs alone.
  EXPECT_EQ(data->text(), QStringLiteral("Alpha\r\n\tChild\r\n\t\t\r\nBeta\r\n"));
  const QString notebook = UuidToUnicodeString(*Manager().GetNotebookId());
  EXPECT_EQ(data->data("Kestrin:NotesSelection"),
            SelectionFixture(session->GetFileName(), notebook, UuidToUnicodeString(sectionId.Get()),
                             0, {Id(a), Id(b)}));
  // The source is the file name in UTF-8 with a closing NUL, which counts as part of the data, so
  // the comparison includes it.
  QByteArray source = session->GetFileName().toUtf8();
  source.append('\0');
  EXPECT_EQ(data->data("Kestrin:NotesSource"), source);
}

TEST_F(NoteListCommandTest, CutInAListPerspectiveOffersAllFourAndIsRefusedForNotesWithChildren) {
  const AutoUuid a = Add(QStringLiteral("Alpha"));
  const AutoUuid b = Add(QStringLiteral("Beta"));
  Add(QStringLiteral("Under Beta"), b);
  ViewImpl& view = MakeCommandView();
  view.SetActivePerspective(AddListPerspective());
  // The perspective and the frame's kind are set as a pair: the first makes the view a list view,
  // the second makes the frame treat the flat list as the active one.
  frame->kind = NoteListKind::kFlatList;
  ASSERT_TRUE(view.IsListPerspectiveActive());
  TreeList& flat = frame->trees[NoteListKind::kFlatList];

  Row(flat, b)->SetSelected(true);
  flat.SetFocusedNode(Row(flat, b));
  ASSERT_TRUE(Run(view, "Common.Cut"));
  // Beta has a child, so the cut ends with a message and marks no note. Alpha, which has none,
  // goes through below.
  EXPECT_EQ(messages, QStringList({LoadResString(Reconst::ErrorCannotCutNotesWithChildren)}));
  EXPECT_EQ(GetCutNotes(), nullptr);

  flat.ClearSelection();
  Row(flat, a)->SetSelected(true);
  flat.SetFocusedNode(Row(flat, a));
  ASSERT_TRUE(Run(view, "Common.Cut"));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  for (const char* format : {"Kestrin:NotesCut", "Kestrin:FlatNotesSelection",
                             "Kestrin:NotesSelection", "Kestrin:NotesSource", "text/plain"})
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(format))) << format;
  // The explicit length takes in the NUL that ends the literal; without it QByteArray would stop
  // there and hold one byte instead of two.
  EXPECT_EQ(data->data("Kestrin:NotesCut"), QByteArray(" ", 2));
  EXPECT_EQ(ReadNotesSelectionFromMimeData(data).IsFromFlatList(), true);
  ASSERT_NE(GetCutNotes(), nullptr);
  EXPECT_TRUE(IsCutNote(a.Get()));
}

TEST_F(NoteListCommandTest, DeleteInASectionMovesToTheTrashAndAnnouncesIt) {
  // Sixty characters are more than the question shows: it cuts the title to 48 and adds two dots,
  // while the note in the trash keeps all 60.
  const AutoUuid a = Add(QString(60, u'x'));
  Add(QStringLiteral("Keep"));
  ViewImpl& view = MakeCommandView();
  // Listens only from here on, so the single count expected below comes from the delete.
  MoveLog log;
  Select({a});
  ASSERT_TRUE(Run(view, "Common.Delete"));

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].message, LoadResString(Reconst::TrashNoteQuestion)
                                    .replace("%s", QString(48, u'x') + QStringLiteral("..")));
  EXPECT_EQ(dialogs[0].icon, TaskDialog::Information);
  EXPECT_EQ(dialogs[0].cancelIsDefault, 0);
  EXPECT_EQ(dialogs[0].okCaption, LoadResString(Reconst::MoveToTrashButtonCaption));
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>({"Keep/0"}));
  EXPECT_EQ(StoredRows(Manager(), GetDeletedNotesSectionId()),
            std::vector<std::string>({std::string(60, 'x') + "/0"}));
  ASSERT_EQ(log.counts, std::vector<int>({1}));
  EXPECT_EQ(log.positions,
            std::vector<KestrinCore::NoteDestination>({KestrinCore::NoteDestination::LastChild}));
  EXPECT_EQ(UndoInfo(), QStringLiteral("Common.Delete"));
}

TEST_F(NoteListCommandTest, DeleteInTheTrashIsPermanentWithTheWarningAndCancelAsDefault) {
  // Changed before the notes are added and the view is made, so both belong to the trash, where
  // delete removes notes for good.
  sectionId = AutoUuid(GetDeletedNotesSectionId());
  const AutoUuid a = Add(QStringLiteral("Old"));
  Add(QStringLiteral("Sub"), a);
  const AutoUuid b = Add(QStringLiteral("Older"));
  ViewImpl& view = MakeCommandView();
  Outline().GetFirstNode()->SetExpanded(true);
  Select({a});
  confirm = false;
  ASSERT_TRUE(Run(view, "Common.Delete"));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].message,
            LoadResString(Reconst::DeleteNoteWithSubnotesQuestion).replace("%s", "Old"));
  EXPECT_EQ(dialogs[0].icon, TaskDialog::Warning);
  EXPECT_EQ(dialogs[0].cancelIsDefault, 1);
  EXPECT_TRUE(dialogs[0].footerText.isEmpty());
  // Declined, so Old, Sub and Older are all still stored.
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()).size(), 3u);

  confirm = true;
  Select({a, b});
  ASSERT_TRUE(Run(view, "Common.Delete"));
  // The question counts the two selected notes and not Sub, which goes with its parent: three rows
  // disappear after a question about 2.
  EXPECT_EQ(dialogs[1].message,
            FormatResStringWithCount(Reconst::DeleteNotesWithSubnotesQuestion, 2));
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>());
}

TEST_F(NoteListCommandTest, DeleteRefusesHiddenDescendantsAndWarnsOfLockedNotes) {
  const AutoUuid a = Add(QStringLiteral("Parent"));
  const AutoUuid hidden = Add(QStringLiteral("Hidden"), a);
  ViewImpl& view = MakeCommandView();
  Select({a});
  Row(Outline(), hidden)->SetVisible(false);
  ASSERT_TRUE(Run(view, "Common.Delete"));
  EXPECT_EQ(messages,
            QStringList({LoadResString(Reconst::ErrorCannotDeleteNotesWithInvisibleChildren)}));
  // The refusal comes before the question, so the user is never asked to confirm a delete that
  // cannot run.
  EXPECT_TRUE(dialogs.empty());

  Row(Outline(), hidden)->SetVisible(true);
  Facade(a).SetLocked(true);
  // Stores the lock before the command runs, since commands reset the unit of work through which
  // it was set.
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  confirm = false;
  ASSERT_TRUE(Run(view, "Common.Delete"));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].footerText, LoadResString(Reconst::SelectionWithLockedNotesCaption));
}

TEST_F(NoteListCommandTest, PasteCopiesIntoTheSameAndAnotherSectionAsOneStep) {
  const AutoUuid a = Add(QStringLiteral("Alpha"));
  Add(QStringLiteral("Child"), a);
  const AutoUuid b = Add(QStringLiteral("Beta"));
  const AutoUuid home = sectionId;
  ViewImpl& view = MakeCommandView();
  // Kept because MakeCommandView(8) points frame at the new view's frame; the last check proves
  // that the second paste ran in a different one.
  ListsFrame* homeFrame = frame;
  Select({a});
  ASSERT_TRUE(Run(view, "Common.Copy"));
  Select({b});
  ASSERT_TRUE(Enabled(view, "Common.Paste"));
  ASSERT_TRUE(Run(view, "Common.Paste"));
  // The copy lands after the focused Beta and at its level, and brings Child along although only
  // Alpha was selected.
  EXPECT_EQ(StoredRows(Manager(), home.Get()),
            std::vector<std::string>({"Alpha/0", "Child/1", "Beta/0", "Alpha/0", "Child/1"}));
  EXPECT_EQ(UndoInfo(), QStringLiteral("Common.Paste"));

  sectionId = AutoUuid(AddSection(*session, QStringLiteral("Other"))->GetId());
  ViewImpl& other = MakeCommandView(8);
  ASSERT_TRUE(other.GetActiveNoteList()->IsEmpty());
  // A copy stays on the clipboard after a paste, so it can be pasted again; here the list is empty
  // and there is no note to paste after.
  ASSERT_TRUE(Run(other, "Common.Paste"));
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()),
            std::vector<std::string>({"Alpha/0", "Child/1"}));
  EXPECT_NE(homeFrame, frame);
}

TEST_F(NoteListCommandTest, CutAndPasteMovesTheNotesWithinAndAcrossSections) {
  const AutoUuid a = Add(QStringLiteral("A"));
  const AutoUuid b = Add(QStringLiteral("B"));
  const AutoUuid c = Add(QStringLiteral("C"));
  const AutoUuid home = sectionId;
  ViewImpl& view = MakeCommandView();
  Select({a});
  ASSERT_TRUE(Run(view, "Common.Cut"));
  Select({c});
  ASSERT_TRUE(Run(view, "Common.Paste"));
  // A goes after the focused C, and there are still three rows: a cut followed by a paste moves
  // the note and makes no second one.
  EXPECT_EQ(StoredRows(Manager(), home.Get()), std::vector<std::string>({"B/0", "C/0", "A/0"}));
  EXPECT_EQ(UndoInfo(), QStringLiteral("Common.Paste"));
  // The cut is done: the clipboard no longer offers it.
  const QMimeData* after = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(after == nullptr || !after->hasFormat("Kestrin:NotesCut"));

  // The source section has no view of its own in the window: the notes move all the same.
  Select({b});
  ASSERT_TRUE(Run(view, "Common.Cut"));
  sectionId = AutoUuid(AddSection(*session, QStringLiteral("Other"))->GetId());
  OpenedSectionSessions opened = stores.OpenSection(*Manager().GetNotebookId(), sectionId.Get());
  auto other = std::make_unique<ViewImpl>(9, nullptr, mainCore.Core(), &mainCore.ViewEvents(),
                                          session->GetId(), sectionId.Get(), opened.outline,
                                          opened.groups, opened.view, &openSessions, frames);
  // Called for its effect, not its result: from here on frame has to be the new view's frame,
  // because the registration and the rebuild below go through it.
  other->GetFrameCore();
  other->SetActivePerspective(other->GetDefaultPerspective());
  for (NoteListKind kind : kNoteListKinds)
    RegisterNoteListCommands(*frame, *frame->lists[kind], *frame->lists[kind], noteDialogs);
  frame->RebuildOutlineTree();
  ASSERT_TRUE(Run(*other, "Common.Paste"));
  EXPECT_EQ(StoredRows(Manager(), home.Get()), std::vector<std::string>({"C/0", "A/0"}));
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>({"B/0"}));
  other.reset();
}

TEST_F(NoteListCommandTest, UndoTakesBackThePasteAndItsCaptionNamesTheStep) {
  const AutoUuid a = Add(QStringLiteral("A"));
  ViewImpl& view = MakeCommandView();
  Select({a});
  ASSERT_TRUE(Run(view, "Common.Copy"));
  ASSERT_TRUE(Run(view, "Common.Paste"));
  ASSERT_EQ(StoredRows(Manager(), sectionId.Get()).size(), 2u);
  CommandArgs none;
  EXPECT_TRUE(State(view, "Common.Undo", &none).GetEnabled());
  // Forgets what the paste reported, so that the single entry expected at the end can only come
  // from the undo.
  frame->showNoteTextModes.clear();
  ASSERT_TRUE(Run(view, "Common.Undo"));
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>({"A/0"}));
  EXPECT_TRUE(State(view, "Common.Redo", &none).GetEnabled());
  // The editor is told at once what the list now selects: the pasted note it may show is gone.
  EXPECT_EQ(frame->showNoteTextModes, std::vector<int>{0});
}

TEST_F(NoteListCommandTest, PasteOfASelectionNamingAMissingOrForeignFileCopiesNothing) {
  const AutoUuid a = Add(QStringLiteral("A"));
  ViewImpl& view = MakeCommandView();
  Select({a});
  const QString missing = folder_.filePath(QStringLiteral("Gone.knb"));
  const QString text = folder_.filePath(QStringLiteral("Plain.txt"));
  QFile plain(text);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("not a notebook at all, only some words");
  // Closing writes the buffered words to disk before PasteCopy opens the file.
  plain.close();
  const NotesSelection other(missing, *ToCoreUuid(GenerateUuidString()), sectionId.Get(), false,
                             {a});
  // A file that is absent and a file that is no notebook give different results, and neither adds
  // a row to the section.
  EXPECT_EQ(PasteCopy(*frame, other), PasteResult::kSourceMissing);
  const NotesSelection foreign(text, *ToCoreUuid(GenerateUuidString()), sectionId.Get(), false,
                               {a});
  EXPECT_EQ(PasteCopy(*frame, foreign), PasteResult::kNotANotebook);
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>({"A/0"}));

  // Through the command the failure shows the import error.
  auto data = std::make_unique<QMimeData>();
  data->setData(NotesSelectionMimeType(), other.ToBytes());
  // The clipboard takes ownership of the data, hence release: the unique_ptr must not delete it a
  // second time.
  QGuiApplication::clipboard()->setMimeData(data.release());
  ASSERT_TRUE(Run(view, "Common.Paste"));
  EXPECT_EQ(messages, QStringList({LoadResString(Reconst::ErrorImportCouldNotBeCompleted)}));
}

TEST_F(NoteListCommandTest, PasteCopiesFromAnotherOpenNotebook) {
  CoreSession* second = OpenNotebook(QStringLiteral("Second.knb"));
  ASSERT_NE(second, nullptr);
  KestrinCore::EntityManager& other = *second->GetEntityManager();
  const AutoUuid otherSection(AddSection(*second, QStringLiteral("There"))->GetId());
  KestrinCore::Outline* outline = other.GetOutline(otherSection.Get());
  // Built by hand because Add works on the fixture's own notebook, and this note belongs to the
  // second one.
  KestrinCore::Note* far =
      CreateOutlineBuilder(*outline)->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
  far->SetTitle(*ToCoreString(QStringLiteral("Far")));
  ASSERT_EQ(other.Flush(), KestrinCore::ErrorCode::Success);
  Add(QStringLiteral("Here"));
  MakeCommandView();
  const NotesSelection selection(second->GetFileName(), *other.GetNotebookId(), otherSection.Get(),
                                 false, {AutoUuid(far->GetId())});
  EXPECT_EQ(PasteCopy(*frame, selection), PasteResult::kDone);
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()), std::vector<std::string>({"Here/0", "Far/0"}));
}

TEST_F(NoteListCommandTest, SelectAllTakesTheVisibleSiblingsOfTheCurrentNote) {
  const AutoUuid a = Add(QStringLiteral("A"));
  const AutoUuid a1 = Add(QStringLiteral("A1"), a);
  const AutoUuid a2 = Add(QStringLiteral("A2"), a);
  const AutoUuid a3 = Add(QStringLiteral("A3"), a);
  Add(QStringLiteral("B"));
  ViewImpl& view = MakeCommandView();
  Row(Outline(), a)->SetExpanded(true);
  // A3 is a sibling of the focused A2 but hidden, so two of the three children are selected. The
  // parent A and the top-level B stay out, being on another level.
  Row(Outline(), a3)->SetVisible(false);
  Select({a2});
  ASSERT_TRUE(Run(view, "Common.SelectAll"));
  EXPECT_EQ(Outline().GetSelectionCount(), 2);
  EXPECT_TRUE(Row(Outline(), a1)->IsSelected());
  EXPECT_TRUE(Row(Outline(), a2)->IsSelected());
  EXPECT_EQ(Outline().GetFocusedNode(), Row(Outline(), a2));
}

TEST_F(NoteListCommandTest, ToggleTaskReopensACompletedTaskWithAStart) {
  const AutoUuid a = Add(QStringLiteral("Task"));
  const NoteFacade note = Facade(a);
  // The task gets a completion time but no start, so the start found after the toggle was set by
  // the command.
  note.SetCompletedAt(DateTime::Now());
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  ViewImpl& view = MakeCommandView();
  Select({a});
  ASSERT_TRUE(Run(view, "Note.ToggleTask"));
  // A new facade, because the command has reset the unit of work behind the first one.
  const NoteFacade after = Facade(a);
  EXPECT_FALSE(after.HasCompletedAt());
  EXPECT_TRUE(after.HasStartedAt());
}

TEST_F(NoteListCommandTest, FormattingArgumentsWithoutAValueChangeNothingAndTheFlatListIsClosed) {
  const AutoUuid a = Add(QStringLiteral("A"));
  ViewImpl& view = MakeCommandView();
  Select({a});
  // A size of 0 and an empty font name count as no value: the command runs and returns true but
  // leaves the title unformatted. A size of 12 then shows that the same path does format.
  IntegerCommandArgs zero(0);
  ASSERT_TRUE(List(view).Execute("Formatting.ApplyFontSize", &zero));
  // The braces matter: with parentheses the line would declare a function named empty instead of
  // an object.
  StringCommandArgs empty{QString()};
  ASSERT_TRUE(List(view).Execute("Formatting.ApplyFontName", &empty));
  EXPECT_FALSE(Facade(a).HasFormatting());
  IntegerCommandArgs twelve(12);
  ASSERT_TRUE(List(view).Execute("Formatting.ApplyFontSize", &twelve));
  EXPECT_TRUE(Facade(a).HasFormatting());

  view.SetActivePerspective(AddListPerspective());
  frame->kind = NoteListKind::kFlatList;
  EXPECT_FALSE(State(view, "Formatting.ApplyFontSize", &twelve).GetEnabled());
}

// The comment editor the program has not built yet stands in here as a recorder.
class RecordingCommentEditor : public CommentEditor {
 public:
  QSize GetSize() override { return QSize(200, 80); }
  void Show(const QPoint& point, const QString& text,
            std::function<void(const QString&, bool, bool)> finished) override {
    // Returns at once without calling finished. The test calls done later, in the place of the
    // user closing the editor, so both halves of the edit can be checked separately.
    shownAt = point;
    shownText = text;
    done = std::move(finished);
  }
  QPoint shownAt;
  QString shownText;
  // Empty until Show has been called, so testing it tells whether the command really opened the
  // editor.
  std::function<void(const QString&, bool, bool)> done;
};

TEST_F(NoteListCommandTest, EditCommentStoresTheCommentAndAnEmptyOneIsRemovedUnderItsOwnStep) {
  const AutoUuid a = Add(QStringLiteral("A"));
  RecordingCommentEditor editor;
  // Set before MakeCommandView, since the commands take over the dialogs when they are registered.
  noteDialogs.commentEditor = [&editor] { return &editor; };
  ViewImpl& view = MakeCommandView();
  TreeListColumn* comment = Outline().CreateColumn(QStringLiteral("Comment"));
  // Ties the column to the comment attribute, which gives the outline a comment cell for the
  // editor to be placed at.
  SetColumnAttribute(comment, GetSystemAttributeUuid(SystemAttributeIndex::kComment).Get());
  Select({a});
  CommandArgs none;
  EXPECT_EQ(State(view, "Note.EditComment", &none).GetCaption(),
            LoadResString(Reconst::InsertCommentCaption));
  EXPECT_EQ(State(view, "Note.EditComment", &none).GetImageIndex(), 19);
  EXPECT_FALSE(State(view, "Note.DeleteComment", &none).IsVisible());
  ASSERT_TRUE(Run(view, "Note.EditComment"));
  ASSERT_TRUE(editor.done);
  editor.done(QStringLiteral("Remember"), true, false);
  EXPECT_EQ(Facade(a).GetComment(), QStringLiteral("Remember"));
  EXPECT_EQ(State(view, "Note.EditComment", &none).GetCaption(),
            LoadResString(Reconst::EditCommentCaption));
  EXPECT_EQ(State(view, "Note.EditComment", &none).GetImageIndex(), 20);
  EXPECT_TRUE(State(view, "Note.DeleteComment", &none).IsVisible());

  ASSERT_TRUE(Run(view, "Note.EditComment"));
  EXPECT_EQ(editor.shownText, QStringLiteral("Remember"));
  // The command executed is Note.EditComment, but finishing with an empty text removes the
  // comment, and the undo step is named Note.DeleteComment accordingly.
  editor.done(QString(), true, false);
  EXPECT_FALSE(Facade(a).HasComment());
  EXPECT_EQ(UndoInfo(), QStringLiteral("Note.DeleteComment"));
}

// Needs no fixture: the placement is computed from the three rectangles and sizes alone.
TEST(NoteListCommandPlacement, TheCommentEditorStaysInsideTheWorkArea) {
  const QRect work(0, 0, 1000, 800);
  const QSize size(200, 100);
  struct Case {
    QRect cell;
    QPoint expected;
  };
  // The plain case goes to the cell's left edge and its bottom, 100 + 20 = 120. In the second, 900
  // + 200 passes 1000, so x becomes 900 + 80 - 200 = 780. In the third, 770 + 100 passes 800, so y
  // becomes 750 - 100 = 650.
  const Case cases[] = {
      {QRect(100, 100, 150, 20), QPoint(100, 120)},
      // Near the right edge the right edges line up.
      {QRect(900, 100, 80, 20), QPoint(780, 120)},
      // Near the bottom the editor goes above the cell.
      {QRect(100, 750, 150, 20), QPoint(100, 650)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceCommentEditor(c.cell, size, work), c.expected) << c.cell.x();
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

TEST_F(NoteListCommandTest, InsertDateAddsADatedNoteAfterTheFocusedNote) {
  const AutoUuid a = Add(QStringLiteral("A"));
  Add(QStringLiteral("B"));
  ViewImpl& view = MakeCommandView();
  // A is focused rather than the last note, so the expected order tells inserting after the
  // focused note from appending at the end.
  Select({a});
  ASSERT_TRUE(Enabled(view, "Insert.Date"));
  ASSERT_TRUE(Run(view, "Insert.Date"));
  const std::string date =
      QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  EXPECT_EQ(StoredRows(Manager(), sectionId.Get()),
            std::vector<std::string>({"A/0", date + "/0", "B/0"}));
  // Not in a list perspective.
  view.SetActivePerspective(AddListPerspective());
  // Both insert commands are closed in the flat list, although they were registered there as well.
  frame->kind = NoteListKind::kFlatList;
  EXPECT_FALSE(Enabled(view, "Insert.Date"));
  EXPECT_FALSE(Enabled(view, "Insert.Time"));
}

}  // namespace
}  // namespace Kestrin
