#include "commands/notebook_open.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThreadPool>

#include <atomic>
#include <utility>

#include "api/app_link.h"
#include "api/collections.h"
#include "api/core_values.h"
#include "api/database_file.h"
#include "api/entity_manager_factory.h"
#include "api/exceptions.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook.h"
#include "api/notebook_service.h"
#include "api/outline.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/exceptions.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/held_input_wait.h"
#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/command_routing.h"
#include "commands/legacy_file_import.h"
#include "commands/main_window_role.h"
#include "commands/notebook_create.h"
#include "commands/password_dialog.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "sessions/app_link_utils.h"
#include "sessions/auto_app_link.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/current_user.h"
#include "sessions/notebook_session.h"
#include "sessions/notebook_session_store.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/app_update.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

using KestrinCore::ErrorCode;

QString FileNameOnly(const QString& fileName) { return QFileInfo(fileName).fileName(); }

void ShowOpenMessage(const QString& message) {
  if (theApp != nullptr) theApp->ShowInformation(message);
}

QString Text(const ResStringRec& record, std::initializer_list<FormatArgument> arguments = {}) {
  return FormatText(LoadResString(record), arguments);
}

// The program's confirmation: product caption, OK and Cancel, true only for OK.
bool Confirm(const QString& message, const QString& okCaption, bool cancelIsDefault,
             const QString& warningFooter) {
  if (theApp == nullptr) return false;
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetMessage(message).SetOkCaption(okCaption).SetCancelDefault(cancelIsDefault ? 1 : 0);
  if (!warningFooter.isEmpty()) {
    dialog.SetFooterIcon(TaskDialog::Warning).SetFooterText(warningFooter);
  }
  return dialog.Execute();
}

FallibleEntityManagerPtr InvalidEntityManager(ErrorCode state) {
  return FallibleEntityManagerPtr(CreateInvalidFallibleEntityManager(state));
}

// Why the name cannot be a notebook file before anything reads it: a folder, a pipe (whose
// reading would hold the program up for ever), a device (whose reading never ends), a file that
// may not be read; empty when it may be one.
QString NoNotebookFileCause(const QString& fileName) {
  const QFileInfo info(fileName);
  if (info.isDir()) return LoadResString(Reconst::NotebookIsFolderCause);
  if (!info.isFile()) return LoadResString(Reconst::NotebookIsNoFileCause);
  if (!info.isReadable()) return LoadResString(Reconst::NotebookUnreadableCause);
  return QString();
}

void ShowCannotOpen(const QString& fileName, const QString& cause) {
  ShowOpenMessage(Text(Reconst::ErrorCannotOpenNotebook, {fileName, cause}));
}

void ShowOpenFailure(const QString& fileName, ErrorCode state) {
  const QString name = FileNameOnly(fileName);
  switch (static_cast<int>(state)) {
    case ErrorCode::InvalidDatabase:
      ShowOpenMessage(Text(Reconst::ErrorNotebookInvalidOrCorrupted, {name}));
      break;
    case ErrorCode::UnsupportedLegacyFileFormat:
      ShowOpenMessage(Text(Reconst::ErrorNotebookObsoleteFormat, {name}));
      break;
    case ErrorCode::UnsupportedFutureFileFormat:
      ShowOpenMessage(Text(Reconst::ErrorNotebookNewerFormat, {name}));
      break;
    case kCancelledState:
      // The person chose so, or was told already.
      break;
    default: {
      // The library could not open the file at all; the log holds its reason.
      const QString cause = NoNotebookFileCause(fileName);
      ShowCannotOpen(fileName,
                     cause.isEmpty() ? LoadResString(Reconst::NotebookNotReadCause) : cause);
      break;
    }
  }
}

bool IsOpenNotebook(const QString& fileName) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  return sessions != nullptr && sessions->IsOpenFileName(fileName);
}

// Runs an opening or showing of the notebook. A damaged page that only the reading of its notes
// meets raises there: a notebook this opening opened is closed again and the person is told as
// for any damaged file; one that was open before stays, and the failure passes on.
template <class Body>
bool RefusingDamage(const QString& fileName, bool openedHere, Body&& body) {
  try {
    return body();
  } catch (const KestrinCore::InvalidDatabaseException&) {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    if (!openedHere || sessions == nullptr) throw;
    LogCurrentException("Opening a damaged notebook", __FILE__, __LINE__);
    if (CoreSession* session = sessions->FindByFileName(fileName))
      sessions->Close(session->GetId());
    ShowOpenFailure(fileName, ErrorCode::InvalidDatabase);
    return false;
  }
}

