/*
 * Runs the opening functions on real notebook files in a test folder, with the dialogs answered
 * from a script. A test makes its files, queues the answers in script_, calls an opening function
 * and then checks the open sessions, the recorded messages and the files on disk. Answers have to
 * be queued before the call, because the dialogs are modal and the call returns only after they
 * are answered. The recorded messages pile up over a test, so later checks index past earlier
 * ones, look at the last one or clear the list first.
 */
#include "commands/notebook_open.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "api/note_service.h"
#include "api/notebook.h"
#include "api/user.h"
#include "commands/notebook_test_support.h"
#include "commands/password_dialog.h"
#include "interop/core_conversions.h"
#include "logging/logger.h"
#include "logging/recording_logger.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/current_user.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

// googletest builds a new fixture object for every test, so the script and both counters below
// start fresh and no test depends on another's dialogs or copies.
class NotebookOpenTest : public NotebookCommandsTest {
 protected:
  void AddToRegistry(ProgramRegistry& registry) override {
    // The backups' own naming is theirs; here each copy gets the next number.
    NotebookServiceMakers services;
    // The namer captures this and so may run only while the fixture lives. Without a namer no copy
    // can be made, and every major upgrade would ask the second question about going on without
    // one.
    services.preUpgradeBackupName = [this](const QString& fileName) {
      // The folder is resolved at each call, so a test can still redirect the backups after
      // set-up. The counter rises before use: the first copy of 'Plan.knb' is named 'Plan (before
      // upgrade 1).kbk', the next one gets 2.
      return GetOptions()->GetResolvedFileLocation(kBackupFilesLocation) + u'/' +
             QFileInfo(fileName).completeBaseName() +
             QStringLiteral(" (before upgrade %1).kbk").arg(++copiesNamed_);
    };
    registry.Add(std::move(services));
  }
  void TearDown() override {
    // The streamed front() is evaluated only when the expectation fails, so it is never reached on
    // an empty list.
    EXPECT_TRUE(script_.unexpected.empty()) << script_.unexpected.front();
    NotebookCommandsTest::TearDown();
  }

  // Answers the password dialog with the text, or cancels it for an empty one.
  void Password(const QString& password) {
    // The handler runs when the dialog appears, long after this function has returned, so the text
    // is captured by value. One call answers one dialog; several calls queue answers in order.
    script_.Then<TGetPasswordDialog>([this, password](TGetPasswordDialog& dialog) {
      ++prompts_;
      // Checked at every prompt, so a retry that still showed the rejected password would fail
      // here.
      EXPECT_TRUE(dialog.PasswordEdit->text().isEmpty());
      if (password.isEmpty()) {
        dialog.CancelButton->click();
        return;
      }
      dialog.PasswordEdit->setText(password);
      dialog.OkButton->click();
    });
  }

  // Tells a group without sections from one with a single untitled section; the joined titles
  // below are an empty string for both.
  static int UserSectionCount(CoreSession* session) {
    return static_cast<int>(
        session->GetEntityManager()->GetSectionRepository()->CountSectionsOfGroup(
            GetUserRootSectionGroupId()));
  }

  // The caller owns the list the repository returns, so DestroyingPtr destroys it on return. One
  // section gives 'Notes', two give their titles with a comma between, in the repository's order.
  static QString SectionTitles(CoreSession* session) {
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        session->GetEntityManager()->GetSectionRepository()->GetSectionsOfGroup(
            GetUserRootSectionGroupId()));
    QStringList titles;
    for (int32_t i = 0; i < sections->GetCount(); ++i) {
      titles << ToUnicodeString(sections->Get(i)->GetTitle());
    }
    return titles.join(u',');
  }

  // Has to follow the same pattern as the namer in AddToRegistry; if one changes, the checks for a
  // copy look for a name that nobody writes.
  QString PreUpgradeCopy(const QString& title, int number = 1) const {
    return folder_.filePath(
        QStringLiteral("Backups/%1 (before upgrade %2).kbk").arg(title).arg(number));
  }

  DialogScript script_;
  // Password dialogs shown, including cancelled ones. Message boxes are counted by
  // script_.messages instead.
  int prompts_ = 0;
  // Names handed out, not copies written: an attempt that fails afterwards has used up its number
  // too.
  int copiesNamed_ = 0;
};

