/*
 * Exercises the file, folder, stream and text helpers against real files in temporary folders and
 * against in-memory buffers. Tests set up their own folders, so they share no files; within a test
 * the steps build on one another, as when a second copy fails because the first made the target.
 * Several expectations depend on who runs them: the superuser gets past permission bits and can
 * give a folder to another owner, so two tests branch on the user id. Links are planted to see
 * that they are refused, or removed without touching what they point to.
 */
#include "base/file_utils.h"

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/exceptions.h"
#include "base/file_locations.h"
#include "base/test_files.h"

namespace Kestrin {
namespace {

// The records share one stream position, so the reads must come in the order of the writes and
// with the matching reader. The first record takes 11 bytes: 4 for the count and 7 for the text,
// as "ü" and "ß" are two bytes each in UTF-8.
TEST(FileUtilsTest, LengthPrefixedStrings) {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  EXPECT_TRUE(WriteLengthPrefixedString("Grüße", buffer));
  EXPECT_TRUE(WriteLengthPrefixedString(QByteArray(), buffer));
  EXPECT_TRUE(WriteUInt32(buffer, 2));
  // The count of 2 above is in 16-bit units, so four bytes follow it. The explicit length is
  // needed because a plain literal would end at its first zero byte.
  buffer.write(QByteArray("a\0b\0", 4));
  buffer.write(QByteArray("\x01\x00\x00\x00\xE9", 5));  // "é" in the legacy code page
  EXPECT_TRUE(WriteUInt32(buffer, 1000));               // more than the stream holds
  buffer.seek(0);
  EXPECT_EQ(ReadLengthPrefixedString(buffer, false), QByteArray("Grüße"));
  EXPECT_EQ(ReadLengthPrefixedString(buffer, false), QByteArray());
  EXPECT_EQ(ReadLengthPrefixedWideString(buffer), QStringLiteral("ab"));
  EXPECT_EQ(ReadLengthPrefixedString(buffer, true), QByteArray("é"));
  // The count of 1000 was the last thing written, so no byte follows it and the read has to raise
  // instead of returning a shorter string.
  EXPECT_THROW(ReadLengthPrefixedString(buffer, false), InvalidOperationException);
}

TEST(FileUtilsTest, PathsAndNames) {
  // 259 characters is the longest path left alone, so this one sits exactly on the limit.
  EXPECT_EQ(GetShortPathForLongFile(QString(259, u'a')), QString(259, u'a'));
  const QString folder = QStringLiteral("/") + QString(18, u'f') + u'/';  // 20 characters
  // 20 for the folder, 276 for the base name and 4 for ".txt" make 300. To reach 259 the base name
  // has to give up 41 characters and keep 235.
  const QString longPath = folder + QString(300 - 20 - 4, u'n') + QStringLiteral(".txt");
  const QString shortened = GetShortPathForLongFile(longPath);
  EXPECT_EQ(shortened.size(), 259);
  EXPECT_TRUE(shortened.endsWith(QStringLiteral(".txt")));
  // Here the folder part alone takes 255 of the 300 characters, leaving 4 for a name of 45. Such a
  // path comes back unchanged, so a result can still be longer than 259.
  const QString deep = QStringLiteral("/") + QString(253, u'f') + u'/' + QString(45, u'n');
  EXPECT_EQ(GetShortPathForLongFile(deep), deep);

  EXPECT_TRUE(SamePath(QStringLiteral("/a/b/"), QStringLiteral("/a/b")));
  EXPECT_FALSE(SamePath(QStringLiteral("/A/b"), QStringLiteral("/a/b")));
  EXPECT_EQ(RemoveLeadingDot(QString()), QString());
  // One dot is dropped, not the whole run of them.
  EXPECT_EQ(RemoveLeadingDot(QStringLiteral("..x")), QStringLiteral(".x"));
  EXPECT_EQ(
      ResolveFileName(QStringLiteral("Notes"), QStringLiteral("/docs"), QStringLiteral("knb")),
      QStringLiteral("/docs/Notes.knb"));
}

TEST(FileUtilsTest, MemoryReservations) {
  // With the 64 MB margin this size comes to 2214592511 bytes, past the limit of 2147483647, so
  // the answer does not hang on the memory of the machine running the test.
  EXPECT_FALSE(IsEnoughMemoryAvailable(2147483647));
  EXPECT_TRUE(IsEnoughMemoryAvailable(0));
}

TEST(FileUtilsTest, TextFilesAndTheirEncodings) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.txt"));
  Write(path, "a");
  // The file has no line end, yet its last line gains one.
  EXPECT_EQ(LoadStringListText(path), QStringLiteral("a\r\n"));
  Write(path, "caf\xE9");  // not UTF-8: the legacy code page
  EXPECT_EQ(LoadTextFile(path), QStringLiteral("café"));
  // Two bytes of mark and two for each letter make 6; the length is given because the zeros would
  // cut the literal short.
  Write(path, QByteArray("\xFF\xFEh\0i\0", 6));
  EXPECT_EQ(LoadTextFile(path), QStringLiteral("hi"));
  SaveUtf8TextFile(QStringLiteral("Grüße"), path);
  EXPECT_EQ(Read(path), QByteArray("Grüße"));
  EXPECT_EQ(LoadUtf8OrAnsiTextFile(path), QStringLiteral("Grüße"));

