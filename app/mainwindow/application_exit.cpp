#include "mainwindow/application_exit.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSystemTrayIcon>
#include <exception>
#include <vector>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/storage_failure.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core.h"
#include "logging/logger.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "startup/application_events.h"
#include "startup/guarded_application.h"
#include "startup/single_instance.h"

namespace Kestrin {
namespace {

bool terminating = false;

MainCore* ActiveMainWindow() {
  SharedMainCore* shared = GetSharedMainCore();
  return shared == nullptr ? nullptr : shared->GetActiveMainForm();
}

std::vector<MainFormEntry> MainWindows() {
  MainFormCollection* collection = GetMainFormCollection();
  return collection == nullptr ? std::vector<MainFormEntry>() : collection->GetAll();
}

QString SettingsNotSavedText() {
  const QString folder = QFileInfo(GetSettingsJsonFile()).absolutePath();
  QString cause = DescribeFolderWriteProblem(folder);
  if (cause.isEmpty()) cause = QStringLiteral("Its files could not be written.");
  return QStringLiteral(
             "Kestrin could not save its settings in the folder\n\n%1\n\n%2\n\n"
             "Your notes are not affected. The program closes; changes to its "
             "settings since it started are not kept.")
      .arg(folder, cause);
}

}  // namespace

bool IsApplicationTerminating() { return terminating; }

void ResetApplicationTerminatingForTest() {
  terminating = false;
  SetStorageFailuresEndWithProgram(false);
}

void SaveMainWindowState() {
  // A shortcuts file that cannot be written must not cost the rest of the settings.
  std::exception_ptr failure;
  if (MainCore* active = ActiveMainWindow()) {
    try {
      active->SaveToolbarLayoutAndShortcuts();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (Options* options = GetOptions()) {
    for (const MainFormEntry& entry : MainWindows()) {
      if (MainCore* first = entry.Get()) {
        options->SaveFormPlacement(first->GetForm(), QStringLiteral("Main"));
        break;
      }
    }
    options->SaveSettingsJson();
  }
  if (failure) std::rethrow_exception(failure);
}

void CloseAllNotebooks() {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  if (sessions == nullptr) return;
  std::optional<SessionId> last;
  if (MainCore* active = ActiveMainWindow())
    if (View* view = active->GetActiveView()) last = view->GetCoreSessionId();
  sessions->CloseAll(last);
}

void BeginApplicationExit() {
  terminating = true;
  SignalExiting();
  if (theApp != nullptr)
    theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnApplicationExiting,
                                        EventArgs());
  MainCore* active = ActiveMainWindow();
  QPointer<QWidget> activeForm = active == nullptr ? nullptr : active->GetForm();
  try {
    SaveMainWindowState();
  } catch (...) {
    // Said once, and the exit goes on: a settings folder that cannot be written (read-only,
    // gone) costs the changes to the settings, never the notes or the end of the program.
    LogCurrentException("Saving the settings on exit", __FILE__, __LINE__);
    if (theApp != nullptr) theApp->ShowError(SettingsNotSavedText());
  }
  const std::vector<MainFormEntry> windows = MainWindows();
  for (const MainFormEntry& entry : windows) {
    if (MainCore* window = entry.Get()) window->GetForm()->hide();
  }
  SetStorageFailuresEndWithProgram(true);
  try {
    CloseAllNotebooks();
  } catch (...) {
    // Said once, and the exit goes on: a notebook that cannot be written to (its file gone, its
    // disk full or read-only) must not leave a program without windows behind.
    LogCurrentException("Closing the notebooks on exit", __FILE__, __LINE__);
    ReportEventException(std::current_exception());
  }
  MainFormCollection* collection = GetMainFormCollection();
  auto free = [collection](MainCore* window) {
    QWidget* form = window->GetForm();
    if (collection != nullptr) collection->Remove(window);
    delete form;
  };
  for (const MainFormEntry& entry : windows) {
    MainCore* window = entry.Get();
    if (window != nullptr && window != active) free(window);
  }
  // The entry of the active window tells whether something freed it meanwhile.
  if (active != nullptr && !activeForm.isNull()) free(active);
  QCoreApplication::exit(0);
}

void ShowActiveMainWindow() {
  SharedMainCore* shared = GetSharedMainCore();
  if (shared == nullptr || shared->GetActiveMainForm() == nullptr) return;
  shared->ShowActiveWindow();
}

void HideActiveWindowToTray() {
  SharedMainCore* shared = GetSharedMainCore();
  MainCore* window = shared == nullptr ? nullptr : shared->GetActiveMainForm();
  if (window == nullptr) return;
  shared->MinimizeActiveWindow();
  // Without a tray the taskbar entry is the only way back.
  if (QSystemTrayIcon::isSystemTrayAvailable()) window->GetForm()->hide();
}

bool IsActiveWindowInTray() {
  SharedMainCore* shared = GetSharedMainCore();
  return shared != nullptr && shared->IsActiveWindowInTray();
}

}  // namespace Kestrin
