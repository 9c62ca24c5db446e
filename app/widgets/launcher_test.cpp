/*
 * Runs the launcher functions against a recording launcher, so nothing is really opened and the
 * tests can read back what would have been handed to the desktop. Opened addresses, questions
 * asked and files offered for a choice of application are recorded apart, and a settable answer
 * stands for the user's reply. The lists grow through a test, so each count includes the steps
 * before it.
 */
#include "widgets/launcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "base/program_registry.h"
#include "widgets/recording_launcher_test_support.h"

namespace Kestrin {
namespace {

// The run's launcher is the last one added; without any it is the desktop's.
TEST(LauncherTest, TheRegistrysLastLauncherIsTheRunsOne) {
  ProgramRegistry registry;
  EXPECT_EQ(&DesktopLauncherOf(registry), &SystemDesktopLauncher());
  RecordingLauncher first;
  RecordingLauncher second;
  // The desktop's launcher is registered first to show that being the default gives it no
  // precedence over a later one.
  registry.Add(DesktopLauncherItem{&SystemDesktopLauncher()});
  registry.Add(DesktopLauncherItem{&first});
  EXPECT_EQ(&DesktopLauncherOf(registry), &first);
  registry.Add(DesktopLauncherItem{&second});
  // The newest item carries no launcher, so the search has to go past it to second.
  registry.Add(DesktopLauncherItem{});
  EXPECT_EQ(&DesktopLauncherOf(registry), &second);
}

TEST(LauncherTest, AddressesGetTheirSchemes) {
  RecordingLauncher launcher;
  OpenUrlAddingScheme(QStringLiteral("  www.example.com/a "), launcher);
  OpenUrlAddingScheme(QStringLiteral("mailto:a@b.example"), launcher);
  OpenMailAddress(QStringLiteral("a@b.example"), launcher);
  OpenMailAddress(QStringLiteral("MAILTO:c@d.example"), launcher);
  // Leaves no entry, which is why five calls give four addresses below.
  ShellExecuteFile(QStringLiteral("  "), QStringLiteral("open"), launcher);
  // The last address was given with "MAILTO:"; QUrl writes schemes in lower case.
  EXPECT_EQ(
      launcher.opened,
      (QStringList{QStringLiteral("http://www.example.com/a"), QStringLiteral("mailto:a@b.example"),
                   QStringLiteral("mailto:a@b.example"), QStringLiteral("mailto:c@d.example")}));
}

TEST(LauncherTest, FilesOpenAsFileUrlsAndProgramsAskFirst) {
  RecordingLauncher launcher;
  QTemporaryDir dir;
  for (const char* name : {"doc.txt", "install.sh"}) {
    QFile file(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The directory "sub" does not exist: ".." is resolved in the text of the path, without looking
  // at the disk.
  ShellExecuteFile(dir.filePath(QStringLiteral("sub/../doc.txt")), QStringLiteral("open"),
                   launcher);
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_EQ(launcher.opened[0],
            QUrl::fromLocalFile(dir.filePath(QStringLiteral("doc.txt"))).toString());

  OpenWithShell(dir.filePath(QStringLiteral("install.sh")), launcher);
  // One question in all also shows that doc.txt was opened without asking.
  EXPECT_EQ(launcher.questions.size(), 1);
  EXPECT_EQ(launcher.opened.size(), 1);  // refused
  launcher.answer = true;
  // The program is passed as a file URL this time, which must lead to the same path and, with the
  // answer now yes, to a second opening.
  OpenWithShell(QUrl::fromLocalFile(dir.filePath(QStringLiteral("install.sh"))).toString(),
                launcher);
  EXPECT_EQ(launcher.opened.size(), 2);

  OpenWithDialog(dir.filePath(QStringLiteral("doc.txt")), launcher);
  // Choosing an application gets the plain absolute path, not a file URL as in opening.
  EXPECT_EQ(launcher.chosen, QStringList{dir.filePath(QStringLiteral("doc.txt"))});
}

TEST(LauncherTest, TrackedAddresses) {
  RecordingLauncher launcher;
  EXPECT_EQ(
      MakeTrackedWebUrl(QStringLiteral("https://w.example/p"), QStringLiteral("help")),
      QStringLiteral("https://w.example/p?utm_source=ostrane&utm_medium=kestrin&utm_content=help"
                     "&utm_campaign=kestrin8"));
  // Just the start is compared: the point is that the existing query is continued with "&" and not
  // begun again with "?".
  EXPECT_TRUE(MakeTrackedWebUrl(QStringLiteral("https://w.example/p?x=1"), QStringLiteral("t"))
                  .startsWith(QStringLiteral("https://w.example/p?x=1&utm_source=")));
  OpenHelpTopic(QStringLiteral("options"), launcher);
  ASSERT_EQ(launcher.opened.size(), 1);
  // The topic comes last, behind the complete tracking query.
  EXPECT_TRUE(launcher.opened[0].endsWith(QStringLiteral("&utm_campaign=kestrin8#options")));
}

}  // namespace
}  // namespace Kestrin
