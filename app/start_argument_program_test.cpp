// The notebook named on the command line of the program's first start, through the program's
// real entry: an existing notebook opens, a missing notebook file is made and opened, and a
// missing file of another kind is left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "api/core_values.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace start_argument_program_test {

struct Outcome {
  QString failure = QStringLiteral("did not run");
  bool fileExists = false;
  unsigned openNotebooks = 0;
  bool argumentOpen = false;
  QString activeSectionTitle;
};

struct Case {
  const char* argument;
  bool existing;
  bool fileExists;
  unsigned openNotebooks;
  const char* activeSectionTitle;
};

void Start(const Case& test, Outcome& outcome) {
  const QString file = QDir::current().absoluteFilePath(QString::fromLatin1(test.argument));
  if (test.existing) MakeTasksNotebook(file);
  // The start reads its command line here, as the program's own run does.
  ProgramSharedMain()->FormCreate();
  QApplication::processEvents();
  outcome.fileExists = QFileInfo::exists(file);
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  if (sessions == nullptr) return;
  outcome.openNotebooks = sessions->GetCount();
  outcome.argumentOpen = sessions->FindByFileName(file) != nullptr;
  MainFormCollection* windows = GetMainFormCollection();
  if (windows == nullptr || windows->GetCount() != 1) return;
  auto* window = MainWindowOf(windows->GetAll()[0].Get());
  View* view =
      window == nullptr ? nullptr : window->As<MainWindowRole>().GetWindow()->GetActiveView();
  if (view != nullptr)
    if (KestrinCore::Section* section =
            view->GetCoreSession()->GetEntityManager()->GetSectionRepository()->Find(
                view->GetSectionId()))
      outcome.activeSectionTitle = ToUnicodeString(section->GetTitle());
  outcome.failure.clear();
}

int RunScenario(const Case& test) {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun([&] { Start(test, outcome); });
  QByteArray argument(test.argument);
  char program[] = "kestrin";
  char* argv[] = {program, argument.data(), nullptr};
  const int result = RunProgram(2, argv, registry);
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_EQ(outcome.fileExists, test.fileExists);
    EXPECT_EQ(outcome.openNotebooks, test.openNotebooks);
    EXPECT_EQ(outcome.argumentOpen, test.openNotebooks > 0);
    EXPECT_EQ(outcome.activeSectionTitle, QString::fromUtf8(test.activeSectionTitle));
  });
}

TEST(StartArgumentProgramTest, TheFirstStartOpensOrMakesTheNotebookOfItsCommandLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Case cases[] = {
      {"Existing.knb", true, true, 1, "Tasks"},
      // Made as a new notebook, with its first section.
      {"Fresh.knb", false, true, 1, "Section 1"},
      // Only a notebook name may become a new file.
      {"Notes.txt", false, false, 0, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.argument);
    EXPECT_EXIT(std::exit(RunScenario(test)), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace start_argument_program_test
}  // namespace Kestrin
