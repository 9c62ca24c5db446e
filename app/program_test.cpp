// The program started through its real entry, offscreen, with the run replaced by checks of
// what start-up made: the first main window with its bars, panes and bound actions.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/app_analytics.h"
#include "base/command_ids.h"
#include "base/test_analytics.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_roles.h"
#include "commands/window_toolbars.h"
#include "commands/window_view_host.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "platform/desktop_launcher.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/shortcut_manager.h"
#include "startup/program_entry.h"
#include "views/views_bar_view_impl.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace program_test {

class QuietLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl&) override { return true; }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return false; }
};

class CountingClient : public NullAnalyticsClient {
 public:
  void Track(const AppAnalyticsEvent&) override { ++events; }
  int events = 0;
};

struct Seen {
  int windows = 0;
  bool isMainForm = false;
  int actions = 0;
  QStringList unknownIdentifiers;
  QStringList wrongKeys;
  QStringList missingObjects;
  bool searchBarHidden = false;
  bool favoritesBarHidden = false;
  bool standardBarShown = false;
  bool debugMenuHidden = false;
  int tracked = 0;
  int expectedTracked = 0;
  bool viewsTabStrip = false;
  bool notebookOpened = false;
  int framesInClientPanel = 0;
  bool frameFillsClientPanel = false;
  bool instructionsHidden = false;
  // The titles of the window's views and of the notebook's sections, in order.
  QStringList viewTitles;
  QStringList sectionTitles;
};

// A new notebook opened the program's way, with three sections added: the window shows one view
// per section, the system sections included.
void InspectViews(TMain& window, Seen& seen) {
  seen.viewsTabStrip = dynamic_cast<ViewsTabStrip*>(window.GetViewList()) != nullptr;
  const QString file = QDir::current().filePath(QStringLiteral("Views.knb"));
  seen.notebookOpened = OpenOrCreateNotebookFile(file, true, QString());
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  for (const char* title : {"One", "Two", "Three"})
    CreateSection(manager, GetUserRootSectionGroupId(), QString::fromLatin1(title),
                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  manager.Flush();
  for (View* view : window.As<MainWindowRole>().GetWindow()->GetViews())
    seen.viewTitles << view->GetTitle();
  // Activating a view builds its frame into the window's client panel.
  if (View* active = window.As<MainWindowRole>().GetWindow()->GetActiveView())
    if (auto* frame = dynamic_cast<TViewFrame*>(active->GetFrameCore()))
      if (frame->ArePanesCreated() && frame->parentWidget() != nullptr &&
          frame->parentWidget()->objectName() == QLatin1String("ClientPanel")) {
        ++seen.framesInClientPanel;
        frame->parentWidget()->layout()->activate();
        seen.frameFillsClientPanel = frame->geometry() == frame->parentWidget()->rect();
        const auto* instructions = window.findChild<QWidget*>(QStringLiteral("InstructionsPanel"));
        seen.instructionsHidden = instructions != nullptr && instructions->isHidden();
      }
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
      manager.GetSectionRepository()->GetAll());
  for (int32_t i = 0; i < sections->GetCount(); ++i)
    seen.sectionTitles << ToUnicodeString(sections->Get(i)->GetTitle());
  GetOpenCoreSessions()->Close(session->GetId());
}

bool IsSubPaneName(const QString& identifier) {
  return identifier == QLatin1String("ViewPreviousSubPane") ||
         identifier == QLatin1String("ViewNextSubPane");
}

