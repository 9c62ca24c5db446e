/*
 * The test gives one notebook four locked notes, covering our user and another one, each with a
 * live and a lapsed lock, and then runs the closing step on it. What remains is checked twice:
 * through the note service, asked from each user's side, and by counting the rows in the notebook
 * file itself.
 */
#include "services/unlock_user_notes_service.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "api/core_values.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "interop/core_conversions.h"
#include "services/test_services.h"
#include "sessions/current_user.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

class UnlockUserNotesServiceTest : public SessionsTest {
 protected:
  // The application has to exist before the first session opens; when one is there already, the
  // call does nothing.
  static void SetUpTestSuite() { EnsureServicesApplication(); }
};

// Ours go, current or lapsed; a lapsed lock of another user goes; another user's live lock stays.
TEST_F(UnlockUserNotesServiceTest, ClosingANotebookReleasesOurLocksAndLapsedOnesOnly) {
  const std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Plan.knb"));
  ASSERT_TRUE(session);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  AutoUuid ours, oursLapsed, othersLive, othersLapsed;
  {
    // The four notes are committed before a lock is taken; only their ids are needed after this
    // block.
    ScopedTransaction transaction(session.get());
    const KestrinCore::Uuid& section = FirstSection(manager)->GetId();
    ours = AddTopLevelNote(manager, section)->GetId();
    oursLapsed = AddTopLevelNote(manager, section)->GetId();
    othersLive = AddTopLevelNote(manager, section)->GetId();
    othersLapsed = AddTopLevelNote(manager, section)->GetId();
    transaction.Commit();
  }
  KestrinCore::NoteService& notes = *manager.GetNoteService();
  const CoreUuidPtr otherId(CreateRandomUuid());
  const KestrinCore::DestroyingPtr<KestrinCore::User> other(
      CreateUser(otherId.get(), ToCoreString(QStringLiteral("Other")).get(),
                 ToCoreString(QStringLiteral("elsewhere")).get()));
  const int64_t now = QDateTime::currentSecsSinceEpoch();
  // An hour ahead makes a live lock and a minute back a lapsed one, so the test never has to wait
  // for a lock to run out.
  ASSERT_EQ(notes.LockNoteByUserUntil(ours.Get(), GetCurrentUser(), now + 3600),
            KestrinCore::ErrorCode::Success);
  ASSERT_EQ(notes.LockNoteByUserUntil(oursLapsed.Get(), GetCurrentUser(), now - 60),
            KestrinCore::ErrorCode::Success);
  ASSERT_EQ(notes.LockNoteByUserUntil(othersLive.Get(), *other, now + 3600),
            KestrinCore::ErrorCode::Success);
  ASSERT_EQ(notes.LockNoteByUserUntil(othersLapsed.Get(), *other, now - 60),
            KestrinCore::ErrorCode::Success);
  // Asked as the other user, so our live lock is what counts here; without this check the
  // expectation after the close could hold for no reason.
  ASSERT_TRUE(notes.HasNotesLockedByOtherUsers(*other));

  // With no session list the service registers nowhere, and the test calls the handler itself. The
  // session stays open, so the note service can still be asked afterwards.
  UnlockUserNotesService service(nullptr);
  service.OnCoreSessionClosing(session.get());

  EXPECT_FALSE(notes.HasNotesLockedByOtherUsers(*other)) << "our locks outlived the notebook";
  EXPECT_TRUE(notes.HasNotesLockedByOtherUsers(GetCurrentUser()))
      << "another user's live lock went";
  // The rows show what the two questions above leave open, namely that the lapsed locks are gone
  // too: of four locks one is left. If the tool cannot run, the output is empty and the comparison
  // fails.
  EXPECT_EQ(RunTool(QStringLiteral("sqlite3"),
                    {session->GetFileName(), QStringLiteral("select count(*) from user_note")})
                .trimmed(),
            "1");
}

}  // namespace
}  // namespace Kestrin
