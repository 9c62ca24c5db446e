#include "settings/settings_lifecycle.h"

#include <unistd.h>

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
  WriteFile(SettingsFile(),
            "{\"Options\": {\"UserName\": \"loaded\", \"RecentFilesCount\": 3}, "
            "\"Tips\": {\"Welcome\": false}}");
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
}

}  // namespace
}  // namespace Kestrin
