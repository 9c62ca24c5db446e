#include "mainwindow/application_exit.h"

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <vector>

#include "base/storage_failure.h"
#include "commands/main_form_collection.h"
#include "logging/logger.h"
#include "mainwindow/shared_main.h"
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
  TSharedMain* shared = GetSharedMain();
  return shared == nullptr ? nullptr : shared->GetActiveMainForm();
}

std::vector<MainFormEntry> MainWindows() {
  MainFormCollection* collection = GetMainFormCollection();
  return collection == nullptr ? std::vector<MainFormEntry>() : collection->GetAll();
}

}  // namespace

bool IsApplicationTerminating() { return terminating; }

void ResetApplicationTerminatingForTest() {
  terminating = false;
  SetStorageFailuresEndWithProgram(false);
}

void SaveMainWindowState() {
  if (MainCore* active = ActiveMainWindow()) active->SaveToolbarLayoutAndShortcuts();
  Options* options = GetOptions();
  if (options == nullptr) return;
  for (const MainFormEntry& entry : MainWindows()) {
    if (MainCore* first = entry.Get()) {
      options->SaveFormPlacement(first->GetForm(), QStringLiteral("Main"));
      break;
    }
  }
  options->SaveSettingsJson();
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
  SaveMainWindowState();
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
  TSharedMain* shared = GetSharedMain();
  if (shared == nullptr || shared->GetActiveMainForm() == nullptr) return;
  shared->ShowActiveWindow();
}

void HideActiveWindowToTray() {
  TSharedMain* shared = GetSharedMain();
  MainCore* window = shared == nullptr ? nullptr : shared->GetActiveMainForm();
  if (window == nullptr) return;
  shared->MinimizeActiveWindow();
  // Without a tray the taskbar entry is the only way back.
  if (QSystemTrayIcon::isSystemTrayAvailable()) window->GetForm()->hide();
}

bool IsActiveWindowInTray() {
  TSharedMain* shared = GetSharedMain();
  return shared != nullptr && shared->IsActiveWindowInTray();
}

}  // namespace Kestrin
