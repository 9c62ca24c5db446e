// The one implementation of CoreSession. It creates the notebook's services in the order
// backup, indexing, cleaner, undo, each registering itself with the entity manager, and at its
// end destroys them in that same order before it destroys the entity manager (which closes the
// notebook). Backup and indexing come from the makers the background services add to the
// program's registry; without one the session has no such service. The same makers give the
// extractor the notebook's index reads attachments with, set before any service is made.
#pragma once

#include "api/index_service.h"
#include "api/object_deleter.h"
#include "sessions/core_session.h"
#include "sessions/document_text.h"
#include "sessions/note_importers.h"

class QObject;

namespace Kestrin {

class ProgramRegistry;
class SessionCleanerService;

using BackupServiceFactory = std::function<std::unique_ptr<BackupService>(CoreSession*)>;
using IndexingServiceFactory =
    std::function<std::unique_ptr<IndexingService>(CoreSession*, const ProgressFactory&)>;

// Names the copy made before an upgrade from the notebook's path, a name no file has yet.
using PreUpgradeBackupNamer = std::function<QString(const QString& fileName)>;

// The attachment text extractor of a notebook, reading RTF and Word documents with the reader
// given (an empty reader: they give no text).
using AttachmentTextMaker =
    std::function<KestrinCore::AttachmentTextExtractor(const DocumentTextReader& documents)>;

// What a higher layer adds to the program's registry (ProgramRegistry::Add); a session takes
// the last maker added of each service, and an empty one leaves the slot free.
struct NotebookServiceMakers {
  BackupServiceFactory backup;
  IndexingServiceFactory indexing;
  // Read when a notebook is opened for an upgrade, not by the session; the backups add it.
  PreUpgradeBackupNamer preUpgradeBackupName;
  // The background services add the extractor, the import folder its engine's document reader.
  AttachmentTextMaker attachmentText;
  DocumentTextReader documentText;
  // Where the undo service posts its undone and redone steps (a RevisionEventReceiverLookup);
  // the main window adds it.
  std::function<QObject*()> revisionEvents;
  // What files and pasted data are imported into notes with, shared by every session; the
  // import folder adds its converters.
  std::shared_ptr<NoteImportServices> noteImports;
  // The engine's document reader the importers convert with; the import folder adds it.
  std::shared_ptr<RichDocumentReader> richDocuments;
};
NotebookServiceMakers NotebookServiceMakersOf(const ProgramRegistry& registry);

class CoreSessionImpl : public CoreSession {
 public:
  // Takes the entity manager over, which must already work; the notebook session is borrowed.
  // A backup is a file whose extension is "kbk" in any case, fixed here.
  CoreSessionImpl(SessionId id, const QString& fileName, KestrinCore::EntityManager* entityManager,
                  NotebookSession* notebookSession, bool readOnly, ProgressFactory progressFactory,
                  const NotebookServiceMakers& services = {});
  ~CoreSessionImpl() override;
  CoreSessionImpl(const CoreSessionImpl&) = delete;
  CoreSessionImpl& operator=(const CoreSessionImpl&) = delete;

  bool IsInvalid() const override { return id_ == 0; }
  SessionId GetId() const override { return id_; }
  const QString& GetFileName() const override { return fileName_; }
  void SetFileName(const QString& fileName) override { fileName_ = fileName; }
  QString GetName() const override;
  KestrinCore::EntityManager* GetEntityManager() const override { return entityManager_.get(); }
  bool IsBackup() const override { return isBackup_; }
  bool IsReadOnly() const override { return readOnly_; }
  bool IsRefreshNeeded() const override { return refreshNeeded_; }
  void SetRefreshNeeded(bool refreshNeeded) override { refreshNeeded_ = refreshNeeded; }
  const QString& GetLegacyPassword1() const override { return legacyPassword1_; }
  void SetLegacyPassword1(const QString& text) override { legacyPassword1_ = text; }
  const QString& GetLegacyPassword2() const override { return legacyPassword2_; }
  void SetLegacyPassword2(const QString& text) override { legacyPassword2_ = text; }
  const NotebookSession* GetNotebookSession() const override { return notebookSession_; }
  NotebookSession* GetNotebookSession() override { return notebookSession_; }
  BackupService* GetBackupService() const override { return backupService_.get(); }
  IndexingService* GetIndexingService() const override { return indexingService_.get(); }
  UndoService* GetUndoService() const override { return undoService_.get(); }
  NoteImportServices* GetNoteImportServices() const override { return noteImports_.get(); }
  RichDocumentReader* GetRichDocumentReader() const override { return richDocuments_.get(); }

 private:
  SessionId id_;
  QString fileName_;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> entityManager_;
  NotebookSession* notebookSession_;
  bool refreshNeeded_ = false;
  bool isBackup_;
  bool readOnly_;
  QString legacyPassword1_;
  QString legacyPassword2_;
  std::unique_ptr<BackupService> backupService_;
  std::unique_ptr<IndexingService> indexingService_;
  std::unique_ptr<SessionCleanerService> sessionCleanerService_;
  std::unique_ptr<UndoService> undoService_;
  std::shared_ptr<NoteImportServices> noteImports_;
  std::shared_ptr<RichDocumentReader> richDocuments_;
};

}  // namespace Kestrin