// usage: where the program's usage client hands its events.
void InspectFirstWindow(Seen& seen, AppAnalyticsClient*& usage) {
  MainFormCollection* collection = GetMainFormCollection();
  if (collection == nullptr) return;
  seen.windows = collection->GetCount();
  if (seen.windows != 1) return;
  auto* window = MainWindowOf(collection->GetAll()[0].Get());
  seen.isMainForm = window != nullptr;
  if (window == nullptr) return;

  const QList<QAction*> actions = window->As<WindowToolbars>().GetActionList();
  seen.actions = static_cast<int>(actions.size());
  for (QAction* action : actions) {
    const CommandRow* def = FindCommandRow(action->objectName());
    if (def == nullptr) {
      seen.missingObjects << action->objectName();
      continue;
    }
    const QString identifier = GetActionCommandId(action);
    const bool bound =
        def->binding == ActionBinding::Command || def->binding == ActionBinding::StopAutoPaste ||
        def->binding == ActionBinding::ExecuteOnly || def->binding == ActionBinding::UpdateOnly;
    if (bound && !IsCommandIdentifier(identifier.toStdString()) && !IsSubPaneName(identifier))
      seen.unknownIdentifiers << action->objectName();
    // A key the table gives twice is held by its first action only.
    QList<QKeySequence> declared = DeclaredKeySequences(*def);
    for (const QKeySequence& key : declared)
      if (key.isEmpty())
        seen.wrongKeys << QStringLiteral("%1 (unreadable key)").arg(action->objectName());
    const QString shown = action->property(kShownKeyProperty).toString();
    if (!shown.isEmpty())
      declared.removeIf([&shown](const QKeySequence& key) {
        return shown.contains(key.toString(QKeySequence::NativeText)) || key.count() > 1;
      });
    if (action->shortcuts() != declared) seen.wrongKeys << action->objectName();
  }

  for (const char* name : {"Standard", "Formatting", "Search", "StoredWeb", "Favorites"})
    if (window->FindToolbar(QString::fromLatin1(name)) == nullptr) seen.missingObjects << name;
  for (const char* name : {"FileMenuItem", "EditMenuItem", "ViewMenuItem", "HelpMenuItem",
                           "NoteEditorPopupMenu", "TraybarPopupMenu", "StatePopupMenu"})
    if (window->FindMenu(QString::fromLatin1(name)) == nullptr) seen.missingObjects << name;
  for (const char* name :
       {"AttributesDockPanel", "SearchDockPanel", "TagsDockPanel", "RevisionsDockPanel",
        "NoteStructureDockPanel", "BacklinksDockPanel", "MessageLogDockPanel"})
    if (window->findChild<QDockWidget*>(QString::fromLatin1(name)) == nullptr)
      seen.missingObjects << name;
  if (window->menuBar()->objectName() != QLatin1String("MainMenuBar"))
    seen.missingObjects << "MainMenuBar";
  seen.searchBarHidden = window->FindToolbar(QStringLiteral("Search"))->isHidden();
  seen.favoritesBarHidden = window->FindToolbar(QStringLiteral("Favorites"))->isHidden();
  seen.standardBarShown = !window->FindToolbar(QStringLiteral("Standard"))->isHidden();
  seen.debugMenuHidden =
      !window->FindMenu(QStringLiteral("DebugMenuItem"))->menuAction()->isVisible();

  // Each action once, through its binding: one usage event for every tracked identifier.
  CountingClient client;
  const WatchedUsage watching(usage, client);
  // Commands that ask or show something open modal windows and menus: close each one as it
  // appears, as a user pressing Esc would; nothing reaches the desktop (the run's launcher is
  // a quiet one).
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
  });
  closer.start(10);
  for (QAction* action : actions) {
    const CommandRow* def = FindCommandRow(action->objectName());
    if (def == nullptr || def->binding == ActionBinding::ExitAsync) continue;
    const QString identifier = CommandRowIdentifier(*def);
    // The exit frees the window whose actions are walked here.
    if (identifier == QLatin1String("Application.Exit")) continue;
    if ((def->binding == ActionBinding::Command || def->binding == ActionBinding::ExecuteOnly) &&
        identifier != QLatin1String("Application.Import") &&
        identifier != QLatin1String("View.Export"))
      ++seen.expectedTracked;
    action->setEnabled(true);
    action->trigger();
  }
  seen.tracked = client.events;
  closer.stop();
  InspectViews(*window, seen);
}

