/*
 * Checks the backup file helpers, the list of running backups and the backup service against real
 * files in temporary folders. The plain tests call the naming, ownership, folder, pruning and
 * sweeping functions directly. The fixture registers a factory, so that a session opened
 * afterwards has its own service; a test then commits a note, raises an idle event or sends a
 * request, and compares the copy with the notebook through the sqlite3 tool. The recorder hears
 * the shared list through the dispatcher, so counts of {1, 0} mean one copy started and finished.
 * The last test kills a separate process in mid-copy.
 */
#include "services/backup_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "api/database_file.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "base/file_locations.h"
#include "build_paths.h"
#include "interop/core_strings.h"
#include "services/backup_files.h"
#include "services/test_services.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// Keeps the counts in the order they were told, so a test can check both the number of events and
// what each said.
class CountRecorder : public ApplicationEventListener {
 public:
  void OnActiveBackupsChanged(const ApplicationActiveBackupsChangedEventArgs& args) override {
    counts.push_back(args.count);
  }
  std::vector<int> counts;
};

// An ASSERT returns only from the function it stands in, so a failure here is recorded and ends
// this helper, while the calling test runs on.
void Touch(const QString& path, const QDateTime& time) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.flush();  // a later write would move the time again
  ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Sorted by name, so a result can be compared with a written-out list. A folder that does not
