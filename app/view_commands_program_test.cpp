// The View commands through the program's real start: a real notebook opens in the first main
// window, its view's bucket holds the whole command table, and "View.InsertNote" and "View.Sort"
// travel the program's routing (application, window, view) to the view's own commands. The run
// happens in a process of its own, as the browser engine starts once.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <iterator>
#include <string>
#include <vector>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "platform/tree_list.h"
#include "program_registration.h"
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
#include "sessions/view_session.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/view_command_registration.h"
#include "views/view_impl.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace view_commands_program_test {

// The table's rows in their order.
const char* const kTableIds[] = {
    "View.ActivateFilter",
    "View.ActivateNoteEditor",
    "View.ActivateNoteList",
    "View.AddFavorite",
    "View.AddFavoriteNotebook",
    "View.AddFavoriteSection",
    "View.AddFavoriteSimplified",
    "View.AddNoteListTags",
    "Misc.AddValue",
    "View.ApplyPerspective",
    "View.AttributeProperties",
    "View.Attributes",
    "View.ClearFilterNotes",
    "View.ClearNoteListTags",
    "View.ClearRevisions",
    "View.Collapse",
    "View.CollapseAll",
    "View.CollapseChildren",
    "View.Columns",
    "View.CompactNotebook",
    "View.ConditionalFormatting",
    "View.ConvertDefaultPerspective",
    "View.CopyNotebookLink",
    "View.CopyNoteLink",
    "View.CopySectionLink",
    "View.CopyTag",
    "View.CopyTags",
    "View.CreateAndLinkNote",
    "View.CustomizePerspective",
    "View.DeleteAttachment",
    "View.DeleteAttribute",
    "View.DeleteDefaultAttachment",
    "View.DeleteFavorite",
    "View.DeletePerspective",
    "View.DeleteSection",
    "View.DeleteTag",
    "View.DetachClone",
    "View.DuplicatePerspective",
    "View.EditAttachment",
    "View.EditDefaultAttachment",
    "View.EmptyTrash",
    "View.Expand",
    "View.ExpandAll",
    "View.ExpandChildren",
    "View.Export",
    "Misc.ExportNote",
    "View.FilterNotes",
    "View.Find",
    "View.FindInDefaultPerspective",
    "View.FindNext",
    "View.FindPrevious",
    "View.Forms",
    "View.GoAddress",
    "View.GoAnything",
    "View.GoDown",
    "View.GoDownVisible",
    "View.GoFirst",
    "View.GoFirstSibling",
    "View.GoLast",
    "View.GoLastSibling",
    "View.GoLeft",
    "View.GoRight",
    "View.GoUp",
    "View.GoUpVisible",
    "View.InsertAttachment",
    "View.InsertNote",
    "View.InsertNoteBefore",
    "View.InsertNoteFromFile",
    "View.InsertReminder",
    "View.InsertSubnote",
    "View.InsertSubnoteFirst",
    "View.MaximizeNoteEditor",
    "View.MaximizeNoteList",
    "View.MoveCopyNote",
    "View.MoveCopySection",
    "View.MoveDown",
    "View.MoveLeft",
    "View.MoveRight",
    "View.MoveTag",
    "View.MoveUp",
    "View.NewAttribute",
    "View.NewNestedTag",
    "View.NewPerspectiveFromSection",
    "View.NewPerspectiveFromTemplate",
    "View.NewPerspectiveList",
    "View.NewPerspectiveOutline",
    "View.NewSection",
    "View.NewSectionAfter",
    "View.NewSectionGroup",
    "View.NewTag",
    "View.NotebookColorCode",
    "View.NotebookProperties",
    "View.OpenAttachmentInplace",
    "View.OpenAttachmentThirdParty",
    "View.OpenAttachmentThirdPartyWith",
    "View.OpenDefaultAttachment",
    "View.OpenDefaultAttachmentInplace",
    "View.OpenDefaultAttachmentThirdParty",
    "View.OpenInNewWindow",
    "View.OpenUrlInplace",
    "View.OpenUrlThirdParty",
    "View.OrganizeFavorites",
    "View.Perspectives",
    "View.Print",
    "View.PrintNote",
    "View.PrintPreview",
    "View.ProtectNotebook",
    "View.QuickInternal",
    "View.PasteClone",
    "View.RefreshHeadings",
    "View.RefreshNotebook",
    "View.ReindexNotebook",
    "View.RemoveNoteTag",
    "View.RemoveNoteListTag",
    "View.RenameAttachment",
    "View.RenameNotebook",
    "View.RenameNoteToClipboard",
    "View.RenameNoteToDate",
    "View.RenameNoteToDateTime",
    "View.RenameNoteToSelection",
    "View.RenameNoteToTime",
    "View.RenameSection",
    "View.RenameSectionGroup",
    "View.RenameTag",
    "View.Replace",
    "View.ResetZoom",
    "View.RestoreBackup",
    "View.RestoreNotePanes",
    "View.SaveAllAttachments",
    "View.SaveAttachment",
    "View.SaveDefaultAttachment",
    "View.ScrollToXPath",
    "View.SectionProperties",
    "View.SetDefaultAttachment",
    "View.SetDefaultAttachmentLink",
    "View.SetDefaultPerspective",
    "View.SetNoteBackgroundColorCode",
    "View.SetSectionColorCode",
    "View.SetStateIcon",
    "View.SetZoom",
    "View.ShowBacklinks",
    "View.ShowNotesForTags",
    "View.Sort",
    "View.SortAscending",
    "View.SortDescending",
    "View.StateIconDialog",
    "View.StoreContent",
    "View.Styles",
    "View.SynchronizeContent",
    "View.ToggleNoteListTag",
    "View.ToggleHoist",
    "View.ToggleLocked",
    "View.ToggleNotePanes",
    "View.ToggleOptimizeEditorWidth",
    "View.TogglePerspectiveAttribute",
    "View.TogglePerspectives",
    "View.ToggleTemplates",
    "View.ToggleTrash",
    "View.ToggleTreeOrientation",
    "View.ToggleTreeWordWrap",
    "View.UpdateNoteListTagFilters",
    "View.WordCount",
    "View.ZoomIn",
    "View.ZoomOut",
};

