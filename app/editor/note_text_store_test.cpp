// The note text store against a real notebook, with the frame's side recorded: what it stores,
// what it tells the frame, and what it refuses.
#include "editor/note_text_store.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "commands/test_views.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

class RecordingHost final : public NoteTextStoreHost {
 public:
  CoreSession* GetCoreSession() override { return session; }
  KestrinCore::EntityManager* GetEntityManager() override {
    return session != nullptr ? session->GetEntityManager() : nullptr;
  }
  bool IsAcceptedNoteId(const KestrinCore::Uuid& id) override {
    return !loaded.Get().IsNull() && loaded == id;
  }
  bool CanModify() override { return canModify; }
  bool IsNotebookEditable() override { return true; }
  bool IsApplicationTerminating() override { return false; }
  void NoteTextAnswered(int saveMark) override { answered.push_back(saveMark); }
  void EditorDisconnected(int saveMark) override { disconnected.push_back(saveMark); }
  void EditorUnusable() override { unusable = true; }
  void MarkEditorModified() override {}
  void HoldRefusedText(const KestrinCore::Uuid&) override { ++refusals; }
  bool IsTextRefused() override { return false; }
  void RefusalEnded(const KestrinCore::Uuid&) override {}
  void PostNoteTextStored(const KestrinCore::Uuid* noteId) override {
    stored.push_back(noteId != nullptr ? AutoUuid(*noteId) : AutoUuid());
  }
  void PostRenewNoteLock(const KestrinCore::Uuid& noteId) override { locks.emplace_back(noteId); }

  CoreSession* session = nullptr;
  AutoUuid loaded;
  bool canModify = true;
  std::vector<int> answered;
  std::vector<int> disconnected;
  bool unusable = false;
  int refusals = 0;
  std::vector<AutoUuid> stored;
  std::vector<AutoUuid> locks;
};

class NoteTextStoreTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Texts.knb"));
    ASSERT_TRUE(session_);
    KestrinCore::EntityManager* manager = session_->GetEntityManager();
    {
      ScopedTransaction transaction(session_.get());
      KestrinCore::Section* section = FirstSection(*manager);
      noteId_ = AutoUuid(manager->GetOutline(section->GetId())->AddTopLevelNote()->GetId());
      transaction.Commit();
    }
    host_.session = session_.get();
    host_.loaded = noteId_;
  }

  QByteArray StoredText() {
    return NoteFacade::FromNoteId(*session_->GetEntityManager(), noteId_.Get()).GetContentUtf8();
  }

  std::unique_ptr<CoreSessionImpl> session_;
  AutoUuid noteId_;
  RecordingHost host_;
  QTimer timer_;
  NoteTextStore store_{host_, timer_};
};

// A store is told as stored and renews the lock; the page's leave ends with the disconnect and
// no renewal; every update answers its mark.
TEST_F(NoteTextStoreTest, NoteTextStoreStoresTheTextAndTellsTheFrameWhatBecameOfIt) {
  store_.Store(noteId_.Get(), {true, false, 7, QByteArrayLiteral("<p>typed</p>")});
  EXPECT_EQ(StoredText(), QByteArrayLiteral("<p>typed</p>"));
  EXPECT_EQ(host_.stored, std::vector<AutoUuid>{noteId_});
  EXPECT_EQ(host_.locks, std::vector<AutoUuid>{noteId_});

  store_.Store(noteId_.Get(), {false, true, 8, QByteArray()});
  EXPECT_EQ(StoredText(), QByteArrayLiteral("<p>typed</p>"));
  EXPECT_EQ(host_.answered, (std::vector<int>{7, 8}));
  EXPECT_EQ(host_.disconnected, std::vector<int>{8});
  EXPECT_EQ(host_.locks.size(), 1U);
  EXPECT_EQ(host_.refusals, 0);
}

// A note the frame did not load, or a view that may not change notes, stores nothing; the wait
// for the save still ends.
TEST_F(NoteTextStoreTest, NoteTextStoreRefusesNotesTheFrameMayNotWrite) {
  store_.Store(NewId().Get(), {true, false, 3, QByteArrayLiteral("<p>stray</p>")});
  EXPECT_TRUE(host_.stored.empty());
  host_.canModify = false;
  store_.Store(noteId_.Get(), {true, false, 4, QByteArrayLiteral("<p>locked</p>")});
  EXPECT_FALSE(StoredText().contains("locked"));
  // Told as an update that stored nothing.
  EXPECT_EQ(host_.stored, std::vector<AutoUuid>{AutoUuid()});
  EXPECT_EQ(host_.answered, (std::vector<int>{3, 4}));
  EXPECT_FALSE(host_.unusable);
}

TEST_F(NoteTextStoreTest, NoteTextStoreKeepsTheCaretInTheNotesSession) {
  store_.RememberCaret(noteId_.Get(), QStringLiteral("/p[2]"), 12);
  NoteSession& note = session_->GetNotebookSession()->GetNoteSession(noteId_.Get());
  EXPECT_EQ(note.GetCursorPath(), QStringLiteral("/p[2]"));
  EXPECT_EQ(note.GetCursorOffset(), 12);
}

}  // namespace
}  // namespace Kestrin
