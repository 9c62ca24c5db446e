// The notebook and section View commands through the program's real start: a real notebook opens
// in the first main window; "View.EmptyTrash" answers from the view's own commands, and
// "View.NewSection" makes a section whose view the window opens once its event loop runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/view_command_services.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace notebook_commands_program_test {

// Runs the two commands in the child process of a death test, whose exit code is all that the
// parent judges. RunScenario passes RunCommands to the real program as its run function, and
// RunCommands writes a notebook with one section, opens it in the main window, executes the
// commands and notes the results in Outcome. Once the program has ended, RunScenario checks
// Outcome and returns the exit code.
struct Outcome {
  // Starts with a text and is cleared only by the last statement of RunCommands, so a run that
  // never began or stopped halfway is reported as a failure.
  QString failure = QStringLiteral("did not run");
  QStringList messages;
  // The View commands' messages are kept while this holds.
  bool listening = false;
  QString activeTitle;
  uint32_t newSectionNotes = 0;
};

// Keeps the text of the failed condition and leaves the calling function, which must return void
// and have an Outcome named outcome in scope.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Maintenance.knb"));
  {
    // The block ends this holder's life before the program opens the same file; the later lookups
    // go through the open session's own manager.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    CHECK(CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Work"),
                        KestrinCore::PerspectiveType::Tree, *GetNullUuid()) != nullptr);
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  ProgramSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  CHECK(windows != nullptr && windows->GetCount() == 1);
  auto* window = MainWindowOf(windows->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* work =
      manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Work")));
  CHECK(work != nullptr);
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, work->GetId());
  CHECK(view != nullptr);
  // The commands below name no view, so Work's view is made the active one before they run.
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  QApplication::processEvents();
  // Switched on only now and off again before the results are read, so that messages from opening
  // the notebook do not mix with those of the commands.
  outcome.listening = true;
  GetOptions()->newSectionType = 1;

  ExecuteCommand("View.EmptyTrash", nullptr);
  ExecuteCommand("View.NewSection", nullptr);
  // The new section's view opens from the event loop, not within the command. The number of turns
  // is fixed so that the loop ends even if no view opens; the active title would then still be
  // "Work" and fail the check.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  outcome.listening = false;
  View* active = window->As<MainWindowRole>().GetWindow()->GetActiveView();
  CHECK(active != nullptr);
  outcome.activeTitle = active->GetTitle();
  // Counted for the section of the active view, so the title and the count describe the same
  // section.
  outcome.newSectionNotes =
      manager.GetNoteRepository()->CountNotesInSection(active->GetSectionId());
  outcome.failure.clear();
}

int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] { RunCommands(outcome); },
                                    KeepViewMessages(outcome.messages, outcome.listening));
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Fatal, so a step that failed is reported by its own condition without the mismatches that
    // follow from it.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_EQ(outcome.messages, QStringList{QStringLiteral("Notebook Trash is already empty!")});
    EXPECT_EQ(outcome.activeTitle, QStringLiteral("Section 1"));
    EXPECT_EQ(outcome.newSectionNotes, 1u);
  });
}

TEST(NotebookCommandProgramTest, TrashAndNewSectionRunThroughTheProgramsRouting) {
  // In this style the child runs the test binary afresh instead of continuing from a fork, so the
  // program starts in a process without leftover threads or state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace notebook_commands_program_test
}  // namespace Kestrin