TEST_F(NotebookOpenTest, APlainNotebookOpensIsShownAndAnOpenOneIsNotTouched) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  ASSERT_TRUE(OpenNotebookFile(plan, false));
  ASSERT_EQ(Sessions().GetCount(), 1u);
  EXPECT_EQ(window_->ActiveFileName(), plan);
  EXPECT_FALSE(Sessions().GetAt(0)->IsReadOnly());
  // value(0) yields an empty string for an empty list, so a missing entry fails the comparison
  // instead of stopping the program.
  EXPECT_EQ(GetOptions()->recentFiles.value(0), plan);
  EXPECT_EQ(SectionTitles(Sessions().GetAt(0)), QStringLiteral("Notes"));

  // Session id and modification time are noted before opening again: an equal id shows the session
  // was reused and not closed and rebuilt, and an equal time that the file was not written.
  const SessionId id = Sessions().GetAt(0)->GetId();
  const QDateTime written = QFileInfo(plan).lastModified();
  EXPECT_TRUE(OpenNotebookSession(plan, false));
  EXPECT_TRUE(OpenNotebookFile(plan, true));
  EXPECT_EQ(Sessions().GetCount(), 1u);
  EXPECT_EQ(Sessions().GetAt(0)->GetId(), id);
  EXPECT_EQ(QFileInfo(plan).lastModified(), written);
  // Neither count can be negative, so a sum of 0 means no password was asked and no message shown.
  EXPECT_EQ(prompts_ + static_cast<int>(script_.messages.size()), 0);
}

TEST_F(NotebookOpenTest, NamesThatAreNoNotebookOrMissingAreRefusedSilently) {
  // Neither file is made here, so the loop covers a missing file both without and with the
  // notebook extension. No answer is scripted for either.
  for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("missing.knb")}) {
    EXPECT_FALSE(OpenNotebookSession(FilePath(name), false)) << name.toStdString();
  }
  EXPECT_TRUE(Sessions().IsEmpty());
  EXPECT_TRUE(script_.messages.empty());
}

TEST_F(NotebookOpenTest, AnEncryptedNotebookAsksUntilThePasswordMatchesOrTheUserCancels) {
  const QString secret = MakeNotebook(QStringLiteral("Secret.knb"));
  Protect(secret, QStringLiteral("right"));

  Password(QString());
  EXPECT_FALSE(OpenNotebookSession(secret, false));
  EXPECT_EQ(prompts_, 1);
  EXPECT_TRUE(script_.messages.empty());
  EXPECT_TRUE(Sessions().IsEmpty());

  // Every wrong password needs two answers in this order: the password dialog, then the message
  // that it does not match, after which the dialog comes again.
  for (const char* wrong : {"a", "b", "c"}) {
    Password(QString::fromLatin1(wrong));
    script_.Message();
  }
  Password(QStringLiteral("right"));
  EXPECT_TRUE(OpenNotebookSession(secret, false));
  // 1 cancelled prompt from the first call, 3 wrong passwords and 1 right one make 5.
  EXPECT_EQ(prompts_, 5);
  ASSERT_EQ(script_.messages.size(), 3u);
  for (const QString& message : script_.messages) {
    EXPECT_EQ(message,
              QStringLiteral("The password you entered does not match! Please try again."));
  }
  ASSERT_EQ(Sessions().GetCount(), 1u);
  EXPECT_EQ(SectionTitles(Sessions().GetAt(0)), QStringLiteral("Notes"));
}

TEST_F(NotebookOpenTest, AKnownPasswordOpensWithoutAskingAndAStaleOneLeavesTheQuestion) {
  const QString known = MakeNotebook(QStringLiteral("Known.knb"));
  Protect(known, QStringLiteral("right"));
  EXPECT_TRUE(OpenNotebookSession(known, false, QStringLiteral("right")));
  EXPECT_EQ(prompts_, 0);

  // A known password that no longer matches is no typing mistake of the person's: no message.
  const QString changed = MakeNotebook(QStringLiteral("Changed.knb"));
  Protect(changed, QStringLiteral("new"));
  Password(QStringLiteral("new"));
  EXPECT_TRUE(OpenNotebookSession(changed, false, QStringLiteral("old")));
  // The count stood at 0 after the first file, so this 1 is the question for the changed file; the
  // try with 'old' happens without a dialog.
  EXPECT_EQ(prompts_, 1);
  EXPECT_TRUE(script_.messages.empty());
  EXPECT_EQ(Sessions().GetCount(), 2u);
}