// Carries the findings out of the program run: RunCommands fills it while the program is up, and
// RunScenario compares it with the expected values once the program has ended. The defaults are
// values that the checks reject, such as -1 for a count or 0 for the sort events, so a step that
// was not reached can't pass as a success.
struct Outcome {
  // Holds the text of the first CHECK that failed. It starts non-empty, so a program that ends
  // without calling RunCommands is reported too; it is cleared at the two places where the run has
  // got as far as it was asked to.
  QString failure = QStringLiteral("did not run");
  std::vector<std::string> tableIds;
  int bucketCount = -1;
  // Ids from the table that the view's bucket does not find; unknownState collects those for which
  // the command routing knows no state. Both are lists rather than flags, so a failed test names
  // the commands concerned.
  QStringList notInBucket;
  QStringList unknownState;
  QStringList afterInsert;
  QString undoInfo;
  QStringList afterUndo;
  QStringList afterSort;
  bool expandedAfterRebuild = false;
  bool collapsedAfterRebuild = false;
  int sortEvents = 0;
  QString copiedLink;
  bool clearShown = false;
  QString clearText;
  bool clearHasIcon = false;
  bool clearEnabled = false;
  int tagsBeforeClear = -1;
  int tagsAfterClear = -1;
};

// Counts the sort events of the workspace. The dispatcher is given the address of a local object,
// so the listener has to be removed before the function that owns it returns.
class SortListener final : public WorkspaceEventListener {
 public:
  void OnChildNotesSorted(const ChildNotesSortedEventArgs&) override { ++events; }
  int events = 0;
};

// The notebook that Text reads titles from. RunCommands sets it once the session is open; until
// then Text gives an empty string for every row, and FindRow would find no title.
KestrinCore::EntityManager* notebook = nullptr;

// The row's note title: the tree paints its texts from the notes.
QString Text(const TreeListNode* node) {
  // A row without a note id gives an empty title instead of failing, so it still takes its place
  // in Rows and shows up as a difference there.
  const KestrinCore::Uuid* id = GetNodeNoteId(node);
  return id != nullptr && notebook != nullptr ? NoteFacade::FromNoteId(*notebook, *id).GetTitle()
                                              : QString();
}

