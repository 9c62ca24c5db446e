/*
 * Checks how ScopedTransaction and MassTransaction begin, commit and give up transactions, and
 * which undo revisions a commit leaves behind. The first test counts calls on a stub; the others
 * work on real notebooks opened through SessionsTest. SetUp of the session tests adds a note by a
 * commit without an undo step, so the revision list starts empty and later entries come from the
 * test's own steps. Failures are provoked by abandoning an inner transaction, which makes the
 * outer commit fail with code 29, or by moving the notebook's file away.
 */
#include "sessions/scoped_transaction.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <utility>
#include <vector>

#include "api/core_values.h"
#include "api/exceptions.h"
#include "api/revision_service.h"
#include "base/exceptions.h"
#include "logging/logger.h"
#include "sessions/core_session_collection.h"
#include "sessions/mass_transaction.h"
#include "sessions/open_core_sessions.h"
#include "sessions/stub_entity_manager.h"
#include "sessions/test_sessions.h"
#include "sessions/undo_service.h"

namespace Kestrin {
namespace {

using Revisions = std::vector<std::pair<QString, QString>>;

// Action info and action name of each revision, newest first, as the library lists them.
Revisions ListedRevisions(CoreSession& session) {
  Revisions revisions;
  // The enumerator stands before the first revision, so MoveNext comes before the first
  // GetCurrent; with no revisions the loop is skipped and the result is empty.
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> all(
      session.GetEntityManager()->GetRevisionService()->GetRevisions());
  while (all->MoveNext()) {
    const KestrinCore::Revision* revision = all->GetCurrent();
    revisions.emplace_back(ToUnicodeString(revision->GetActionInfo()),
                           ToUnicodeString(revision->GetActionName()));
  }
  return revisions;
}

// The same, read from the file by the sqlite3 shell.
Revisions StoredRevisions(const QString& fileName) {
  QProcess shell;
  // The shell is found by name, so sqlite3 must be on the path of the machine that runs the tests.
  // A second process sees what the commit put into the file, not what the library holds in memory.
  // The descending id gives the order of ListedRevisions, so one expected list serves both.
  shell.start(QStringLiteral("sqlite3"),
              {QStringLiteral("-separator"), QStringLiteral("|"), fileName,
               QStringLiteral("SELECT action_info, action_name FROM revision ORDER BY id DESC")});
  // Up to 30 seconds. The ASSERT macros return without a value and cannot be used in a function
  // that returns one, so a failure is noted here and the reading goes on.
  EXPECT_TRUE(shell.waitForFinished(30000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  Revisions revisions;
  for (const QString& line : QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n')) {
    // The output ends with a line break, so "Common.Paste|Paste\n" splits into the row and an
    // empty piece. A row with two empty fields still prints its separator and is kept.
    if (line.isEmpty()) continue;
    const QStringList fields = line.split(u'|');
    // value() gives an empty string for a missing field instead of failing. The texts must not
    // contain the separator themselves: "a|b|c" would give "a" and "b".
    revisions.emplace_back(fields.value(0), fields.value(1));
  }
  return revisions;
}

// Counts the transaction calls a scope makes; its abandoning can be made to fail.
class CountingEntityManager : public StubEntityManager {
 public:
  void BeginTransaction() override { ++begun; }
  KestrinCore::ErrorCode Commit() override {
    ++committed;
    return KestrinCore::ErrorCode::Success;
  }
  void AbandonTransaction() override {
    // Counted before the throw, so a failed attempt shows in the count too.
    ++abandoned;
    if (abandonFails) throw std::runtime_error("connection lost");
  }

  int begun = 0;
  int committed = 0;
  int abandoned = 0;
  bool abandonFails = false;
};

// Drives a scope through its possible ends on the counting stub: left alone, committed by either
// call, or abandoned. The counts are read after the destructor has run, which shows whether it
// adds a second end to a transaction that already had one.
TEST(ScopedTransactionCallsTest, AScopeEndsItsTransactionOnceAndItsEndNeverThrows) {
  struct Case {
    std::function<void(ScopedTransaction&)> use;
    int committed;
    int abandoned;
  };
  // The first row leaves the work to the destructor: no commit, one abandon. In the others the
  // explicit call is the end, and the destructor must add nothing, so an explicit Abandon still
  // counts 1 and not 2.
  const Case cases[] = {
      {[](ScopedTransaction&) {}, 0, 1},
      {[](ScopedTransaction& t) { t.Commit(); }, 1, 0},
      {[](ScopedTransaction& t) { EXPECT_TRUE(t.TryCommit().IsWritten()); }, 1, 0},
      {[](ScopedTransaction& t) { t.Abandon(); }, 0, 1},
  };
  for (const Case& c : cases) {
    // A new manager for each row, so that the counts start at zero.
    CountingEntityManager manager;
    {
      // The block around the scope ends it before the counts are compared.
      ScopedTransaction transaction = ScopedTransaction::FromEntityManager(&manager);
      c.use(transaction);
    }
    EXPECT_EQ(manager.begun, 1);
    EXPECT_EQ(manager.committed, c.committed);
    EXPECT_EQ(manager.abandoned, c.abandoned);
  }
  CountingEntityManager failing;
  failing.abandonFails = true;
  // An exception that leaves a destructor ends the program, so the scope has to keep this one in.
  // The report read next shows that the failure was still recorded.
  EXPECT_NO_THROW(
      { ScopedTransaction transaction = ScopedTransaction::FromEntityManager(&failing); });
  EXPECT_TRUE(GetLastCaughtExceptionReport().endsWith(
      QStringLiteral("Abandoning a transaction scope failed: connection lost")))
      << GetLastCaughtExceptionReport().toStdString();
}

// One open notebook with one committed note, for tests that look at real revisions and titles.
class ScopedTransactionTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Plan.knb"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use session_
    // without checking it.
    ASSERT_TRUE(session_);
    note_ = AddNote(*session_);
    noteId_ = note_->GetId();
  }

  // A new top-level note, written without an undo step.
  static KestrinCore::Note* AddNote(CoreSession& session) {
    // The plain commit finds no named step and so records no revision; tests that expect a count
    // of 0 rely on this.
    ScopedTransaction transaction(&session);
    KestrinCore::EntityManager* manager = session.GetEntityManager();
    KestrinCore::Note* note = AddTopLevelNote(*manager, FirstSection(*manager)->GetId());
    transaction.Commit();
    return note;
  }
  static void Rename(KestrinCore::Note* note, const QString& title) {
    // This changes the note object; the file gets the title with a later flush or commit.
    note->SetTitle(*ToCoreString(title));
  }
  UndoService& Undo() { return *session_->GetUndoService(); }
  uint32_t Count() {
    return session_->GetEntityManager()->GetRevisionService()->GetRevisionCount();
  }

  std::unique_ptr<CoreSessionImpl> session_;
  // Borrowed from the entity manager. After ClearCache the note has to be looked up again by
  // noteId_.
  KestrinCore::Note* note_ = nullptr;
  // The note's object goes with the entity manager's cache; its id stays.
  AutoUuid noteId_;
};

TEST_F(ScopedTransactionTest, ANamedCommitRecordsOneRevisionAndClearsTheStep) {
  // Shows that the commit in SetUp left no revision, so the one expected below is this test's.
  ASSERT_EQ(Count(), 0u);
  {
    ScopedTransaction transaction(session_.get());
    // The step is named in the undo service, and the plain Commit below picks it up from there.
    SetUndoStep(session_.get(), "Common.Paste", QStringLiteral("Paste"));
    AddTopLevelNote(*session_->GetEntityManager(),
                    FirstSection(*session_->GetEntityManager())->GetId());
    transaction.Commit();
  }
  const Revisions expected{{QStringLiteral("Common.Paste"), QStringLiteral("Paste")}};
  EXPECT_EQ(ListedRevisions(*session_), expected);
  EXPECT_EQ(StoredRevisions(session_->GetFileName()), expected);
  // A name left behind would be recorded again by the next commit.
  EXPECT_TRUE(Undo().GetActionInfo().empty());
  EXPECT_TRUE(Undo().GetActionName().isEmpty());
}

TEST_F(ScopedTransactionTest, AChangeHeldOnlyInMemoryStillBecomesTheUndoStep) {
  {
    ScopedTransaction transaction(session_.get());
    Rename(note_, QStringLiteral("Renamed"));
    // Nothing has been flushed when the step is named, so the commit itself has to bring the new
    // title into the revision.
    transaction.CommitWithUndo("Note.Rename", QStringLiteral("Rename"));
  }
  const Revisions expected{{QStringLiteral("Note.Rename"), QStringLiteral("Rename")}};
  EXPECT_EQ(ListedRevisions(*session_), expected);
  EXPECT_EQ(StoredRevisions(session_->GetFileName()), expected);
  // The step holds the title's change: undoing it brings the old title back.
  ASSERT_TRUE(session_->GetEntityManager()->GetRevisionService()->Undo());
  // Drops the cached note, so that Find loads the title from the file. From here on note_ must not
  // be used.
  session_->GetEntityManager()->ClearCache();
  KestrinCore::Note* note = session_->GetEntityManager()->GetNoteRepository()->Find(noteId_.Get());
  ASSERT_NE(note, nullptr);
  EXPECT_NE(ToUnicodeString(note->GetTitle()), QStringLiteral("Renamed"));
}

// The inner commit neither ends the transaction nor records a revision. The outer one records both
// changes under the info from its argument, "Common.Paste", and the name from the undo service,
// "Both".
TEST_F(ScopedTransactionTest, NestedScopesMakeOneStep) {
  {
    ScopedTransaction outer(session_.get());
    Rename(note_, QStringLiteral("One"));
    {
      ScopedTransaction inner(session_.get());
      AddTopLevelNote(*session_->GetEntityManager(),
                      FirstSection(*session_->GetEntityManager())->GetId());
      inner.Commit();
    }
    // An empty caption keeps the one set before.
    Undo().SetActionName(QStringLiteral("Both"));
    outer.CommitWithUndo("Common.Paste", QString());
  }
  EXPECT_EQ(ListedRevisions(*session_),
            (Revisions{{QStringLiteral("Common.Paste"), QStringLiteral("Both")}}));
}

TEST_F(ScopedTransactionTest, ARollbackClearsTheStepAndTheNextCommitRecordsNothing) {
  {
    ScopedTransaction transaction(session_.get());
    SetUndoStep(session_.get(), "Common.Paste", QStringLiteral("Paste"));
    Rename(note_, QStringLiteral("Lost"));
    transaction.Abandon();
  }
  EXPECT_TRUE(Undo().GetActionInfo().empty());
  EXPECT_TRUE(Undo().GetActionName().isEmpty());
  {
    // This commit names no step. Had "Common.Paste" outlived the rollback, it would be recorded
    // here and the count would be 1 instead of 0.
    ScopedTransaction transaction(session_.get());
    Rename(note_, QStringLiteral("Kept"));
    transaction.Commit();
  }
  EXPECT_EQ(Count(), 0u);
}

// In the three cases the change is committed without an error, also in the session opened as
// read-only; just the revision is left out.
TEST_F(ScopedTransactionTest, BackupsReadOnlyNotebooksAndADisabledServiceRecordNothing) {
  struct Case {
    const char* file;
    bool readOnly;
    bool disabled;
  };
  // One reason per row: the read-only flag, the backup's extension, here in capitals, and the
  // disabled service.
  for (const Case& c : {Case{"ReadOnly.knb", true, false}, Case{"Copy.KBK", false, false},
                        Case{"Quiet.knb", false, true}}) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<CoreSessionImpl> session =
        OpenSession(QString::fromLatin1(c.file), c.readOnly);
    ASSERT_TRUE(session);
    if (c.disabled) session->GetUndoService()->Disable();
    KestrinCore::Note* note = AddNote(*session);
    // Declared after the session and so destroyed before it, while the entity manager still
    // exists.
    ScopedTransaction transaction(session.get());
    Rename(note, QStringLiteral("Changed"));
    transaction.CommitWithUndo("Common.Paste", QStringLiteral("Paste"));
    EXPECT_EQ(session->GetEntityManager()->GetRevisionService()->GetRevisionCount(), 0u);
    // The step keeps its name here, unlike after a commit that recorded it or after a rollback.
    EXPECT_EQ(session->GetUndoService()->GetActionInfo(), "Common.Paste");
    EXPECT_EQ(session->GetUndoService()->GetActionName(), QStringLiteral("Paste"));
  }
}

// The destructor of the inner scope abandons its part, and this dooms the whole transaction: the
// outer commit throws with code 29 instead of writing.
TEST_F(ScopedTransactionTest, AnAbandonedInnerScopeFailsTheOuterCommitWithItsText) {
  const QString expected =
      QStringLiteral("Commit error: 29 (an inner transaction scope was abandoned)");
  ScopedTransaction outer(session_.get());
  Rename(note_, QStringLiteral("Never"));
  {
    // Left without a commit.
    ScopedTransaction inner(session_.get());
  }
  try {
    outer.Commit();
    FAIL() << "no exception";
  } catch (const CommitException& e) {
    EXPECT_EQ(e.ErrorCode(), 29);
    EXPECT_EQ(e.Detail(), expected);
    // The number belongs to the detail; the message meant for the person does without it.
    EXPECT_FALSE(e.Message().contains(QStringLiteral("29"))) << e.Message().toStdString();
  }
  // The failed commit has already ended the scope and the transaction, so the destructor of the
  // outer scope has nothing left to give up.
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(session_->GetEntityManager()->IsTransaction());
  const QString last = GetLastCommitError();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "))
                  .match(last)
                  .hasMatch())
      << last.toStdString();
  // The time stamp takes 20 characters: 10 for the date, a space, 8 for the time and another
  // space. The error text starts after them.
  EXPECT_EQ(last.mid(20), expected);
}

