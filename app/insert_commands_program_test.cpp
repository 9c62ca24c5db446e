// The insert and paste View commands and the expand through the program's real start: a real
// notebook opens in the first main window and the commands travel the program's routing to the
// view. The frame's posted messages (the branch to show, the note to select, the attribute to
// edit in the attributes pane) are handled by the real frame and window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/note_attributes_pane.h"
#include "commands/notebook_open.h"
#include "commands/window_panes.h"
#include "commands/window_session.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "platform/tree_list.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace insert_commands_program_test {

// The system attribute that is looked for twice: as a value on the note and as the focused row of
// the attributes pane.
constexpr int kReminder = 20;

// RunCommands fills this inside the running program and RunScenario judges it afterwards. The
// initial values are ones the expectations reject, so a step that was not reached cannot pass:
// cloneSelectedAtOnce starts true where false is expected, and the two revision counts start
// unequal.
struct Outcome {
  QString failure = QStringLiteral("did not run");
  bool expanded = false;
  bool survivedStaleRow = false;
  QStringList afterClone;
  bool cloneSelectedAtOnce = true;
  bool cloneSelectedLater = false;
  QString cloneUndo;
  bool reminderAdded = false;
  bool paneHiddenBefore = false;
  bool paneShownAfter = false;
  bool reminderRowFocused = false;
  QString reminderCaption;
  QStringList afterQuickPaste;
  QString quickPasteUndo;
  uint32_t revisionsBeforeUnfocused = 0;
  uint32_t revisionsAfterUnfocused = 1000;
};

// Borrowed from the open session. RunCommands sets it before its first use of FindRow, because
// without it Text gives an empty title for any row.
KestrinCore::EntityManager* notebook = nullptr;

// The title is read from the note through the row's identifier, not from what the tree paints. A
// row without a note identifier gives an empty string.
QString Text(const TreeListNode* node) {
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  return id != nullptr && notebook != nullptr ? NoteFacade::FromNoteId(*notebook, *id).GetTitle()
                                              : QString();
}

// One leading space for each level, so that a single list shows both order and nesting: zeta below
// Beta reads " zeta".
QStringList Rows(const TreeList& tree) {
  QStringList rows;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel(), u' ') + Text(node);
  return rows;
}

// Counts nth from zero among the rows of equal title. The decrement runs only on a title match:
// with nth 1 the first Alpha lowers it to 0 and the second Alpha is returned.
TreeListNode* FindRow(const TreeList& tree, const QString& text, int nth = 0) {
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (Text(node) == text && nth-- == 0) return node;
  return nullptr;
}

// The old selection is cleared first, so that the commands act on this row alone. The node must
// not be null. This sets the tree's focused row, not the keyboard focus.
void Focus(TreeListNode* node) {
  TreeList* tree = node->GetTreeList();
  tree->ClearSelection();
  node->SetSelected(true);
  tree->SetFocusedNode(node);
}

// The identifier of the last undo step, and its caption.
QString UndoInfo(KestrinCore::EntityManager& manager) {
  return ToUnicodeString(&manager.GetRevisionService()->GetUndoActionInfo());
}
QString UndoCaption(KestrinCore::EntityManager& manager) {
  return ToUnicodeString(&manager.GetRevisionService()->GetUndoActionName());
}