TEST_F(NotebookOpenTest, BadFilesShowOneMessageEach) {
  // At most 16 bytes is no database and never a protected one: no password is asked.
  const QString tiny = FilePath(QStringLiteral("tiny.knb"));
  SettingsTest::WriteFile(tiny, "0123456789");
  const QString other = FilePath(QStringLiteral("x.knb"));
  {
    QProcess shell;
    // Needs the sqlite3 command line program. The result is a proper database with a foreign
    // table, so it is refused for its content, unlike the ten bytes above, which are no database
    // at all.
    shell.start(QStringLiteral("sqlite3"), {other, QStringLiteral("CREATE TABLE other(v TEXT)")});
    ASSERT_TRUE(shell.waitForFinished());
  }
  const QString old = MakeNotebook(QStringLiteral("Old.knb"));
  SetFormatVersion(old, 4000);
  const QString future = MakeNotebook(QStringLiteral("Future.knb"));
  SetFormatVersion(future, 4400);

  // A file too old to open still needs a major upgrade by its version: the library refuses it
  // only once the user agreed to the upgrade.
  struct Case {
    QString file;
    // When true, two messages are expected: the upgrade question, answered with OK, and then the
    // refusal. Otherwise the refusal comes alone.
    bool asksUpgrade;
    QString message;
  };
  const Case cases[] = {
      {tiny, false, QStringLiteral("'tiny.knb' is not a valid notebook file or is corrupted!")},
      {other, false, QStringLiteral("'x.knb' is not a valid notebook file or is corrupted!")},
      {old, true,
       QStringLiteral("Cannot open 'Old.knb'!\r\rIt uses an obsolete file format, which is no "
                      "longer supported.")},
      {future, false,
       QStringLiteral("'Future.knb' is updated to a new file format version by "
                      "someone.\r\rYou need a newer version of Kestrin to open it.")},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the size check counts 1 or 2 for this file alone. The refusal
    // is the last message either way, which is why back() is compared.
    script_.messages.clear();
    if (c.asksUpgrade) script_.Message(true);
    script_.Message();
    EXPECT_FALSE(OpenNotebookSession(c.file, false)) << c.file.toStdString();
    ASSERT_EQ(script_.messages.size(), c.asksUpgrade ? 2u : 1u) << c.file.toStdString();
    EXPECT_EQ(script_.messages.back().toStdString(), c.message.toStdString());
  }
  EXPECT_EQ(prompts_, 0);
  EXPECT_TRUE(Sessions().IsEmpty());
}

