#include "editor/note_text_store.h"

#include <QTimer>
#include <optional>

#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/index_service.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/step_times.h"
#include "base/storage_failure.h"
#include "interop/core_conversions.h"
#include "logging/logger.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/note_facade.h"
#include "sessions/note_recovery.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"

namespace Kestrin {
namespace {

// A note at least this long has its index texts read beside its store and its index row
// written once a burst of typing.
constexpr qsizetype kLongNoteBytes = 64 * 1024;

// The notebook's indexing leaves a note's text row for later while one is held.
class TextsIndexedLater {
 public:
  explicit TextsIndexedLater(CoreSession* session)
      : indexing_(session != nullptr ? session->GetIndexingService() : nullptr) {
    if (indexing_ != nullptr) indexing_->SetTextsIndexedLater(true);
  }
  ~TextsIndexedLater() {
    if (indexing_ != nullptr) indexing_->SetTextsIndexedLater(false);
  }
  TextsIndexedLater(const TextsIndexedLater&) = delete;
  TextsIndexedLater& operator=(const TextsIndexedLater&) = delete;

 private:
  IndexingService* indexing_;
};

void WarnRefusedUpdate(const QString& message) {
  if (GetLogger() != nullptr) GetLogger()->Warning(message, __FILE__, __LINE__);
}

}  // namespace

void NoteTextStore::Store(const KestrinCore::Uuid& noteId, const NoteTextUpdate& update) {
  LogStep("page: its text came");
  KestrinCore::EntityManager* manager = host_.GetEntityManager();
  if (manager == nullptr || !manager->IsFileFormatSupported()) {
    host_.EditorUnusable();
    return;
  }
  // The page's id is trusted only for the note the host loaded or is letting go of.
  if (!host_.IsAcceptedNoteId(noteId)) {
    WarnRefusedUpdate(
        QStringLiteral("A note editor update for a note the editor did not load was refused"));
    // Nothing is stored, but a wait for it must not go on.
    host_.NoteTextAnswered(update.saveMark);
    return;
  }
  std::optional<NoteFacade> found;
  try {
    found.emplace(NoteFacade::FromNoteId(*manager, noteId));
  } catch (const KestrinCore::DatabaseException&) {
    if (!IsUnreadableUntilWritable(host_.GetCoreSession()->GetFileName())) throw;
    HoldUnreadableText(noteId, update, *manager);
    return;
  }
  if (found->GetNote() != nullptr) {
    Written written = Written::kNone;
    if (update.update) written = WriteText(*found, noteId, update, *manager);
    if (written == Written::kLeft) return;
    host_.PostNoteTextStored(written == Written::kStored ? &noteId : nullptr);
  }
  // The wait for this update ends however the store went, and for a note gone meanwhile too:
  // nothing is left to wait for.
  host_.NoteTextAnswered(update.saveMark);
  // The note's lock is written too: not while the notebook refuses its text.
  const bool writing = !host_.IsTextRefused();
  if (update.disconnect) {
    // Leaving the note ends its burst of typing.
    IndexTypedTexts();
    if (writing && host_.IsNotebookEditable()) UnlockNote(*manager, noteId);
    host_.EditorDisconnected(update.saveMark);
  } else if (writing) {
    host_.PostRenewNoteLock(noteId);
  }
}

void NoteTextStore::HoldUnreadableText(const KestrinCore::Uuid& noteId,
                                       const NoteTextUpdate& update,
                                       KestrinCore::EntityManager& manager) {
  // Under no title until the note can be read again; nothing of the note is written.
  host_.NoteTextAnswered(update.saveMark);
  if (update.update) {
    try {
      ThrowOnStorageError(KestrinCore::ErrorCode::OperationFailed, &manager,
                          QStringLiteral("Note text"));
    } catch (const CommitException&) {
      KeepRefusedText(QString(), noteId, update);
      host_.HoldRefusedText(noteId);
    }
  }
  if (update.disconnect) host_.EditorDisconnected(update.saveMark);
}

NoteTextStore::Written NoteTextStore::WriteText(const NoteFacade& note,
                                                const KestrinCore::Uuid& noteId,
                                                const NoteTextUpdate& update,
                                                KestrinCore::EntityManager& manager) {
  UnstoredNoteTexts* unstored = GetUnstoredNoteTexts();
  CoreSession* session = host_.GetCoreSession();
  bool writable = true;
  bool stored = false;
  try {
    // A check the file could not answer (an unfinished write on a disk turned read-only keeps
    // it from being read at all) refuses the text like a refused store: held and told, never
    // dropped. A note another program holds is left to it.
    writable = IsNoteWritable(noteId);
    if (!writable && IsUnreadableUntilWritable(session->GetFileName()))
      ThrowOnStorageError(KestrinCore::ErrorCode::OperationFailed, &manager,
                          QStringLiteral("Note text"));
    if (writable) {
      PrepareIndexOf(update.text);
      const bool later = IndexesOncePerBurst(update.text) && !update.disconnect;
      const TextsIndexedLater textsLater(later ? session : nullptr);
      ScopedTransaction transaction(session);
      note.SetContentUtf8(update.text);
      transaction.CommitWithUndo(CommandIds::Pseudo::EditNoteContent, note.GetTitle());
      if (later) indexTimer_.start();
      stored = true;
      host_.RefusalEnded(noteId);
    }
  } catch (...) {
    host_.NoteTextAnswered(update.saveMark);
    try {
      RethrowStorageFailure(&manager);
    } catch (const CommitException&) {
      // Held for the exit, which tells the person of it and keeps it past the program.
      const bool told = KeepRefusedText(note.GetTitle(), noteId, update);
      if (host_.IsApplicationTerminating() || (unstored != nullptr && unstored->IsHeldForExit())) {
        if (!told) throw;
        LogCurrentException("Storing a note's text refused before", __FILE__, __LINE__);
        return Written::kLeft;
      }
      host_.HoldRefusedText(noteId);
    }
  }
  if (!writable) {
    WarnRefusedUpdate(
        QStringLiteral("A note editor update for a note that may not be changed was refused"));
  } else if (stored && unstored != nullptr) {
    unstored->Forget(session->GetFileName(), UuidToUnicodeString(noteId));
  }
  return stored ? Written::kStored : Written::kNone;
}

bool NoteTextStore::KeepRefusedText(const QString& title, const KestrinCore::Uuid& noteId,
                                    const NoteTextUpdate& update) {
  // The page took its text as stored when it sent it: it sends it whole again with its next
  // update, and when the note is left, so a store once there is room takes every word.
  if (!update.disconnect) host_.MarkEditorModified();
  CoreSession* session = host_.GetCoreSession();
  UnstoredNoteTexts* unstored = GetUnstoredNoteTexts();
  if (unstored == nullptr || session == nullptr) return false;
  KestrinCore::Connection* connection = session->GetEntityManager()->GetConnection();
  UnstoredNoteText text = MakeUnstoredNoteText(connection, session->GetFileName(),
                                               UuidToUnicodeString(noteId), title, update.text);
  const bool told = unstored->Holds(text);
  unstored->Keep(std::move(text));
  return told || unstored->IsHeldForExit();
}

bool NoteTextStore::IsNoteWritable(const KestrinCore::Uuid& id) {
  KestrinCore::EntityManager* manager = host_.GetEntityManager();
  if (manager == nullptr || !host_.CanModify()) return false;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, id);
  if (note.GetNote() == nullptr) return true;  // gone: nothing is written anyway
  return !note.IsLocked() && IsNoteEditableByCurrentUser(note);
}

