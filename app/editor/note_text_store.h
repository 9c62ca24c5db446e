// Where the editor page's text of a note goes: into the notebook as one undo step, a long note's
// index row left for the end of a burst of typing; a text the notebook refuses is held for the
// exit and handed to the host to hold beside the person's work, never dropped. Beside it the
// note's lock while the page edits it and the caret the note's session keeps. The host is the
// frame that shows the page: it answers what only it knows and is told what became of a text.
// UI thread only.
#pragma once

#include <QByteArray>
#include <QString>

class QTimer;

namespace KestrinCore {
class EntityManager;
class Uuid;
}  // namespace KestrinCore

namespace Kestrin {

class CoreSession;
class NoteFacade;

class NoteTextStoreHost {
 public:
  virtual ~NoteTextStoreHost() = default;
  // Null without a notebook.
  virtual CoreSession* GetCoreSession() = 0;
  virtual KestrinCore::EntityManager* GetEntityManager() = 0;
  // Only the note the host loaded into the page last, or the one it is letting go of.
  virtual bool IsAcceptedNoteId(const KestrinCore::Uuid& id) = 0;
  // The view may change notes; the notebook may be written (locks included).
  virtual bool CanModify() = 0;
  virtual bool IsNotebookEditable() = 0;
  virtual bool IsApplicationTerminating() = 0;
  // The editor's wait for the page's save of the mark ends, however it went.
  virtual void NoteTextAnswered(int saveMark) = 0;
  // The page went with the save of the mark, or can no longer be stored from.
  virtual void EditorDisconnected(int saveMark) = 0;
  virtual void EditorUnusable() = 0;
  // The page took its text as stored: it is to send it whole again with its next update.
  virtual void MarkEditorModified() = 0;
  // The refused text of the note (the exception being handled) is held beside the work.
  virtual void HoldRefusedText(const KestrinCore::Uuid& noteId) = 0;
  // Whether some note's text is refused; a store of the note ends its refusal.
  virtual bool IsTextRefused() = 0;
  virtual void RefusalEnded(const KestrinCore::Uuid& noteId) = 0;
  // Later, from the event loop: the note's text was stored (null: the page's update stored none),
  // and the note's lock is to be renewed.
  virtual void PostNoteTextStored(const KestrinCore::Uuid* noteId) = 0;
  virtual void PostRenewNoteLock(const KestrinCore::Uuid& noteId) = 0;
};

// A text the page sent for a note.
struct NoteTextUpdate {
  // False: the page only lets go of the note or answers a save.
  bool update = false;
  bool disconnect = false;
  // The program's mark of a save it asked for; 0 for the page's own updates.
  int saveMark = 0;
  QByteArray text;  // UTF-8
};

class NoteTextStore {
 public:
  // The timer (the host's, borrowed) runs IndexTypedTexts once typing pauses.
  NoteTextStore(NoteTextStoreHost& host, QTimer& indexTimer)
      : host_(host), indexTimer_(indexTimer) {}
  NoteTextStore(const NoteTextStore&) = delete;
  NoteTextStore& operator=(const NoteTextStore&) = delete;

  void Store(const KestrinCore::Uuid& noteId, const NoteTextUpdate& update);
  // Writes the index rows that the stores of typed text left for later.
  void IndexTypedTexts();
  void RenewNoteLock(const KestrinCore::Uuid& noteId);
  void RememberCaret(const KestrinCore::Uuid& noteId, const QString& path, int startOffset);

  // Whether the text is long enough that its index row is written once a burst of typing rather
  // than with every store: the index's update is most of such a store.
  static bool IndexesOncePerBurst(const QByteArray& text);

 private:
  enum class Written { kNone, kStored, kLeft };
  // The note cannot be read from the file for now: a text is held as a refused store's.
  void HoldUnreadableText(const KestrinCore::Uuid& noteId, const NoteTextUpdate& update,
                          KestrinCore::EntityManager& manager);
  Written WriteText(const NoteFacade& note, const KestrinCore::Uuid& noteId,
                    const NoteTextUpdate& update, KestrinCore::EntityManager& manager);
  // A text the notebook refused: held for the exit, and sent again by the page. True when the
  // person is not to be told (again) here.
  bool KeepRefusedText(const QString& title, const KestrinCore::Uuid& noteId,
                       const NoteTextUpdate& update);
  bool IsNoteWritable(const KestrinCore::Uuid& id);
  void PrepareIndexOf(const QByteArray& text);

  NoteTextStoreHost& host_;
  QTimer& indexTimer_;
};

}  // namespace Kestrin
