// The tag commands of a view through the program's real start: two real notebooks in the first
// main window, the commands reached through the program's routing, the name dialogs and
// questions answered as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/input_dialog.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_popup_vars.h"
#include "commands/window_popups.h"
#include "commands/window_view_host.h"
#include "info/goto/browse_for_tag_dialog.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/tag_lineage.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/view_command_services.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace tag_commands_program_test {

using Filter = std::set<QString>;

// RunCommands only records here and RunScenario compares after the program has ended. Flags
// expected to be false, such as clearEnabledWhileEmpty and extraShownForTopLevel, start as true,
// so a step that never ran does not pass by its default.
struct Outcome {
  QString failure = QStringLiteral("did not run");
  bool clearEnabledWhileEmpty = true;
  Filter afterToggles;
  int eventsForMissingRemove = 0;
  Filter afterAdd;
  bool clearEnabledWhileSet = false;
  Filter renamedHere;
  Filter otherNotebook;
  bool renamedTagFound = false;
  QString mergeQuestion;
  bool bothKeptAfterCancel = false;
  Filter afterCancel;
  QString copied;
  QStringList messages;
  // The View commands' messages are kept while this holds.
  bool listening = false;
  bool nothingDeleted = false;
  bool deletedOne = false;
  Filter afterDelete;
  QString deleteUndoCaption;
  bool newTagMade = false;
  bool newTagIsPopup = false;
  QString newTagCaption;
  bool nestedTagMade = false;
  bool extraShownForNested = false;
  bool extraShownForTopLevel = true;
  bool movedToTop = false;
  Filter afterMove;
  Filter shownForMissing;
  Filter shownForB;
  QString tagsAfterRemove;
  QString removeCaption;
};

// Answers the modal dialogs in turn: each step gets the active modal dialog and says whether it
// handled it.
class Answerer {
 public:
  using Step = std::function<bool(QDialog&)>;
  // Polling is needed because a command that shows a modal dialog does not return until it is
  // closed. The timer fires inside the dialog's own event loop, so the steps must be queued before
  // the command is executed.
  Answerer() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || steps_.empty()) return;
      // A step that returns false stays at the front and is tried again 20 ms later, which lets it
      // wait for its own kind of dialog.
      if (steps_.front()(*dialog)) steps_.pop_front();
    });
    timer_.start();
  }
  void Add(Step step) { steps_.push_back(std::move(step)); }
  // Captures the name by value, since the step runs long after this call has returned.
  static Step Name(const QString& name) {
    return [name](QDialog& dialog) {
      auto* input = dynamic_cast<TInputDialog*>(&dialog);
      if (input == nullptr) return false;
      input->InputTextEdit->setText(name);
      input->OkButton->click();
      return true;
    };
  }
  // Passes over the name dialog, so a question queued behind a Name step cannot close that dialog
  // by mistake. `text` is written when the step runs and must live until then; it stays unchanged
  // if no label holds a question mark.
  static Step Question(QString* text, bool accept) {
    return [text, accept](QDialog& dialog) {
      if (dynamic_cast<TInputDialog*>(&dialog) != nullptr) return false;
      for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains(u'?')) *text = label->text();
      accept ? dialog.accept() : dialog.reject();
      return true;
    };
  }

 private:
  QTimer timer_;
  std::deque<Step> steps_;
};

class EventCounter final : public ViewEventListener {
 public:
  void OnTagFilterChanged(ViewEventArgs&) override { ++count; }
  int count = 0;
};

// Needs a variable called `outcome` in scope and a function returning void. The text of the
// condition itself becomes the reported failure.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// Builds a notebook with one section, "Tasks", holding one note, "Alpha", that carries the tags.
// OpenView finds the section by this title, so both places must use the same text.
void MakeNotebook(const QString& file, const QStringList& tags) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  if (!made || !made->IsValid()) return;
  KestrinCore::EntityManager& manager = *made->GetValue();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  KestrinCore::Note* note = builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
  note->SetTitle(*ToCoreString(QStringLiteral("Alpha")));
  NoteFacade(note, &manager).AddTags(tags);
  // Flushed while `made` still holds the manager; the program opens the file later through a
  // session of its own.
  manager.Flush();
}

