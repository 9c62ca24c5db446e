/*
 * Goes through the recovery files of a folder and brings each text back into its notebook. For
 * each file Offer checks that the notebook exists, opens it, unseals the text if need be, asks
 * where it goes and hands it to StoreRecoveredText, which writes it in one transaction and knows
 * nothing of files or questions. A step that fails tells the person and goes on to the next file,
 * leaving this one in the folder. The file is removed in just two places: after a discard and
 * after a finished store. Without an application object no question is asked and the answers are
 * fixed.
 */
#include "services/recovered_texts.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

#include "api/connection.h"
#include "api/database_file.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/storage_failure.h"
#include "commands/notebook_open.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "startup/app.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

QString NoteAndNotebook(const UnstoredNoteText& text) {
  const QString notebook = QFileInfo(text.notebookPath).fileName();
  // A sealed text's title is known only once its notebook opened it.
  if (text.protectedNotebook && text.title.isEmpty())
    return QStringLiteral("a note of the notebook %1").arg(notebook);
  // Both values go in with one call, which fills the markers in a single pass: a title that itself
  // holds "%2" stays as typed.
  return QStringLiteral("the note \"%1\" of the notebook %2").arg(text.title, notebook);
}

// Null when there is no note to stand beside and the notebook has no user section either.
KestrinCore::Note* AddRecoveryNote(KestrinCore::EntityManager& manager, KestrinCore::Note* beside) {
  if (beside != nullptr) {
    // A note without an outline is treated like a missing one and leads to the first user section.
    KestrinCore::Outline* outline = beside->GetOutline();
    if (outline != nullptr) return CreateOutlineBuilder(*outline)->AddAfter(beside);
  }
  KestrinCore::Section* section = FirstUserSection(manager);
  return section == nullptr ? nullptr : AddTopLevelNote(manager, section->GetId());
}

// Restore, or a new note (also Esc).
RecoveredTextPlace AskWhere(const UnstoredNoteText& text) {
  // With nobody to ask, the choice is the one that overwrites nothing.
  if (theApp == nullptr) return RecoveredTextPlace::NewNote;
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Information)
      .SetMessage(QStringLiteral("Kestrin closed before it could save your text in %1, and kept "
                                 "the text.\n\nRestore puts it back into its note, in place of "
                                 "what the note holds now. Keep as New Note puts it into a new "
                                 "note beside it and leaves the note as it is.")
                      .arg(NoteAndNotebook(text)))
      .SetOkCaption(QStringLiteral("&Restore"))
      .SetCancelCaption(QStringLiteral("Keep as &New Note"));
  // OK stands for the choice that replaces the note's content, so every other way out of the
  // dialog leads to the new note.
  return dialog.Execute() ? RecoveredTextPlace::IntoNote : RecoveredTextPlace::NewNote;
}

void SayKeptForLater(const UnstoredNoteText& text, const QString& why) {
  if (theApp == nullptr) return;
  theApp->ShowError(QStringLiteral("%1\n\nYour text for %2 stays kept, and the next start offers "
                                   "it again.")
                        .arg(why, NoteAndNotebook(text)));
}

// A notebook that is not where the text was typed: the person keeps the text for a start that
// finds it there again (also Esc), or lets it go, which ends the offer.
bool AskToKeepForLater(const UnstoredNoteText& text) {
  // With nobody to ask, nothing is discarded.
  if (theApp == nullptr) return true;
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Warning)
      .SetMessage(QStringLiteral("Kestrin closed before it could save your text in %1, and kept "
                                 "the text. The notebook is no longer there:\n\n%2\n\nKeep for "
                                 "Later offers the text again at the next start, for when the "
                                 "notebook is back. Discard deletes the text for good.")
                      .arg(NoteAndNotebook(text), QDir::toNativeSeparators(text.notebookPath)))
      .SetOkCaption(QStringLiteral("&Discard"))
      .SetCancelCaption(QStringLiteral("Keep for &Later"))
      .SetCancelDefault(1);
  // OK is Discard here, hence the negation: true means keep.
  return !dialog.Execute();
}

// A failed removal is only logged. The file then stays in the folder and is read again by the next
// offer.
void RemoveKeptFile(const RecoveryFile& file) {
  if (!RemoveRecoveryFile(file.path) && GetLogger() != nullptr)
    GetLogger()->Warning(QStringLiteral("A recovery file stays: ") + file.path, __FILE__, __LINE__);
}

}  // namespace

QString StoreRecoveredText(KestrinCore::EntityManager& manager, const UnstoredNoteText& text,
                           RecoveredTextPlace place) {
  // An id that cannot be converted gives null and counts as a note that is gone.
  const CoreUuidPtr id = ToCoreUuid(text.noteId);
  KestrinCore::Note* note = id ? manager.GetNoteRepository()->Find(*id) : nullptr;
  ScopedTransaction transaction = ScopedTransaction::FromEntityManager(&manager);
  // Holds no note when the old one is gone, but then the branch below always replaces it before
  // content is set.
  NoteFacade target(note, &manager);
  if (note == nullptr || place == RecoveredTextPlace::NewNote) {
    KestrinCore::Note* made = AddRecoveryNote(manager, note);
    // Nothing is written yet at this point. Offer catches the exception, tells the person and
    // keeps the file.
    if (made == nullptr) throw InvalidOperationException();
    target = NoteFacade(made, &manager);
    // Only a new note gets the kept title; a note restored in place keeps the title it has now.
    target.SetTitle(text.title);
  }
  target.SetContentUtf8(text.text);
  const QString stored = target.GetIdString();
  transaction.Commit();
  return stored;
}