// A caller that words a failure itself gets it as a result, with what the exception would say,
// and the log and the crash report keep it all the same.
TEST_F(ScopedTransactionTest, AFailedCommitAsAResultSaysWhatItsExceptionSays) {
  // Makes the next commit of the outer scope fail. The parameter is not used; it reminds the
  // caller that an outer scope must be open, since otherwise the inner one would be the outermost
  // and just roll back.
  const auto failOuter = [this](ScopedTransaction& outer) {
    Rename(note_, QStringLiteral("Never"));
    ScopedTransaction inner(session_.get());
    inner.Abandon();
    (void)outer;
  };
  // A placeholder until the handler below replaces it with what the exception said.
  CommitResult thrown = CommitResult::Written();
  {
    ScopedTransaction outer(session_.get());
    failOuter(outer);
    try {
      outer.Commit();
      FAIL() << "no exception";
    } catch (const CommitException& e) {
      // The cause is a filler: the comparison below covers message and detail.
      thrown = CommitResult(e.ErrorCode(), StorageFailureCause::Other, e.Message(), e.Detail());
    }
  }
  // The first scope has ended with its block, so this one is again outermost and the same failure
  // can be produced a second time.
  ScopedTransaction outer(session_.get());
  failOuter(outer);
  const CommitResult result = outer.TryCommit();
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(session_->GetEntityManager()->IsTransaction());
  EXPECT_FALSE(result.IsWritten());
  EXPECT_EQ(result.GetCode(), KestrinCore::ErrorCode::TransactionAbandoned);
  EXPECT_EQ(result.GetMessage(), thrown.GetMessage());
  EXPECT_FALSE(result.GetMessage().isEmpty());
  EXPECT_EQ(result.GetDetail(), thrown.GetDetail());
  // The stored text begins with a time stamp, so its end is compared.
  EXPECT_TRUE(GetLastCommitError().endsWith(result.GetDetail()))
      << GetLastCommitError().toStdString();
  // A caller that does not word the failure itself can still turn the result into the exception; a
  // written result throws nothing.
  EXPECT_THROW(result.ThrowIfFailed(), CommitException);
  EXPECT_NO_THROW(CommitResult::Written().ThrowIfFailed());
  // The failures must not stick to the entity manager: the next write succeeds.
  EXPECT_TRUE(WriteChanges(session_->GetEntityManager(), CommitStep::Flush).IsWritten());
}

