/*
 * Checks the shortcut conversions by exact value, the system facts only for being non-empty, and
 * the launcher writer by reading back the file it wrote in a temporary folder.
 */
#include "widgets/system_utils.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace Kestrin {
namespace {

TEST(SystemUtilsTest, ShortcutsAndSystemFacts) {
  EXPECT_EQ(ShortCutToHotKeyModifiers(ShortCut::Make('K', true, true, false)), 6);
  EXPECT_EQ(ShortCutToHotKeyModifiers(ShortCut::Make(0x73, false, false, true)), 1);
  EXPECT_EQ(ShortCutToHotKeyModifiers(ShortCut()), 0);
  EXPECT_EQ(ShortCutToVirtualKey(ShortCut::Make('K', true, true, false)), 'K');
  // The values differ between machines, so only their presence is tested; the login name needs a
  // password entry for the user running the test.
  EXPECT_FALSE(GetOperatingSystemName().isEmpty());
  EXPECT_FALSE(GetOperatingSystemVersion().isEmpty());
  EXPECT_FALSE(GetLocalComputerName().isEmpty());
  EXPECT_FALSE(GetUserLoginName().isEmpty());
  EXPECT_FALSE(GetUserLocaleName().isEmpty());
  EXPECT_FALSE(IsRunningOnWine());
}

TEST(SystemUtilsTest, Launchers) {
  QTemporaryDir dir;
  const QString launcher = dir.filePath(QStringLiteral("Kestrin.desktop"));
  ASSERT_TRUE(CreateShellLink(QStringLiteral("/opt/kestrin/bin/kestrin"),
                              {QStringLiteral("/m"), QStringLiteral("My $HOME `x`")}, launcher));
  QFile written(launcher);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray entry = written.readAll();
  // The last argument has spaces, so it is quoted and its dollar and backticks escaped; the plain
  // ones stay bare.
  EXPECT_TRUE(entry.contains("Exec=/opt/kestrin/bin/kestrin /m \"My \\$HOME \\`x\\`\"\n"))
      << entry.constData();
  EXPECT_TRUE(entry.contains("Name=kestrin\n"));
}

}  // namespace
}  // namespace Kestrin