// With null events nothing calls Offer at start, so the caller must do it.
RecoveredTextsOffer::RecoveredTextsOffer(QString folder, ApplicationEventDispatcherImpl* events)
    : folder_(std::move(folder)), events_(events) {
  if (events_ != nullptr) events_->AddListener(this);
}

RecoveredTextsOffer::~RecoveredTextsOffer() {
  if (events_ != nullptr) events_->RemoveListener(this);
}

void RecoveredTextsOffer::OnApplicationStarted(const EventArgs&) { Offer(); }

void RecoveredTextsOffer::Offer() {
  for (const RecoveryFile& file : ReadRecoveryFiles(folder_)) {
    // A copy, because unsealing changes the text and its title while the entry from the file stays
    // as read.
    UnstoredNoteText text = file.text;
    // A kill during a change of the password may have left the notebook under its other name.
    RecoverInterruptedPasswordChange(ToCoreString(text.notebookPath).get());
    // Opening a missing file would make an empty one in its place.
    if (!QFileInfo(text.notebookPath).isFile()) {
      // Keeping means leaving the file untouched.
      if (AskToKeepForLater(text)) continue;
      RemoveKeptFile(file);
      continue;
    }
    // A sealed text is offered once its notebook opened it; a plain one is asked for first.
    const bool sealed = text.protectedNotebook;
    // For a sealed text NewNote is only a filler until the real question below, which can name the
    // note by then.
    RecoveredTextPlace place = sealed ? RecoveredTextPlace::NewNote : AskWhere(text);
    // The open road of the program, so a notebook given a password since is asked for it; its
    // own connection, closed again before the workspace opens the notebook: every view then shows
    // the stored text.
    FallibleEntityManagerPtr opened;
    try {
      // An exception leaves the pointer null, so the check below treats it like an invalid result.
      opened = OpenNotebookDatabase(text.notebookPath);
    } catch (...) {
      LogCurrentException("Opening a notebook for a recovered text", __FILE__, __LINE__);
    }
    if (!opened || !opened->IsValid()) {
      // A cancelled opening differs only in its wording; the text is kept either way.
      const bool cancelled = opened && opened->GetErrorCode() == kCancelledState;
      SayKeptForLater(text, (cancelled ? QStringLiteral("The notebook %1 was not opened.")
                                       : QStringLiteral("The notebook %1 could not be opened."))
                                .arg(QDir::toNativeSeparators(text.notebookPath)));
      continue;
    }
    // The manager must be taken out before the result is released. It is destroyed at the end of
    // each pass, which closes the connection before the next file's turn.
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    opened.reset();
    if (KestrinCore::Connection* connection = manager->GetConnection(); connection != nullptr) {
      // Noted before unsealing and storing, so the password is remembered even if one of those
      // fails. A notebook without a password gets no entry, and the canonical path makes different
      // spellings of one file meet in the same key.
      const QString password = ToUnicodeString(connection->GetPassword());
      if (!password.isEmpty())
        knownPasswords_.insert(QFileInfo(text.notebookPath).canonicalFilePath(), password);
    }
    if (sealed) {
      KestrinCore::Connection* connection = manager->GetConnection();
      if (connection == nullptr || !OpenSealedNoteText(*connection, text)) {
        SayKeptForLater(text,
                        QStringLiteral("Kestrin could not open the text it kept for the notebook "
                                       "%1 with the notebook's password. The text was kept while "
                                       "the notebook had another password, or its file is "
                                       "damaged:\n\n%2")
                            .arg(QDir::toNativeSeparators(text.notebookPath),
                                 QDir::toNativeSeparators(file.path)));
        continue;
      }
      place = AskWhere(text);
    }
    // A refused commit has a cause worth showing, so it is caught apart, ahead of the general
    // handler; anything else is logged and shown as a general message.
    try {
      StoreRecoveredText(*manager, text, place);
    } catch (const CommitException& error) {
      // The cause alone: the text's fate is said after it.
      SayKeptForLater(text, DescribeCreationFailure(error.Cause(), text.notebookPath));
      continue;
    } catch (...) {
      LogCurrentException("Storing a recovered text", __FILE__, __LINE__);
      SayKeptForLater(text, QStringLiteral("The text could not be stored in the notebook."));
      continue;
    }
    // Must come after the commit: a kill between the two offers the text a second time, where the
    // reverse order could lose it.
    RemoveKeptFile(file);
  }
}

QHash<QString, QString> RecoveredTextsOffer::TakeKnownPasswords() {
  // Leaves an empty hash behind, so a second call returns nothing.
  return std::exchange(knownPasswords_, {});
}

}  // namespace Kestrin
