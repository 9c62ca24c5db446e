#include "base/storage_failure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Kestrin {
namespace {

using Cause = StorageFailureCause;

// The engine's texts as the log keeps them, and the file as it is after the failure.
TEST(StorageFailureTest, TheCauseComesFromTheFileAndTheEnginesText) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString present = folder.filePath(QStringLiteral("Journal.knb"));
  QFile(present).open(QIODevice::WriteOnly);
  const QString locked = folder.filePath(QStringLiteral("Locked.knb"));
  QFile(locked).open(QIODevice::WriteOnly);
  QFile::setPermissions(locked, QFileDevice::ReadOwner);
  const QString gone = folder.filePath(QStringLiteral("Gone.knb"));
  const QString noFolder = folder.filePath(QStringLiteral("no/such/New.knb"));
  const QString readOnlyText = QStringLiteral("Read only: attempt to write a readonly database");
  struct Case {
    QString file;
    QString engineText;
    bool beingMade;
    Cause expected;
  };
  const Case cases[] = {
      // A moved file makes the engine say "read only"; the file's state names it right.
      {gone, readOnlyText, false, Cause::FileGone},
      {noFolder, QStringLiteral("unable to open database file"), true, Cause::FolderGone},
      {gone, QStringLiteral("unable to open database file"), true, Cause::Other},
      {present, QStringLiteral("SQL logic error: database or disk is full: INSERT INTO x"), false,
       Cause::DiskFull},
      {locked, QStringLiteral("disk I/O error"), false, Cause::ReadOnly},
      // A file that took the place of the one the engine had open.
      {present, readOnlyText, false, Cause::FileGone},
      {locked, readOnlyText, false, Cause::ReadOnly},
      {present, QStringLiteral("constraint failed"), false, Cause::Other},
      {QString(), QStringLiteral("database or disk is full"), false, Cause::DiskFull},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindStorageFailureCause(c.file, c.engineText, c.beingMade), c.expected)
        << c.file.toStdString() << " " << c.engineText.toStdString();
  // A journal left beside a file that may not be written keeps the file from being read.
  EXPECT_FALSE(IsUnreadableUntilWritable(locked));
  QFile(present + QStringLiteral("-journal")).open(QIODevice::WriteOnly);
  QFile(locked + QStringLiteral("-journal")).open(QIODevice::WriteOnly);
  EXPECT_TRUE(IsUnreadableUntilWritable(locked));
  EXPECT_FALSE(IsUnreadableUntilWritable(present));
  EXPECT_FALSE(IsUnreadableUntilWritable(gone));
  EXPECT_TRUE(IsStorageFailureText(readOnlyText));
  EXPECT_TRUE(IsStorageFailureText(QStringLiteral("disk I/O error")));
  EXPECT_FALSE(IsStorageFailureText(QStringLiteral("UNIQUE constraint failed: note.id")));
}

// A person reads which notebook and why, and what became of the change; never a code.
TEST(StorageFailureTest, TheMessagesNameTheNotebookAndWhatHappened) {
  const QString file = QStringLiteral("/home/a/Documents/Journal.knb");
  for (Cause cause :
       {Cause::DiskFull, Cause::ReadOnly, Cause::FileGone, Cause::FolderGone, Cause::Other}) {
    const QString message = DescribeStorageFailure(cause, file);
    EXPECT_TRUE(message.contains(QStringLiteral("'Journal.knb'"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("/home"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("not saved"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("program closes"))) << message.toStdString();
    EXPECT_TRUE(DescribeCreationFailure(cause, file).contains(QStringLiteral("'Journal.knb'")));
  }
  EXPECT_TRUE(DescribeStorageFailure(Cause::DiskFull, file).contains(QStringLiteral("full")));
  EXPECT_TRUE(
      DescribeStorageFailure(Cause::DiskFull, file).contains(QStringLiteral("once there is room")));
  EXPECT_TRUE(
      DescribeStorageFailure(Cause::FileGone, file).contains(QStringLiteral("moved or deleted")));
  EXPECT_TRUE(DescribeStorageFailure(Cause::ReadOnly, file).contains(QStringLiteral("read-only")));
  // On the way out nothing stays in an editor.
  SetStorageFailuresEndWithProgram(true);
  const QString atExit = DescribeStorageFailure(Cause::FileGone, file);
  SetStorageFailuresEndWithProgram(false);
  EXPECT_TRUE(atExit.contains(QStringLiteral("moved or deleted"))) << atExit.toStdString();
  EXPECT_TRUE(atExit.contains(QStringLiteral("program closes"))) << atExit.toStdString();
  EXPECT_FALSE(atExit.contains(QStringLiteral("editor"))) << atExit.toStdString();
}

// A rename, a tag or a new note that was refused is gone and can be made again; only a note's
// text stays in its editor, and a notebook that closes takes it out of there.
TEST(StorageFailureTest, EachMessageSaysWhatBecomesOfTheRefusedChange) {
  const QString file = QStringLiteral("/home/a/Documents/Journal.knb");
  struct Case {
    const char* what;
    QString message;
    const char* says;
    const char* saysNot;
  };
  const Case cases[] = {
      {"a change, disk full", DescribeStorageFailure(Cause::DiskFull, file),
       "make it again once there is room", "editor"},
      {"a change, read-only", DescribeStorageFailure(Cause::ReadOnly, file), "make it again",
       "editor"},
      {"a text, disk full",
       DescribeRefusedTextFailure(Cause::DiskFull, file, RefusedTextFate::StaysInEditor),
       "stays in the editor and is saved when there is room", "make it again"},
      {"a text, read-only",
       DescribeRefusedTextFailure(Cause::ReadOnly, file, RefusedTextFate::StaysInEditor),
       "stays in the editor", "make it again"},
      {"a text of a notebook that closes",
       DescribeRefusedTextFailure(Cause::DiskFull, file, RefusedTextFate::KeptForNextStart),
       "recovery file", "stays in the editor"},
      {"a text of a protected notebook that closes",
       DescribeRefusedTextFailure(Cause::DiskFull, file, RefusedTextFate::NotKept), "not kept",
       "recovery file"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.message.contains(QStringLiteral("'Journal.knb'"))) << c.what;
    EXPECT_TRUE(c.message.contains(QLatin1String(c.says)))
        << c.what << ": " << c.message.toStdString();
    EXPECT_FALSE(c.message.contains(QLatin1String(c.saysNot)))
        << c.what << ": " << c.message.toStdString();
  }
}

}  // namespace
}  // namespace Kestrin