// exist gives an empty list, which lets a test expect "no backups" before the folder has been
// made.
QStringList Names(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

TEST(BackupFilesTest, NamesPartsAndOwnership) {
  struct Sanitized {
    QString text;
    QString expected;
  };
  // A slash becomes a dash and a colon a dot, so "15:59" gives "15.59"; the other characters,
  // round brackets included, are dropped without a substitute.
  for (const Sanitized& c :
       {Sanitized{QStringLiteral("On 14/12/2026 15:59"), QStringLiteral("On 14-12-2026 15.59")},
        Sanitized{QStringLiteral("a\\b*c?d\"e<f>g|h(i)"), QStringLiteral("abcdefghi")}})
    EXPECT_EQ(SanitizeBackupNamePart(c.text), c.expected);

  struct Owned {
    const char* file;
    const char* notebook;
    bool owned;
  };
  // What stands before the date bracket must be the notebook's whole base name, whatever its case.
  // "Notes (old) (On ...)" therefore belongs to "Notes (old)" and not to "Notes", though it begins
  // with that name too.
  const Owned cases[] = {
      {"/b/Notes (On 1-12-2026 10.00).kbk", "/n/Notes.knb", true},
      {"/b/notes (On 1-12-2026 10.00).kbk", "/n/Notes.knb", true},
      {"/b/Notes (old) (On 1-12-2026 10.00).kbk", "/n/Notes.knb", false},
      {"/b/Notes (old) (On 1-12-2026 10.00).kbk", "/n/Notes (old).knb", true},
      {"/b/Notes.kbk", "/n/Notes.knb", true},
  };
  for (const Owned& c : cases)
    EXPECT_EQ(IsBackupFileOf(QString::fromUtf8(c.file), QString::fromUtf8(c.notebook)), c.owned)
        << c.file;

  // The notebooks folder is matched without regard to case or a trailing slash:
  // "/home/u/notebooks/" still holds "/home/u/Notebooks/A.knb". The answer ends in a slash, so a
  // file name can be appended to it directly.
  EXPECT_EQ(
      GetBackupFolderFor(QStringLiteral("/home/u/Notebooks/A.knb"),
                         QStringLiteral("/home/u/Backups"), QStringLiteral("/home/u/notebooks/")),
      QStringLiteral("/home/u/Backups/"));
  // A notebook outside the notebooks folder is backed up beside itself, and the backups folder is
  // not used.
  EXPECT_EQ(
      GetBackupFolderFor(QStringLiteral("/media/stick/A.knb"), QStringLiteral("/home/u/Backups"),
                         QStringLiteral("/home/u/Notebooks")),
      QStringLiteral("/media/stick/"));
  const QString name = MakeBackupFileName(QStringLiteral("/b/"), QStringLiteral("/n/Notes.knb"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^/b/Notes \\(On [^()/:]+\\)\\.kbk$"))
                  .match(name)
                  .hasMatch())
      << name.toStdString();
  // The maker of names and the test of ownership must agree; if they drifted apart, pruning would
  // pass over the service's own files and they would pile up.
  EXPECT_TRUE(IsBackupFileOf(name, QStringLiteral("/n/Notes.knb")));
  EXPECT_TRUE(MakePreUpgradeBackupFileName(QStringLiteral("/n/Notes.knb"))
                  .contains(QStringLiteral("Notes before upgrade (On ")));
}

TEST(BackupFilesTest, APreUpgradeCopyNeverTakesTheNameOfAnEarlierOne) {
  QTemporaryDir folder;
  const QString notebook = folder.filePath(QStringLiteral("Notes.knb"));
  const QString first = MakePreUpgradeBackupFileName(notebook);
  // mkpath succeeds whether or not the folder is there already, so the test need not know where
  // the name points.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(first).absolutePath()));
  // An empty file is enough to take the name. The temporary QFile closes at the end of the
  // statement.
  QFile(first).open(QIODevice::WriteOnly);
  const QString second = MakePreUpgradeBackupFileName(notebook);
  EXPECT_NE(second, first);
  EXPECT_FALSE(QFileInfo::exists(second));
  EXPECT_TRUE(second.endsWith(QStringLiteral(" 2).kbk"))) << second.toStdString();
}

TEST(BackupFilesTest, PruningKeepsTheNewestByFileTimeAndLeavesOtherNotebooksAlone) {
  QTemporaryDir folder;
  const QString notebook = folder.filePath(QStringLiteral("Notes.knb"));
  const QString base = folder.path() + u'/';
  // The file times, not the dates of the names, order them.
  Touch(base + QStringLiteral("Notes (On 3-12-2026 10.00).kbk"),
        QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
  Touch(base + QStringLiteral("Notes (On 1-12-2026 10.00).kbk"),
        QDateTime(QDate(2026, 12, 2), QTime(10, 0)));
  Touch(base + QStringLiteral("Notes (On 2-12-2026 10.00).kbk"),
        QDateTime(QDate(2026, 12, 3), QTime(10, 0)));
  // This file and the next are the oldest of the five. If either were wrongly counted as a backup
  // of Notes, a prune to two would delete it first, and the checks below would show it.
  Touch(base + QStringLiteral("Notes (old) (On 1-12-2026 10.00).kbk"),
        QDateTime(QDate(2026, 11, 1), QTime(10, 0)));
  Touch(base + QStringLiteral("Notes before upgrade (On 1-11-2026 10.00).kbk"),
        QDateTime(QDate(2026, 10, 1), QTime(10, 0)));

  // The list runs from oldest to newest by file time: the file named 3-12 carries the time of 1
  // December and so comes first.
  const std::vector<FileEntry> found = FindBackupFiles(base, notebook);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_TRUE(found.front().path.endsWith(QStringLiteral("Notes (On 3-12-2026 10.00).kbk")));

  // Three backups are under the limit of five, so nothing goes. With a limit of two, one goes: the
  // file named 3-12, despite having the latest date in its name.
  PruneBackupFiles(base, notebook, 5);
  EXPECT_EQ(Names(base).size(), 5);
  PruneBackupFiles(base, notebook, 2);
  EXPECT_EQ(Names(base),
            (QStringList{"Notes (On 1-12-2026 10.00).kbk", "Notes (On 2-12-2026 10.00).kbk",
                         "Notes (old) (On 1-12-2026 10.00).kbk",
                         "Notes before upgrade (On 1-11-2026 10.00).kbk"}));
  // Zero means that no backup is kept, not that there is no limit.
  PruneBackupFiles(base, notebook, 0);
  EXPECT_EQ(Names(base), (QStringList{"Notes (old) (On 1-12-2026 10.00).kbk",
                                      "Notes before upgrade (On 1-11-2026 10.00).kbk"}));
  // Pruning for the other notebook takes its single backup. The copy made before an upgrade
  // outlives every prune here, since its base name is that of neither notebook.
  PruneBackupFiles(base, folder.filePath(QStringLiteral("Notes (old).knb")), 0);
  EXPECT_EQ(Names(base), (QStringList{"Notes before upgrade (On 1-11-2026 10.00).kbk"}));
}

// What a copy killed part-way leaves goes (the copy under its temporary name, whole or not, and its
// journal), and only that of this notebook: others' copies, backups and files stay.
TEST(BackupFilesTest, OnlyTheNotebooksInterruptedCopiesGo) {
  QTemporaryDir folder;
  const QString base = folder.path() + u'/';
  // The tail in the shape of a UUID is what marks an interrupted copy. "-draft.tmp" among the
  // cases lacks it and stays, while an upper-case tail still counts.
  const QString id = QStringLiteral("-0f4c2a9e-5d1b-4e7a-9c3b-7a1e2d3c4b5a.tmp");
  struct Left {
    QString name;
    bool goes;
  };
  // The sweep and the pruning differ in what they own: an unfinished pre-upgrade copy goes
  // although pruning leaves the finished one, and "Notes.kbk" with the tail stays although
  // "Notes.kbk" alone counts as a backup of the notebook.
  const Left cases[] = {
      {QStringLiteral("Notes (On 1-12-2026 10.00).kbk") + id, true},
      {QStringLiteral("Notes (On 1-12-2026 10.00).kbk") + id + QStringLiteral("-journal"), true},
      {QStringLiteral("notes (On 2-12-2026 10.00).KBK") + id.toUpper(), true},
      {QStringLiteral("Notes before upgrade (On 1-11-2026 10.00 2).kbk") + id, true},
      // Another notebook's copy may be under way in this very folder.
      {QStringLiteral("Notes (old) (On 1-12-2026 10.00).kbk") + id, false},
      {QStringLiteral("Other (On 1-12-2026 10.00).kbk") + id, false},
      {QStringLiteral("Notes.kbk") + id, false},
      {QStringLiteral("Notes (On 1-12-2026 10.00).knb") + id, false},
      {QStringLiteral("Notes (On 1-12-2026 10.00).kbk-draft.tmp"), false},
      {QStringLiteral("Notes (On 1-12-2026 10.00).kbk"), false},
      {QStringLiteral("Notes.knb"), false},
  };
  // The files are all brand new, so the sweep has to decide by name; age gives it nothing to go
  // by.
  for (const Left& c : cases) Touch(base + c.name, QDateTime::currentDateTime());
  RemoveInterruptedBackupCopies(base, folder.filePath(QStringLiteral("Notes.knb")));
  for (const Left& c : cases)
    EXPECT_EQ(QFileInfo::exists(base + c.name), !c.goes) << c.name.toStdString();
}

TEST(ActiveBackupsListTest, EveryChangeTellsTheCount) {
  ApplicationEventDispatcherImpl events;
  CountRecorder recorder;
  events.AddListener(&recorder);
  ActiveBackupsListImpl list(&events);
  list.Add(1);
  list.Add(2);
  list.Remove(1);
  list.Remove(2);
  // Removing an id that is not in the list still sends an event, hence the second 0 at the end of
  // the expected counts.
  list.Remove(7);
  EXPECT_EQ(recorder.counts, (std::vector<int>{1, 2, 1, 0, 0}));
}

// Real notebooks in the notebooks folder, backed up into the backups folder of the options.
class BackupServiceTest : public SessionsTest {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }
  void SetUp() override {
    SessionsTest::SetUp();
    home_.emplace(folder_.path());
    CreateOptions();
    GetOptions()->SetFileLocation(0, folder_.path());
    GetOptions()->SetFileLocation(2, Backups());
    GetOptions()->numberOfBackups = 2;
    // 1440 minutes are a whole day, so the interval cannot run out between two commits of one
    // test.
    GetOptions()->backupIntervalInMins = 1440;
    GetOptions()->SetDoBackups(true);
    events_.AddListener(&recorder_);
    // No dispatcher is passed to the service, so a backup made due by a commit starts at once.
    // Tests about the pause register a factory of their own. The service borrows active_, so a
    // session must be gone before the fixture is.
    AddBackups([this](CoreSession* session) -> std::unique_ptr<BackupService> {
      return std::make_unique<AsyncBackupService>(session, &active_);
    });
  }
  // Undoes SetUp in reverse: the options go while the private home they were made under is still
  // in place.
  void TearDown() override {
    DestroyOptions();
    home_.reset();
  }

  QString Backups() const { return folder_.filePath(QStringLiteral("backups")); }
  // The sessions opened afterwards take it.
  void AddBackups(BackupServiceFactory backup) {
    // Only the backup maker is filled in. A test that wants another one calls this again before
    // OpenSession, because a session already open keeps the service it has.
    NotebookServiceMakers services;
    services.backup = std::move(backup);
    registry_.Add(std::move(services));
  }
  // Gives null when the session has no backup service or one of another class. The first test of
  // the fixture checks for that; the later ones use the pointer directly.
  static AsyncBackupService* Backup(CoreSession* session) {
    return dynamic_cast<AsyncBackupService*>(session->GetBackupService());
  }
  // The commit is what the service listens for, and it has reacted by the time this returns, so
  // tests may look at IsBusy or IsWaitingForPause on the next line.
  static void AddNote(CoreSession* session) {
    ScopedTransaction transaction(session);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    AddTopLevelNote(*manager, FirstSection(*manager)->GetId());
    transaction.Commit();
  }
  // Reads through a separate process, so the answer comes from what is stored in the file and not
  // from the state of the session's connection. Trimming drops the line end, which lets results be
  // compared with plain numbers.
  static QByteArray Sql(const QString& file, const QString& sql) {
    return RunTool(QStringLiteral("sqlite3"), {file, sql}).trimmed();
  }
  // About 64 MB of pages, so a copy of the notebook is still running a while later.
  static QByteArray AddBallast(const QString& file) {
    // The recursion counts i from 1 to 64 and stores one blob of 1048576 bytes for each, 67108864
    // bytes together. The closing count returns "64", which callers assert so that a failed fill
    // is not taken for a fast copy.
    return Sql(file, QStringLiteral(
                         "create table ballast(b blob); with recursive n(i) as (select 1 union all "
                         "select i+1 from n where i<64) insert into ballast select "
                         "randomblob(1048576) from n; select count(*) from ballast"));
  }

  std::optional<ScopedPrivateHome> home_;
  ApplicationEventDispatcherImpl events_;
  CountRecorder recorder_;
  // Declared after events_, whose address it holds, and therefore destroyed before it.
  ActiveBackupsListImpl active_{&events_};
};

TEST_F(BackupServiceTest, TheFirstCommitWritesACompleteBackupWhileTheUserWorks) {
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  ASSERT_NE(Backup(session.get()), nullptr);
  AddNote(session.get());
  EXPECT_TRUE(Backup(session.get())->IsBusy());
  // The end of the copy is handled by a call queued to this thread. Merely sleeping here would
  // never see IsBusy turn false.
  ASSERT_TRUE(WaitUntil([&] { return !Backup(session.get())->IsBusy(); }, 20000));
  const QStringList names = Names(Backups());
  ASSERT_EQ(names.size(), 1);
  EXPECT_TRUE(IsBackupFileOf(names[0], FilePath(QStringLiteral("Notes.knb"))));
  const QString backup = Backups() + u'/' + names[0];
  EXPECT_EQ(NotebookIntegrity(backup), QStringLiteral("ok"));
  // Counting the schema's objects as well as the notes shows that the tables and indexes came
  // across, not just the rows of one table.
  const QString counts =
      QStringLiteral("select (select count(*) from sqlite_master), (select count(*) from note)");
  EXPECT_EQ(Sql(backup, counts), Sql(FilePath(QStringLiteral("Notes.knb")), counts));
  EXPECT_EQ(recorder_.counts, (std::vector<int>{1, 0}));

  // The interval has not passed: the next commit starts none; the request waits five minutes.
  AddNote(session.get());
  EXPECT_FALSE(Backup(session.get())->IsBusy());
  // The backup just made is seconds old, under the five minutes a request asks for, so this does
  // nothing.
  Backup(session.get())->CheckBackupDue();
  EXPECT_FALSE(Backup(session.get())->IsBusy());
}

// In the program a change's backup waits for the user's pause: the title typed into a new note
// goes into the same backup as the note.
TEST_F(BackupServiceTest, ABackupMadeDueWaitsForThePauseAndHoldsEverythingStoredUntilThen) {
  AddBackups([this](CoreSession* session) -> std::unique_ptr<BackupService> {
    return std::make_unique<AsyncBackupService>(session, &active_, &events_);
  });
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  AsyncBackupService& backups = *Backup(session.get());
  AddNote(session.get());
  EXPECT_TRUE(backups.IsWaitingForPause());
  EXPECT_FALSE(backups.IsBusy());
  {
    // A second commit while a backup is waiting does not start one either; both changes are to end
    // up in a single file.
    ScopedTransaction transaction(session.get());
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    AddTopLevelNote(*manager, FirstSection(*manager)->GetId())
        ->SetTitle(*ToCoreString(QStringLiteral("Typed")));
    transaction.Commit();
  }
  // Raise calls the listeners before it returns, so the copy has been started by the next line.
  events_.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(true));
  EXPECT_FALSE(backups.IsWaitingForPause());
  ASSERT_TRUE(backups.IsBusy());
  // Blocks until the copy is done and handles its end here, so no event loop is needed before
  // looking at the folder.
  backups.WaitForBackup();
  const QStringList names = Names(Backups());
  ASSERT_EQ(names.size(), 1);
  const QString counts =
      QStringLiteral("select (select count(*) from note), (select count(*) from attribute_value)");
  // Both files are counted after the copy, so equal numbers show that the rows of the second
  // commit are in it.
  EXPECT_EQ(Sql(Backups() + u'/' + names[0], counts),
            Sql(FilePath(QStringLiteral("Notes.knb")), counts));
  // Paused again with nothing due: nothing more.
  events_.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(false));
  EXPECT_FALSE(backups.IsBusy());
}