// The titles of the tree's rows, indented a blank a level.
QStringList Rows(const TreeList& tree) {
  // Alpha at level 0 gives "Alpha" and zeta one level below Beta gives " zeta", so a single list
  // of strings checks order and nesting together. Each caller expands the tree beforehand, so that
  // the children are among the rows.
  QStringList rows;
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << QString(node->GetLevel(), u' ') + Text(node);
  return rows;
}

// Returns the first row with exactly this title, or null when there is none. The node belongs to
// the tree as it stands now, so look the row up again after each RebuildOutlineTree instead of
// keeping the pointer.
TreeListNode* FindRow(const TreeList& tree, const QString& text) {
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (Text(node) == text) return node;
  return nullptr;
}

// Makes the node both the single selected row and the focused one, so a command finds the same
// note whichever of the two it goes by. The old selection is cleared first, as otherwise a row
// chosen by an earlier step could remain selected beside it.
void Focus(TreeListNode* node) {
  TreeList* tree = node->GetTreeList();
  tree->ClearSelection();
  node->SetSelected(true);
  tree->SetFocusedNode(node);
}

// Ends the calling function at the first condition that does not hold and keeps the condition's
// source text as the failure. It needs a variable named outcome in scope and a function that
// returns void. The condition is evaluated exactly once, so a call with an effect, such as the
// Undo below, may stand inside it.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// With registrationOnly the run ends once the view's bucket is read.
void RunCommands(Outcome& outcome, bool registrationOnly) {
  // The notebook: a section "Tasks" with "Alpha", "Beta" (children "zeta", "eta") and "Gamma".
  const QString file = QDir::current().filePath(QStringLiteral("Commands.knb"));
  {
    // The inner block ends the life of this manager before the program opens the same file. The
    // pointers to the section, outline and notes made here end with the block as well, which is
    // why the section is looked up by title further down.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    // Each note is added as the last child, so the order of the calls is the order of the
    // siblings. "zeta" goes in before "eta" on purpose: the children must start out of order for
    // the sort to have something to change.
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
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  // The session is found by the same path that was just opened. Its entity manager is the one the
  // view works on, so undo, titles and section ids are all taken from it from here on.
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  // Must be set before the first use of Rows or FindRow, as both read their titles through it.
  notebook = &manager;
  KestrinCore::Section* section =
      manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  CHECK(section != nullptr);
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, section->GetId());
  CHECK(view != nullptr);
  // The view is activated and the event loop run before the frame is asked for, since the checks
  // below need the view's frame to exist and the commands are to reach this view as the active
  // one.
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  QApplication::processEvents();
  ViewFrameCore* frame = view->GetFrameCore();
  CHECK(frame != nullptr);
  // Once the frame exists the view's bucket holds the whole table, each row once, each answering.
  auto* impl = dynamic_cast<ViewImpl*>(view);
  CHECK(impl != nullptr);
  outcome.tableIds = GetViewCommandIds();
  // The count and the search by id prove the table together: the search shows that each id is
  // present, and the count of 164, which is also the length of kTableIds, leaves no room for an
  // extra or a doubled row. A new command therefore changes both the list and the number.
  outcome.bucketCount = impl->GetCommands().GetCount();
  for (const std::string& id : outcome.tableIds) {
    if (impl->GetCommands().Find(id) == nullptr) outcome.notInBucket << QString::fromStdString(id);
    // Find looks straight into this view's bucket, while GetCommandState takes just the id and
    // goes through the routing. An id may pass the one and fail the other, so they are recorded
    // apart.
    if (!GetCommandState(id, nullptr).IsKnown()) outcome.unknownState << QString::fromStdString(id);
  }
  // The fields filled further down keep their defaults here; RunScenario stops checking at the
  // same point when this flag is set.
  if (registrationOnly) {
    outcome.failure.clear();
    return;
  }
  // This pointer is fetched again after every RebuildOutlineTree below, and rows are looked up
  // again with it, so nothing relies on a tree or node from before a rebuild.
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr);
  tree->FullExpand();
  TreeListNode* beta = FindRow(*tree, QStringLiteral("Beta"));
  CHECK(beta != nullptr);

  // The outline has the focus with Beta selected: the note goes after Beta, its title open.
  frame->ActivateList(NoteListKind::kOutline);
  Focus(beta);
  QApplication::processEvents();
  ExecuteCommand("View.InsertNote", nullptr);
  // The title's in-place editor opens from the event loop; the title column's editor factory
  // keeps an attribute object that the insert's commit let go of, so the loop is not run here.
  outcome.afterInsert = Rows(*tree);
  // A title edit that is open is ended before the undo takes away the note it belongs to.
  if (view->GetActiveNoteList()->IsEditing()) view->GetActiveNoteList()->CancelEdit();
  // Read before the undo, because afterwards the insert is no longer the action waiting to be
  // undone. The expected text is the command's id, "View.InsertNote".
  outcome.undoInfo = QString::fromUtf8(manager.GetRevisionService()->GetUndoActionInfo().c_str());
  CHECK(manager.GetRevisionService()->Undo());
  frame->RebuildOutlineTree();
  tree = frame->GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();
  outcome.afterUndo = Rows(*tree);

  // Expand All and Collapse All go through the frame, so the outline rebuilt after them (as an
  // undo rebuilds it) shows Beta as they left it.
  frame->ActivateList(NoteListKind::kOutline);
  // Collapsing the tree directly gives Expand All something to do; without it the rows expanded
  // above could make the check pass even if the command did nothing.
  tree->FullCollapse();
  ExecuteCommand("View.ExpandAll", nullptr);
  frame->RebuildOutlineTree();
  tree = frame->GetTreeList(NoteListKind::kOutline);
  // Beta is the one note with children at this point, so its state stands for the whole outline.
  // Collapse All then starts from the expanded state, and each of the two results needs a real
  // change.
  outcome.expandedAfterRebuild = FindRow(*tree, QStringLiteral("Beta"))->IsExpanded();
  ExecuteCommand("View.CollapseAll", nullptr);
  frame->RebuildOutlineTree();
  tree = frame->GetTreeList(NoteListKind::kOutline);
  outcome.collapsedAfterRebuild = !FindRow(*tree, QStringLiteral("Beta"))->IsExpanded();
  tree->FullExpand();

  // Sorting Beta puts its children in order and tells the workspace.
  SortListener listener;
  // No CHECK may stand between adding and removing the listener: its early return would leave the
  // dispatcher with the address of a dead object.
  GetSharedMainCore()->GetWorkspaceEventDispatcher()->AddListener(&listener);
  Focus(FindRow(*tree, QStringLiteral("Beta")));
  ExecuteCommand("View.Sort", nullptr);
  // Removed straight after the command, without running the event loop, so the count covers the
  // events sent while the command itself ran.
  GetSharedMainCore()->GetWorkspaceEventDispatcher()->RemoveListener(&listener);
  outcome.sortEvents = listener.events;
  // The rows are read from a rebuilt tree, so the order found is the one the outline holds and not
  // just one the old tree was showing.
  frame->RebuildOutlineTree();
  tree = frame->GetTreeList(NoteListKind::kOutline);
  tree->FullExpand();
  outcome.afterSort = Rows(*tree);

  // Copying Gamma's link puts a link on the clipboard that names the note by its title.
  Focus(FindRow(*tree, QStringLiteral("Gamma")));
  QApplication::processEvents();
  ExecuteCommand("View.CopyNoteLink", nullptr);
  // The clipboard may have no data to offer; copiedLink then stays empty and the check for "Gamma"
  // fails with a plain message.
  if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
    outcome.copiedLink = QString::fromUtf8(data->data(QStringLiteral("text/plain")));

  // A tag filter shows the strip over the note list; its clear button shows what it does and
  // empties the filter.
  view->ActivateTagFilterPerspective();
  // The arguments live on the stack and are passed by address, so they have to outlast the call
  // that follows.
  StringsCommandArgs tags(QStringList{QStringLiteral("Work")});
  ExecuteCommand("View.AddNoteListTags", &tags);
  // One pass may not be enough, as handling an event can post further ones; a fixed number of
  // passes lets such chains run out without waiting on a condition.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  outcome.tagsBeforeClear = static_cast<int>(view->GetViewSession()->GetNoteListTags().size());
  // The button is sought by object name among all widgets of the application, so the test does not
  // depend on where the strip sits in the window. If several match, the last one found is used.
  QToolButton* clear = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->objectName() == QLatin1String("NoteListTagsClearButton"))
      clear = qobject_cast<QToolButton*>(widget);
  CHECK(clear != nullptr);
  // isVisibleTo asks whether the button would show if its window did, so the answer does not
  // depend on whether the main window itself is on screen.
  outcome.clearShown = clear->isVisibleTo(clear->window());
  outcome.clearText = clear->text();
  outcome.clearHasIcon = !clear->icon().isNull();
  // The main window brings the button's action up to date on its next tick.
  for (QDeadlineTimer until(2000); !clear->isEnabled() && !until.hasExpired();)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Still false if the two seconds ran out. Qt ignores click() on a disabled button, so in that
  // case the filter keeps its one tag and the last check fails as well.
  outcome.clearEnabled = clear->isEnabled();
  clear->click();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  outcome.tagsAfterClear = static_cast<int>(view->GetViewSession()->GetNoteListTags().size());
  outcome.failure.clear();
}