TEST_F(NotebookOpenTest, AReadOnlyFileIsRefusedBeforeAnyQuestionWhenItNeedsAnUpgrade) {
  const QString outdated = MakeNotebook(QStringLiteral("Outdated.knb"));
  SetFormatVersion(outdated, 4200);
  QFile::setPermissions(outdated, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  // One message is scripted, the refusal itself. An upgrade question or a question about the copy
  // would be a second one.
  script_.Message();
  EXPECT_FALSE(OpenNotebookSession(outdated, false));
  ASSERT_EQ(script_.messages.size(), 1u);
  EXPECT_EQ(script_.messages[0], QStringLiteral("Cannot open 'Outdated.knb', because it's "
                                                "outdated, but can't be upgraded, because it's "
                                                "read-only."));
  // The refusal comes before any copy is attempted, so not even the backup folder has been made.
  EXPECT_FALSE(QDir(folder_.filePath(QStringLiteral("Backups"))).exists());

  const QString current = MakeNotebook(QStringLiteral("Current.knb"));
  QFile::setPermissions(current, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_TRUE(OpenNotebookSession(current, true));
  ASSERT_EQ(Sessions().GetCount(), 1u);
  EXPECT_TRUE(Sessions().GetAt(0)->IsReadOnly());
  // The refused file was opened with noRecent false, so the empty list also shows that a failed
  // opening is not remembered; the second one passed true.
  EXPECT_TRUE(GetOptions()->recentFiles.isEmpty());
}

TEST_F(NotebookOpenTest, LiveLocksOfAnotherUserMakeTheNotebookReadOnlyUntilTheirProgramEnds) {
  const CoreUuidPtr otherId(CreateRandomUuid());
  const KestrinCore::DestroyingPtr<KestrinCore::User> other(
      CreateUser(otherId.get(), ToCoreString(QStringLiteral("Other")).get(),
                 ToCoreString(QStringLiteral("elsewhere")).get()));
  const int64_t now = QDateTime::currentSecsSinceEpoch();
  struct Case {
    const char* name;
    // In seconds since the epoch, the same unit as now.
    int64_t lockedUntil;
    bool readOnly;
    // Taken by a program that has ended since (killed while it edited), not by this one.
    bool takenByEndedProgram = false;
  };
  // The first lock is held by this running process and lasts another hour, so the notebook is
  // read-only. The second ran out an hour ago and no longer counts. The third also has an hour
  // left, but its process has ended, so it is released and the notebook is writable.
  for (const Case& c :
       {Case{"Locked.knb", now + 3600, true}, Case{"Expired.knb", now - 3600, false},
        Case{"LeftByAKilledProgram.knb", now + 3600, false, true}}) {
    const QString path = MakeNotebook(QString::fromLatin1(c.name));
    {
      // The manager taken from this result is destroyed at the end of the block, so the notebook
      // is closed again before OpenNotebookSession opens it below.
      FallibleEntityManagerPtr opened = OpenEntityManager(path);
      KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
      const AutoUuid sectionId = GetStartSectionId(*manager, *GetNullUuid());
      KestrinCore::Section* section = manager->GetSectionRepository()->Find(sectionId.Get());
      ASSERT_NE(section, nullptr);
      manager->BeginTransaction();
      KestrinCore::Note* note = AddTopLevelNote(*manager, section->GetId());
      ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
      const AutoUuid noteId(note->GetId());
      if (c.takenByEndedProgram) {
        // SQLite does not allow an open connection to be carried across a fork, so the parent
        // closes its own first and the child opens a new one. The note's id was put into noteId
        // beforehand because the child still needs it.
        manager.reset();
        const pid_t child = fork();
        if (child == 0) {
          FallibleEntityManagerPtr again = OpenEntityManager(path);
          const bool locked =
              again && again->IsValid() &&
              again->GetValue()->GetNoteService()->LockNoteByUserUntil(
                  noteId.Get(), *other, c.lockedUntil) == KestrinCore::ErrorCode::Success;
          // _exit skips destructors and exit handlers, so the lock stays behind as after a kill
          // and the test framework's state inherited from the parent is not run down twice. The
          // exit code is how the child tells the parent whether the lock was taken.
          _exit(locked ? 0 : 1);
        }
        // Starts at a value that is no normal exit, so a failed fork does not pass: waitpid would
        // return -1, equal to child, but the status check fails.
        int status = -1;
        // Waiting also reaps the child. Until then it would remain as a zombie, whose process id
        // still exists, and the lock's owner could pass for a running program.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
      } else {
        ASSERT_EQ(
            manager->GetNoteService()->LockNoteByUserUntil(noteId.Get(), *other, c.lockedUntil),
            KestrinCore::ErrorCode::Success);
      }
    }
    RecordingLogger logger;
    Logger* previous = GetLogger();
    SetLogger(&logger);
    const bool opened = OpenNotebookSession(path, true);
    // Restored before the assertion: a failing ASSERT_TRUE leaves the test at once, and the global
    // logger would then point to a destroyed local.
    SetLogger(previous);
    ASSERT_TRUE(opened) << c.name;
    EXPECT_EQ(Sessions().FindByFileName(path)->IsReadOnly(), c.readOnly) << c.name;
    // The release is told in the message log, naming the notebook.
    EXPECT_EQ(logger.warnings.filter(path).size(), c.takenByEndedProgram ? 1 : 0) << c.name;
  }
}

TEST_F(NotebookOpenTest, AMajorUpgradeAsksThenCopiesFirstAndKeepsEveryEarlierCopy) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  SetFormatVersion(plan, 4200);

  script_.Message(false);
  EXPECT_FALSE(OpenNotebookSession(plan, false));
  ASSERT_EQ(script_.messages.size(), 1u);
  EXPECT_EQ(script_.messages[0],
            QStringLiteral("Notebook 'Plan' needs to be upgraded to a newer file format "
                           "version.\r\rDo you want to proceed?"));
  EXPECT_EQ(script_.okCaptions[0], QStringLiteral("&Upgrade"));
  EXPECT_TRUE(script_.cancelDefault[0]);
  EXPECT_EQ(script_.footers[0], QStringLiteral("Warning: Users with older application versions "
                                               "won't be able to access the notebook!"));
  EXPECT_TRUE(Sessions().IsEmpty());
  // A declined question leaves no copy, which shows that the question comes before the copy is
  // written.
  EXPECT_FALSE(QFileInfo::exists(PreUpgradeCopy(QStringLiteral("Plan"))));

  script_.Message(true);
  ASSERT_TRUE(OpenNotebookSession(plan, false));
  EXPECT_TRUE(QFileInfo::exists(PreUpgradeCopy(QStringLiteral("Plan"))));
  EXPECT_EQ(SectionTitles(Sessions().GetAt(0)), QStringLiteral("Notes"));

  // Again: the first copy stays, the second is written under the next name.
  ASSERT_TRUE(Sessions().Close(Sessions().GetAt(0)->GetId()));
  // Makes the upgraded file outdated again. The session had to be closed first, because opening an
  // open notebook returns true without looking at its format.
  SetFormatVersion(plan, 4200);
  const qint64 firstSize = QFileInfo(PreUpgradeCopy(QStringLiteral("Plan"))).size();
  script_.Message(true);
  ASSERT_TRUE(OpenNotebookSession(plan, false));
  EXPECT_EQ(QFileInfo(PreUpgradeCopy(QStringLiteral("Plan"))).size(), firstSize);
  EXPECT_TRUE(QFileInfo::exists(PreUpgradeCopy(QStringLiteral("Plan"), 2)));
}

TEST_F(NotebookOpenTest, AFailedCopyLetsTheUserUpgradeWithoutOneOrStop) {
  // The backup folder cannot be made below a file.
  SettingsTest::WriteFile(FilePath(QStringLiteral("blocker")), "x");
  GetOptions()->SetFileLocation(kBackupFilesLocation, FilePath(QStringLiteral("blocker/Backups")));
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  SetFormatVersion(plan, 4200);

  // Two questions in order: yes to the upgrade, then, after the copy has failed, no to going on
  // without one. The second answer alone decides the result; the next run answers yes to both and
  // the notebook opens.
  script_.Message(true).Message(false);
  EXPECT_FALSE(OpenNotebookSession(plan, false));
  ASSERT_EQ(script_.messages.size(), 2u);
  // The comparison ends before the copy's number, which rises with every attempt in a test.
  EXPECT_TRUE(script_.messages[1].startsWith(
      QStringLiteral("A copy of notebook 'Plan' could not be saved before upgrading it:\r") +
      FilePath(QStringLiteral("blocker/Backups/Plan (before upgrade "))));
  EXPECT_EQ(script_.footers[1], QStringLiteral("Warning: Without a copy, the notebook cannot be "
                                               "restored to its current file format version!"));
  EXPECT_TRUE(script_.cancelDefault[1]);
  EXPECT_TRUE(Sessions().IsEmpty());

  script_.Message(true).Message(true);
  EXPECT_TRUE(OpenNotebookSession(plan, false));
  EXPECT_EQ(Sessions().GetCount(), 1u);
}

TEST_F(NotebookOpenTest, ABackupAndItsOriginalCloseEachOther) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  const QString backup1 = FilePath(QStringLiteral("Plan (2026-01-01).kbk"));
  const QString backup2 = FilePath(QStringLiteral("Plan (2026-01-02).kbk"));
  // The copies hold the same bytes and so the same notebook id as the original. Only the file name
  // tells a backup from its original here.
  ASSERT_TRUE(QFile::copy(plan, backup1));
  ASSERT_TRUE(QFile::copy(plan, backup2));
  ASSERT_TRUE(OpenNotebookSession(plan, true));

  script_.Message(false);
  EXPECT_FALSE(OpenNotebookSession(backup1, true));
  EXPECT_TRUE(Sessions().ContainsFileName(plan));

  script_.Message(true);
  ASSERT_TRUE(OpenNotebookSession(backup1, true));
  // The declined question is message 0 and the accepted one message 1, hence the index below.
  ASSERT_EQ(script_.messages.size(), 2u);
  EXPECT_EQ(script_.messages[1],
            QStringLiteral("The original notebook 'Plan' of this backup is already open.\rIf you "
                           "proceed, the original notebook will be closed first.\r\rDo you want "
                           "to proceed?"));
  EXPECT_EQ(script_.okCaptions[1], QStringLiteral("Open Backup"));
  EXPECT_FALSE(script_.cancelDefault[1]);
  ASSERT_EQ(Sessions().GetCount(), 1u);
  EXPECT_TRUE(Sessions().GetAt(0)->IsBackup());

  // A second backup replaces the first without a question.
  ASSERT_TRUE(OpenNotebookSession(backup2, true));
  // Still 2, so the change from one backup to the other asked nothing.
  EXPECT_EQ(script_.messages.size(), 2u);
  ASSERT_EQ(Sessions().GetCount(), 1u);
  EXPECT_EQ(Sessions().GetAt(0)->GetFileName(), backup2);

  script_.Message(true);
  ASSERT_TRUE(OpenNotebookSession(plan, true));
  EXPECT_EQ(script_.okCaptions.back(), QStringLiteral("Open Notebook"));
  EXPECT_TRUE(script_.messages.back().startsWith(
      QStringLiteral("A backup copy of notebook 'Plan' is already open.")));
  ASSERT_EQ(Sessions().GetCount(), 1u);
  EXPECT_EQ(Sessions().GetAt(0)->GetFileName(), plan);
}