// A change stored while the copy runs would start it again from its first page, and the copy
// would hold the disk and the store's lock through the typing that follows: it stops, tells
// nothing, and the backup is made at the next pause.
TEST_F(BackupServiceTest, AChangeWhileTheCopyRunsStopsItUntilTheNextPause) {
  // Declared before the sessions, because the notifier holds a reference to it and a service may
  // still finish a copy, and report on it, while being destroyed.
  std::vector<QString> told;
  AddBackups([&](CoreSession* session) -> std::unique_ptr<BackupService> {
    return std::make_unique<AsyncBackupService>(
        session, &active_, &events_,
        [&](const QString&, const QString& text, int) { told.push_back(text); });
  });
  const QString file = FilePath(QStringLiteral("Notes.knb"));
  {
    std::unique_ptr<CoreSessionImpl> made = OpenSession(QStringLiteral("Notes.knb"));
    // A backup made due here would only wait, as no idle event is raised, and it is dropped with
    // the session. The folder is thus still empty when the real test begins.
    FirstSection(*made->GetEntityManager());
  }
  // Filled while no session has the notebook open, so the tool does not compete with one for the
  // file.
  ASSERT_EQ(AddBallast(file), "64");
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  AsyncBackupService& backups = *Backup(session.get());
  AddNote(session.get());
  events_.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(true));
  ASSERT_TRUE(backups.IsBusy());
  // Commits into the running copy. The backup is due again at once, although the copy is still
  // busy: a stop takes effect only between two of its steps, which is why the test then waits for
  // IsBusy to end.
  AddNote(session.get());
  EXPECT_TRUE(backups.IsWaitingForPause());
  ASSERT_TRUE(WaitUntil([&] { return !backups.IsBusy(); }, 20000));
  // A stopped copy leaves nothing, neither a backup nor its temporary file, and giving way is not
  // told to the user as a failure. The shared list still gets its removal, or its count would stay
  // at 1.
  EXPECT_TRUE(Names(Backups()).isEmpty());
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(recorder_.counts, (std::vector<int>{1, 0}));

  // The next pause copies every change, to the end.
  events_.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(false));
  // The flag in the idle arguments makes no difference: the service's listener ignores them, so
  // false starts the backup just as true did.
  ASSERT_TRUE(backups.IsBusy());
  backups.WaitForBackup();
  const QStringList names = Names(Backups());
  ASSERT_EQ(names.size(), 1);
  const QString counts =
      QStringLiteral("select (select count(*) from note), (select count(*) from ballast)");
  EXPECT_EQ(Sql(Backups() + u'/' + names[0], counts), Sql(file, counts));
  EXPECT_TRUE(told.empty());
}

