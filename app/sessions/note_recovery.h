// What a note's editor typed that its notebook refused to store (a full disk, a read-only
// medium, a file gone), held until a later store of the note takes it, and kept past the
// program in a recovery file. The editor's frame keeps and forgets the texts, and each keep
// writes the note's file at once, so a crash keeps it too; a store that takes the text removes
// it. The exit asks whether any is left and writes them out last; the next start reads the files
// back and offers their texts. One file per note: a later refusal of the same note replaces it.
// A protected notebook's title and text are never written in the clear: its file holds them
// sealed under the notebook's own key, bound to the note's id, and only the notebook opened with
// its password opens them again. UI thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace KestrinCore {
class Connection;
}

namespace Kestrin {

struct UnstoredNoteText {
  // The notebook's file as the session names it.
  QString notebookPath;
  QString noteId;
  QString title;
  // The note's whole body, as the editor page sent it.
  QByteArray text;
  // The notebook has a password: its text stays out of any file of the program's own unless
  // sealed.
  bool protectedNotebook = false;
  // A protected notebook's title and text sealed under its key, which is all its recovery file
  // holds of them; empty when they could not be sealed. Read from a file, the title and text
  // are empty until OpenSealedNoteText.
  QByteArray sealed;
};

// The text the note's notebook refused, as its connection (null: none) tells whether it has a
// password; a protected notebook's is sealed at once, while its key is at hand.
UnstoredNoteText MakeUnstoredNoteText(KestrinCore::Connection* connection, QString notebookPath,
                                      QString noteId, QString title, QByteArray text);
// The sealed title and text, opened with the key of the notebook's connection: false, and
// nothing changed, when they were sealed under another key (another password, another
// notebook) or for another note, or the bytes were changed.
bool OpenSealedNoteText(KestrinCore::Connection& connection, UnstoredNoteText& text);

class UnstoredNoteTexts {
 public:
  // The recovery files go to the folder; none for an empty one.
  explicit UnstoredNoteTexts(QString folder = QString()) : folder_(std::move(folder)) {}

  // Replaces what was held for the same note, and its recovery file.
  void Keep(UnstoredNoteText text);
  // The note's text was stored: its recovery file goes.
  void Forget(const QString& notebookPath, const QString& noteId);
  // The same text of the same note is held already: its refusal was told before.
  bool Holds(const UnstoredNoteText& text) const;
  bool IsEmpty() const { return texts_.empty(); }
  const std::vector<UnstoredNoteText>& GetAll() const { return texts_; }
  // Every text, gone from here.
  std::vector<UnstoredNoteText> TakeAll();

  // From the exit's first step until it goes on or the person stays: a refused text is the
  // exit's to speak of, so the frame keeps it without a message of its own.
  void SetHeldForExit(bool held) { heldForExit_ = held; }
  bool IsHeldForExit() const { return heldForExit_; }

 private:
  QString folder_;
  std::vector<UnstoredNoteText> texts_;
  bool heldForExit_ = false;
};

// One recovery file as the next start reads it.
struct RecoveryFile {
  QString path;
  UnstoredNoteText text;
};

// The program's data folder's "Recovery" folder, ending with "/"; empty outside the run.
QString GetRecoveryFolder();
// Where the note's file is in the folder.
QString GetRecoveryFilePath(const QString& folder, const QString& notebookPath,
                            const QString& noteId);
// Writes the note's file in the folder (made, for its owner alone, when missing), whole or not
// at all; the file's path, or empty when it could not be written, or the notebook is protected
// and its text is not sealed.
QString WriteRecoveryFile(const QString& folder, const UnstoredNoteText& text);
// The folder's recovery files, oldest first; a file that cannot be read as one is left alone.
// A sealed file gives a protected notebook's text with only its notebook, note id and seal.
std::vector<RecoveryFile> ReadRecoveryFiles(const QString& folder);
// True when the file is gone afterwards.
bool RemoveRecoveryFile(const QString& path);

}  // namespace Kestrin