// A private home in the folder, which also becomes the working folder; not a first start (the
// welcome wizard would wait for an answer).
void PrepareHome(const QTemporaryDir& folder) {
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QDir::setCurrent(folder.path());
  qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder.path() + "/.local/share").toUtf8());
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  ASSERT_TRUE(QDir().mkpath(folder.path() + "/.config/Kestrin 8"));
  QFile settings(folder.path() + "/.config/Kestrin 8/settings.json");
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write("{\"Options\": {\"ShowWelcome\": false, \"FirstRun8\": false}}");
  settings.close();
}

TEST(ProgramTest, StartsWithOneMainWindowWhoseActionsRunTheirCommands) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  PrepareHome(folder);

  Seen seen;
  AppAnalyticsClient* usage = nullptr;
  QuietLauncher launcher;
  // The run's first step, without the event loop after it.
  const int exitCode = RunRealProgram(
      [&seen, &usage] {
        ProgramSharedMain()->FormCreate();
        InspectFirstWindow(seen, usage);
      },
      [&usage, &launcher](ProgramRegistry& registry) {
        AddForwardingAnalytics(registry, usage);
        registry.Add(DesktopLauncherItem{&launcher});
      });
  EXPECT_EQ(exitCode, 0);
  QDir::setCurrent(previous);

  EXPECT_EQ(seen.windows, 1);
  EXPECT_TRUE(seen.isMainForm);
  EXPECT_EQ(seen.actions, kCommandCount);
  EXPECT_TRUE(seen.unknownIdentifiers.isEmpty()) << seen.unknownIdentifiers.join(' ').toStdString();
  EXPECT_TRUE(seen.wrongKeys.isEmpty()) << seen.wrongKeys.join(' ').toStdString();
  EXPECT_TRUE(seen.missingObjects.isEmpty()) << seen.missingObjects.join(' ').toStdString();
  EXPECT_TRUE(seen.searchBarHidden);
  EXPECT_TRUE(seen.favoritesBarHidden);
  EXPECT_TRUE(seen.standardBarShown);
  EXPECT_TRUE(seen.debugMenuHidden);
  EXPECT_GT(seen.expectedTracked, 250);
  EXPECT_EQ(seen.tracked, seen.expectedTracked);
  EXPECT_TRUE(seen.viewsTabStrip);
  EXPECT_TRUE(seen.notebookOpened);
  EXPECT_EQ(seen.framesInClientPanel, 1);
  EXPECT_TRUE(seen.frameFillsClientPanel);
  EXPECT_TRUE(seen.instructionsHidden);
  EXPECT_EQ(seen.viewTitles, seen.sectionTitles);
  EXPECT_GE(seen.viewTitles.size(), 5);
}

// A program runs once per process; the suite runs each of these tests in a process of its own.
TEST(ProgramTest, OpensTheNotebookNamedOnTheCommandLine) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  PrepareHome(folder);
  ProgramRegistry registry;
  RegisterProgram(registry);
  QString shown;
  registry.SetRun([&shown] {
    {
      FallibleEntityManagerPtr made =
          OpenEntityManager(QDir::current().absoluteFilePath("Started.knb"));
      ASSERT_TRUE(made && made->IsValid());
      KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
      manager->BeginTransaction();
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Started"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
      ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
    }
    ProgramSharedMain()->FormCreate();
    // The start's command line reaches the window as a posted command text.
    QCoreApplication::sendPostedEvents();
    if (WindowViewHost* window = RoleOf<WindowViewHost>(ProgramSharedMain()->GetActiveMainForm()))
      if (View* view = window->GetActiveView()) shown = view->GetCoreSession()->GetFileName();
  });
  char program[] = "kestrin";
  char notebook[] = "Started.knb";
  char* argv[] = {program, notebook, nullptr};
  EXPECT_EQ(RunProgram(2, argv, registry), 0);
  QDir::setCurrent(previous);
  EXPECT_EQ(QFileInfo(shown).fileName(), "Started.knb");
}

}  // namespace program_test
}  // namespace Kestrin