TEST_F(ScopedTransactionTest, ErrorTextsAndScopesThatEnd) {
  KestrinCore::EntityManager* manager = session_->GetEntityManager();
  // Success has to return quietly; a throw here would end the test.
  ThrowOnStorageError(KestrinCore::ErrorCode::Success, manager, QStringLiteral("Flush"));
  // Without a last error the text ends with the code.
  try {
    // The text is built from the step's name and the number of the code: "Flush" and 24 give
    // "Flush error: 24".
    ThrowOnStorageError(KestrinCore::ErrorCode::OperationFailed, manager, QStringLiteral("Flush"));
    FAIL() << "no exception";
  } catch (const CommitException& e) {
    EXPECT_EQ(e.Detail(), QStringLiteral("Flush error: 24"));
    EXPECT_EQ(e.ErrorCode(), 24);
  }
  EXPECT_TRUE(GetLastCommitError().endsWith(QStringLiteral(" Flush error: 24")));

  // A committed inner scope gives nothing up when it ends, so the outer commit succeeds.
  {
    ScopedTransaction outer(session_.get());
    {
      ScopedTransaction inner(session_.get());
      Rename(note_, QStringLiteral("Kept"));
      inner.Commit();
      EXPECT_FALSE(inner.IsActive());
    }
    // The inner commit ended its own scope, but the transaction stays open until the outer one
    // commits.
    EXPECT_TRUE(manager->IsTransaction());
    outer.Commit();
  }
  // An outermost scope left without a commit rolls its change back.
  {
    ScopedTransaction dropped = ScopedTransaction::FromEntityManager(manager);
    Rename(note_, QStringLiteral("Dropped"));
  }
  EXPECT_FALSE(manager->IsTransaction());
  // Without this Find could return the cached object, which may still carry "Dropped". Read from
  // the file, the title is the last one committed, "Kept".
  manager->ClearCache();
  KestrinCore::Note* note = manager->GetNoteRepository()->Find(noteId_.Get());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(ToUnicodeString(note->GetTitle()), QStringLiteral("Kept"));
  // A scope of an entity manager alone has no undo service to name its step.
  ScopedTransaction bare = ScopedTransaction::FromEntityManager(manager);
  // What is refused is the missing undo service, not the empty caption, which a scope of a session
  // accepts.
  EXPECT_THROW(bare.CommitWithUndo("Common.Paste", QString()), InvalidOperationException);
  bare.Abandon();
}

