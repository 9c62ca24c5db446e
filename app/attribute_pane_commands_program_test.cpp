// The attributes pane's commands through the program's real start: a real notebook in the first
// main window, the pane's focused row, and the commands reached through the window's routing
// while the pane holds the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_focus.h"
#include "commands/window_panes.h"
#include "forms/view_frame.h"
#include "info/attributes/note_attributes_pane_presenter.h"
#include "info/attributes/note_attributes_pane_view_impl.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"
#include "views/view_command_services.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace attribute_pane_commands_program_test {

// Carries what RunCommands saw out to RunScenario, which checks it once the program has ended.
// RunCommands opens a notebook, builds a small branch of notes, focuses the pane's row and runs
// the commands one after another, so each step starts from the values the step before it left.
// Every checked field starts at a value that its check refuses, so a run that stops early cannot
// pass.
struct Outcome {
  // CHECK puts the text of the broken condition here; only the last line of RunCommands empties
  // it.
  QString failure = QStringLiteral("did not run");
  bool disabledWithoutRow[3] = {true, true, true};
  bool enabledOnRow[4] = {};
  bool applyOutsideList = true;
  QString copied;
  bool editing = false;
  QStringList appliedValues;
  QString applyInfo;
  QString applyName;
  QStringList messages;
  // The View commands' messages are kept while this holds.
  bool listening = false;
  QStringList afterRemove;
  int removeSteps = 0;
  QString removeInfo;
  QString removeName;
  bool rowLeft = true;
  QStringList afterUndo;
};

// Needs a variable named outcome in scope and a function returning void, since it leaves that
// function at the first condition that does not hold.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// The answer holds for the moment of the call: the same command can be on with the pane's list
// focused and off with the outline focused.
bool Enabled(const char* id) { return GetCommandState(id, nullptr).GetEnabled(); }

