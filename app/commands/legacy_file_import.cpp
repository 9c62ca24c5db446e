/*
 * Brings an older topic file into a section by running the caller's importer, and answers with the
 * path of the notebook that took it. Both destinations prepare a section and then go through
 * ImportLegacyFileIntoSection, which commits the importer's work and passes its outline and view
 * state on. The current notebook's route wraps this in an outer transaction with an undo step. The
 * new notebook's route builds a database with revision recording off, then registers or opens a
 * session for it. An empty text covers a cancel as well as a failure.
 */
#include "commands/legacy_file_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "api/core_values.h"
#include "api/notebook.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/unit_of_work.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "commands/notebook_create.h"
#include "commands/progress_indicators.h"
#include "commands/window.h"
#include "interop/auto_uuid.h"
#include "sessions/core_lookups.h"
#include "sessions/open_core_sessions.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

const std::string kLegacyImportActionInfo = CommandIds::Application::Import;

void AddToRecentFiles(const QString& fileName) {
  if (Options* options = GetOptions()) {
    AddToRecentList(fileName, &options->recentFiles, options->GetRecentFilesCount(), true);
  }
}

}  // namespace

// The importer fills two local session objects while it writes the notes through the session.
// Their content reaches the windows only through the store call at the end, so a failed import
// leaves the windows' state as it was.
bool ImportLegacyFileIntoSection(CoreSession& session, const KestrinCore::Uuid& sectionId,
                                 const QString& fileName, const LegacyTopicImporter& importer) {
  OutlineSession outlineSession;
  ViewSession viewSession;
  ScopedTransaction transaction = ScopedTransaction::FromEntityManager(session.GetEntityManager());
  const CancelableProgressFactory progress = [] { return NewDefaultCancelableProgressIndicator(); };
  // A missing importer is treated like one that returns false: the transaction is abandoned and
  // the caller cleans up its own part.
  if (!importer || !importer(fileName, session, sectionId, outlineSession, viewSession, progress)) {
    transaction.Abandon();
    return false;
  }
  transaction.Commit();
  const AutoUuid notebookId(*session.GetEntityManager()->GetNotebookId());
  StoreImportedSectionState(notebookId.Get(), sectionId, outlineSession, viewSession);
  return true;
}

QString ImportLegacyFileIntoCurrentNotebook(const QString& fileName, bool noRecent,
                                            const LegacyTopicImporter& importer) {
  Window* window = GetActiveWindow();
  View* view = window != nullptr ? window->GetActiveView() : nullptr;
  CoreSession* session = view != nullptr ? view->GetCoreSession() : nullptr;
  // A missing window, view or session ends here, before a transaction is opened or a section made.
  if (session == nullptr) return QString();
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  // This outer scope also covers the creation of the section. Abandoning it after a failed import
  // therefore gives up the new section too, which the inner transaction alone could not do.
  ScopedTransaction transaction(session);
  // The title comes from the file name: Topic.kio gives a section "Topic", and a second import of
  // the same file ends up with a different title.
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), GetFileTitle(fileName, false),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  if (section == nullptr ||
      !ImportLegacyFileIntoSection(*session, section->GetId(), fileName, importer)) {
    transaction.Abandon();
    return QString();
  }
  transaction.CommitWithUndo(kLegacyImportActionInfo, QString());
  // Comes after the commit; from here on the code uses only the session and no longer the section
  // pointer.
  manager->GetUnitOfWork()->Clear();
  // The recent list receives the notebook's path, not that of the topic file.
  if (!noRecent) AddToRecentFiles(session->GetFileName());
  return session->GetFileName();
}

