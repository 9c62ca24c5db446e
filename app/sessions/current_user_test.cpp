/*
 * Tests the current user against a real application object. The fixture points the home variables
 * at a temporary folder, builds the application there and drops a user cached earlier, so that the
 * user is made from this installation. The tests then check its identity, its display form, and
 * that UnlockNote releases a lock taken in its name.
 */
#include "sessions/current_user.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSysInfo>

#include "api/note_service.h"
#include "base/file_locations.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "settings/options.h"
#include "startup/app_impl.h"

namespace Kestrin {
namespace {

class CurrentUserTest : public SessionsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SessionsTest::SetUp();
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. TearDown relies on that difference, and on saved_ having the same order as kHomes.
    for (const char* name : kHomes) saved_.push_back(qgetenv(name));
    qputenv("HOME", folder_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (folder_.path() + "/.local/share").toUtf8());
    QDir().mkpath(folder_.filePath(QStringLiteral("program")));
    // Comes after the variables are set and before the application is built, so that the folders
    // are worked out from the temporary home.
    InitializeAppFolders(folder_.filePath(QStringLiteral("program")) + u'/');
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    // A user cached by an earlier test would still carry the installation id of that test's
    // application.
    ReleaseCurrentUser();
  }
  void TearDown() override {
    ReleaseCurrentUser();
    // app_ is destroyed later, with the fixture, and the global pointer must not outlive it.
    theApp = nullptr;
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i].isNull()) {
        qunsetenv(kHomes[i]);
      } else {
        qputenv(kHomes[i], saved_[i]);
      }
    }
  }

  static constexpr const char* kHomes[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  std::vector<QByteArray> saved_;
  std::unique_ptr<AppImpl> app_;
};

TEST_F(CurrentUserTest, IsThisInstallationOnThisComputerForTheWholeRun) {
  const KestrinCore::User& user = GetCurrentUser();
  EXPECT_EQ(&GetCurrentUser(), &user);
  EXPECT_EQ(UuidToUnicodeString(user.GetId()), app_->GetInstallationId());
  EXPECT_EQ(ToUnicodeString(user.GetMachineName()), QSysInfo::machineHostName().left(15));
}

TEST_F(CurrentUserTest, DisplayNameOfAnUnnamedUserIsTheComputerAlone) {
  ASSERT_TRUE(GetOptions() == nullptr || GetOptions()->userName.isEmpty());
  // With an empty name nothing stands before the separator, so the text starts with a space.
  EXPECT_EQ(FormatUserDisplayName(GetCurrentUser()),
            QStringLiteral(" (@") + QSysInfo::machineHostName().left(15) + u')');
  const CoreUuidPtr id(CreateRandomUuid());
  const KestrinCore::DestroyingPtr<KestrinCore::User> named(
      CreateUser(id.get(), ToCoreString(QStringLiteral("Ann")).get(),
                 ToCoreString(QStringLiteral("desk")).get()));
  EXPECT_EQ(FormatUserDisplayName(*named), QStringLiteral("Ann (@desk)"));
}

TEST_F(CurrentUserTest, UnlockNoteReleasesTheCurrentUsersLock) {
  const std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Plan.knb"));
  ASSERT_TRUE(session);
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  AutoUuid noteId;
  {
    ScopedTransaction transaction(session.get());
    noteId = AddTopLevelNote(*manager, FirstSection(*manager)->GetId())->GetId();
    transaction.Commit();
  }
  KestrinCore::NoteService* notes = manager->GetNoteService();
  const CoreUuidPtr otherId(CreateRandomUuid());
  const KestrinCore::DestroyingPtr<KestrinCore::User> other(
      CreateUser(otherId.get(), ToCoreString(QStringLiteral("Other")).get(),
                 ToCoreString(QStringLiteral("elsewhere")).get()));
  // An hour in seconds, so the lock cannot run out while the test is running.
  const int64_t inAnHour = QDateTime::currentSecsSinceEpoch() + 3600;
  ASSERT_EQ(notes->LockNoteByUserUntil(noteId.Get(), GetCurrentUser(), inAnHour),
            KestrinCore::ErrorCode::Success);
  // Shows that the lock really keeps somebody else out. Without this the last check would also
  // pass for a lock that had no effect.
  EXPECT_FALSE(notes->IsNoteEditableByUser(noteId.Get(), *other));
  EXPECT_EQ(UnlockNote(*manager, noteId.Get()), KestrinCore::ErrorCode::Success);
  EXPECT_TRUE(notes->IsNoteEditableByUser(noteId.Get(), *other));
}

}  // namespace
}  // namespace Kestrin
