// The program's object for one open notebook: its entity manager (owned), its file name and
// open mode, the interface state the workspace keeps for it (borrowed) and the services that
// work on it while it is open. Presenters keep a CoreSessionAccessor, not the entity manager.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "api/entity_manager.h"
#include "base/shared_types.h"

namespace Kestrin {

class CoreSession;
class NoteImportServices;
class NotebookSession;
class RichDocumentReader;
class UndoService;

// 0 is no session; the collection hands ids out from 1 and never twice in a run.
using SessionId = uint32_t;

// The notebook's backup and attachment-indexing services; the background services of the
// program supply them.
class BackupService : public Service {};
class IndexingService : public Service {
 public:
  // True: a note changed leaves its index row for later (IndexService::IndexNoteLater), as the
  // editor's stores of a long note being typed do.
  virtual void SetTextsIndexedLater(bool later) { (void)later; }
};

class CoreSession {
 public:
  virtual ~CoreSession() = default;
  virtual bool IsInvalid() const = 0;
  virtual SessionId GetId() const = 0;
  virtual const QString& GetFileName() const = 0;
  // After the file was moved or renamed; nothing else changes.
  virtual void SetFileName(const QString& fileName) = 0;
  // Without folder and last extension.
  virtual QString GetName() const = 0;
  // Still the session's.
  virtual KestrinCore::EntityManager* GetEntityManager() const = 0;
  virtual bool IsBackup() const = 0;
  virtual bool IsReadOnly() const = 0;
  bool IsEditable() const { return !IsBackup() && !IsReadOnly(); }
  // Another process wrote to the notebook since the views were last refreshed.
  virtual bool IsRefreshNeeded() const = 0;
  virtual void SetRefreshNeeded(bool refreshNeeded) = 0;
  // Texts the import of older topic files keeps; nothing else reads them.
  virtual const QString& GetLegacyPassword1() const = 0;
  virtual void SetLegacyPassword1(const QString& text) = 0;
  virtual const QString& GetLegacyPassword2() const = 0;
  virtual void SetLegacyPassword2(const QString& text) = 0;
  // Borrowed.
  virtual const NotebookSession* GetNotebookSession() const = 0;
  virtual NotebookSession* GetNotebookSession() = 0;
  // The session's own; null while the program supplies no such service.
  virtual BackupService* GetBackupService() const = 0;
  virtual IndexingService* GetIndexingService() const = 0;
  virtual UndoService* GetUndoService() const = 0;
  // What files and pasted data are imported into the notebook's notes with; null while the
  // program supplies none (every such import then fails).
  virtual NoteImportServices* GetNoteImportServices() const = 0;
  // The rich-text engine's reader of RTF, Word and its own documents, which the notebook's
  // importers convert with; opaque here (import/convert/rich_document.h declares it, the import
  // folder adds it). Null while none is added: such documents are then not read.
  virtual RichDocumentReader* GetRichDocumentReader() const = 0;
};

// The notebook's folder with a trailing "/": the base of attachment links relative to it.
QString GetNotebookFolder(const CoreSession* session);

}  // namespace Kestrin
