#include "services/due_reminders.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "api/connection.h"
#include "commands/window_status.h"
#include "platform/sound.h"
#include "services/reminder_service.h"
#include "services/reminder_window.h"
#include "services/test_service_timers.h"
#include "services/workspace_windows_test_support.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

// Counts the commits of one notebook.
class CommitCounter final : public KestrinCore::ConnectionEventListener {
 public:
  explicit CommitCounter(KestrinCore::Connection* connection) : connection_(connection) {
    connection_->AddEventListener(KestrinCore::ConnectionEvent::AfterCommitTransaction, this);
  }
  ~CommitCounter() override {
    connection_->RemoveEventListener(KestrinCore::ConnectionEvent::AfterCommitTransaction, this);
  }
  void OnConnectionEvent(KestrinCore::ConnectionEvent) override { ++commits; }
  int commits = 0;

 private:
  KestrinCore::Connection* connection_;
};

int sounds = 0;
void CountSound(const QString&) { ++sounds; }

class DueRemindersTest : public WorkspaceWindowsTest {
 protected:
  void SetUp() override {
    WorkspaceWindowsTest::SetUp();
    sounds = 0;
    service_ = std::make_unique<ReminderService>(GetOpenCoreSessions(), clock_.Timers());
    reminderWindow_ = std::make_unique<TReminderWindow>();
    second_ = CreateMainWindow(&registry_);
  }
  void TearDown() override {
    reminderWindow_.reset();
    service_.reset();
    WorkspaceWindowsTest::TearDown();
  }

  // An open notebook with notes whose reminders were due hours ago; their ids.
  std::vector<QString> OpenWithDueNotes(const QString& name, int count) {
    const QString path = MakeNotebook(name);
    EXPECT_TRUE(OpenNotebookFile(path, true));
    CoreSession* session = Sessions().FindByFileName(path);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    std::vector<QString> ids;
    ScopedTransaction transaction(session);
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    for (int i = 0; i < count; ++i) {
      const NoteFacade note(AddTopLevelNote(*manager, sections->Get(0)->GetId()), manager);
      note.SetTitle(QStringLiteral("%1 %2").arg(name).arg(i));
      note.SetReminderAt(DateTime(DateTime::Now().Value() - 1.0 / 24 * (i + 1)));
      ids.push_back(note.GetIdString());
    }
    transaction.Commit();
    clock_.Advance(kReminderNotifyDelayMs);
    return ids;
  }
  static QString RemindersText(TMain* window) {
    for (QLabel* label : window->As<WindowStatus>().GetStatusBar()->findChildren<QLabel*>())
      if (label->text().startsWith(QStringLiteral("Reminders"))) return label->text();
    return QString();
  }

  TestServiceClock clock_;
  std::unique_ptr<ReminderService> service_;
  std::unique_ptr<TReminderWindow> reminderWindow_;
  TMain* second_ = nullptr;
};

TEST_F(DueRemindersTest, DueRemindersOfTwoNotebooksFillTheWindowAndEveryStatusBar) {
  OpenWithDueNotes(QStringLiteral("A.knb"), 1);
  OpenWithDueNotes(QStringLiteral("B.knb"), 1);
  ASSERT_TRUE(HasDueReminders(*service_));
  CheckDueReminders(*service_, *reminderWindow_, &CountSound);
  EXPECT_EQ(reminderWindow_->GetRowCount(), 2);
  EXPECT_TRUE(reminderWindow_->isVisible());
  EXPECT_EQ(RemindersText(first_), "Reminders: 2");
  EXPECT_EQ(RemindersText(second_), "Reminders: 2");
  const QTreeWidgetItem* row = reminderWindow_->GetList()->topLevelItem(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(FormatReminderDate(DateTime::Empty()), "none");
}

TEST_F(DueRemindersTest, DismissingThreeRemindersOfOneNotebookCommitsItOnce) {
  const std::vector<QString> ids = OpenWithDueNotes(QStringLiteral("A.knb"), 3);
  CoreSession* session = Sessions().GetAt(0);
  CommitCounter counter(session->GetEntityManager()->GetConnection());
  ReminderKeys keys;
  for (const QString& id : ids) keys.emplace_back(session->GetFileName(), id);
  ApplyReminderActions(keys, false, true, 0);
  EXPECT_EQ(counter.commits, 1);
  for (const QString& id : ids)
    EXPECT_TRUE(NoteFacade::FromNoteId(*session->GetEntityManager(), *ToCoreUuid(id))
                    .GetReminderAt()
                    .IsEmpty());
}

TEST_F(DueRemindersTest, PostponingByTenMinutesSetsTheReminderTenMinutesAfterTheAction) {
  const std::vector<QString> ids = OpenWithDueNotes(QStringLiteral("A.knb"), 1);
  CoreSession* session = Sessions().GetAt(0);
  const double before = DateTime::Now().Value();
  ApplyReminderAction(session->GetFileName(), ids[0], false, false, 10);
  const double at = NoteFacade::FromNoteId(*session->GetEntityManager(), *ToCoreUuid(ids[0]))
                        .GetReminderAt()
                        .Value();
  EXPECT_NEAR(at, before + 10.0 / 1440, 1.0 / 86400 * 5);
  // A null or unknown note id is passed over.
  ApplyReminderAction(session->GetFileName(), QString(), false, true, 0);
  ApplyReminderAction(QStringLiteral("/nowhere.knb"), ids[0], false, true, 0);
}

TEST_F(DueRemindersTest, WithAModalDialogOpenNothingShowsUntilTheNextCheckAfterIt) {
  OpenWithDueNotes(QStringLiteral("A.knb"), 1);
  bool checkedWhileModal = false;
  bool mayActWhileModal = true;
  QDialog dialog(first_);
  QTimer::singleShot(0, &dialog, [&] {
    CheckDueReminders(*service_, *reminderWindow_, &CountSound);
    checkedWhileModal = !reminderWindow_->isVisible() && reminderWindow_->GetRowCount() == 0;
    mayActWhileModal = CanShowReminders(&CountSound);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(checkedWhileModal);
  EXPECT_FALSE(mayActWhileModal);
  EXPECT_TRUE(CanShowReminders(&CountSound));
  CheckDueReminders(*service_, *reminderWindow_, &CountSound);
  EXPECT_TRUE(reminderWindow_->isVisible());
  EXPECT_EQ(reminderWindow_->GetRowCount(), 1);
}

TEST_F(DueRemindersTest, AMissingSoundFilePlaysNothingAndShowsNothing) {
  OpenWithDueNotes(QStringLiteral("A.knb"), 1);
  GetOptions()->reminderSoundFileName = folder_.filePath(QStringLiteral("gone.wav"));
  CheckDueReminders(*service_, *reminderWindow_, &CountSound);
  EXPECT_EQ(sounds, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QFile wav(folder_.filePath(QStringLiteral("bell.wav")));
  ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
  wav.write("RIFF");
  wav.close();
  GetOptions()->reminderSoundFileName = wav.fileName();
  OpenWithDueNotes(QStringLiteral("B.knb"), 1);
  CheckDueReminders(*service_, *reminderWindow_, &CountSound);
  EXPECT_EQ(sounds, 1);
}

}  // namespace
}  // namespace Kestrin