ProgressFactory SessionProgressFactory() {
  return [] { return CreateProgressIndicator(); };
}

using DerivedKeyPtr = KestrinCore::DestroyingPtr<KestrinCore::DerivedFileKey>;

// The derivation's time, off unless asked for (QT_LOGGING_RULES="kestrin.opening.info=true"):
// what the opening costs beyond it is what the window adds.
Q_LOGGING_CATEGORY(openingTimes, "kestrin.opening", QtWarningMsg)

// A derivation shorter than this shows no progress text, which would only flash.
constexpr qint64 kDerivationProgressDelayMs = 150;

// The key of a protected file, derived on a worker thread: the derivation is slow by design, and
// meanwhile the windows repaint and answer screen readers while the person's input waits for
// the opening. False when the program closes down first; the worker then drops its key (which
// wipes the password it holds) on its own, and the thread pool is waited for on the way out.
bool DeriveKeyAnswering(const QString& fileName, const QString& password, DerivedKeyPtr& key) {
  struct Derivation {
    CoreStringPtr name;
    CoreStringPtr password;
    DerivedKeyPtr key;
    qint64 milliseconds = 0;
    std::atomic<bool> done{false};
  };
  auto derivation = std::make_shared<Derivation>();
  derivation->name = ToCoreString(fileName);
  derivation->password = ToCoreString(password);
  QThreadPool::globalInstance()->start([derivation] {
    QElapsedTimer took;
    took.start();
    derivation->key.reset(
        DeriveDatabaseFileKey(derivation->name.get(), derivation->password.get()));
    derivation->milliseconds = took.elapsed();
    derivation->password.reset();
    derivation->done.store(true, std::memory_order_release);
    // Wakes the waiting loop now rather than at its next tick. The application clears its
    // instance before it waits for this pool on the way out.
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          application, [] {}, Qt::QueuedConnection);
  });
  // The notebook's frame in the window needs no key: its controls are built meanwhile.
  if (SharedMainCore* shared = GetSharedMainCore())
    shared->PrepareViewFrame(shared->GetActiveMainCore());
  const ScreenCursorChanger hourglass(Qt::WaitCursor);
  std::unique_ptr<ProgressIndicator> progress;
  QElapsedTimer waited;
  waited.start();
  const bool derived = RunEventsHoldingInputUntil([&] {
    if (derivation->done.load(std::memory_order_acquire)) return true;
    if (!progress && waited.elapsed() >= kDerivationProgressDelayMs) {
      progress = CreateProgressIndicator();
      progress->ShowText(Text(Reconst::OpeningProtectedNotebookProgress, {FileNameOnly(fileName)}));
    }
    return false;
  });
  if (derived) {
    key = std::move(derivation->key);
    qCInfo(openingTimes, "key derived in %lld ms",
           static_cast<long long>(derivation->milliseconds));
  }
  return derived;
}

}  // namespace

Window* GetActiveWindow() {
  CommandContainer* container = ActiveWindowCommandContainer();
  if (auto* window = dynamic_cast<Window*>(container)) return window;
  if (auto* main = dynamic_cast<MainWindowRole*>(container)) return main->GetWindow();
  return nullptr;
}

bool OpenNotebookFile(const QString& fileName, bool noRecent, const QString& knownPassword) {
  const bool wasOpen = IsOpenNotebook(fileName);
  return RefusingDamage(fileName, !wasOpen, [&] {
    if (!wasOpen && GetOpenCoreSessions() != nullptr)
      OpenNotebookSession(fileName, noRecent, knownPassword);
    return ActivateNotebook(fileName);
  });
}

bool OpenOrCreateNotebookFile(const QString& fileName, bool noRecent,
                              const QString& templateFileName) {
  if (fileName.isEmpty()) return false;
  if (!FileExists(fileName)) {
    // Only a notebook name becomes a new notebook; any other missing path is left alone.
    if (!IsNotebookFileName(fileName)) {
      if (Logger* logger = GetLogger())
        logger->Warning(
            QStringLiteral("Not creating a notebook without the notebook extension: ") + fileName,
            __FILE__, __LINE__);
      return false;
    }
    try {
      if (!CreateNotebookFromTemplate(fileName, templateFileName)) return false;
    } catch (const CommitException& error) {
      // A folder that does not exist or cannot be written: the person is told, nothing opens,
      // and the program goes on.
      ShowOpenMessage(Text(Reconst::ErrorCannotOpenNotebook, {fileName, error.Message()}));
      return false;
    }
  }
  return OpenNotebookFile(fileName, noRecent);
}

