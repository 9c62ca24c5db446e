/*
 * Checks where a recovered text ends up and when its file goes, on notebooks in real files. The
 * fixture makes one notebook with one note, and each check opens that notebook anew, so it
 * compares what reached the file. The first test calls StoreRecoveredText for each row of a table;
 * the second runs the whole offer over two recovery files.
 */
#include "services/recovered_texts.h"

#include <gtest/gtest.h>

#include <QFile>

#include "api/note.h"
#include "api/note_repository.h"
#include "interop/core_conversions.h"
#include "sessions/notebook_opening.h"
#include "sessions/test_sessions.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

using ManagerPtr = KestrinCore::DestroyingPtr<KestrinCore::EntityManager>;

// "Journal.knb" with the note "Plans" that holds the stored text; the file closed again.
class RecoveredTextsTest : public SessionsTest {
 protected:
  // The first test also calls this itself for each case, so noteId then names the note just made.
  void SetUp() override {
    SessionsTest::SetUp();
    notebook = FilePath(QStringLiteral("Journal.knb"));
    const ManagerPtr manager(OpenManager(notebook));
    ASSERT_TRUE(manager);
    ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager.get());
    const NoteFacade note(AddTopLevelNote(*manager, FirstSection(*manager)->GetId()),
                          manager.get());
    note.SetTitle(QStringLiteral("Plans"));
    note.SetContentUtf8("<p>stored</p>");
    noteId = note.GetIdString();
    transaction.Commit();
  }

  // An unprotected text whose content differs from the stored one, so a check can tell which of
  // the two a note holds.
  UnstoredNoteText Kept(const QString& id) const {
    return {
        notebook, id,          QStringLiteral("Plans"), "<p>stored and typed on a full disk</p>",
        false,    QByteArray()};
  }

  // The stored text of the note, read from the file anew; empty for none.
  QByteArray ContentOf(const QString& id) const {
    const ManagerPtr manager(OpenManager(notebook));
    const CoreUuidPtr uuid = ToCoreUuid(id);
    KestrinCore::Note* note = manager->GetNoteRepository()->Find(*uuid);
    return note == nullptr ? QByteArray() : NoteFacade(note, manager.get()).GetContentUtf8();
  }

  QString notebook;
  QString noteId;
};

TEST_F(RecoveredTextsTest, TheTextGoesIntoItsNoteOrANewNoteAndNeverOverAnotherNote) {
  struct Case {
    const char* what;
    bool noteExists;
    RecoveredTextPlace place;
    // Expected: the text lands in the note it was typed in.
    bool intoOwnNote;
  };
  const Case cases[] = {
      {"restored into its note", true, RecoveredTextPlace::IntoNote, true},
      {"kept beside its note", true, RecoveredTextPlace::NewNote, false},
      {"its note gone", false, RecoveredTextPlace::IntoNote, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // The other id is well formed but belongs to no note, so the lookup itself comes back empty.
    const UnstoredNoteText text =
        Kept(c.noteExists ? noteId : QStringLiteral("99999999-9999-9999-9999-999999999999"));
    QString stored;
    {
      // The block closes this connection before ContentOf opens its own.
      const ManagerPtr manager(OpenManager(notebook));
      stored = StoreRecoveredText(*manager, text, c.place);
    }
    EXPECT_EQ(ContentOf(stored), text.text) << c.what;
    EXPECT_EQ(stored == noteId, c.intoOwnNote) << c.what;
    // The original note is checked in every case: it holds the new text in the first and
    // "<p>stored</p>" in the other two.
    EXPECT_EQ(ContentOf(noteId), c.intoOwnNote ? text.text : QByteArray("<p>stored</p>")) << c.what;
    const ManagerPtr manager(OpenManager(notebook));
    EXPECT_EQ(NoteFacade::FromNoteId(*manager, *ToCoreUuid(stored)).GetTitle(), text.title)
        << c.what;
  }
}

TEST_F(RecoveredTextsTest, AFileGoesOnlyOnceItsTextIsStoredAndAGoneNotebookIsNotMade) {
  ASSERT_EQ(theApp, nullptr);  // no questions: each text goes into a new note
  const QString folder = FilePath(QStringLiteral("Recovery/"));
  const QString stored = WriteRecoveryFile(folder, Kept(noteId));
  UnstoredNoteText lost = Kept(noteId);
  lost.notebookPath = FilePath(QStringLiteral("Gone.knb"));
  // Same note id, but a notebook path where no file exists.
  const QString kept = WriteRecoveryFile(folder, lost);
  ASSERT_FALSE(stored.isEmpty());
  ASSERT_FALSE(kept.isEmpty());

  RecoveredTextsOffer(folder, nullptr).Offer();
  EXPECT_FALSE(QFile::exists(stored));
  EXPECT_TRUE(QFile::exists(kept));
  // Opening the missing path would have created an empty notebook there.
  EXPECT_FALSE(QFile::exists(lost.notebookPath));
  // With no application the text went into a new note, so the old one is unchanged.
  EXPECT_EQ(ContentOf(noteId), "<p>stored</p>");
}

}  // namespace
}  // namespace Kestrin