  // The limit falls inside the three-byte "€": the text stops before it.
  Write(path,
        "\xEF\xBB\xBF"
        "ab\xE2\x82\xAC");
  // The limit counts bytes of the file, mark included: 3 for the mark, then "a", "b" and the first
  // of the three bytes of "€".
  EXPECT_EQ(ReadTextFileHead(path, 3 + 3), QStringLiteral("ab"));
  EXPECT_EQ(ReadTextFileHead(path, 100), QStringLiteral("ab€"));
  // The literal is split after the mark because "a" is a hexadecimal digit and would otherwise be
  // read as part of the escape before it.
  Write(path, QByteArray("\xFF\xFE"
                         "a\0b\0c\0",
                         8));
  // Five bytes hold the mark, the whole of "a" and half of "b"; the half unit is dropped.
  EXPECT_EQ(ReadTextFileHead(path, 2 + 3), QStringLiteral("a"));
  EXPECT_EQ(LoadStringListText(dir.filePath(QStringLiteral("missing"))), QString());

  // What the importers read of a stream: a byte-order mark decides, else UTF-8 where the
  // bytes are, else the legacy code page.
  struct Case {
    QByteArray bytes;
    QString text;
  };
  // In the second case E9 is followed by a space, which UTF-8 does not allow, so the whole text
  // falls to the legacy code page, where 80 is "€". The fourth has a big-endian mark, so the zero
  // byte comes before each letter.
  const Case cases[] = {
      {"caf\xC3\xA9", QStringLiteral("café")},
      {"caf\xE9 \x80", QStringLiteral("café €")},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       QStringLiteral("café")},
      {QByteArray("\xFE\xFF\0h\0\xE9", 6), QStringLiteral("hé")},
      {"", QString()},
  };
  // Reading starts at the stream's position, so a fresh buffer per case starts at 0. The bytes are
  // printed in hexadecimal on failure, since some are not valid text.
  for (const Case& c : cases) {
    QBuffer buffer;
    buffer.setData(c.bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadRemainingText(buffer), c.text) << c.bytes.toHex().constData();
  }
}

TEST(FileUtilsTest, FilesAndStreams) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.bin"));
  const QString b = dir.filePath(QStringLiteral("b.bin"));
  Write(a, "content");
  EXPECT_EQ(GetFileSize(a), 7);
  EXPECT_EQ(GetFileSize(dir.filePath(QStringLiteral("none"))), 0);
  EXPECT_TRUE(CopyFileNoOverwrite(a, b));
  // The same call now fails only because the line before created the target.
  EXPECT_FALSE(CopyFileNoOverwrite(a, b));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  EXPECT_TRUE(ReadFileToStream(a, buffer));
  EXPECT_FALSE(ReadFileToStream(dir.filePath(QStringLiteral("none")), buffer));
  // The append left the buffer's position at its end. The helper has to go back to the start, or
  // the file would come out empty.
  WriteStreamToFile(buffer, b);
  EXPECT_EQ(Read(b), QByteArray("content"));
  EXPECT_TRUE(EnsureFileExists(dir.filePath(QStringLiteral("new.txt"))));
  QFile::setPermissions(b, QFile::ReadOwner);
  EXPECT_TRUE(IsReadOnlyFile(b));  // also for the superuser, who could write it
  QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(IsReadOnlyFile(b));
  EXPECT_FALSE(IsReadOnlyFile(dir.filePath(QStringLiteral("none"))));
  ForceDeleteFile(b);
  EXPECT_FALSE(FileExists(b));
}