QString ImportLegacyFileIntoNewNotebook(const QString& fileName, bool noRecent,
                                        const LegacyTopicImporter& importer) {
  const Options* options = GetOptions();
  // Without options the new notebook is suggested beside the topic file.
  QString folder = options != nullptr ? options->GetResolvedFileLocation(kNotebooksLocation)
                                      : QFileInfo(fileName).absolutePath();
  // A root folder already ends in a slash, so the separator is added only where it is absent. For
  // /old/Topic.kio without options the suggestion is /old/Topic, a dot and the notebook extension.
  if (!folder.endsWith(u'/')) folder += u'/';
  const QString suggested =
      folder + GetFileTitle(fileName, false) + u'.' + NotebookExtension.toString();
  const QString target = SelectNotebookFileToSave(LoadResString(Reconst::NotebookFileFilter),
                                                  NotebookExtension.toString(), suggested);
  if (target.isEmpty()) return QString();
  const bool existed = FileExists(target);
  // A read-only target is refused before a database is built, so the importer does not run in
  // vain.
  if (existed && IsReadOnlyFile(target)) {
    if (theApp != nullptr) {
      theApp->ShowInformation(
          FormatText(LoadResString(Reconst::ErrorCannotOverwriteFileInUse), {target}));
    }
    return QString();
  }
  // An existing file is replaced only once the new notebook holds the import, so a failure or a
  // cancel loses nothing.
  const QString building = existed ? MakeTemporarySiblingName(target) : target;

  KestrinCore::EntityManager* created = CreateNotebookDatabase(building, true);
  if (created == nullptr) {
    if (existed) QFile::remove(building);
    return QString();
  }
  // The import fills the user section that the new database already has; no section is created on
  // this route.
  KestrinCore::Section* section = FirstUserSection(*created);
  if (section == nullptr) {
    created->Destroy();
    return QString();
  }
  const AutoUuid sectionId(section->GetId());
  const AutoUuid notebookId(*created->GetNotebookId());
  std::unique_ptr<CoreSession> session = MakeNotebookCoreSession(building, created);
  session->GetNotebookSession()->SetActiveSectionId(sectionId.Get());

  KestrinCore::RevisionService* revisions = created->GetRevisionService();
  // Recording stays off until the flush below has written the imported content. Starting it
  // earlier would let it see the import's pending changes. The failure path does not restart it,
  // since the session ends there.
  revisions->StopRecording();
  if (!ImportLegacyFileIntoSection(*session, sectionId.Get(), fileName, importer)) {
    // The session works on the file at building, so it is reset before that file is removed.
    session.reset();
    if (existed) QFile::remove(building);
    return QString();
  }
  // The section is looked up afresh by its id after the import, and the colour it has by then
  // becomes the notebook's.
  if (KestrinCore::Section* imported = created->GetSectionRepository()->Find(sectionId.Get())) {
    created->GetNotebook()->SetColorCode(static_cast<uint32_t>(imported->GetColorCode()));
  }
  FlushOrThrow(created);
  revisions->StartRecording();
  if (existed) {
    // The notebook moves over the old file in one step once it is complete.
    session.reset();
    if (!ReplaceFileWith(building, target)) {
      if (theApp != nullptr) {
        theApp->ShowInformation(
            FormatText(LoadResString(Reconst::ErrorCannotOverwriteFileInUse), {target}));
      }
      QFile::remove(building);
      return QString();
    }
    // The session used for the build was made for the temporary name and is gone, so the finished
    // file is opened under its final one.
    if (!OpenNotebookSession(target, true)) return QString();
  } else {
    // release() gives the session up to the collection, so the local pointer is null from here on.
    // The lookup by file name brings it back, and a null answer just skips the clearing.
    GetOpenCoreSessions()->Add(session.release());
    if (CoreSession* added = GetOpenCoreSessions()->FindByFileName(target)) {
      added->GetEntityManager()->GetUnitOfWork()->Clear();
    }
  }
  // Only a notebook under a new file name is added here; a replaced one went through
  // OpenNotebookSession above.
  if (!existed && !noRecent) AddToRecentFiles(target);
  return target;
}

QString ImportLegacyFile(const QString& fileName, LegacyImportDestination destination,
                         bool noRecent, const LegacyTopicImporter& importer) {
  // There is no default label, so a value outside the two cases, such as 2 cast to the type,
  // reaches the throw.
  switch (destination) {
    case kImportIntoCurrentNotebook:
      return ImportLegacyFileIntoCurrentNotebook(fileName, noRecent, importer);
    case kImportIntoNewNotebook:
      return ImportLegacyFileIntoNewNotebook(fileName, noRecent, importer);
  }
  throw NotImplementedException();
}

}  // namespace Kestrin