TEST_F(NotebookOpenTest, ACopyOfAnOpenNotebookOpensBesideItOnceMadeUnique) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  const QString copy = FilePath(QStringLiteral("Copy.knb"));
  // Same id again, but both names have the notebook extension, so this is a copy to be made unique
  // and not a backup whose counterpart is closed.
  ASSERT_TRUE(QFile::copy(plan, copy));
  ASSERT_TRUE(OpenNotebookSession(plan, true));

  script_.Message(false);
  EXPECT_FALSE(OpenNotebookSession(copy, true));
  EXPECT_EQ(Sessions().GetCount(), 1u);

  script_.Message(true);
  ASSERT_TRUE(OpenNotebookSession(copy, true));
  EXPECT_EQ(script_.messages[1],
            QStringLiteral("It looks that 'Copy' is a copy of another notebook ('Plan'), which is "
                           "already open in Kestrin (or vice versa).\r\rIf you want to open this "
                           "notebook, it should be made unique first.\r\rDo you want to make "
                           "'Copy' unique?"));
  EXPECT_EQ(script_.okCaptions[1], QStringLiteral("Make &Unique"));
  EXPECT_TRUE(script_.cancelDefault[1]);
  EXPECT_EQ(script_.footers[1], QStringLiteral("Warning: This will invalidate all links to notes "
                                               "in this notebook from other applications!"));
  ASSERT_EQ(Sessions().GetCount(), 2u);
  // Differing ids are what lets both stay open; with equal ones the second opening would have met
  // the question again.
  EXPECT_FALSE(UuidEquals(*Sessions().GetAt(0)->GetEntityManager()->GetNotebookId(),
                          *Sessions().GetAt(1)->GetEntityManager()->GetNotebookId()));
}