bool OpenNotebookSession(const QString& fileName, bool noRecent, const QString& knownPassword) {
  if (!IsNotebookFileName(fileName) && !IsBackupFileName(fileName)) return false;
  if (!FileExists(fileName)) return false;
  if (const QString cause = NoNotebookFileCause(fileName); !cause.isEmpty()) {
    ShowCannotOpen(fileName, cause);
    return false;
  }
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  NotebookSessionStore* store = GetNotebookSessionStore();
  CoreSessionCollection* collection = GetCoreSessionCollection();
  if (sessions == nullptr || store == nullptr || collection == nullptr) return false;
  if (sessions->IsOpenFileName(fileName)) return true;

  FallibleEntityManagerPtr result = OpenNotebookDatabase(fileName, knownPassword);
  if (!result || !result->IsValid()) {
    if (result) ShowOpenFailure(fileName, result->GetErrorCode());
    return false;
  }
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(result->GetValue());
  result.reset();

  const AutoUuid notebookId(*manager->GetNotebookId());
  if (CoreSession* same = sessions->FindByNotebookId(&notebookId.Get())) {
    if (!HandleSameNotebookOpen(fileName, *manager, same)) return false;
  }
  // Making a copy unique gives it a new id.
  CoreSession* session = MakeNotebookCoreSession(fileName, manager.release()).release();
  NotebookSession& notebookSession = *session->GetNotebookSession();
  const bool readOnly = session->IsReadOnly();
  KestrinCore::EntityManager* owned = session->GetEntityManager();
  sessions->Add(session);

  AutoUuid startSection;
  {
    const ScopedReads reads(*owned);
    startSection = GetStartSectionId(*owned, notebookSession.GetActiveSectionId());
  }
  if (UuidEquals(startSection.Get(), *GetNullUuid()) && !readOnly) {
    ScopedTransaction transaction(session);
    if (CreateFirstSection(*owned)) {
      transaction.Commit();
      startSection = GetStartSectionId(*owned, notebookSession.GetActiveSectionId());
    }
  }
  if (Window* window = GetActiveWindow()) {
    if (View* view = window->FindSectionView(session, startSection.Get())) {
      notebookSession.SetActiveSectionId(view->GetSectionId());
    }
  }
  if (!noRecent) {
    if (Options* options = GetOptions()) {
      AddToRecentList(fileName, &options->recentFiles, options->GetRecentFilesCount(), true);
    }
  }
  return true;
}

FallibleEntityManagerPtr OpenNotebookDatabase(const QString& fileName,
                                              const QString& knownPassword) {
  FallibleConnectionPtr connected = OpenDatabaseConnection(fileName, knownPassword);
  if (!connected) return InvalidEntityManager(ErrorCode::UnexpectedFailure);
  if (!connected->IsValid()) return InvalidEntityManager(connected->GetErrorCode());
  ConnectionPtr connection(connected->GetValue());
  connected.reset();

  const bool anyUpdate = DatabaseNeedsAnyUpdate(connection.get());
  if (anyUpdate && IsReadOnlyFile(fileName)) {
    ShowOpenMessage(Text(Reconst::ErrorOutdatedReadOnlyNotebook, {FileNameOnly(fileName)}));
    return InvalidEntityManager(kCancelledState);
  }
  // A major upgrade is one kind of upgrade, so a current file is not asked again.
  const bool majorUpdate = anyUpdate && DatabaseNeedsMajorUpdate(connection.get());
  if (majorUpdate && !AskNotebookUpgrade(fileName)) return InvalidEntityManager(kCancelledState);
  // Shown while the copy and the upgrade run; destroying it hides it.
  std::unique_ptr<ProgressIndicator> progress;
  if (anyUpdate) {
    progress = CreateProgressIndicator();
    progress->ShowText(LoadResString(Reconst::UpgradingNotebookProgress));
  }
  if (majorUpdate && !BackupBeforeUpgrade(fileName, connection.get())) {
    return InvalidEntityManager(kCancelledState);
  }
  // The copy's own indicator hid the panel.
  if (progress) progress->ShowText(LoadResString(Reconst::UpgradingNotebookProgress));
  return OpenEntityManager(std::move(connection));
}

