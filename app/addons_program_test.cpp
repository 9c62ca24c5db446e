// Plug-ins through the program's real start: the add-ons dialog opened by its two commands with
// the test plug-in installed in a sub-folder of the plug-in folder, and that plug-in's import
// module run on a view of a real notebook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/tree_item.h"
#include "base/file_locations.h"
#include "build_paths.h"
#include "commands/command_routing.h"
#include "commands/import_modules.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "import/importers/import_entries.h"
#include "import/plugins/about_plugins_dialog.h"
#include "import/plugins/plugin_list_items.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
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
#include "widgets/task_dialog_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace addons_program_test {

// The steps only record here while the program runs, and RunScenario() compares the values after
// RunProgram() has returned. The defaults are chosen to fail: -1 is no page or count, and
// importResult holds nothing, so a step that never ran cannot pass for a good one.
struct Outcome {
  // Emptied only by the last line of RunScenarioSteps(); a CHECK that stops earlier puts the text
  // of its condition here instead.
  QString failure = QStringLiteral("did not run");
  bool addonsEnabled = false;
  int addonsPage = -1;
  int listed = -1;
  QString fileLabel;
  QString typeText;
  // True when exactly one entry is left in the list, namely other.so, and not when the list has
  // none.
  bool emptyAfterUninstall = false;
  bool subFolderGone = false;
  int dictionariesPage = -1;
  std::optional<ImportResult> importResult;
  int importedNotes = -1;
};

// Answers the modal dialogs in turn, each step taking the dialog modal then.
class Answerer {
 public:
  using Step = std::function<bool(QWidget&)>;
  // The timer also ticks in the event loop of an open modal dialog, so the steps can run while
  // ExecuteCommand() is still waiting for that dialog. Without a visible modal dialog the next
  // step stays queued.
  Answerer() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible() || steps_.empty() || busy_) return;
      // Keeps a further tick from handing the next step to this same dialog before the posted step
      // has run.
      busy_ = true;
      Step step = steps_.front();
      steps_.pop_front();
      // Run from a posted call, so the timeout handler returns first and timer_ can tick again
      // inside a dialog that the step itself brings up.
      QTimer::singleShot(0, [this, step, modal] {
        // Cleared before the step, not after it: a step that waits in a further dialog would
        // otherwise block the step meant to answer that one.
        busy_ = false;
        step(*modal);
      });
    });
    timer_.start();
  }
  void Add(Step step) { steps_.push_back(std::move(step)); }

 private:
  QTimer timer_;
  bool busy_ = false;
  std::deque<Step> steps_;
};

// Needs a variable named outcome in scope and a function returning void. Inside one of the answer
// lambdas the return would leave only the lambda.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// QFile::copy does not replace an existing file, so installing the same name twice takes effect
// only when the first was removed in between, as the uninstall does with sub/test.so.
QString InstallTestPlugin(const QString& relative) {
  const QString target = GetPluginsFolder() + u'/' + relative;
  // QFile::copy creates no folders; for "sub/test.so" this makes the plug-in folder and sub in it.
  QDir().mkpath(QFileInfo(target).path());
  QFile::copy(QString::fromUtf8(BuildPaths::TestPlugin()), target);
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return target;
}

// Gives up quietly when the file cannot be opened; the missing section "Plugged" is then caught by
// a CHECK in RunScenarioSteps().
void MakeNotebook(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  if (!made || !made->IsValid()) return;
  KestrinCore::EntityManager& manager = *made->GetValue();
  CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Plugged"),
                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  manager.Flush();
}