// Runs the whole scenario and returns the exit code for the child process: 2 if the program's home
// could not be prepared, otherwise what RunReporting returns. The temporary folder is declared
// first so that it outlives the program's run and the checks.
int RunScenario(bool registrationOnly) {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&] { RunCommands(outcome, registrationOnly); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // An assertion and not an expectation: after an early stop the remaining fields hold defaults,
    // and comparing them would bury the real cause. It leaves just this lambda, so RunReporting
    // still returns a result.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_EQ(outcome.tableIds,
              std::vector<std::string>(std::begin(kTableIds), std::end(kTableIds)));
    EXPECT_EQ(outcome.bucketCount, 164);
    EXPECT_EQ(outcome.notInBucket, QStringList());
    EXPECT_EQ(outcome.unknownState, QStringList());
    if (registrationOnly) return;
    // Five notes and the new one. The size is asserted because the index 5 below would otherwise
    // run past the end of a shorter list. The new note is a sibling of Beta, so it follows Beta's
    // children at index 4; its title is left unchecked.
    ASSERT_EQ(outcome.afterInsert.size(), 6);
    EXPECT_EQ(outcome.afterInsert.mid(0, 4), (QStringList{"Alpha", "Beta", " zeta", " eta"}));
    EXPECT_EQ(outcome.afterInsert[5], QStringLiteral("Gamma"));
    EXPECT_EQ(outcome.undoInfo, QStringLiteral("View.InsertNote"));
    EXPECT_EQ(outcome.afterUndo, (QStringList{"Alpha", "Beta", " zeta", " eta", "Gamma"}));
    EXPECT_TRUE(outcome.expandedAfterRebuild);
    EXPECT_TRUE(outcome.collapsedAfterRebuild);
    // Only Beta's children change places, from zeta, eta to eta, zeta; the top level keeps its
    // order.
    EXPECT_EQ(outcome.afterSort, (QStringList{"Alpha", "Beta", " eta", " zeta", "Gamma"}));
    EXPECT_EQ(outcome.sortEvents, 1);
    EXPECT_TRUE(outcome.copiedLink.contains(QStringLiteral("Gamma")))
        << outcome.copiedLink.toStdString();
    EXPECT_EQ(outcome.tagsBeforeClear, 1);
    EXPECT_TRUE(outcome.clearShown);
    // Either a text or an icon is enough for the user to see what the button is for, so the check
    // does not tie the strip to one of them.
    EXPECT_TRUE(!outcome.clearText.isEmpty() || outcome.clearHasIcon)
        << outcome.clearText.toStdString();
    EXPECT_TRUE(outcome.clearEnabled);
    EXPECT_EQ(outcome.tagsAfterClear, 0);
  });
}

TEST(ViewCommandRegistrationProgramTest, EveryRowOfTheTableIsInTheViewsBucketOnce) {
  // The "threadsafe" style starts the test binary anew for the child instead of carrying on from a
  // fork, so the program starts in a process without leftover threads or state. It has to be set
  // before EXPECT_EXIT.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario(true)), ::testing::ExitedWithCode(0), "");
}

TEST(ViewCommandProgramTest, InsertAndSortRunThroughTheProgramsRouting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The scenario's result becomes the child's exit code, and that code is what the parent process
  // judges: anything but 0 fails the test here.
  EXPECT_EXIT(std::exit(RunScenario(false)), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace view_commands_program_test
}  // namespace Kestrin
