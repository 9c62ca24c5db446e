/*
 * Keeps the workspace file in step with the running program. At the start the file is read and
 * passed to the restorer; later, timers, a hidden main window and the exit have the collector fill
 * a fresh root, which is written as compact JSON. The timed saves write only when the checksum of
 * the text differs from that of the last text read or written. While the service is disabled, as
 * it is during the restore and after the exit, the timers save nothing. CollectWorkspace gathers
 * the live windows and notebooks into such a session.
 */
#include "services/user_session_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "api/checksum.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/window.h"
#include "commands/window_roles.h"
#include "services/compact_json.h"
#include "services/workspace_restore.h"
#include "sessions/notebook_session_store.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "widgets/base_form.h"

namespace Kestrin {
namespace {

constexpr char kTemporarySuffix[] = ".tmp";
constexpr int kNotebooksFolderKind = 0;

// Writes all of the text and forces it to the disk before the caller renames the file.
bool WriteDurably(const QString& path, const QByteArray& text) {
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  qsizetype written = 0;
  bool ok = true;
  while (ok && written < text.size()) {
    const ssize_t n = ::write(fd, text.constData() + written, text.size() - written);
    // A signal can interrupt the call before a byte is written; that is no failure, and the same
    // part is tried again.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += n;
  }
  ok = ok && ::fsync(fd) == 0;
  // close stands on the left so that it runs after a failure too; the other way round, a failed
  // write would leak the descriptor.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

}  // namespace

uint32_t WorkspaceChecksum(const QByteArray& text) {
  return ChecksumFromData(text.constData(), static_cast<size_t>(text.size()));
}

UserSessionService::UserSessionService(QString file, ApplicationEventDispatcherImpl* events,
                                       Collector collect, Restorer restore,
                                       const ServiceTimerFactory& timers,
                                       OpenCoreSessions* notebooks)
    : file_(std::move(file)),
      events_(events),
      collect_(std::move(collect)),
      restore_(std::move(restore)),
      timer_(timers(kWorkspaceSaveDelayMs, [this] { OnTimer(); })),
      notebookTimer_(timers(kWorkspaceNotebookSaveDelayMs, [this] { OnNotebooksChanged(); })),
      notebooks_(notebooks) {
  // Both timers exist before the listeners are added, because the event handlers use them. The
  // notebook timer is not started here but waits for the first change to a notebook.
  timer_->Start();
  if (events_ != nullptr) events_->AddListener(this);
  if (notebooks_ != nullptr) notebooks_->AddListener(this);
}

UserSessionService::~UserSessionService() {
  // Listening ends before the timers stop, so no event can start one again in between.
  if (notebooks_ != nullptr) notebooks_->RemoveListener(this);
  if (events_ != nullptr) events_->RemoveListener(this);
  notebookTimer_->Stop();
  timer_->Stop();
}

void UserSessionService::OnApplicationStarted(const EventArgs&) {
  // Opening notebooks during the restore starts the notebook timer; if it ran out with the service
  // enabled, a half-restored workspace would replace the file.
  Disable();
  Load();
  Enable();
}

void UserSessionService::OnApplicationExiting(const EventArgs&) {
  // SaveNow does not ask whether the service is enabled, so this last save still happens, while a
  // timer running out later finds the service off.
  Disable();
  SaveNow();
}

void UserSessionService::OnApplicationIdle(const ApplicationIdleEventArgs& args) {
  if (args.idle) timer_->Start();
}

void UserSessionService::OnApplicationAwake(const EventArgs&) { timer_->Stop(); }

void UserSessionService::OnMainWindowHidden(const EventArgs&) { SaveNow(); }

// Restarting puts the save off again with each change, so several notebooks opened in quick
// succession lead to one save.
void UserSessionService::OnCoreSessionOpened(CoreSession*) { notebookTimer_->Restart(); }

void UserSessionService::OnCoreSessionFileNameChanged(CoreSession*) { notebookTimer_->Restart(); }

// Still open now: the workspace is written once it is gone.
void UserSessionService::OnCoreSessionClosing(CoreSession*) { notebookTimer_->Restart(); }

void UserSessionService::OnTimer() {
  timer_->Stop();
  if (IsEnabled()) SaveIfChanged();
}

void UserSessionService::OnNotebooksChanged() {
  notebookTimer_->Stop();
  // Not while the start restores the workspace, nor once the exit wrote it for the last time.
  if (IsEnabled()) SaveIfChanged();
}

void UserSessionService::SaveNow() {
  const QByteArray text = Serialize();
  // The checksum moves on only after a successful write; after a failed one SaveIfChanged still
  // sees a difference and tries again.
  if (WriteFile(text)) lastChecksum_ = WorkspaceChecksum(text);
}

void UserSessionService::SaveIfChanged() {
  const QByteArray text = Serialize();
  const uint32_t checksum = WorkspaceChecksum(text);
  if (checksum == lastChecksum_) return;
  if (WriteFile(text)) lastChecksum_ = checksum;
}

void UserSessionService::Load() {
  const QByteArray text = ReadFile();
  // Taken from the text as read, so a restored workspace that serializes to the same bytes is not
  // written again.
  lastChecksum_ = text.isEmpty() ? 0 : WorkspaceChecksum(text);
  // With exceptions off, a broken or empty text gives a discarded value, which the next line turns
  // into an empty object. The restorer therefore runs even without a usable file and finds no
  // windows or notebooks.
  nlohmann::ordered_json root = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
  if (!root.is_object()) root = nlohmann::ordered_json::object();
  const JsonUserSession session(root);
  if (restore_) restore_(session);
}

QByteArray UserSessionService::Serialize() const {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  JsonUserSession session(root);
  if (collect_) collect_(session);
  return QByteArray::fromStdString(WriteCompactJson(root, JsonEscaping::Ascii));
}

bool UserSessionService::WriteFile(const QByteArray& text) {
  if (!QFileInfo(QFileInfo(file_).absolutePath()).isDir()) return false;
  // The temporary file lies beside the real one, and so normally on the same file system, which
  // rename needs. The old file stays whole until the new one takes its place in one step.
  const QString temporary = file_ + QString::fromLatin1(kTemporarySuffix);
  if (!WriteDurably(temporary, text)) {
    qWarning("Kestrin: cannot write the workspace file '%s'", qUtf8Printable(temporary));
    QFile::remove(temporary);
    return false;
  }
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file_).constData()) !=
      0) {
    QFile::remove(temporary);
    return false;
  }
  return true;
}