FallibleConnectionPtr OpenDatabaseConnection(const QString& fileName,
                                             const QString& knownPassword) {
  const CoreStringPtr name = ToCoreString(fileName);
  // Before the file's kind decides whether to ask for a password: a change of it that was
  // stopped may have left the notebook's old file, plaintext perhaps, which goes first.
  RecoverInterruptedPasswordChange(name.get());
  if (GetSqliteFileType(name.get()) != KestrinCore::OtherContent) {
    return FallibleConnectionPtr(CreateDatabaseFileConnection(name.get(), GetEmptyString()));
  }
  // The opening may have stopped the window drawing; what the prompt uncovers is repainted.
  const ScopedDrawingResumed drawing;
  TGetPasswordDialog dialog(nullptr, fileName);
  QString known = knownPassword;
  for (;;) {
    const bool asked = known.isEmpty();
    if (asked && dialog.exec() != kModalOk) {
      return FallibleConnectionPtr(CreateInvalidFallibleConnection(kCancelledState));
    }
    // The edit is cleared as the password is taken; the text lives only for this call.
    DerivedKeyPtr key;
    if (!DeriveKeyAnswering(fileName, asked ? dialog.TakePassword() : std::exchange(known, {}),
                            key)) {
      return FallibleConnectionPtr(CreateInvalidFallibleConnection(kCancelledState));
    }
    FallibleConnectionPtr result(
        key ? CreateDatabaseFileConnectionWithKey(name.get(), key.get())
            : CreateInvalidFallibleConnection(ErrorCode::UnexpectedFailure));
    key.reset();
    if (result && !result->IsValid() && result->GetErrorCode() == ErrorCode::WrongPassword) {
      // The person typed no known password: only theirs is refused in words.
      if (asked) ShowOpenMessage(LoadResString(Reconst::ErrorInvalidPassword));
      continue;
    }
    return result;
  }
}

NotebookSession& GetNotebookViewState(const KestrinCore::Uuid& notebookId) {
  return GetOrCreateNotebookSession(*GetNotebookSessionStore(), notebookId);
}

std::unique_ptr<CoreSession> MakeNotebookCoreSession(const QString& fileName,
                                                     KestrinCore::EntityManager* manager) {
  // Making a copy unique gives it a new id, so the id is read only now.
  NotebookSession& notebookSession = GetNotebookViewState(*manager->GetNotebookId());
  ReleaseLocksOfEndedPrograms(fileName, *manager);
  // The lock count and the start of the undo recording read under one lock of the file.
  const ScopedReads reads(*manager);
  const bool readOnly = IsSessionReadOnly(fileName, *manager);
  CoreSessionCollection* collection = GetCoreSessionCollection();
  return std::make_unique<CoreSessionImpl>(collection->NextId(), fileName, manager,
                                           &notebookSession, readOnly, SessionProgressFactory(),
                                           collection->GetServiceMakers());
}

void ReleaseLocksOfEndedPrograms(const QString& fileName, KestrinCore::EntityManager& manager) {
  if (IsReadOnlyFile(fileName)) return;
  const int32_t released = manager.GetNoteService()->ReleaseLocksOfEndedPrograms();
  if (released <= 0) return;
  if (Logger* logger = GetLogger()) {
    logger->Warning(QStringLiteral("Released %1 note lock(s) of %2 left by a program on this "
                                   "computer that ended without releasing them")
                        .arg(released)
                        .arg(fileName),
                    __FILE__, __LINE__);
  }
}

bool IsSessionReadOnly(const QString& fileName, KestrinCore::EntityManager& manager) {
  if (IsReadOnlyFile(fileName)) return true;
  return manager.GetNoteService()->HasNotesLockedByOtherUsers(GetCurrentUser());
}

AutoUuid GetStartSectionId(KestrinCore::EntityManager& manager,
                           const KestrinCore::Uuid& rememberedSectionId) {
  if (!UuidEquals(rememberedSectionId, *GetNullUuid()) &&
      manager.GetSectionRepository()->Find(rememberedSectionId) != nullptr) {
    return AutoUuid(rememberedSectionId);
  }
  if (KestrinCore::Section* first = FirstUserSection(manager)) return AutoUuid(first->GetId());
  return AutoUuid();
}

