// The older-topics wizard through the program's real start: "Application.ImportLegacyTopics" in
// the first main window, the topics the test writes in the older topics folder, the wizard
// driven through its pages, and the notebook it made shown afterwards; then a topic opened
// through "Application.OpenNotebook" into that notebook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "api/collections.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/open_legacy_dialog.h"
#include "import/legacy/legacy_import_dialog.h"
#include "import/legacy/legacy_test_support.h"
#include "import/legacy/legacy_values.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace legacy_import_program_test {

// Filled while the program runs and examined after it has ended, so it holds plain values and no
// pointers to windows or sessions.
struct Outcome {
  // Counts as a failure from the start; only the last line of RunWizard clears it, so a run that
  // never gets there cannot pass.
  QString failure = QStringLiteral("did not run");
  bool enabled = false;
  QStringList pages;
  QString notebook;
  QStringList sections;
  bool shown = false;
  QStringList sectionsAfterOpen;
};

// Notes the text of the failed condition and leaves the enclosing function, which must return void
// and have an "outcome" in scope.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// A topic of two nodes. The expectations look at section titles, which match the file names and
// not the node names.
bool WriteTopic(const QString& path) {
  Version3Topic topic;
  topic.nodes = {{0, 17, 0, "", QStringLiteral("First\n\n\n\n\n\n"), "", ""},
                 {1, 18, 0, "", QStringLiteral("Second\n\n\n\n\n\n"), "", ""}};
  return WriteVersion3Topic(path, topic);
}

void RunWizard(Outcome& outcome) {
  // The topics are in place before the window starts and before the command's state is read.
  const QString topics = GetLegacyTopicsFolder();
  CHECK(QDir().mkpath(topics));
  CHECK(WriteTopic(topics + QStringLiteral("/Projects.kio")));
  CHECK(WriteTopic(topics + QStringLiteral("/Travel.kio")));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  QApplication::processEvents();
  outcome.enabled = GetCommandState("Application.ImportLegacyTopics", nullptr).GetEnabled();

  // Next on the topics page, Import on the target page, Open Notebook at the end.
  QTimer answers;
  answers.setInterval(20);
  // The wizard is modal, so this runs from its event loop while the command below is still
  // executing. The timer therefore has to start before the command.
  QObject::connect(&answers, &QTimer::timeout, [&outcome] {
    auto* wizard = dynamic_cast<TLegacyImportDialog*>(QApplication::activeModalWidget());
    // A tick without the wizard in front does nothing; the next one looks again.
    if (wizard == nullptr) return;
    QWidget* page = wizard->Pages->currentWidget();
    // Noted on each tick that finds the wizard, so a page that stays up longer than one interval
    // appears more than once.
    outcome.pages << page->objectName();
    if (page == wizard->SelectContentTab)
      wizard->SelectContentNextButton->click();
    else if (page == wizard->SelectTargetTab)
      wizard->SelectTargetNextButton->click();
    else if (page == wizard->DoneTab)
      wizard->DoneCloseButton->click();
  });
  answers.start();
  ExecuteAndTrackCommand("Application.ImportLegacyTopics", nullptr);
  answers.stop();

  // The wizard was never given a file name, so the notebook is looked for under the default one.
  outcome.notebook = TLegacyImportDialog::GetDefaultNotebookFile();
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(outcome.notebook);
  CHECK(session != nullptr);
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
      manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
  for (int32_t i = 0; i < sections->GetCount(); ++i)
    outcome.sections << ToUnicodeString(sections->Get(i)->GetTitle());
  View* active = window->As<MainWindowRole>().GetWindow()->GetActiveView();
  // The active view must belong to the very session found by file name; a view of some other
  // notebook does not count.
  outcome.shown = active != nullptr && active->GetCoreSession() == session;

  // One more topic opened as a file goes into the shown notebook through the same reader.
  const QString opened = QDir::current().filePath(QStringLiteral("Ideas.kio"));
  CHECK(WriteTopic(opened));
  QTimer destination;
  destination.setInterval(20);
  // Opening a topic file brings up a question of its own, answered in the same way from a timer
  // started beforehand.
  QObject::connect(&destination, &QTimer::timeout, [] {
    auto* question = dynamic_cast<TOpenLegacyDialog*>(QApplication::activeModalWidget());
    if (question == nullptr) return;
    question->SingleNotebookEdit->setChecked(true);
    question->OkButton->click();
  });
  destination.start();
  // Passed by address, so it has to live until the command returns.
  StringCommandArgs path(opened);
  ExecuteAndTrackCommand("Application.OpenNotebook", &path);
  destination.stop();
  // The sections are fetched again, and both lists are kept so that each import can be judged by
  // itself.
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> after(
      manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
  for (int32_t i = 0; i < after->GetCount(); ++i)
    outcome.sectionsAfterOpen << ToUnicodeString(after->Get(i)->GetTitle());
  outcome.failure.clear();
}

// Gives the exit code of the child process: 2 when the program's home cannot be prepared,
// otherwise what RunReporting returns.
int RunScenario() {
  // Declared first, so the folder is removed only after the program has finished with it.
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  // The outcome is captured by reference and examined only after the program has returned.
  const int result = RunRealProgram([&outcome] { RunWizard(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Stops here on a failed step, since the fields after it would still hold their defaults.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.enabled);
    // Repeated pages make an exact list unsuitable, so the first page and the presence of the last
    // are checked.
    EXPECT_EQ(outcome.pages.value(0), QStringLiteral("SelectContentTab"));
    EXPECT_TRUE(outcome.pages.contains(QStringLiteral("DoneTab")))
        << outcome.pages.join(u' ').toStdString();
    EXPECT_TRUE(outcome.notebook.endsWith(QStringLiteral("/My Notebook.knb")))
        << outcome.notebook.toStdString();
    // The new notebook's own first section went; the topics' sections stay.
    EXPECT_EQ(outcome.sections, (QStringList{"Projects", "Travel"}));
    EXPECT_TRUE(outcome.shown);
    // The opened topic is added after the two imported ones, in the same notebook.
    EXPECT_EQ(outcome.sectionsAfterOpen, (QStringList{"Projects", "Travel", "Ideas"}));
  });
}

TEST(LegacyImportProgramTest, TheWizardImportsTopicsAndShowsTheirNotebook) {
  // In this style the child runs the test binary afresh instead of continuing from a fork of a
  // process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The program runs in a child process, so its application object and other global state do not
  // reach the tests that share this binary. Any exit code but 0 fails the test.
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace legacy_import_program_test
}  // namespace Kestrin
