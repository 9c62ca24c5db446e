/*
 * Builds a notebook's session from the makers found in the program's registry and takes it down
 * again in a fixed order. The registry's entries are first merged into one set of makers; the
 * constructor then calls those that are set, passing itself to the services.
 */
#include "sessions/core_session_impl.h"

#include <QFileInfo>

#include "base/file_names.h"
#include "base/program_registry.h"
#include "sessions/session_cleaner_service.h"
#include "sessions/undo_service.h"

namespace Kestrin {
namespace {

const QString kBackupExtension = QStringLiteral("kbk");

}  // namespace

NotebookServiceMakers NotebookServiceMakersOf(const ProgramRegistry& registry) {
  NotebookServiceMakers services;
  // Entries may fill different slots, so one can supply the backup and another the indexing, and
  // the merged set has both.
  for (const NotebookServiceMakers& added : registry.Items<NotebookServiceMakers>()) {
    TakeWhereSet(services.backup, added.backup);
    TakeWhereSet(services.indexing, added.indexing);
    TakeWhereSet(services.preUpgradeBackupName, added.preUpgradeBackupName);
    TakeWhereSet(services.attachmentText, added.attachmentText);
    TakeWhereSet(services.documentText, added.documentText);
    TakeWhereSet(services.revisionEvents, added.revisionEvents);
    TakeWhereSet(services.noteImports, added.noteImports);
    TakeWhereSet(services.richDocuments, added.richDocuments);
  }
  return services;
}

QString GetNotebookFolder(const CoreSession* session) {
  // A bare file name has the path ".", which gives "./".
  return QFileInfo(session->GetFileName()).path() + u'/';
}

CoreSessionImpl::CoreSessionImpl(SessionId id, const QString& fileName,
                                 KestrinCore::EntityManager* entityManager,
                                 NotebookSession* notebookSession, bool readOnly,
                                 ProgressFactory progressFactory,
                                 const NotebookServiceMakers& services)
    : id_(id),
      fileName_(fileName),
      entityManager_(entityManager),
      notebookSession_(notebookSession),
      isBackup_(HasFileExtension(fileName, kBackupExtension)),
      readOnly_(readOnly),
      noteImports_(services.noteImports),
      richDocuments_(services.richDocuments) {
  // Runs before the services are made, so the extractor is in place when they start.
  if (services.attachmentText)
    entityManager_->GetIndexService()->SetAttachmentTextExtractor(
        services.attachmentText(services.documentText));
  // The maker receives a session still under construction: its id, file name and entity manager
  // are set, but the indexing and undo services are still null.
  if (services.backup) backupService_ = services.backup(this);
  if (services.indexing) indexingService_ = services.indexing(this, progressFactory);
  sessionCleanerService_ = std::make_unique<SessionCleanerService>(this, notebookSession);
  undoService_ = std::make_unique<UndoService>(this, services.revisionEvents);
}

// Left to themselves, the members would go in reverse order of declaration, the undo service
// first; the explicit resets prevent that.
CoreSessionImpl::~CoreSessionImpl() {
  // In the order they were made, each while the entity manager it listens to still exists.
  backupService_.reset();
  indexingService_.reset();
  sessionCleanerService_.reset();
  undoService_.reset();
  entityManager_.reset();
}

// Cuts at the last dot: "plan.2.kbk" gives "plan.2".
QString CoreSessionImpl::GetName() const { return QFileInfo(fileName_).completeBaseName(); }

}  // namespace Kestrin