TEST_F(NotebookOpenTest, OnlyAWritableNotebookWithoutSectionsGetsTheFirstSection) {
  for (const char* name : {"Empty.knb", "EmptyReadOnly.knb"}) {
    FallibleEntityManagerPtr made = OpenEntityManager(FilePath(QString::fromLatin1(name)));
    ASSERT_TRUE(made && made->IsValid());
    // Nothing else owns this manager, so it is destroyed by hand, which closes the new,
    // sectionless file before its permissions change and it is opened as a session.
    made->GetValue()->Destroy();
  }
  const QString readOnly = FilePath(QStringLiteral("EmptyReadOnly.knb"));
  QFile::setPermissions(readOnly, QFile::ReadOwner);
  ASSERT_TRUE(OpenNotebookSession(FilePath(QStringLiteral("Empty.knb")), true));
  ASSERT_TRUE(OpenNotebookSession(readOnly, true));
  EXPECT_EQ(SectionTitles(Sessions().GetAt(0)), QStringLiteral("Section 1"));
  EXPECT_EQ(UserSectionCount(Sessions().GetAt(1)), 0);
}

TEST_F(NotebookOpenTest, OneBadFileDoesNotStopTheOthersAndTheLastGoodOneIsShown) {
  const QString damaged = FilePath(QStringLiteral("Damaged.knb"));
  {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {damaged, QStringLiteral("CREATE TABLE t(v)")});
    ASSERT_TRUE(shell.waitForFinished());
  }
  const QString first = MakeNotebook(QStringLiteral("First.knb"));
  const QString good = MakeNotebook(QStringLiteral("Good.knb"));
  script_.Message();
  // First opens, the empty name is passed over without a message, the damaged file accounts for
  // the one message, and Good opens last and is shown. The importer can be empty because no older
  // topic file is in the list.
  OpenNotebookFiles({first, QString(), damaged, good}, kImportIntoCurrentNotebook, false, {});
  EXPECT_EQ(script_.messages.size(), 1u);
  EXPECT_EQ(Sessions().GetCount(), 2u);
  EXPECT_EQ(window_->ActiveFileName(), good);
  // The newest entry stands first, and the damaged file has none.
  EXPECT_EQ(GetOptions()->recentFiles, QStringList({good, first}));
}