// Returns null when the file does not open, no session has that file name, or the notebook has no
// "Tasks" section. The section is looked up through the session's own manager, because the view
// belongs to that session.
View* OpenView(TMain& window, const QString& file) {
  if (!OpenOrCreateNotebookFile(file, true, QString())) return nullptr;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return nullptr;
  KestrinCore::Section* section = session->GetEntityManager()->GetSectionRepository()->FindByTitle(
      *ToCoreString(QStringLiteral("Tasks")));
  return section != nullptr
             ? window.As<MainWindowRole>().GetWindow()->FindSectionView(session, section->GetId())
             : nullptr;
}

// Runs as the body of the started program. The steps build on each other: each begins with the
// tags, filter and popup tags the previous one left, so moving or removing a step changes the
// values expected later.
void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Tags.knb"));
  const QString otherFile = QDir::current().filePath(QStringLiteral("Other.knb"));
  MakeNotebook(file, {QStringLiteral("a/c"), QStringLiteral("x"), QStringLiteral("y"),
                      QStringLiteral("p/q")});
  MakeNotebook(otherFile, {QStringLiteral("a")});
  // Creates the first main window, which the collection is then expected to hold.
  ProgramSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  CHECK(windows != nullptr && windows->GetCount() == 1);
  auto* window = MainWindowOf(windows->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  View* other = OpenView(*window, otherFile);
  CHECK(other != nullptr);
  View* view = OpenView(*window, file);
  CHECK(view != nullptr);
  // The commands below name no view, so the notebook under test has to be the active one; the
  // other is only there to show what must not change.
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  QApplication::processEvents();
  CHECK(view->GetFrameCore() != nullptr);
  KestrinCore::EntityManager& manager = *view->GetCoreSession()->GetEntityManager();
  // Looks the tag up anew at each call, so callers must pass the lineage valid at that moment:
  // after the rename it is "b/c", no longer "a/c". A lineage without a tag gives a null id, which
  // the checks use as proof of absence.
  auto tagId = [&manager](const QString& lineage) {
    return AutoUuid(FindTagIdByLineage(lineage, manager));
  };
  // A reference to the session's live set. Assigning it to a field of `outcome` copies the state
  // at that step.
  Filter& filter = view->GetViewSession()->GetNoteListTags();
  EventCounter counter;
  window->As<WindowViewHost>().GetViewEventDispatcher()->AddListener(&counter);
  outcome.listening = true;
  Answerer answers;

  // The filter: a toggle twice is no change, and letter case makes another entry.
  outcome.clearEnabledWhileEmpty = GetCommandState("View.ClearNoteListTags", nullptr).GetEnabled();
  StringCommandArgs lower(QStringLiteral("a")), upper(QStringLiteral("A")),
      missing(QStringLiteral("zzz"));
  // The set goes {a}, {a, A}, {a}. If case were ignored, the second toggle would already take "a"
  // out.
  ExecuteCommand("View.ToggleNoteListTag", &lower);
  ExecuteCommand("View.ToggleNoteListTag", &upper);
  ExecuteCommand("View.ToggleNoteListTag", &upper);
  outcome.afterToggles = filter;
  // Only the difference counts, as the toggles above may have raised events too. One event is
  // expected even though "zzz" was not in the filter.
  const int before = counter.count;
  ExecuteCommand("View.RemoveNoteListTag", &missing);
  outcome.eventsForMissingRemove = counter.count - before;
  // Adds to the filter instead of replacing it: {a} becomes {a, a/c, x}.
  StringsCommandArgs several(QStringList{QStringLiteral("a/c"), QStringLiteral("x")});
  ExecuteCommand("View.AddNoteListTags", &several);
  outcome.afterAdd = filter;
  outcome.clearEnabledWhileSet = GetCommandState("View.ClearNoteListTags", nullptr).GetEnabled();
  // Written straight into the other session, without a command. The other notebook has a tag "a"
  // of its own, so a rename that went by text alone across notebooks would show here.
  other->GetViewSession()->GetNoteListTags() = {QStringLiteral("a")};

  // Renaming a to b: this notebook's filter follows, the other notebook's does not.
  window->As<WindowPopups>().GetPopupVars()->SetTagId(tagId(QStringLiteral("a")).Get());
  answers.Add(Answerer::Name(QStringLiteral("b")));
  // The command takes its tag from the popup variables, not from its arguments. The filter {a,
  // a/c, x} becomes {b, b/c, x}: the entry of the child follows its parent.
  ExecuteCommand("View.RenameTag", nullptr);
  outcome.renamedHere = filter;
  outcome.otherNotebook = other->GetViewSession()->GetNoteListTags();
  outcome.renamedTagFound = !tagId(QStringLiteral("b/c")).Get().IsNull();

  // Renaming x onto its sibling y asks to merge; Cancel keeps both and the filter.
  window->As<WindowPopups>().GetPopupVars()->SetTagId(tagId(QStringLiteral("x")).Get());
  answers.Add(Answerer::Name(QStringLiteral("y")));
  // Queued behind the name step, in the order in which the dialogs appear.
  answers.Add(Answerer::Question(&outcome.mergeQuestion, false));
  ExecuteCommand("View.RenameTag", nullptr);
  outcome.bothKeptAfterCancel =
      !tagId(QStringLiteral("x")).Get().IsNull() && !tagId(QStringLiteral("y")).Get().IsNull();
  outcome.afterCancel = filter;

  // Copying two popup tags: their lineages in the list's order.
  window->As<WindowPopups>().GetPopupVars()->SetTagIds(
      {tagId(QStringLiteral("y")), tagId(QStringLiteral("b/c"))});
  // The ids were given as y, then b/c, so the expected text "y, b/c" also shows that nothing sorts
  // them.
  ExecuteCommand("View.CopyTag", nullptr);
  outcome.copied = QGuiApplication::clipboard()->text();

  // Deleting two tags of which one has a child deletes neither.
  window->As<WindowPopups>().GetPopupVars()->SetTagIds(
      {tagId(QStringLiteral("p")), tagId(QStringLiteral("y"))});
  // p has the child q, while y has none and could go by itself. That y survives shows that one tag
  // with children stops the whole list.
  QString ignored;
  answers.Add(Answerer::Question(&ignored, true));
  ExecuteCommand("View.DeleteTag", nullptr);
  outcome.nothingDeleted =
      !tagId(QStringLiteral("p")).Get().IsNull() && !tagId(QStringLiteral("y")).Get().IsNull();

  // Deleting one in the filter drops it from the filter.
  window->As<WindowPopups>().GetPopupVars()->SetTagId(tagId(QStringLiteral("x")).Get());
  answers.Add(Answerer::Question(&ignored, true));
  ExecuteCommand("View.DeleteTag", nullptr);
  // The filter goes from {b, b/c, x} to {b, b/c}.
  outcome.deletedOne = tagId(QStringLiteral("x")).Get().IsNull();
  outcome.afterDelete = filter;
  // Read before the next command, which would put its own undo step on top.
  outcome.deleteUndoCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());

  // A new tag (its name trimmed) becomes the only popup tag; a nested one goes under it.
  answers.Add(Answerer::Name(QStringLiteral("  n  ")));
  ExecuteCommand("View.NewTag", nullptr);
  // Found under "n", so the spaces typed around the name did not reach the tag.
  const AutoUuid made = tagId(QStringLiteral("n"));
  outcome.newTagMade = !made.Get().IsNull();
  outcome.newTagIsPopup =
      window->As<WindowPopups>().GetPopupVars()->tagIds.size() == 1 &&
      UuidEquals(window->As<WindowPopups>().GetPopupVars()->tagIds[0].Get(), made.Get());
  outcome.newTagCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());
  answers.Add(Answerer::Name(QStringLiteral("m")));
  // No popup tag is set here: the command nests under n because View.NewTag left n as the popup
  // tag.
  ExecuteCommand("View.NewNestedTag", nullptr);
  outcome.nestedTagMade = !tagId(QStringLiteral("n/m")).Get().IsNull();

  // Moving: the top-level button only for a tag with a parent; it takes b/c up, and the filter
  // follows.
  auto pickTop = [&outcome](QDialog& dialog) {
    auto* picker = dynamic_cast<TBrowseForTagDialog*>(&dialog);
    if (picker == nullptr) return false;
    // Visibility is read before the click, since the click ends the dialog and a closed dialog's
    // button is no longer visible.
    outcome.extraShownForNested = picker->GetExtraButton()->isVisible();
    picker->GetExtraButton()->click();
    return true;
  };
  auto cancelTop = [&outcome](QDialog& dialog) {
    auto* picker = dynamic_cast<TBrowseForTagDialog*>(&dialog);
    if (picker == nullptr) return false;
    outcome.extraShownForTopLevel = picker->GetExtraButton()->isVisible();
    // Cancelling leaves y where it is; the last step still needs it.
    picker->reject();
    return true;
  };
  window->As<WindowPopups>().GetPopupVars()->SetTagId(tagId(QStringLiteral("y")).Get());
  answers.Add(cancelTop);
  ExecuteCommand("View.MoveTag", nullptr);
  window->As<WindowPopups>().GetPopupVars()->SetTagId(tagId(QStringLiteral("b/c")).Get());
  answers.Add(pickTop);
  ExecuteCommand("View.MoveTag", nullptr);
  // Both halves are needed: c at the top level alone would also be true of a copy. The filter goes
  // from {b, b/c} to {b, c}.
  outcome.movedToTop =
      !tagId(QStringLiteral("c")).Get().IsNull() && tagId(QStringLiteral("b/c")).Get().IsNull();
  outcome.afterMove = filter;

  // Showing the notes of a text that names no tag empties the filter; of a tag, only that tag.
  StringCommandArgs none(QStringLiteral("nothing")), b(QStringLiteral("b"));
  ExecuteCommand("View.ShowNotesForTags", &none);
  outcome.shownForMissing = filter;
  // Starts from the empty filter the previous call left, so {b} comes from this command alone.
  ExecuteCommand("View.ShowNotesForTags", &b);
  outcome.shownForB = filter;

  // Taking y off the selected note, as one step captioned y.
  ExecuteCommand("View.ClearNoteListTags", nullptr);
  ViewFrameCore* frame = view->GetFrameCore();
  frame->ActivateList(NoteListKind::kOutline);
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetFirstNode() != nullptr);
  // Exactly one node ends up selected and focused, so the command has Alpha as its only target.
  tree->ClearSelection();
  tree->GetFirstNode()->SetSelected(true);
  tree->SetFocusedNode(tree->GetFirstNode());
  // Lets pending events of the selection change be handled before the command looks at it.
  QApplication::processEvents();
  window->As<WindowPopups>().GetPopupVars()->SetTagId(tagId(QStringLiteral("y")).Get());
  ExecuteCommand("View.RemoveNoteTag", nullptr);
  const KestrinCore::Uuid* alphaId = GetNodeNoteId(tree->GetFirstNode());
  CHECK(alphaId != nullptr);
  // Read back through the note's id. With x deleted, Alpha should still carry c and p/q.
  outcome.tagsAfterRemove = NoteFacade::FromNoteId(manager, *alphaId).GetTagsText();
  outcome.removeCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());

  // The counter is a local variable, so it must leave the dispatcher before this function returns
  // and the program closes its windows.
  window->As<WindowViewHost>().GetViewEventDispatcher()->RemoveListener(&counter);
  outcome.listening = false;
  // Cleared last, so an empty text means that every step was reached.
  outcome.failure.clear();
}