TEST_F(BackupServiceTest, WithBackupsOffCommitsStartNoneButTheRequestDoes) {
  GetOptions()->SetDoBackups(false);
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  AddNote(session.get());
  EXPECT_FALSE(Backup(session.get())->IsBusy());
  EXPECT_TRUE(Names(Backups()).isEmpty());
  // The request disregards the option, and with no earlier backup in the folder the five-minute
  // rule does not hold it back.
  Backup(session.get())->CheckBackupDue();
  EXPECT_TRUE(Backup(session.get())->IsBusy());
  Backup(session.get())->WaitForBackup();
  EXPECT_EQ(Names(Backups()).size(), 1);
}

TEST_F(BackupServiceTest, ClosingDuringALongBackupWaitsForTheWholeCopyAndPrunes) {
  const QString file = FilePath(QStringLiteral("Notes.knb"));
  GetOptions()->SetDoBackups(false);  // only the request below backs up
  {
    std::unique_ptr<CoreSessionImpl> made = OpenSession(QStringLiteral("Notes.knb"));
    FirstSection(*made->GetEntityManager());
  }
  // The copy is still running when the notebook closes.
  ASSERT_EQ(AddBallast(file), "64");
  QDir().mkpath(Backups());
  // File times and names agree here, so of the three the one of 3 November is the newest. With the
  // fresh copy there are four, and the limit of two leaves that one and the new one.
  for (int day = 1; day <= 3; ++day) {
    Touch(Backups() + QStringLiteral("/Notes (On %1-11-2026 10.00).kbk").arg(day),
          QDateTime(QDate(2026, 11, day), QTime(10, 0)));
  }
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  Backup(session.get())->CheckBackupDue();
  ASSERT_TRUE(Backup(session.get())->IsBusy());
  // Destroys the service in mid-copy. Its destructor waits and handles the end itself, so the
  // list's count and the pruning can be checked right away without running events.
  session.reset();
  EXPECT_EQ(recorder_.counts, (std::vector<int>{1, 0}));
  const QStringList names = Names(Backups());
  ASSERT_EQ(names.size(), 2);  // pruned to two: the new one and the newest old one
  EXPECT_TRUE(names.contains(QStringLiteral("Notes (On 3-11-2026 10.00).kbk")));
  // The date in the new name is not known beforehand, so the new backup is whichever of the two is
  // not the old one.
  const QString fresh =
      names[0] == QStringLiteral("Notes (On 3-11-2026 10.00).kbk") ? names[1] : names[0];
  EXPECT_EQ(NotebookIntegrity(Backups() + u'/' + fresh), QStringLiteral("ok"));
  EXPECT_EQ(Sql(Backups() + u'/' + fresh, QStringLiteral("select count(*) from ballast")), "64");
}