void RunCommands(Outcome& outcome) {
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  // The same path string opens the notebook and then finds its session, so both calls must use
  // this variable.
  const QString file = QDir::current().filePath(QStringLiteral("Pane.knb"));
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();

  // "Top" > "Middle" (locked) > "Deep", and "Other" beside "Top"; "Top" and "Other" have a Place.
  AutoUuid top, middle, deep, other, place;
  {
    // The whole tree is made in one transaction. The raw pointers are used only inside this block;
    // what the later steps need leaves it as ids.
    ScopedTransaction transaction(session);
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    // Appends below the given parent, so "Other" comes after "Top" under the root.
    auto add = [&](const char* title, KestrinCore::Note* parent) {
      KestrinCore::Note* note = builder->AddLastChild(parent, GetDefaultNoteTemplateId());
      NoteFacade(note, &manager).SetTitle(QString::fromLatin1(title));
      return note;
    };
    KestrinCore::Note* topNote = add("Top", outline->GetRoot());
    KestrinCore::Note* middleNote = add("Middle", topNote);
    KestrinCore::Note* deepNote = add("Deep", middleNote);
    KestrinCore::Note* otherNote = add("Other", outline->GetRoot());
    KestrinCore::Attribute* attribute = CreateAttribute(
        KestrinCore::AttributeType::Text, KestrinCore::AttributeEditable::Editable,
        ToCoreString(QStringLiteral("Place")).get(), ToCoreString(QStringLiteral("Mine")).get());
    manager.GetAttributeRepository()->Add(attribute);
    const AttributeFacade facade(attribute);
    // Only these two notes get a value, so values() starts as harbour, empty, empty, hill.
    SetNoteValueFromText(NoteFacade(topNote, &manager), QStringLiteral("harbour"), facade);
    SetNoteValueFromText(NoteFacade(otherNote, &manager), QStringLiteral("hill"), facade);
    // The lock makes "Middle" the one note that the apply command must skip while it still reaches
    // "Deep" below it.
    NoteFacade(middleNote, &manager).SetLocked(true);
    top = AutoUuid(topNote->GetId());
    middle = AutoUuid(middleNote->GetId());
    deep = AutoUuid(deepNote->GetId());
    other = AutoUuid(otherNote->GetId());
    place = AutoUuid(attribute->GetId());
    transaction.Commit();
  }
  // Looks up the note and the attribute by id on every call, so it can still be used after the
  // manager's cache has been cleared. A note without the value gives an empty text.
  auto value = [&](const AutoUuid& note) {
    return NoteValueToVariant(NoteFacade::FromNoteId(manager, note.Get()),
                              AttributeFacade(manager.GetAttributeRepository()->Find(place.Get())))
        .ToText();
  };
  // The order is top, middle, deep, other, and the expected lists in RunScenario follow it.
  auto values = [&] { return QStringList{value(top), value(middle), value(deep), value(other)}; };

  KestrinCore::Section* section =
      manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Notes")));
  CHECK(section != nullptr);
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, section->GetId());
  CHECK(view != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  CHECK(frame != nullptr);
  // Built collapsed: the branch's notes below the selected one are not shown.
  frame->RebuildOutlineTree();
  auto* pane =
      dynamic_cast<NoteAttributesPaneViewImpl*>(window->As<WindowPanes>().GetAttributesPaneView());
  CHECK(pane != nullptr);
  auto select = [&](const std::vector<AutoUuid>& ids) {
    view->GetActiveNoteList()->SelectNotes(ids);
    // The selection's own reports rebuild the rows later; they go first, so a row focused
    // afterwards keeps its focus.
    QApplication::processEvents();
    // The presenter is called directly, so the rows match the new selection at once; whatever the
    // rebuild queues is handled by the next line.
    window->As<WindowPanes>().GetAttributesPanePresenter()->RebuildAttributes();
    QApplication::processEvents();
  };
  // The pane's rows are rebuilt by queued reports too: those go first, then the row is focused.
  auto focusPlace = [&] {
    window->As<WindowFocus>().FocusAttributesList();
    QApplication::processEvents();
    pane->FocusAttribute(place.Get());
    // Both halves are needed: the row can stay focused while another list is the active one, and
    // then the apply command is off.
    return UuidEquals(pane->GetFocusedProperties().attributeId.Get(), place.Get()) &&
           window->As<WindowFocus>().IsAttributesListActive();
  };
  window->activateWindow();
  // A widget gets the keyboard focus only in an active window, so the focus steps below must wait
  // for this.
  CHECK(QTest::qWaitForWindowActive(window));
  // Switched on only now, so messages from the setup are not among the ones compared.
  outcome.listening = true;

  // No focused value row: nothing to copy, edit or apply.
  select({top});
  window->As<WindowFocus>().FocusAttributesList();
  QApplication::processEvents();
  CHECK(window->As<WindowFocus>().IsAttributesListActive());
  // The list keeps the focus and only the row loses it, so a disabled command here is due to the
  // missing row.
  pane->GetTree().SetFocusedNode(nullptr);
  int i = 0;
  // The index follows the order of the ids, and the array has exactly as many places as there are
  // ids.
  for (const char* id : {"Misc.CopyValue", "Misc.EditValue", "Misc.ApplyAttributeToChildren"})
    outcome.disabledWithoutRow[i++] = Enabled(id);
  CHECK(focusPlace());
  i = 0;
  for (const char* id :
       {"Misc.CopyValue", "Misc.EditValue", "Misc.ApplyAttributeToChildren", "Misc.RemoveValue"})
    outcome.enabledOnRow[i++] = Enabled(id);

  // The whole branch below the selected note, past the locked one.
  CHECK(focusPlace());
  // With "Top" selected, "Deep" takes harbour although its parent is locked, and "Other" keeps
  // hill because it is outside the branch. The one skipped note gives the single message that is
  // expected.
  ExecuteCommand("Misc.ApplyAttributeToChildren", nullptr);
  outcome.appliedValues = values();
  // Read before any other command runs, because the undo texts describe the latest step.
  outcome.applyInfo = ToUnicodeString(manager.GetRevisionService()->GetUndoActionInfo());
  outcome.applyName = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());

  CHECK(focusPlace());
  ExecuteCommand("Misc.CopyValue", nullptr);
  // "Top" is still the only selected note, so the text is its own value, harbour.
  outcome.copied = QGuiApplication::clipboard()->text();

  // Two notes, one step.
  select({top, other});
  CHECK(focusPlace());
  // Counted right before the command, so the difference is what the command itself added.
  const int revisions = static_cast<int>(manager.GetRevisionService()->GetRevisionCount());
  ExecuteCommand("Misc.RemoveValue", nullptr);
  // "Deep" keeps harbour: it lies below a selected note but is not selected itself.
  outcome.afterRemove = values();
  outcome.removeSteps =
      static_cast<int>(manager.GetRevisionService()->GetRevisionCount()) - revisions;
  outcome.removeInfo = ToUnicodeString(manager.GetRevisionService()->GetUndoActionInfo());
  outcome.removeName = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());
  outcome.rowLeft = pane->FindRow(place.Get()) != nullptr;
  // One undo must bring back both values, harbour on "Top" and hill on "Other".
  CHECK(manager.GetRevisionService()->Undo());
  // Cleared so that the values are looked up afresh and do not rest on entities loaded before the
  // undo.
  manager.ClearCache();
  outcome.afterUndo = values();

  // Outside the list the apply command is not offered, though the row keeps its focus.
  select({top});
  // Focuses the row first and moves the focus to the outline afterwards, so only the active list
  // differs from the enabled case.
  pane->FocusAttribute(place.Get());
  frame->ActivateList(NoteListKind::kOutline);
  QApplication::processEvents();
  outcome.applyOutsideList = Enabled("Misc.ApplyAttributeToChildren");
  CHECK(focusPlace());
  ExecuteCommand("Misc.EditValue", nullptr);
  outcome.editing = pane->IsEditing();
  // Ends the edit without a new value, so no editor is left open when the program closes.
  pane->CancelEdit();
  QApplication::processEvents();
  outcome.listening = false;
  outcome.failure.clear();
}