// Returns the exit code of the child process: 2 when the home could not be prepared, otherwise
// what RunReporting makes of the expectations.
int RunScenario() {
  QTemporaryDir folder;
  // Must precede RunProgram, which reads the settings written here. It also makes the temporary
  // folder the current one, where RunCommands puts its two notebooks.
  if (!PrepareProgramHome(folder.path())) return 2;
  ProgramRegistry registry;
  RegisterProgram(registry);
  // Captured by reference in the run function, so it has to outlive RunProgram.
  Outcome outcome;
  KeepViewMessages(outcome.messages, outcome.listening)(registry);
  registry.SetRun([&outcome] { RunCommands(outcome); });
  // A writable array, because argv is not const; the closing null is not part of the count of 1.
  char program[] = "kestrin";
  char* argv[] = {program, nullptr};
  const int result = RunProgram(1, argv, registry);
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Ends the lambda when the run stopped early, so values that were never recorded do not add
    // failures of their own.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_FALSE(outcome.clearEnabledWhileEmpty);
    EXPECT_EQ(outcome.afterToggles, (Filter{"a"}));
    EXPECT_EQ(outcome.eventsForMissingRemove, 1);
    EXPECT_EQ(outcome.afterAdd, (Filter{"a", "a/c", "x"}));
    EXPECT_TRUE(outcome.clearEnabledWhileSet);
    EXPECT_EQ(outcome.renamedHere, (Filter{"b", "b/c", "x"}));
    EXPECT_EQ(outcome.otherNotebook, (Filter{"a"}));
    EXPECT_TRUE(outcome.renamedTagFound);
    // The label shows the carriage returns as line breaks.
    EXPECT_TRUE(outcome.mergeQuestion.startsWith(
                    QStringLiteral("Another tag with the name 'y' already exists!")) &&
                outcome.mergeQuestion.endsWith(QStringLiteral("Do you want to merge both tags?")))
        << outcome.mergeQuestion.toStdString();
    EXPECT_TRUE(outcome.bothKeptAfterCancel);
    EXPECT_EQ(outcome.afterCancel, (Filter{"b", "b/c", "x"}));
    EXPECT_EQ(outcome.copied, QStringLiteral("y, b/c"));
    // Compares the whole list, so a message from any other command while listening fails too.
    EXPECT_EQ(outcome.messages, QStringList{QStringLiteral("Cannot delete tags with children.")});
    EXPECT_TRUE(outcome.nothingDeleted);
    EXPECT_TRUE(outcome.deletedOne);
    EXPECT_EQ(outcome.afterDelete, (Filter{"b", "b/c"}));
    EXPECT_EQ(outcome.deleteUndoCaption, QStringLiteral("x"));
    EXPECT_TRUE(outcome.newTagMade);
    EXPECT_TRUE(outcome.newTagIsPopup);
    EXPECT_EQ(outcome.newTagCaption, QStringLiteral("n"));
    EXPECT_TRUE(outcome.nestedTagMade);
    EXPECT_FALSE(outcome.extraShownForTopLevel);
    EXPECT_TRUE(outcome.extraShownForNested);
    EXPECT_TRUE(outcome.movedToTop);
    EXPECT_EQ(outcome.afterMove, (Filter{"b", "c"}));
    EXPECT_EQ(outcome.shownForMissing, Filter{});
    EXPECT_EQ(outcome.shownForB, (Filter{"b"}));
    // Searching for the bare letter works because neither c nor p/q contains it.
    EXPECT_FALSE(outcome.tagsAfterRemove.contains(u'y')) << outcome.tagsAfterRemove.toStdString();
    EXPECT_FALSE(outcome.tagsAfterRemove.isEmpty());
    EXPECT_EQ(outcome.removeCaption, QStringLiteral("y"));
  });
}

TEST(TagCommandProgramTest, TagCommandsThroughTheProgram) {
  // This style runs the test binary again for the child, instead of going on from a fork of a
  // process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The program needs a process of its own: it changes the environment, the current folder and
  // global state, which would otherwise leak into other tests.
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace tag_commands_program_test
}  // namespace Kestrin
