/*
 * Checks how FileInfo splits a path into its parts and what it reports about files on disk. The
 * first test is a table of paths that need not exist, since the parts come from the text alone.
 * The second builds a real file, a link to it and a missing path in a temporary folder, and asks
 * for existence, size and times.
 */
#include "import/files/file_info.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "base/exceptions.h"

namespace Kestrin {
namespace {

TEST(FileInfoTest, SplitsThePathIntoFolderNameAndExtension) {
  struct Case {
    const char* path;
    const char* name;
    const char* withoutExtension;
    const char* extensionWithDot;
    const char* extension;
    const char* withoutQuery;
    const char* directory;
  };
  // The rows follow the fields of Case. The extension starts at the last dot, so
  // "report.final.docx" gives "report.final" and ".docx". The form without a query is cut at the
  // first '?' or '#', whichever comes first: "png#a?b" and "png?size=2#top" both give "png".
  const Case cases[] = {
      {"/home/u/Notes/report.final.docx", "report.final.docx", "report.final", ".docx", "docx",
       "docx", "/home/u/Notes/"},
      {"/tmp/README", "README", "README", "", "", "", "/tmp/"},
      {"picture.png?size=2#top", "picture.png?size=2#top", "picture", ".png?size=2#top",
       "png?size=2#top", "png", ""},
      {"pics/picture.png#a?b", "picture.png#a?b", "picture", ".png#a?b", "png#a?b", "png", "pics/"},
      {"/tmp/ends.", "ends.", "ends", ".", "", "", "/tmp/"},
      // A drive colon and backslashes are characters of the name on this system.
      {"C:\\Notes\\a.txt", "C:\\Notes\\a.txt", "C:\\Notes\\a", ".txt", "txt", "txt", ""},
      {"/tmp/folder.d/", "", "", "", "", "", "/tmp/folder.d/"},
  };
  for (const Case& c : cases) {
    const FileInfo info(QString::fromUtf8(c.path));
    SCOPED_TRACE(c.path);
    EXPECT_EQ(info.GetName(), QString::fromUtf8(c.name));
    EXPECT_EQ(info.GetNameWithoutExtension(), QString::fromUtf8(c.withoutExtension));
    EXPECT_EQ(info.GetExtensionWithDot(), QString::fromUtf8(c.extensionWithDot));
    EXPECT_EQ(info.GetExtension(), QString::fromUtf8(c.extension));
    EXPECT_EQ(info.GetExtensionWithoutQuery(), QString::fromUtf8(c.withoutQuery));
    EXPECT_EQ(info.GetDirectory(), QString::fromUtf8(c.directory));
  }
}

TEST(FileInfoTest, ReadsSizeAndTimesOfFilesAndRefusesFoldersAndMissingFiles) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("a.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("hello");
  file.close();
  // A time years back, so a modification time taken from the moment of writing cannot pass for it.
  const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7));
  // Setting a file time needs an open file. ReadWrite keeps the five bytes, where WriteOnly would
  // empty the file.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  file.close();
  const QString link = folder.filePath(QStringLiteral("link.txt"));
  ASSERT_TRUE(QFile::link(path, link));

  const FileInfo info(path);
  EXPECT_TRUE(info.Exists());
  EXPECT_TRUE(FileInfo(link).Exists());
  EXPECT_EQ(info.GetSize(), 5);
  EXPECT_EQ(info.GetModificationTime(), DateTime::FromQDateTime(stamp));
  // Made just now, whether the file system keeps a birth time or only the later mtime stands in.
  const QDateTime created = info.GetCreationTime().ToQDateTime();
  EXPECT_TRUE(created == stamp || std::abs(created.secsTo(QDateTime::currentDateTime())) < 3600)
      << created.toString(Qt::ISODate).toStdString();

  // The folder itself is on the disk and still counts as absent. The getters have to raise rather
  // than give a zero size or an empty time.
  for (const QString& missing : {folder.path(), folder.filePath(QStringLiteral("none.txt"))}) {
    const FileInfo absent(missing);
    EXPECT_FALSE(absent.Exists());
    EXPECT_THROW(absent.GetSize(), FileNotFoundException);
    EXPECT_THROW(absent.GetCreationTime(), FileNotFoundException);
    EXPECT_THROW(absent.GetModificationTime(), FileNotFoundException);
  }
}

}  // namespace
}  // namespace Kestrin