// Gives 2 when the home cannot be prepared, otherwise the result of RunReporting. The checks run
// after the program has returned and read only the collected outcome.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  // The program's step and the message keeper both refer to outcome, so it must outlive this call.
  const int result = RunRealProgram([&outcome] { RunCommands(outcome); },
                                    KeepViewMessages(outcome.messages, outcome.listening));
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Checked before the rest: a run that stopped early then names its broken condition and not a
    // row of start values.
    ASSERT_EQ(outcome.failure, QString());
    for (bool enabled : outcome.disabledWithoutRow) EXPECT_FALSE(enabled);
    for (bool enabled : outcome.enabledOnRow) EXPECT_TRUE(enabled);
    EXPECT_FALSE(outcome.applyOutsideList);
    EXPECT_EQ(outcome.copied, QStringLiteral("harbour"));
    EXPECT_TRUE(outcome.editing);
    EXPECT_EQ(outcome.appliedValues, (QStringList{"harbour", "", "harbour", "hill"}))
        << outcome.appliedValues.join(u'|').toStdString();
    EXPECT_EQ(outcome.applyInfo, QStringLiteral("Misc.ApplyAttributeToChildren"));
    EXPECT_EQ(outcome.applyName, QStringLiteral("Place")) << outcome.applyName.toStdString();
    EXPECT_EQ(outcome.messages,
              QStringList{QStringLiteral(
                  "1 of the notes is locked or may not be edited; its value was left as it is.")});
    EXPECT_EQ(outcome.afterRemove, (QStringList{"", "", "harbour", ""}));
    EXPECT_EQ(outcome.removeSteps, 1);
    EXPECT_EQ(outcome.removeInfo, QStringLiteral("Misc.RemoveValue"));
    EXPECT_EQ(outcome.removeName, QStringLiteral("Place"));
    EXPECT_FALSE(outcome.rowLeft);
    EXPECT_EQ(outcome.afterUndo, (QStringList{"harbour", "", "harbour", "hill"}));
  });
}

TEST(AttributePaneCommandProgramTest, CommandsOfTheFocusedRowThroughTheProgram) {
  // In this style the child process runs the test binary anew, so the program does not start in a
  // fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The scenario's result becomes the exit code of the child, and anything other than 0 fails the
  // test.
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace attribute_pane_commands_program_test
}  // namespace Kestrin
