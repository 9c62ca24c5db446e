#include "mainwindow/application_exit.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSystemTrayIcon>
#include <algorithm>
#include <exception>
#include <vector>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/storage_failure.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core.h"
#include "commands/window_roles.h"
#include "commands/window_toolbars.h"
#include "commands/window_view_host.h"
#include "logging/logger.h"
#include "sessions/note_recovery.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "startup/application_events.h"
#include "startup/guarded_application.h"
#include "startup/single_instance.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

bool terminating = false;
// From a signal or the end of the desktop session on: nobody is there to answer.
bool unattended = false;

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

QString NotesList(const std::vector<UnstoredNoteText>& texts) {
  QStringList lines;
  for (const UnstoredNoteText& text : texts)
    lines << QStringLiteral("\"%1\" in the notebook %2")
                 .arg(text.title, QFileInfo(text.notebookPath).fileName());
  return lines.join(u'\n');
}

// A protected notebook's text that could not be sealed under its key goes into no file.
bool AnyUnsealed(const std::vector<UnstoredNoteText>& texts) {
  return std::any_of(texts.begin(), texts.end(), [](const UnstoredNoteText& text) {
    return text.protectedNotebook && text.sealed.isEmpty();
  });
}

// Quit, or stay with the text in the editor; Esc stays.
bool AskToQuitWithUnstoredTexts(const std::vector<UnstoredNoteText>& texts) {
  if (theApp == nullptr) return true;
  const QString& first = texts.front().notebookPath;
  const QString cause = DescribeCreationFailure(FindStorageFailureCause(first, QString()), first);
  const QString kept =
      AnyUnsealed(texts)
          ? QStringLiteral(
                "If you quit, the text of a notebook with a password is lost: it is "
                "never written outside its notebook.")
          : QStringLiteral(
                "If you quit, the text is kept in a recovery file, and the next start "
                "offers it back.");
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Warning)
      .SetMessage(QStringLiteral("Your last changes to these notes are not saved yet:\n\n%1\n\n%2"
                                 "\n\nStay to make room: your text stays in the editor and is "
                                 "saved as soon as it can be. %3")
                      .arg(NotesList(texts), cause, kept))
      .SetOkCaption(QStringLiteral("&Quit"))
      .SetCancelCaption(QStringLiteral("&Stay"))
      .SetCancelDefault(1);
  return dialog.Execute();
}

// Asks each window's editor for its last text while the windows still show, through the road
// that leaving a note takes. When a notebook refuses one, the person who asked for the exit may
// stay; false then, and nothing of the exit has happened.
bool StoreEditorsBeforeExit() {
  UnstoredNoteTexts* unstored = GetUnstoredNoteTexts();
  if (unstored == nullptr) return true;
  unstored->SetHeldForExit(true);
  for (const MainFormEntry& entry : MainWindows()) {
    // The saves wait with the event loop running: an entry of a window freed meanwhile is empty.
    WindowViewHost* window = RoleOf<WindowViewHost>(entry.Get());
    View* view = window == nullptr ? nullptr : window->GetActiveView();
    ViewFrameCore* frame = view == nullptr ? nullptr : view->GetFrameCore();
    if (frame == nullptr) continue;
    try {
      frame->SaveNote();
    } catch (...) {
      LogCurrentException("Storing the editor's text before the exit", __FILE__, __LINE__);
      ReportEventException(std::current_exception());
    }
  }
  // Staying helps only a text an editor still shows: that of a notebook closed since is in its
  // recovery file already, as its close said.
  std::vector<UnstoredNoteText> shown;
  const OpenCoreSessions* sessions = GetOpenCoreSessions();
  for (const UnstoredNoteText& text : unstored->GetAll())
    if (sessions != nullptr && sessions->ContainsFileName(text.notebookPath)) shown.push_back(text);
  if (shown.empty() || unattended) return true;
  // A signal while the question shows closes it and ends the program all the same.
  if (AskToQuitWithUnstoredTexts(shown) || unattended) return true;
  unstored->SetHeldForExit(false);
  return false;
}

// What the notebooks refused, in recovery files once they are closed (their last texts are in
// then); said when a file could not be written and someone is there to read it. A protected
// notebook's text goes there only sealed under its key, which it was while the notebook was open.
void KeepUnstoredTexts() {
  UnstoredNoteTexts* unstored = GetUnstoredNoteTexts();
  if (unstored == nullptr) return;
  const QString folder = GetRecoveryFolder();
  std::vector<UnstoredNoteText> lost;
  for (UnstoredNoteText& text : unstored->TakeAll()) {
    const QString path = WriteRecoveryFile(folder, text);
    if (Logger* logger = GetLogger())
      logger->Warning(path.isEmpty() ? QStringLiteral("A refused note text could not be kept")
                                     : QStringLiteral("A refused note text kept in ") + path,
                      __FILE__, __LINE__);
    // An unsealed protected text was said lost by the question before.
    const bool unsealed = text.protectedNotebook && text.sealed.isEmpty();
    if (path.isEmpty() && !unsealed) lost.push_back(std::move(text));
  }
  if (lost.empty() || unattended || theApp == nullptr) return;
  QString cause = DescribeFolderWriteProblem(folder);
  if (cause.isEmpty()) cause = QStringLiteral("Its recovery file could not be written.");
  theApp->ShowError(QStringLiteral("Your last changes to these notes could not be kept:\n\n%1\n\n"
                                   "%2\n\nThe program closes now.")
                        .arg(NotesList(lost), cause));
}

}  // namespace

bool IsApplicationTerminating() { return terminating; }

void MarkExitUnattended() { unattended = true; }

void ResetApplicationTerminatingForTest() {
  terminating = false;
  unattended = false;
  SetStorageFailuresEndWithProgram(false);
}

void SaveMainWindowState() {
  // A shortcuts file that cannot be written must not cost the rest of the settings.
  std::exception_ptr failure;
  if (WindowToolbars* active = RoleOf<WindowToolbars>(ActiveMainWindow())) {
    try {
      active->SaveToolbarLayoutAndShortcuts();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (Options* options = GetOptions()) {
    for (const MainFormEntry& entry : MainWindows()) {
      if (MainWindowRole* first = RoleOf<MainWindowRole>(entry.Get())) {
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
  if (WindowViewHost* active = RoleOf<WindowViewHost>(ActiveMainWindow()))
    if (View* view = active->GetActiveView()) last = view->GetCoreSessionId();
  sessions->CloseAll(last);
}

void BeginApplicationExit() {
  if (terminating || !StoreEditorsBeforeExit()) return;
  terminating = true;
  SignalExiting();
  if (theApp != nullptr)
    theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnApplicationExiting,
                                        EventArgs());
  MainCore* active = ActiveMainWindow();
  QPointer<QWidget> activeForm =
      active == nullptr ? nullptr : RoleOf<MainWindowRole>(active)->GetForm();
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
    if (MainWindowRole* window = RoleOf<MainWindowRole>(entry.Get())) window->GetForm()->hide();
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
  KeepUnstoredTexts();
  MainFormCollection* collection = GetMainFormCollection();
  auto free = [collection](MainCore* window) {
    QWidget* form = RoleOf<MainWindowRole>(window)->GetForm();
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
  MainWindowRole* window =
      shared == nullptr ? nullptr : RoleOf<MainWindowRole>(shared->GetActiveMainForm());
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
