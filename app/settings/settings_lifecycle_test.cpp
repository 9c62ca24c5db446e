#include "settings/settings_lifecycle.h"

#include <unistd.h>

#include <QDateTime>
#include <QFileInfo>

#include "base/file_locations.h"
#include "settings/settings_file.h"
#include "settings/settings_registration.h"
#include "settings/settings_test_fixture.h"
#include "startup/program_entry.h"

namespace Kestrin {
namespace {

using SettingsLifecycleTest = SettingsTest;

TEST_F(SettingsLifecycleTest, TheProgramLoadsItsSettingsAtStartAndSavesThemAtExit) {
  if (QCoreApplication::instance() != nullptr)
    GTEST_SKIP() << "the run makes its own application object; run this test on its own";
  // The settings file is a link into a folder of the user's own, with temporaries that killed
  // saves left beside the link and beside its target.
  const QString target = home_.path() + "/dotfiles/settings.json";
  WriteFile(target,
            "{\"Options\": {\"UserName\": \"loaded\", \"RecentFilesCount\": 3}, "
            "\"Tips\": {\"Welcome\": false}}");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
  ASSERT_TRUE(QFile::link(target, SettingsFile()));
  struct Leftover {
    QString file;
    bool removed;
  };
  const Leftover leftovers[] = {
      {SettingsFile() + ".a1B2c3", true}, {target + ".Zz9Yy8", true},
      {target + ".bad", false},           {target + ".a1B2c3d", false},
      {target + ".a1-2c3", false},        {home_.path() + "/dotfiles/other.json.a1B2c3", false},
  };
  for (const Leftover& leftover : leftovers) {
    WriteFile(leftover.file, "{");
    QFile file(leftover.file);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
  }
  qputenv("XDG_RUNTIME_DIR", home_.path().toUtf8());
  // The run starts the browser engine, which as root runs only without its sandbox.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  char program[] = "kestrin";
  char* argv[] = {program, nullptr};
  int argc = 1;
  ProgramRegistry registry;
  RegisterSettings(registry);
  EXPECT_EQ(RunProgram(argc, argv, registry), 0);

  EXPECT_EQ(GetOptions(), nullptr);
  EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_DICTIONARIES_PATH"), GetDictionariesFolder());
  const auto root = ParseJsonText(QString::fromUtf8(ReadFile(SettingsFile())));
  const auto options = JsonObjectPtr(CoreJsonGetObject(*root, QString::fromUtf16(kOptionsSection)));
  EXPECT_EQ(CoreJsonGetString(*options, "UserName", ""), "loaded");
  EXPECT_EQ(CoreJsonGetInt(*options, "RecentFilesCount", 0), 3);
  // Saved in full at exit.
  EXPECT_TRUE(CoreJsonHasKey(*options, "WebSiteTemplate"));
  EXPECT_TRUE(CoreJsonHasKey(*root, "Tips"));

  EXPECT_EQ(QFileInfo(SettingsFile()).symLinkTarget(), target);
  for (const Leftover& leftover : leftovers)
    EXPECT_EQ(QFileInfo::exists(leftover.file), !leftover.removed) << leftover.file.toStdString();
  // The notebooks folder the settings name was made.
  EXPECT_TRUE(QFileInfo(GetDefaultDocumentsFolder()).isDir());
}

}  // namespace
}  // namespace Kestrin