// The library's exceptions reach the person as the program's message; others pass unchanged.
TEST_F(ScopedTransactionTest, AStorageFailureOfTheLibraryBecomesTheProgramsCommitException) {
  KestrinCore::EntityManager* manager = session_->GetEntityManager();
  // Plays a caller that passes a failure on, and turns what arrives into text: the detail of a
  // CommitException, or its message when there is no detail, and "passed: " with the what() text
  // for other exceptions.
  auto rethrown = [](KestrinCore::EntityManager* with, const std::function<void()>& fail) {
    try {
      try {
        fail();
      } catch (...) {
        // Has to be called inside a handler: it gets no exception as an argument and works on the
        // one being handled.
        RethrowStorageFailure(with);
      }
    } catch (const CommitException& e) {
      return e.Detail().isEmpty() ? e.Message() : e.Detail();
    } catch (const std::exception& e) {
      return QStringLiteral("passed: ") + QString::fromUtf8(e.what());
    }
    // Reached when nothing was thrown; the empty string matches no row, so the test would fail.
    return QString();
  };
  // Both library exceptions become a commit error with their number, 22 or 24. A CommitException
  // keeps its own text, and a foreign exception passes. In the last row there is no entity
  // manager, and the library's exception passes unconverted.
  struct Case {
    std::function<void()> fail;
    KestrinCore::EntityManager* manager;
    QString expected;
  } cases[] = {
      {[] { throw KestrinCore::CommitFailedException(KestrinCore::ErrorCode::NotEnoughDiskSpace); },
       manager, QStringLiteral("Commit error: 22")},
      {[] { throw KestrinCore::InvalidOperationException(); }, manager,
       QStringLiteral("Commit error: 24")},
      {[] { throw CommitException(QStringLiteral("Flush error: 8"), 8); }, manager,
       QStringLiteral("Flush error: 8")},
      {[] { throw std::runtime_error("other"); }, manager, QStringLiteral("passed: other")},
      {[] { throw KestrinCore::InvalidOperationException(); }, nullptr,
       QStringLiteral("passed: KestrinCore::InvalidOperationException")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rethrown(c.manager, c.fail), c.expected) << c.expected.toStdString();
}

// A change to a notebook whose file went away is said as that, in words: the engine's own
// account ("read only", the statement) goes to the detail.
TEST_F(ScopedTransactionTest, AFailedCommitSaysWhatHappenedToTheFile) {
  const QString file = session_->GetFileName();
  // The notebook is open while its file moves away, so the failure appears when the change is to
  // be written.
  ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
  try {
    // As the program's commands do: a failure of the library's is passed on as the program's.
    try {
      // The scope lies inside the inner try block, so its destructor has run before the handler
      // asks the entity manager about the failure.
      ScopedTransaction transaction(session_.get());
      Rename(note_, QStringLiteral("Lost"));
      transaction.Commit();
    } catch (...) {
      RethrowStorageFailure(session_->GetEntityManager());
    }
    FAIL() << "no exception";
  } catch (const CommitException& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("'Plan.knb' was moved or deleted")))
        << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains(QStringLiteral("attribute_value")));
    EXPECT_TRUE(e.Detail().startsWith(QStringLiteral("Commit error: ")))
        << e.Detail().toStdString();
  }
  // The file is back in place before the fixture closes the notebook.
  ASSERT_TRUE(QFile::rename(file + QStringLiteral(".away"), file));
}