TEST_F(BackupServiceTest, AFolderThatCannotBeMadeStartsNoBackup) {
  QFile blocker(Backups());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
  blocker.close();
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  AddNote(session.get());
  // The service gives up before it enters the shared list, so there is no count to take back and
  // the recorder hears nothing.
  EXPECT_FALSE(Backup(session.get())->IsBusy());
  EXPECT_TRUE(recorder_.counts.empty());
}

TEST_F(BackupServiceTest, AnEncryptedNotebooksBackupOpensWithItsPasswordInAnotherImplementation) {
  // The peer lives in the real home's cache (or where KESTRIN_PEERS_DIR says).
  const QString peers =
      qEnvironmentVariableIsSet("KESTRIN_PEERS_DIR")
          ? qEnvironmentVariable("KESTRIN_PEERS_DIR")
          : QString::fromLocal8Bit(home_->SavedHome()) + QStringLiteral("/.cache/kestrin-peers");
  // A missing peer fails the test instead of skipping it, so a pass means that the other
  // implementation really read the file.
  ASSERT_TRUE(
      QFileInfo::exists(peers + QStringLiteral("/node_modules/better-sqlite3-multiple-ciphers")))
      << "the current-format peer is not installed (run scripts/install-peers)";
  GetOptions()->SetDoBackups(false);
  const QString password = QStringLiteral("peer's secret");
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Secret.knb"));
  FirstSection(*session->GetEntityManager());
  // The password is set after the session was opened, so the backup has to use the one in force
  // when it starts, not the one at the opening.
  ASSERT_EQ(ChangeDatabasePassword(session->GetEntityManager()->GetConnection(),
                                   ToCoreString(password).get()),
            KestrinCore::ErrorCode::Success);
  AddNote(session.get());
  Backup(session.get())->CheckBackupDue();
  Backup(session.get())->WaitForBackup();
  const QStringList names = Names(Backups());
  ASSERT_EQ(names.size(), 1);
  const QString backup = Backups() + u'/' + names[0];
  EXPECT_EQ(NotebookIntegrity(backup, password), QStringLiteral("ok"));
  QProcess peer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("NODE_PATH"), peers + QStringLiteral("/node_modules"));
  peer.setProcessEnvironment(environment);
  // The arguments go to the process as a list, without a shell, so the quote and the blank in the
  // password need no escaping.
  peer.start(QStringLiteral("node"), {QString::fromUtf8(BuildPaths::CurrentFormatPeer()), backup,
                                      password, QStringLiteral("select count(*) from note")});
  ASSERT_TRUE(peer.waitForFinished(60000));
  EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  EXPECT_EQ(peer.readAllStandardOutput().trimmed(),
            "5");  // the four built-in templates and the note
}

