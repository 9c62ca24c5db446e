#include "base/file_names.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/launcher.h"
#include "platform/desktop_launcher.h"

namespace Kestrin {
namespace {

TEST(FileNamesTest, KindsOfFiles) {
  EXPECT_TRUE(IsNotebookFileName(QStringLiteral("/x/My Notes.KNB")));
  EXPECT_TRUE(IsMarkdownFileName(QStringLiteral("readme.Mdown")));
  EXPECT_TRUE(IsHtmlFileName(QStringLiteral("a.htm")));
  EXPECT_TRUE(IsLegacyFileName(QStringLiteral("old.kib")));
  EXPECT_FALSE(IsRtfFileName(QStringLiteral("rtf")));
  EXPECT_TRUE(IsBackupFileName(QStringLiteral("n.kbk")));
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
  EXPECT_FALSE(FileExtensionInList(QStringLiteral("noext"), QStringLiteral(".txt;;.md")));
  EXPECT_TRUE(FileExtensionInList(QStringLiteral("a.MD"), QStringLiteral(".txt;.md")));
  EXPECT_FALSE(AllNotebookFileNames({}));
  EXPECT_TRUE(AllNotebookFileNames({QStringLiteral("a.knb"), QStringLiteral("b.KNB")}));
  EXPECT_FALSE(AllNotebookFileNames({QStringLiteral("a.knb"), QStringLiteral("b.txt")}));
  EXPECT_EQ(GetFileTitle(QStringLiteral("/x/y/Report.final.docx"), false), QStringLiteral("Report.final"));
  EXPECT_EQ(GetFileTitle(QString(70, u'a') + QStringLiteral(".txt"), true).size(), 66);
  EXPECT_EQ(GetBaseFileTitle(QStringLiteral("/b/Notes (2024-03-05 10.00).kbk")), QStringLiteral("Notes"));
  EXPECT_EQ(GetBaseFileTitle(QStringLiteral("/b/Notes.kbk")), QStringLiteral("Notes"));
  EXPECT_EQ(GetExportFilesFolderName(QStringLiteral("/e/Page.html")), QStringLiteral("Page_files/"));
}

class RecordingLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    opened.append(url.toString());
    return true;
  }
  bool OpenWith(const QString& filePath) override {
    chosen.append(filePath);
    return true;
  }
  bool Confirm(const QString& question) override {
    questions.append(question);
    return answer;
  }
  QStringList opened, chosen, questions;
  bool answer = false;
};

class LauncherTest : public testing::Test {
 protected:
  void SetUp() override { SetDesktopLauncher(&launcher); }
  void TearDown() override { SetDesktopLauncher(nullptr); }
  RecordingLauncher launcher;
};

TEST_F(LauncherTest, AddressesGetTheirSchemes) {
  OpenUrlAddingScheme(QStringLiteral("  www.example.com/a "));
  OpenUrlAddingScheme(QStringLiteral("mailto:a@b.example"));
  OpenMailAddress(QStringLiteral("a@b.example"));
  OpenMailAddress(QStringLiteral("MAILTO:c@d.example"));
  ShellExecuteFile(QStringLiteral("  "), QStringLiteral("open"));
  EXPECT_EQ(launcher.opened,
            (QStringList{QStringLiteral("http://www.example.com/a"), QStringLiteral("mailto:a@b.example"),
                         QStringLiteral("mailto:a@b.example"), QStringLiteral("mailto:c@d.example")}));
}

TEST_F(LauncherTest, FilesOpenAsFileUrlsAndProgramsAskFirst) {
  QTemporaryDir dir;
  for (const char* name : {"doc.txt", "install.sh"}) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ShellExecuteFile(dir.filePath(QStringLiteral("sub/../doc.txt")), QStringLiteral("open"));
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("doc.txt"))).toString());

  OpenWithShell(dir.filePath(QStringLiteral("install.sh")));
  EXPECT_EQ(launcher.questions.size(), 1);
  EXPECT_EQ(launcher.opened.size(), 1);  // refused
  launcher.answer = true;
  OpenWithShell(QUrl::fromLocalFile(dir.filePath(QStringLiteral("install.sh"))).toString());
  EXPECT_EQ(launcher.opened.size(), 2);

  OpenWithDialog(dir.filePath(QStringLiteral("doc.txt")));
  EXPECT_EQ(launcher.chosen, QStringList{dir.filePath(QStringLiteral("doc.txt"))});
}

TEST_F(LauncherTest, TrackedAddresses) {
  EXPECT_EQ(MakeTrackedWebUrl(QStringLiteral("https://w.example/p"), QStringLiteral("help")),
            QStringLiteral("https://w.example/p?utm_source=ostrane&utm_medium=kestrin&utm_content=help"
                           "&utm_campaign=kestrin8"));
  EXPECT_TRUE(MakeTrackedWebUrl(QStringLiteral("https://w.example/p?x=1"), QStringLiteral("t"))
                  .startsWith(QStringLiteral("https://w.example/p?x=1&utm_source=")));
  OpenHelpTopic(QStringLiteral("options"));
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_TRUE(launcher.opened[0].endsWith(QStringLiteral("&utm_campaign=kestrin8#options")));
}

}  // namespace
}  // namespace Kestrin