TEST_F(NotebookOpenTest, ADroppedNameMakesAFileOnlyWithTheNotebookExtension) {
  const QString text = FilePath(QStringLiteral("dropped.txt"));
  EXPECT_FALSE(OpenDroppedNotebookFile(text));
  EXPECT_FALSE(QFileInfo::exists(text));

  const QString notebook = FilePath(QStringLiteral("Dropped.knb"));
  EXPECT_TRUE(OpenDroppedNotebookFile(notebook));
  EXPECT_TRUE(QFileInfo::exists(notebook));
  EXPECT_EQ(window_->ActiveFileName(), notebook);
  // The dropped notebook was opened and shown, yet dropping adds nothing to the recent files.
  EXPECT_TRUE(GetOptions()->recentFiles.isEmpty());
}

TEST_F(NotebookOpenTest, ReopeningKeepsThePlaceInTheOrderAndTheActiveSection) {
  const QString a = MakeNotebook(QStringLiteral("A.knb"));
  const QString b = MakeNotebook(QStringLiteral("B.knb"));
  const QString c = MakeNotebook(QStringLiteral("C.knb"));
  for (const QString& file : {a, b, c}) ASSERT_TRUE(OpenNotebookSession(file, true));
  // Held in an AutoUuid of its own, because the session it is read from is closed by
  // ReopenNotebook.
  const AutoUuid activeSection(Sessions().GetAt(0)->GetNotebookSession()->GetActiveSectionId());
  // The first of three is reopened on purpose: appending it again would give B, C, A, which the
  // checks of places 0 and 2 would catch.
  ReopenNotebook(a);
  ASSERT_EQ(Sessions().GetCount(), 3u);
  EXPECT_EQ(Sessions().GetAt(0)->GetFileName(), a);
  EXPECT_EQ(Sessions().GetAt(2)->GetFileName(), c);
  EXPECT_TRUE(activeSection == Sessions().GetAt(0)->GetNotebookSession()->GetActiveSectionId());
  EXPECT_EQ(window_->ActiveFileName(), a);
}

TEST_F(NotebookOpenTest, AnAppLinkOpensItsNotebookAtTheLinkedSection) {
  const QString plan = MakeNotebook(QStringLiteral("Plan.knb"));
  AutoUuid second;
  {
    FallibleEntityManagerPtr opened = OpenEntityManager(plan);
    KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    manager->BeginTransaction();
    // Added to the section the notebook already has, so that arriving at this one shows the link
    // was followed and not merely the start section opened.
    second = CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Second"),
                           KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                 ->GetId();
    ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
  }
  const QString link = CreateSectionAppLinkText(plan, second.Get(), QStringLiteral("Second"));
  ASSERT_TRUE(OpenAppLinkNotebook(link));
  ASSERT_NE(window_->window.GetActiveView(), nullptr);
  EXPECT_TRUE(second == window_->window.GetActiveView()->GetSectionId());
  // A plain path works as well as a link, and since the notebook is open by now, the count stays
  // at 1.
  EXPECT_TRUE(OpenAppLinkNotebook(plan));
  EXPECT_EQ(Sessions().GetCount(), 1u);
}

}  // namespace
}  // namespace Kestrin