QByteArray UserSessionService::ReadFile() const {
  QFile file(file_);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  QByteArray text = file.readAll();
  // A byte order mark is removed before the text is parsed and before its checksum is taken;
  // Serialize writes none, so keeping it would make equal texts differ.
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  return text;
}

void CollectWorkspace(UserSession& session) {
  const Options* options = GetOptions();
  const QString notebooks =
      options != nullptr ? options->GetResolvedFileLocation(kNotebooksFolderKind) : QString();
  OpenCoreSessions* open = GetOpenCoreSessions();
  const bool anyOpen = open != nullptr && !open->IsEmpty();

  std::vector<WeakWindowInfo> windows;
  int32_t activeId = 0;
  if (MainFormCollection* forms = GetMainFormCollection()) {
    for (const MainFormEntry& entry : forms->GetAll()) {
      MainWindowRole* form = RoleOf<MainWindowRole>(entry.Get());
      if (form == nullptr) continue;
      WeakWindowInfo info;
      info.window = form->GetWindow();
      info.placement = GetFormPlacement(form->GetForm());
      // Starts as the null id; it is replaced, together with the notebook name, only when the
      // active view has an open session.
      info.activeSection = ToCoreUuid(QString());
      View* active = info.window != nullptr ? info.window->GetActiveView() : nullptr;
      if (anyOpen && active != nullptr && active->GetCoreSession() != nullptr) {
        info.activeNotebook =
            MakeStoredNotebookPath(active->GetCoreSession()->GetFileName(), notebooks);
        info.activeSection = ToCoreUuid(UuidToUnicodeString(active->GetSectionId()));
      }
      // Stays 0 when no window is active, for instance while another program has the focus.
      if (info.window != nullptr && info.window->IsActive()) activeId = info.window->GetId();
      windows.push_back(std::move(info));
    }
  }
  // The order of the three setters is the order of their keys in the file. Changing it would
  // change the text and its checksum even for an equal workspace.
  session.SetWindows(windows);
  session.SetActiveWindowId(activeId);

  std::vector<WeakNotebookInfo> notebooksList;
  if (anyOpen) {
    for (unsigned i = 0; i < open->GetCount(); ++i) {
      CoreSession* core = open->GetAt(i);
      const KestrinCore::Uuid* id =
          core->GetEntityManager() != nullptr ? core->GetEntityManager()->GetNotebookId() : nullptr;
      // The id is passed as a copy of its own and is the null id when the notebook has none,
      // because NotebookToJson dereferences it. The session pointer is borrowed and has to last
      // until SetOpenNotebooks returns.
      notebooksList.push_back({MakeStoredNotebookPath(core->GetFileName(), notebooks),
                               ToCoreUuid(id != nullptr ? UuidToUnicodeString(*id) : QString()),
                               core->GetNotebookSession()});
    }
  }
  session.SetOpenNotebooks(notebooksList);
}

}  // namespace Kestrin