TEST_F(ScopedTransactionTest, FreeCommitFunctionsNameTheirStepToo) {
  KestrinCore::EntityManager* manager = session_->GetEntityManager();
  // No scope is used here: the test begins each transaction itself, and the free functions must
  // end it.
  manager->BeginTransaction();
  Rename(note_, QStringLiteral("One"));
  CommitWithUndo(session_.get(), "Note.Rename", QStringLiteral("Rename"));
  manager->BeginTransaction();
  Rename(note_, QStringLiteral("Two"));
  // Names and writes the step but leaves the transaction open, so CommitOrThrow has to end it.
  // That commit adds no revision of its own; the list holds two entries, newest first.
  FlushWithUndo(session_.get(), "Note.Flush", QStringLiteral("Flush"));
  CommitOrThrow(manager);
  EXPECT_EQ(ListedRevisions(*session_),
            (Revisions{{QStringLiteral("Note.Flush"), QStringLiteral("Flush")},
                       {QStringLiteral("Note.Rename"), QStringLiteral("Rename")}}));
}

// Three open notebooks without a transaction. The order of the names fixes the indexes: A is 0, B
// is 1 and C is 2.
class MassTransactionTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    for (const char* name : {"A.knb", "B.knb", "C.knb"}) {
      KestrinCore::EntityManager* manager = OpenManager(FilePath(QString::fromLatin1(name)));
      ASSERT_NE(manager, nullptr);
      open_.Add(new CoreSessionImpl(collection_.NextId(), FilePath(QString::fromLatin1(name)),
                                    manager, &notebookSession_, false, ProgressFactory()));
    }
  }
  KestrinCore::EntityManager* Manager(unsigned index) {
    return open_.GetAt(index)->GetEntityManager();
  }

  // Declared before open_, which holds its address and is destroyed first.
  CoreSessionCollection collection_;
  OpenCoreSessions open_{&collection_};
};