bool HandleSameNotebookOpen(const QString& fileName, KestrinCore::EntityManager& manager,
                            CoreSession* openSession) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  const bool newIsBackup = IsBackupFileName(fileName);
  if (newIsBackup || openSession->IsBackup()) {
    if (!(newIsBackup && openSession->IsBackup()) &&
        !ConfirmCloseCounterpart(fileName, openSession->IsBackup())) {
      return false;
    }
    const SessionId openId = openSession->GetId();
    const ScopedAppUpdate update;
    ProcessEventsHoldingInput();
    if (!sessions->Contains(openId)) return true;
    return sessions->Close(openId);
  }
  if (!AskMakeNotebookUnique(fileName, openSession->GetFileName())) return false;
  if (manager.GetNotebookService()->RandomizeNotebook(manager.GetNotebook()) ==
      ErrorCode::Success) {
    return true;
  }
  if (theApp != nullptr) theApp->ShowError(LoadResString(Reconst::ErrorMakeUniqueConstraint));
  return false;
}

bool BackupBeforeUpgrade(const QString& fileName, KestrinCore::Connection* connection) {
  const CoreSessionCollection* collection = GetCoreSessionCollection();
  const PreUpgradeBackupNamer* namer =
      collection != nullptr ? &collection->GetServiceMakers().preUpgradeBackupName : nullptr;
  const QString copy = namer != nullptr && *namer ? (*namer)(fileName) : QString();
  if (copy.isEmpty()) return AskUpgradeWithoutCopy(fileName, copy);
  QDir().mkpath(QFileInfo(copy).absolutePath());
  // A page-by-page copy of the whole file: it runs beside the window, which answers meanwhile.
  // Nothing else has the connection yet.
  ErrorCode copied = ErrorCode::UnexpectedFailure;
  const std::unique_ptr<ProgressIndicator> progress = CreateProgressIndicator();
  RunIndivisibleWork(*progress, LoadResString(Reconst::UpgradingNotebookProgress), [&] {
    copied = BackupDatabase(connection, ToCoreString(copy).get(), nullptr);
  });
  if (copied == ErrorCode::Success) return true;
  // The name was free before this attempt, so whatever is there is this attempt's partial copy.
  QFile::remove(copy);
  return AskUpgradeWithoutCopy(fileName, copy);
}

bool AskNotebookUpgrade(const QString& fileName) {
  return Confirm(Text(Reconst::NotebookUpgradeProceedQuestion, {GetFileTitle(fileName, false)}),
                 LoadResString(Reconst::NotebookUpgradeButtonCaption), true,
                 LoadResString(Reconst::NotebookUpgradeOlderVersionsWarning));
}

bool AskUpgradeWithoutCopy(const QString& fileName, const QString& copyFileName) {
  return Confirm(Text(Reconst::NotebookUpgradeWithoutCopyQuestion,
                      {GetFileTitle(fileName, false), copyFileName}),
                 LoadResString(Reconst::NotebookUpgradeButtonCaption), true,
                 LoadResString(Reconst::NotebookUpgradeNoCopyWarning));
}

bool AskMakeNotebookUnique(const QString& fileName, const QString& openFileName) {
  const QString title = GetFileTitle(fileName, false);
  return Confirm(
      Text(Reconst::NotebookMakeUniqueQuestion, {title, GetFileTitle(openFileName, false), title}),
      LoadResString(Reconst::MakeNotebookUniqueButtonCaption), true,
      LoadResString(Reconst::NotebookMakeUniqueLinksWarning));
}

bool ConfirmCloseCounterpart(const QString& fileName, bool openSessionIsBackup) {
  if (openSessionIsBackup) {
    return Confirm(Text(Reconst::BackupAlreadyOpenQuestion, {GetFileTitle(fileName, false)}),
                   LoadResString(Reconst::OpenNotebookConfirmCaption), false, QString());
  }
  return Confirm(Text(Reconst::OriginalAlreadyOpenQuestion, {GetBaseFileTitle(fileName)}),
                 LoadResString(Reconst::OpenBackupConfirmCaption), false, QString());
}

bool ShowNotebookInWindow(const QString& fileName, const KestrinCore::Uuid& sectionId,
                          Window* window) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  if (sessions == nullptr || window == nullptr) return false;
  CoreSession* session = sessions->FindByFileName(fileName);
  if (session == nullptr) return false;
  AutoUuid section(sectionId);
  if (UuidEquals(sectionId, *GetNullUuid()) && session->GetNotebookSession() != nullptr) {
    section = session->GetNotebookSession()->GetActiveSectionId();
  }
  View* view = window->FindSectionView(session, section.Get());
  if (view == nullptr) view = window->FindSectionView(session, *GetNullUuid());
  if (view == nullptr) return false;
  window->ActivateView(view);
  return true;
}