// Leaves the calling void function with the condition's text as the failure; it needs a variable
// named outcome in scope. The failure is reported only later, by RunScenario.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// Runs as the callback of the real program. The steps depend on their order: the clone of Alpha
// made early on is still counted among the rows after the quick paste.
void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Inserts.knb"));
  {
    // The enclosing block destroys this manager before the program opens the same file through its
    // own session.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    // Adds as the last child, so the order of the calls is the order of the rows expected later.
    auto add = [&](const char* title, KestrinCore::Note* parent) {
      KestrinCore::Note* note = builder->AddLastChild(parent, GetDefaultNoteTemplateId());
      note->SetTitle(*ToCoreString(QString::fromLatin1(title)));
      return note;
    };
    add("Alpha", outline->GetRoot());
    KestrinCore::Note* beta = add("Beta", outline->GetRoot());
    add("zeta", beta);
    add("eta", beta);
    add("Gamma", outline->GetRoot());
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  window->activateWindow();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  notebook = &manager;
  // Looked up again by title, as the section pointer from the building block went with that
  // block's manager.
  KestrinCore::Section* section =
      manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  CHECK(section != nullptr);
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, section->GetId());
  CHECK(view != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  // Lets what the activation posted be handled before the frame is used.
  QApplication::processEvents();
  ViewFrameCore* frame = view->GetFrameCore();
  CHECK(frame != nullptr);
  frame->ActivateList(NoteListKind::kOutline);
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr);

  // Expand opens the branch at once and shows it later; a rebuild in between frees the row the
  // message names, which the frame then leaves alone.
  tree->FullCollapse();
  Focus(FindRow(*tree, QStringLiteral("Beta")));
  ExecuteCommand("View.Expand", nullptr);
  // Read before any events are processed, so it shows what the command did at once, not what the
  // posted message does.
  outcome.expanded = FindRow(*tree, QStringLiteral("Beta"))->IsExpanded();
  frame->RebuildOutlineTree();
  QApplication::processEvents();
  // Reached only if handling the message for the freed row did not bring the program down.
  outcome.survivedStaleRow = true;
  // Fetched again after the rebuild instead of relying on the earlier pointer.
  tree = frame->GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();

  // A clone of Alpha goes after Gamma; the list selects it once the posted request arrives.
  Focus(FindRow(*tree, QStringLiteral("Alpha")));
  CommandArgs none;
  CHECK(view->GetActiveNoteList()->Execute("Common.Copy", &none));
  Focus(FindRow(*tree, QStringLiteral("Gamma")));
  CHECK(GetCommandState("View.PasteClone", nullptr).GetEnabled());
  ExecuteCommand("View.PasteClone", nullptr);
  // Taken straight after the command, while the clone is still the last undo step.
  outcome.cloneUndo = UndoInfo(manager);
  tree = frame->GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();
  outcome.afterClone = Rows(*tree);
  // The original Alpha is the first row, so the second match is the clone.
  TreeListNode* clone = FindRow(*tree, QStringLiteral("Alpha"), 1);
  CHECK(clone != nullptr);
  // A copy of the identifier, so that the comparison after the events does not depend on the row
  // still existing.
  const AutoUuid cloneId(*GetNodeNoteId(clone));
  // The request to select is still waiting in the queue here, so the clone must not be selected
  // yet.
  outcome.cloneSelectedAtOnce =
      UuidEquals(view->GetActiveNoteList()->GetSelectedNoteId(), cloneId.Get());
  QApplication::processEvents();
  outcome.cloneSelectedLater =
      UuidEquals(view->GetActiveNoteList()->GetSelectedNoteId(), cloneId.Get());

  // A reminder on Gamma: the value, the step named after the note, and the attributes pane shown
  // with its Reminder row focused.
  Focus(FindRow(*tree, QStringLiteral("Gamma")));
  // The command toggles, so it runs only when the pane is visible; otherwise it would show the
  // pane that has to start hidden.
  if (window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Attributes))
    ExecuteCommand("Window.ToggleAttributesPane", nullptr);
  outcome.paneHiddenBefore =
      !window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Attributes);
  // The selected note is shown now, so that no pending show rebuilds the pane afterwards.
  frame->ScheduleShowNoteText(0);
  QApplication::processEvents();
  ExecuteCommand("View.InsertReminder", nullptr);
  const KestrinCore::Uuid* gammaId = GetNodeNoteId(FindRow(*tree, QStringLiteral("Gamma")));
  CHECK(gammaId != nullptr);
  // The value is checked before events are processed: the command itself must write it, while the
  // pane may follow later.
  outcome.reminderAdded = NoteFacade::FromNoteId(manager, *gammaId).HasSystemValue(kReminder);
  outcome.reminderCaption = UndoCaption(manager);
  QApplication::processEvents();
  outcome.paneShownAfter =
      window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Attributes);
  // Without a pane view the flag stays false and the expectation fails.
  if (NoteAttributesPaneView* pane = window->As<WindowPanes>().GetAttributesPaneView())
    outcome.reminderRowFocused =
        pane->HasFocusedAttribute() && UuidEquals(pane->GetFocusedProperties().attributeId.Get(),
                                                  GetSystemAttributeUuid(kReminder).Get());

  // The quick paste with the outline focused makes a note of the clipboard's text there.
  QGuiApplication::clipboard()->setText(QStringLiteral("Buy milk"));
  tree = frame->GetTreeList(NoteListKind::kOutline);
  Focus(FindRow(*tree, QStringLiteral("Alpha")));
  // Focus only chose the row; the keyboard focus has to be moved to the tree's view as well, which
  // the check below confirms.
  tree->GetView()->setFocus();
  QApplication::processEvents();
  CHECK(frame->IsOutlineTreeFocused());
  CHECK(GetCommandState("View.QuickInternal", nullptr).GetEnabled());
  ExecuteCommand("View.QuickInternal", nullptr);
  outcome.quickPasteUndo = UndoInfo(manager);
  QApplication::processEvents();
  tree = frame->GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();
  outcome.afterQuickPaste = Rows(*tree);

  // With neither the list nor the editor focused nothing is pasted.
  auto* filter =
      dynamic_cast<QWidget*>(frame)->findChild<QLineEdit*>(QStringLiteral("FilterNotesBarEdit"));
  CHECK(filter != nullptr);
  // The filter box takes the keyboard focus from both the outline and the editor while staying
  // inside the same frame.
  filter->setFocus();
  QApplication::processEvents();
  CHECK(!frame->IsOutlineTreeFocused() && !frame->IsNoteEditorFocused());
  // The count before and after tells whether the command recorded a revision; equal counts mean
  // that it changed nothing.
  outcome.revisionsBeforeUnfocused = manager.GetRevisionService()->GetRevisionCount();
  ExecuteCommand("View.QuickInternal", nullptr);
  outcome.revisionsAfterUnfocused = manager.GetRevisionService()->GetRevisionCount();
  // The failure is cleared only here, so an empty text proves that the run got to its end.
  outcome.failure.clear();
}