TEST_F(MassTransactionTest, CommitsAndRollsBackOnlyWhatItBegan) {
  // Somebody else's work in C stays open.
  Manager(2)->BeginTransaction();
  {
    MassTransaction mass(&open_);
    mass.Begin(FilePath(QStringLiteral("A.knb")));
    // Of the four calls just the first begins something: A is then already taken, C has a
    // transaction of somebody else, and the unknown file is passed over without an error.
    mass.Begin(FilePath(QStringLiteral("A.knb")));
    mass.Begin(FilePath(QStringLiteral("C.knb")));
    mass.Begin(FilePath(QStringLiteral("Unknown.knb")));
    EXPECT_TRUE(Manager(0)->IsTransaction());
    EXPECT_FALSE(Manager(1)->IsTransaction());
    // One begin only: one commit ends it.
    mass.Commit();
    EXPECT_FALSE(Manager(0)->IsTransaction());
    EXPECT_TRUE(Manager(2)->IsTransaction());
  }
  EXPECT_TRUE(Manager(2)->IsTransaction());
  {
    // Ends without a commit, so the destructor rolls B back and again leaves C alone.
    MassTransaction mass(&open_);
    mass.Begin(FilePath(QStringLiteral("B.knb")));
  }
  EXPECT_FALSE(Manager(1)->IsTransaction());
  EXPECT_TRUE(Manager(2)->IsTransaction());
  // The test began this transaction and ends it itself.
  Manager(2)->Rollback();
}

TEST_F(MassTransactionTest, AFailedCommitNamesItsNotebookAndRollsTheRestBack) {
  MassTransaction mass(&open_);
  for (const char* name : {"A.knb", "B.knb", "C.knb"})
    mass.Begin(FilePath(QString::fromLatin1(name)));
  // B's transaction fails.
  Manager(1)->BeginTransaction();
  // An abandoned nested transaction dooms the one that mass began in B, so committing B gives code
  // 29.
  Manager(1)->AbandonTransaction();
  try {
    mass.Commit();
    FAIL() << "no exception";
  } catch (const CommitException& e) {
    EXPECT_EQ(e.ErrorCode(), 29);
    // The detail starts with the full path, while the message gives the file's name in quotes.
    EXPECT_TRUE(e.Detail().startsWith(FilePath(QStringLiteral("B.knb")) +
                                      QStringLiteral(": Commit error: 29")))
        << e.Detail().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("'B.knb'"))) << e.Message().toStdString();
  }
  // After the failure no notebook may be left in a transaction, including C, which comes after the
  // failed B.
  for (unsigned i = 0; i < 3; ++i) EXPECT_FALSE(Manager(i)->IsTransaction()) << i;
}

}  // namespace
}  // namespace Kestrin