TEST(FileUtilsTest, AFolderThatCannotTakeFilesIsSaidWithItsCause) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("plain"));
  Write(file, "x");
  const QString missing = dir.filePath(QStringLiteral("gone"));
  const QString link = dir.filePath(QStringLiteral("link"));
  // The target is never created, which makes this a broken link.
  ASSERT_TRUE(QFile::link(missing, link));
  struct Case {
    QString folder;
    QString expected;
  };
  // The answer is judged on the nearest part of the path that exists: for "new/deeper" that is the
  // temporary folder, which is writable, so the only thing left to say is that the folder was not
  // made. The wording changes when the obstacle is a step above the folder asked about, and then
  // names that step.
  const Case cases[] = {
      {dir.path(), QString()},
      // A folder still to be made below a writable one can be.
      {dir.filePath(QStringLiteral("new/deeper")),
       QStringLiteral("It could not be made in %1.").arg(dir.path())},
      // The folder itself is named by the caller; one above it here.
      {file, QStringLiteral("A file stands in its place.")},
      {file + QStringLiteral("/below"),
       QStringLiteral("A file stands where a folder should be: %1.").arg(file)},
      {link, QStringLiteral("It is a link that leads nowhere.")},
      {link + QStringLiteral("/below"),
       QStringLiteral("It is reached through a link that leads nowhere: %1.").arg(link)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescribeFolderWriteProblem(c.folder), c.expected) << c.folder.toStdString();
  // The writers say the same, with the file and its folder, instead of a bare exception's name.
  const QString inFile = file + QStringLiteral("/shortcuts.txt");
  for (const std::function<void()>& write :
       {std::function<void()>([&] { SaveStringListText(QStringLiteral("a"), inFile); }),
        std::function<void()>([&] { SaveUtf8TextFile(QStringLiteral("a"), inFile); })}) {
    // The message is compared as well as the type, hence the catch. ADD_FAILURE does not end the
    // test, so the second writer is tried even when the first raises nothing.
    try {
      write();
      ADD_FAILURE() << "wrote below a file";
    } catch (const RuntimeException& error) {
      EXPECT_EQ(error.Message(),
                QStringLiteral("Kestrin could not write the file shortcuts.txt in the "
                               "folder\n\n%1\n\nA file stands in its place.")
                    .arg(file));
    }
  }
  if (::geteuid() != 0) {
    // The superuser writes anyway; a read-only medium is the journey's to show.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Reading and entering stay allowed, so the missing write permission is the only obstacle.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(DescribeFolderWriteProblem(locked), QStringLiteral("You may not write in it."));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

TEST(FileUtilsTest, AReplacementTakesTheTargetsPlaceInOneStep) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("Notes.knb"));
  Write(target, "old");
  const QString sibling = MakeTemporarySiblingName(target);
  // The sibling must share the target's folder, because a rename replaces a file in one step only
  // within one file system.
  EXPECT_EQ(QFileInfo(sibling).absolutePath(), QFileInfo(target).absolutePath());
  EXPECT_TRUE(sibling.endsWith(u".knb"));
  EXPECT_FALSE(FileExists(sibling));
  Write(sibling, "new");
  EXPECT_TRUE(ReplaceFileWith(sibling, target));
  EXPECT_EQ(Read(target), QByteArray("new"));
  EXPECT_FALSE(FileExists(sibling));
  // The first replacement moved the sibling away, so there is no source left to move.
  EXPECT_FALSE(ReplaceFileWith(sibling, target));
}

