/*
 * Checks the questions about file names and the names derived from them, mostly on plain strings.
 * The exception is the execute permission, which needs a real file in a temporary folder.
 */
#include "base/file_names.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace Kestrin {
namespace {

TEST(FileNamesTest, KindsOfFiles) {
  EXPECT_TRUE(IsNotebookFileName(QStringLiteral("/x/My Notes.KNB")));
  EXPECT_TRUE(IsMarkdownFileName(QStringLiteral("readme.Mdown")));
  EXPECT_TRUE(IsHtmlFileName(QStringLiteral("a.htm")));
  EXPECT_TRUE(IsLegacyFileName(QStringLiteral("old.kib")));
  // Without a dot, "rtf" is the name itself and not an extension.
  EXPECT_FALSE(IsRtfFileName(QStringLiteral("rtf")));
  EXPECT_TRUE(IsBackupFileName(QStringLiteral("n.kbk")));
  // These names are decided by extension alone, so no such files have to exist.
  for (const char* name : {"setup.EXE", "run.sh", "app.desktop", "tool.AppImage"}) {
    EXPECT_TRUE(IsExecutableFileName(QString::fromUtf8(name))) << name;
  }
  EXPECT_FALSE(IsExecutableFileName(QStringLiteral("report.pdf")));

  QTemporaryDir dir;
  const QString script = dir.filePath(QStringLiteral("noextension"));
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n");
  file.close();
  // The "#!" line does not count; the same file becomes executable only through the permission set
  // next.
  EXPECT_FALSE(IsExecutableFileName(script));
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(IsExecutableFileName(script));
}

TEST(FileNamesTest, ValidityExtensionsAndTitles) {
  EXPECT_FALSE(IsValidFileName(QStringLiteral("   ")));
  EXPECT_FALSE(IsValidFileName(QStringLiteral("a:b")));
  EXPECT_TRUE(IsValidFileName(QStringLiteral("Notes 2024")));
  EXPECT_EQ(RemoveInvalidFileNameChars(QStringLiteral("a<b>|c?.txt")), QStringLiteral("abc.txt"));
  EXPECT_TRUE(HasFileExtension(QStringLiteral("a.KNB"), QStringLiteral("knb")));
  EXPECT_TRUE(HasFileExtension(QStringLiteral("a.knb"), QStringLiteral(".knb")));
  // The list holds an empty entry between the two semicolons, which must not match the missing
  // extension.
  EXPECT_FALSE(FileExtensionInList(QStringLiteral("noext"), QStringLiteral(".txt;;.md")));
  EXPECT_TRUE(FileExtensionInList(QStringLiteral("a.MD"), QStringLiteral(".txt;.md")));
  EXPECT_FALSE(AllNotebookFileNames({}));
  EXPECT_TRUE(AllNotebookFileNames({QStringLiteral("a.knb"), QStringLiteral("b.KNB")}));
  EXPECT_FALSE(AllNotebookFileNames({QStringLiteral("a.knb"), QStringLiteral("b.txt")}));
  EXPECT_EQ(GetFileTitle(QStringLiteral("/x/y/Report.final.docx"), false),
            QStringLiteral("Report.final"));
  // The limit of 64 is no upper bound for the result: 70 letters are expected to come back as 66
  // characters.
  EXPECT_EQ(GetFileTitle(QString(70, u'a') + QStringLiteral(".txt"), true).size(), 66);
  // Only the last dot starts the extension, so the one in "10.00" stays in the title until the
  // whole suffix is removed.
  EXPECT_EQ(GetBaseFileTitle(QStringLiteral("/b/Notes (2024-03-05 10.00).kbk")),
            QStringLiteral("Notes"));
  EXPECT_EQ(GetBaseFileTitle(QStringLiteral("/b/Notes.kbk")), QStringLiteral("Notes"));
  EXPECT_EQ(GetExportFilesFolderName(QStringLiteral("/e/Page.html")),
            QStringLiteral("Page_files/"));
}

}  // namespace
}  // namespace Kestrin