bool NoteTextStore::IndexesOncePerBurst(const QByteArray& text) {
  return text.size() >= kLongNoteBytes;
}

void NoteTextStore::PrepareIndexOf(const QByteArray& text) {
  // A long note's index texts are read beside the store, which takes as long, instead of after
  // it while the person's keys wait.
  CoreSession* session = host_.GetCoreSession();
  if (!IndexesOncePerBurst(text) || session == nullptr) return;
  IndexingService* indexing = session->GetIndexingService();
  KestrinCore::IndexService* index = session->GetEntityManager()->GetIndexService();
  if (indexing != nullptr && indexing->IsEnabled() && index != nullptr)
    index->PrepareMarkup(text.constData(), static_cast<size_t>(text.size()));
}

void NoteTextStore::IndexTypedTexts() {
  indexTimer_.stop();
  CoreSession* session = host_.GetCoreSession();
  KestrinCore::EntityManager* manager = session != nullptr ? session->GetEntityManager() : nullptr;
  if (manager == nullptr) return;
  try {
    manager->GetIndexService()->IndexPendingNotes();
  } catch (...) {
    // The next search tries again, and the file's mark has the texts indexed at its next opening.
    LogCurrentException("Indexing the typed text of a note", __FILE__, __LINE__);
  }
}

void NoteTextStore::RenewNoteLock(const KestrinCore::Uuid& noteId) {
  KestrinCore::EntityManager* manager = host_.GetEntityManager();
  if (manager == nullptr || !host_.IsNotebookEditable()) return;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId);
  if (note.GetNote() != nullptr) LockNoteForCurrentUser(note);
}

void NoteTextStore::RememberCaret(const KestrinCore::Uuid& noteId, const QString& path,
                                  int startOffset) {
  CoreSession* session = host_.GetCoreSession();
  if (session == nullptr || noteId.IsNull() || session->GetNotebookSession() == nullptr) return;
  NoteSession& note = session->GetNotebookSession()->GetNoteSession(noteId);
  note.SetCursorPath(path);
  note.SetCursorOffset(startOffset);
}

}  // namespace Kestrin
