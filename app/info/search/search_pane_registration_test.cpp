/*
 * Runs the whole program once in a child process and checks that a search for "harbour" in the
 * window's search pane finds one note in each of two notebooks. The registrations fill a registry,
 * and the run callback set on it creates the main window, opens the notebooks and starts the
 * search. The callback leaves its findings in two static variables, which become the exit code
 * that the death test expects to be 0.
 */
#include "info/search/search_pane_registration.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "api/core_values.h"
#include "api/section_group.h"
#include "commands/commands_registration.h"
#include "commands/main_form_collection.h"
#include "commands/window_panes.h"
#include "mainwindow/main_window.h"
#include "mainwindow/mainwindow_registration.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/panes_registration.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
namespace {

// Two notebooks opened into the program's list, each with a note about the harbour.
bool OpenTwoNotebooks(const QString& folder) {
  for (const char* name : {"Work.knb", "Home.knb"}) {
    const QString file = folder + QLatin1Char('/') + QString::fromLatin1(name);
    FallibleEntityManagerPtr opened = OpenEntityManager(file);
    // A failure on the second file returns false with the first notebook still in the program's
    // list.
    if (!opened || !opened->IsValid()) return false;
    auto* session = new CoreSessionImpl(GetCoreSessionCollection()->NextId(), file,
                                        opened->GetValue(), nullptr, false, ProgressFactory());
    GetOpenCoreSessions()->Add(session);
    ScopedTransaction transaction(session);
    KestrinCore::Section* section =
        CreateSection(*session->GetEntityManager(), GetUserRootSectionGroupId(),
                      QStringLiteral("Ideas"), KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    const NoteFacade note(AddTopLevelNote(*session->GetEntityManager(), section->GetId()),
                          session->GetEntityManager());
    note.SetTitle(QStringLiteral("Harbour walk"));
    transaction.Commit();
    // Indexing comes after the commit, so the title is already stored when the note is indexed.
    IndexNote(*note.GetNote(), *session->GetEntityManager());
  }
  return true;
}

// The program's run as main composes it, in a home of its own: 0 when the first main window
// got its search pane and that pane found the notes of both open notebooks.
int RunComposedProgram() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return -1;

  // Static, so the callback can write them without capturing them. The -1 tells a run that
  // returned before the search from a search that found nothing.
  static int found = -1;
  static bool shown = false;
  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterSessions(registry);
  RegisterCommands(registry);
  RegisterPanes(registry);
  RegisterMainWindow(registry);
  RegisterInfo(registry);
  const QString notebooks = folder.path();
  registry.SetRun([notebooks] {
    ProgramSharedMain()->FormCreate();
    MainFormCollection* collection = GetMainFormCollection();
    if (collection == nullptr || collection->GetCount() != 1) return;
    auto* window = MainWindowOf(collection->GetAll()[0].Get());
    if (window == nullptr || !OpenTwoNotebooks(notebooks)) return;
    SearchPanePresenter* presenter = window->As<WindowPanes>().GetSearchPanePresenter();
    if (presenter == nullptr) return;
    presenter->StartSearch(QStringLiteral("harbour"), kSearchOpenNotebooks, kGroupBySection);
    // Read straight after StartSearch returns, so the results must be in place by then.
    found = presenter->GetResultCount();
    shown = !window->GetPaneDock(WindowPane::Search)->isHidden();
  });
  char program[] = "kestrin";
  char minimized[] = "/m";
  char* argv[] = {program, minimized, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  // If a notebook fails to open, the callback returns early, found stays -1 and the result is 1
  // even when the program itself exits with 0.
  return exitCode == 0 && found == 2 && shown ? 0 : 1;
}

TEST(SearchPaneProgramTest, EveryMainWindowGetsAPaneThatSearchesTheOpenNotebooks) {
  // The threadsafe style runs the test binary anew for the child, so the program starts with fresh
  // static state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunComposedProgram()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