// The benchmark's process killed while its backup runs: no backup under the backup's name that
// is not whole, and the notebook as it was.
TEST(BackupKillTest, AKilledBackupLeavesNoBrokenBackupFile) {
  EnsureServicesApplication();
  QTemporaryDir folder;
  QProcess bench;
  // Runs in a process of its own, since the kill must not take the tests with it.
  bench.start(QString::fromUtf8(BuildPaths::BackupBench()), {QStringLiteral("96"), folder.path()});
  ASSERT_TRUE(bench.waitForStarted());
  const QString notebook = folder.filePath(QStringLiteral("Bench.knb"));
  // The copy is under way once its temporary file is there.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return !QDir(folder.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty();
      },
      60000));
  // Gives the copy time to get beyond creating its file.
  QThread::msleep(20);
  // On Unix this is SIGKILL: no destructor or clean-up code of the process runs, which is what
  // leaves the temporary file behind.
  bench.kill();
  bench.waitForFinished();
  // The pattern does not match the temporary file, whose name goes on after ".kbk". Usually the
  // loop finds nothing; a file it does find had been completed before the kill and must be whole.
  for (const QString& name :
       QDir(folder.path()).entryList({QStringLiteral("*.kbk")}, QDir::Files)) {
    EXPECT_EQ(NotebookIntegrity(folder.filePath(name)), QStringLiteral("ok")) << name.toStdString();
  }
  EXPECT_EQ(NotebookIntegrity(notebook), QStringLiteral("ok"));
  EXPECT_EQ(
      RunTool(QStringLiteral("sqlite3"), {notebook, QStringLiteral("select count(*) from ballast")})
          .trimmed(),
      "96");
  // The copy stopped part-way is left, notebook-sized, until the notebook opens again with its
  // backups, as at the next start.
  const QStringList temporary = {QStringLiteral("*.tmp"), QStringLiteral("*.tmp-journal")};
  ASSERT_FALSE(QDir(folder.path()).entryList(temporary, QDir::Files).isEmpty());
  {
    FallibleEntityManagerPtr opened = OpenEntityManager(notebook);
    ASSERT_TRUE(opened && opened->IsValid());
    NotebookSession state;
    CoreSessionImpl session(1, notebook, opened->GetValue(), &state, false, ProgressFactory());
    ActiveBackupsListImpl active(nullptr);
    // Making the service is all it takes: its constructor sweeps the folder, and no backup is
    // asked for. It is declared last so that it goes first, while the session and the list it uses
    // still exist.
    const AsyncBackupService backups(&session, &active);
    EXPECT_EQ(QDir(folder.path()).entryList(temporary, QDir::Files), QStringList());
  }
  // Looked at after the scope has closed the session, so no journal of an open connection can be
  // in the list.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Bench.knb"});
}

}  // namespace
}  // namespace Kestrin