bool ActivateNotebook(const QString& fileName) {
  return ShowNotebookInWindow(fileName, *GetNullUuid(), GetActiveWindow());
}

void ReopenNotebook(const QString& fileName) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  if (sessions == nullptr) return;
  CoreSession* session = sessions->FindByFileName(fileName);
  if (session == nullptr) return;
  const SessionId id = session->GetId();
  CoreSession* follower = sessions->FindAt(sessions->IndexOf(id) + 1);
  const SessionId followerId = follower != nullptr ? follower->GetId() : 0;
  const QString name = session->GetFileName();
  if (!sessions->Close(id) || !OpenNotebookSession(name, true)) return;
  CoreSession* reopened = sessions->FindByFileName(name);
  if (reopened != nullptr && followerId != 0 && sessions->Contains(followerId)) {
    sessions->MoveTo(reopened, sessions->GetById(followerId));
  }
  ActivateNotebook(name);
}

void OpenNotebookFiles(const QStringList& fileNames, LegacyImportDestination mode, bool noRecent,
                       const LegacyTopicImporter& importer) {
  QString last;
  bool lastWasOpen = true;
  for (const QString& fileName : fileNames) {
    if (fileName.isEmpty()) continue;
    if (IsLegacyFileName(fileName)) {
      const QString notebook = ImportLegacyFile(fileName, mode, noRecent, importer);
      if (!notebook.isEmpty()) {
        last = notebook;
        lastWasOpen = true;
      }
      continue;
    }
    const bool wasOpen = IsOpenNotebook(fileName);
    if (RefusingDamage(fileName, !wasOpen,
                       [&] { return OpenNotebookSession(fileName, noRecent); })) {
      last = fileName;
      lastWasOpen = wasOpen;
    }
  }
  if (!last.isEmpty()) RefusingDamage(last, !lastWasOpen, [&] { return ActivateNotebook(last); });
}

bool OpenDroppedNotebookFile(const QString& path) {
  // Only a notebook name may become a new empty file; any other path is left as it is.
  if (!FileExists(path) && (!IsNotebookFileName(path) || !EnsureFileExists(path))) return false;
  return OpenOrCreateNotebookFile(path, true, QString());
}

bool OpenAppLinkNotebook(const QString& text) {
  const QString fileName = GetAppLinkFileName(text);
  if (!OpenDroppedNotebookFile(fileName)) return false;
  if (!IsValidAppLink(text)) return true;
  const AutoAppLink link(text);
  if (!link->HasSectionId()) return true;
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  CoreSession* session = sessions != nullptr ? sessions->FindByFileName(fileName) : nullptr;
  if (session == nullptr) return false;
  KestrinCore::Section* section =
      session->GetEntityManager()->GetSectionRepository()->Find(link->GetSectionId());
  if (section == nullptr ||
      UuidEquals(section->GetSectionGroupId(), GetDeletedItemsSectionGroupId())) {
    return false;
  }
  Window* window = GetActiveWindow();
  if (window == nullptr) return false;
  View* view = window->FindSectionView(session, link->GetSectionId());
  if (view == nullptr) return false;
  window->ActivateView(view);
  return true;
}

View* FindAppLinkView(View* view, const QString& linkText) {
  if (view == nullptr || view->GetCoreSession() == nullptr || !IsValidAppLink(linkText)) {
    return nullptr;
  }
  const AutoAppLink link(linkText);
  if (!link->HasNoteId()) return nullptr;
  const QString fileName = GetAppLinkNotebookFileName(*link, view->GetCoreSession()->GetFileName());
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  CoreSession* session = sessions != nullptr ? sessions->FindByFileName(fileName) : nullptr;
  if (session == nullptr) return nullptr;
  KestrinCore::Note* note =
      session->GetEntityManager()->GetNoteRepository()->Find(link->GetNoteId());
  if (note == nullptr) return nullptr;
  Window* window = GetActiveWindow();
  return window != nullptr ? window->FindSectionView(session, note->GetOutline()->GetSectionId())
                           : nullptr;
}

}  // namespace Kestrin
