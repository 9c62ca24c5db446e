#include "widgets/launcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "widgets/recording_launcher_test_support.h"

namespace Kestrin {
namespace {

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
  EXPECT_EQ(
      launcher.opened,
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
  EXPECT_EQ(launcher.opened[0],
            QUrl::fromLocalFile(dir.filePath(QStringLiteral("doc.txt"))).toString());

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
  EXPECT_EQ(
      MakeTrackedWebUrl(QStringLiteral("https://w.example/p"), QStringLiteral("help")),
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