TEST(FileUtilsTest, MirroringNeverOverwrites) {
  QTemporaryDir source, target;
  Write(source.filePath(QStringLiteral("same.txt")), "new");
  Write(source.filePath(QStringLiteral("sub/only.txt")), "copied");
  // A folder without files would be missed by a copy that only walks over files.
  QDir(source.path()).mkpath(QStringLiteral("empty"));
  Write(target.filePath(QStringLiteral("same.txt")), "old");
  MirrorFolder(source.path(), target.path());
  EXPECT_EQ(Read(target.filePath(QStringLiteral("same.txt"))), QByteArray("old"));
  EXPECT_EQ(Read(target.filePath(QStringLiteral("sub/only.txt"))), QByteArray("copied"));
  EXPECT_TRUE(QFileInfo(target.filePath(QStringLiteral("empty"))).isDir());
}

TEST(FileUtilsTest, PrivateFoldersAreRefusedWhenOthersCouldReachThem) {
  QTemporaryDir root;
  const QString mine = root.filePath(QStringLiteral("mine"));
  EXPECT_TRUE(EnsurePrivateFolder(mine));
  struct stat status {};
  // lstat looks at the entry itself, where stat would follow a link. The mask below strips the
  // file type and leaves the permission bits.
  ASSERT_EQ(::lstat(QFile::encodeName(mine).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_TRUE(EnsurePrivateFolder(mine));  // again: accepted as it is

  const QString open = root.filePath(QStringLiteral("open"));
  QDir().mkdir(open);
  // The mode is set after mkdir so the process's umask has no say in it. Others may read and
  // enter, which is enough for a refusal although the owner is right.
  QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                  QFile::ReadOther | QFile::ExeOther);
  EXPECT_FALSE(EnsurePrivateFolder(open));

  const QString link = root.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(mine, link));
  // The link leads to a folder accepted a moment ago, so it is refused for being a link.
  EXPECT_FALSE(EnsurePrivateFolder(link));

  const QString foreign = root.filePath(QStringLiteral("foreign"));
  // Only the superuser can hand a folder to another owner. Any other user tries a system folder
  // that belongs to root.
  if (::getuid() == 0) {
    ASSERT_TRUE(EnsurePrivateFolder(foreign));
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    EXPECT_FALSE(EnsurePrivateFolder(foreign));
  } else {
    EXPECT_FALSE(EnsurePrivateFolder(QStringLiteral("/usr")));
  }

  // Deleting what lies below a folder removes a link, never what it points to.
  Write(mine + QStringLiteral("/keep.txt"), "kept");
  const QString scratch = root.filePath(QStringLiteral("scratch"));
  ASSERT_TRUE(EnsurePrivateFolder(scratch));
  Write(scratch + QStringLiteral("/a.txt"), "a");
  ASSERT_TRUE(QFile::link(mine, scratch + QStringLiteral("/to-mine")));
  DeleteFolderContents(scratch);
  // Hidden entries and broken links are listed too, so a leftover of either sort would show.
  EXPECT_TRUE(
      QDir(scratch).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  EXPECT_EQ(Read(mine + QStringLiteral("/keep.txt")), QByteArray("kept"));
}

TEST(FileUtilsTest, TheProgramsTemporaryFolderIsPrivate) {
  QTemporaryDir runtime;
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  // PrepareTempFolder works below this variable, so pointing it at a fresh folder keeps the test
  // away from the user's real one.
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  EXPECT_TRUE(PrepareTempFolder());
  EXPECT_TRUE(QFileInfo(runtime.filePath(QStringLiteral("Kestrin 8"))).isDir());
  // Someone put a link where the folder belongs.
  QDir(runtime.filePath(QStringLiteral("Kestrin 8"))).removeRecursively();
  QTemporaryDir elsewhere;
  // The link can only be made once the folder of that name is gone. It is refused even though it
  // leads to a real folder of the same user.
  ASSERT_TRUE(QFile::link(elsewhere.path(), runtime.filePath(QStringLiteral("Kestrin 8"))));
  EXPECT_FALSE(PrepareTempFolder());
  qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
}  // namespace Kestrin