// Returns the exit code of the child process, with 2 when the program's home could not be
// prepared. The outcome lives here because the callback writes to it by reference, and it is
// judged only after the program has ended.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunCommands(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Stops at an incomplete run, whose remaining values would only add misleading failures.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.expanded);
    EXPECT_TRUE(outcome.survivedStaleRow);
    EXPECT_EQ(outcome.afterClone,
              (QStringList{"Alpha", "Beta", " zeta", " eta", "Gamma", "Alpha"}));
    EXPECT_EQ(outcome.cloneUndo, QStringLiteral("View.PasteClone"));
    EXPECT_FALSE(outcome.cloneSelectedAtOnce);
    EXPECT_TRUE(outcome.cloneSelectedLater);
    EXPECT_TRUE(outcome.reminderAdded);
    EXPECT_EQ(outcome.reminderCaption, QStringLiteral("Gamma"));
    EXPECT_TRUE(outcome.paneHiddenBefore);
    EXPECT_TRUE(outcome.paneShownAfter);
    EXPECT_TRUE(outcome.reminderRowFocused);
    EXPECT_EQ(outcome.quickPasteUndo, QStringLiteral("Common.Paste"));
    // The six rows present after the clone and the pasted note.
    EXPECT_EQ(outcome.afterQuickPaste.size(), 7);
    EXPECT_TRUE(outcome.afterQuickPaste.contains(QStringLiteral("Buy milk")))
        << outcome.afterQuickPaste.join(u'|').toStdString();
    EXPECT_EQ(outcome.revisionsAfterUnfocused, outcome.revisionsBeforeUnfocused);
  });
}

// The program runs in a child process of its own and ends with std::exit, so its application
// object and global state do not reach other tests. The threadsafe style starts the test binary
// afresh for that child instead of continuing from a bare fork.
TEST(InsertCommandProgramTest, PasteCloneReminderQuickPasteAndExpandRunThroughTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace insert_commands_program_test
}  // namespace Kestrin