void RunScenarioSteps(Outcome& outcome) {
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  QApplication::processEvents();
  // Two copies of one library under different names: the list has to show 2, and 1 has to remain
  // after the uninstall.
  InstallTestPlugin(QStringLiteral("other.so"));
  const QString installed = InstallTestPlugin(QStringLiteral("sub/test.so"));

  // The plug-ins page lists both; uninstalling the selected sub-folder plug-in asks first.
  outcome.addonsEnabled = GetCommandState("Application.Addons", nullptr).GetEnabled();
  // The steps are queued before the command that needs them. Three steps answer two dialogs: the
  // add-ons dialog, the question over it, then the add-ons dialog again.
  Answerer answers;
  answers.Add([&outcome](QWidget& modal) {
    auto* dialog = dynamic_cast<TAboutPluginsDialog*>(&modal);
    if (dialog == nullptr) return false;
    outcome.addonsPage = dialog->Pages->currentIndex();
    outcome.listed = dialog->PluginsList->count();
    // The row is found by its path, so the order of the list does not matter. The labels are read
    // only after this, since they describe the selected plug-in.
    for (int i = 0; i < dialog->PluginsList->count(); ++i)
      if (GetListItemPlugin(dialog->PluginsList->item(i))
              .FileName.endsWith(QStringLiteral("/sub/test.so")))
        dialog->PluginsList->setCurrentRow(i);
    outcome.fileLabel = dialog->PluginFileLabel->text();
    outcome.typeText = dialog->PluginTypeLabel->text();
    dialog->UninstallPluginButton->click();
    return true;
  });
  answers.Add([](QWidget& modal) {
    auto* task = dynamic_cast<TTaskDialogForm*>(&modal);
    if (task == nullptr) return false;
    task->OkButton->click();
    return true;
  });
  answers.Add([&outcome, installed](QWidget& modal) {
    auto* dialog = dynamic_cast<TAboutPluginsDialog*>(&modal);
    if (dialog == nullptr) return false;
    outcome.emptyAfterUninstall = dialog->PluginsList->count() == 1;
    outcome.subFolderGone = !QFileInfo::exists(QFileInfo(installed).path());
    dialog->OkButton->click();
    return true;
  });
  ExecuteCommand("Application.Addons", nullptr);
  // Added only now, when the first three steps are used up, so it meets the dialog of the second
  // command.
  answers.Add([&outcome](QWidget& modal) {
    auto* dialog = dynamic_cast<TAboutPluginsDialog*>(&modal);
    if (dialog == nullptr) return false;
    outcome.dictionariesPage = dialog->Pages->currentIndex();
    dialog->OkButton->click();
    return true;
  });
  ExecuteCommand("Application.Dictionaries", nullptr);

  // The import plug-in's module on a view of a real notebook.
  InstallTestPlugin(QStringLiteral("sub/test.so"));
  const QString file = QDir::current().filePath(QStringLiteral("Plugged.knb"));
  MakeNotebook(file);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::Section* section = session->GetEntityManager()->GetSectionRepository()->FindByTitle(
      *ToCoreString(QStringLiteral("Plugged")));
  CHECK(section != nullptr);
  // The count at the end goes by this id and not by the section object, as ClearCache() comes in
  // between.
  const AutoUuid sectionId(section->GetId());
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, sectionId.Get());
  CHECK(view != nullptr && view->GetFrameCore() != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  QApplication::processEvents();
  // other.so is still installed and holds the same import module; the name check keeps the import
  // to one run. With no match importResult stays unset and the comparison in RunScenario() fails.
  for (const ImportModule& module : ListInstalledImportPlugins()) {
    if (QFileInfo(module.pluginFile).fileName() != QStringLiteral("test.so")) continue;
    outcome.importResult = module.run(*view->GetFrameCore(), QStringLiteral("/data/source.tpx"));
  }
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  // Makes the count below come from the notebook instead of from entities held since the import.
  manager.ClearCache();
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
      manager.GetNoteRepository()->GetTreeItems(sectionId.Get(), *GetNullUuid()));
  // Counting on from the default of -1 would give one too few.
  outcome.importedNotes = 0;
  while (items->MoveNext()) ++outcome.importedNotes;
  outcome.failure.clear();
}

// Its return value becomes the exit code of the death test's child process, which is what the
// parent checks: 2 means the home folder could not be prepared.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  ProgramRegistry registry;
  RegisterProgram(registry);
  Outcome outcome;
  // outcome is captured by reference and so has to outlive RunProgram().
  registry.SetRun([&outcome] { RunScenarioSteps(outcome); });
  char program[] = "kestrin";
  char* argv[] = {program, nullptr};
  const int result = RunProgram(1, argv, registry);
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Ends the comparison when the steps stopped early, as the remaining fields would then only
    // show their defaults.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.addonsEnabled);
    EXPECT_EQ(outcome.addonsPage, 0);
    EXPECT_EQ(outcome.listed, 2);
    EXPECT_EQ(outcome.fileLabel, QStringLiteral("test.so"));
    EXPECT_EQ(outcome.typeText, QStringLiteral("Import plugin, Export plugin, Test Plugin Files"));
    EXPECT_TRUE(outcome.emptyAfterUninstall);
    EXPECT_TRUE(outcome.subFolderGone);
    EXPECT_EQ(outcome.dictionariesPage, 1);
    EXPECT_EQ(outcome.importResult, ImportResult::kCommitted);
    // The normal scenario's three top-level notes and the child, plus the section's first note.
    EXPECT_GE(outcome.importedNotes, 3);
  });
}

TEST(AddonsProgramTest, TheAddonsDialogAndAnImportPluginThroughTheProgram) {
  // In this style the child starts the test binary afresh and runs up to the statement below,
  // rather than going on from a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace addons_program_test
}  // namespace Kestrin
