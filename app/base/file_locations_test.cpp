/*
 * Checks the paths the application works out for its settings, backups, runtime files and shipped
 * files. The tests put what they need on disk, call InitializeAppFolders with a program folder,
 * then compare the getters with literal paths. Environment variables and the folder given to
 * InitializeAppFolders outlive a single test, so the fixture saves the variables first, restores
 * them afterwards and then points the application away from the temporary program folder.
 */
#include "base/file_locations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/exceptions.h"

namespace Kestrin {
namespace {

// A temporary home without XDG overrides, and a program folder of its own.
class FileLocationsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The flag is kept beside the value because qgetenv returns an empty array both for an unset
    // variable and for one set to nothing.
    for (const char* name : kVariables)
      saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    // With the XDG variables gone, the defaults below HOME apply, whatever the desktop running the
    // tests has set.
    for (const char* name : kVariables) qunsetenv(name);
    qputenv("HOME", home_.path().toUtf8());
    // The runtime folder is only named here; the fixture does not create it.
    qputenv("XDG_RUNTIME_DIR", (home_.path() + QStringLiteral("/run")).toUtf8());
    QDir(program_.path()).mkpath(QStringLiteral("."));
  }
  void TearDown() override {
    for (const auto& [name, value, wasSet] : saved_) {
      if (wasSet)
        qputenv(name, value);
      else
        qunsetenv(name);
    }
    // The temporary folders are deleted when the fixture is destroyed, after this method, so the
    // application must no longer refer to them by then.
    InitializeAppFolders(QDir::currentPath());
  }
  // The path is simply appended, so it has to begin with a slash: Home("/run") lies inside the
  // temporary home.
  QString Home(const char* path) const { return home_.path() + QString::fromUtf8(path); }
  QString Program(const char* path) const { return program_.path() + QString::fromUtf8(path); }

  // Only these variables are saved and restored; a test that changes another one has to add it
  // here.
  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                               "XDG_RUNTIME_DIR"};
  struct Saved {
    const char* name;
    QByteArray value;
    bool wasSet;
  };
  std::vector<Saved> saved_;
  QTemporaryDir home_;
  QTemporaryDir program_;
};

TEST_F(FileLocationsTest, NormalInstallationFollowsTheDesktopFolders) {
  InitializeAppFolders(program_.path());
  EXPECT_FALSE(IsPortable());
  // The getters run while this array is built, so their results belong to the environment made by
  // SetUp and not to the changes further down.
  const std::pair<QString, QString> cases[] = {
      {GetProgramFolder(), Program("/")},
      {GetSettingsJsonFile(), Home("/.config/Kestrin 8/settings.json")},
      {GetCustomShortcutsFile(), Home("/.config/Kestrin 8/custom_shortcuts.dat")},
      {GetDictionariesFolder(), Home("/.config/Kestrin 8/Browser/Dictionaries")},
      {GetBackupFolder(), Home("/.local/share/Kestrin 8/Backup")},
      {GetCustomDictionaryFile(), Home("/.local/share/Kestrin 8/Browser/Custom Dictionary.txt")},
      {GetInstallationIdFile(), Home("/.local/share/Kestrin 8/installation.id")},
      {GetEditAttachmentsFolder(), Home("/run/Kestrin 8/Edit Attachments")},
      {GetClipboardResourcesFolder(), Home("/run/Kestrin 8 Clipboard Resources/")},
      {GetDefaultNotebookFile(), Home("/Documents/Kestrin Notebooks/Unfiled Notes.knb")},
      {GetProgramConfigurationFolder(), Program("/Configuration")},
      {GetDefaultReminderSoundFile(), Program("/Configuration/Sounds/reminder.wav")},
      {GetChromeClipperManifestFile(), Program("/ClipperRelayChromeManifest.json")},
      {GetLegacyCustomShortcutsFile(), Home("/.config/Ostrane/Kestrin/4/custom_shortcuts.dat")},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);

  // The variable changes without a second InitializeAppFolders, so the getter has to follow the
  // environment as it is at the time of the call.
  qputenv("XDG_CONFIG_HOME", Home("/cfg").toUtf8());
  EXPECT_EQ(GetSettingsJsonFile(), Home("/cfg/Kestrin 8/settings.json"));
  qunsetenv("XDG_RUNTIME_DIR");
  // Without a runtime folder the system's temporary folder takes over; only the start of the name
  // is compared.
  EXPECT_TRUE(GetAppFolder(AppFolderKind::Temporary)
                  .startsWith(QDir::tempPath() + QStringLiteral("/kestrin-")));
  // 4 stands for no known folder kind, and such a number has to raise instead of giving some path.
  EXPECT_THROW(GetAppFolder(4), NotImplementedException);
}

TEST_F(FileLocationsTest, PortableInstallationKeepsItsDataBesideTheProgram) {
  // An empty file with this name switches to portable mode, and it must exist before
  // InitializeAppFolders is called.
  QFile marker(Program("/portable"));
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  InitializeAppFolders(program_.path());
  EXPECT_TRUE(IsPortable());
  // Temporary files and the old shortcuts file stay in the home even for a portable copy; the
  // other paths move below the program folder.
  const std::pair<QString, QString> cases[] = {
      {GetSettingsJsonFile(), Program("/Configuration/settings.json")},
      {GetBackupFolder(), Program("/Configuration/Backup")},
      {GetBrowserUserDataFolder(), Program("/Configuration/Browser")},
      {GetInstallationIdFile(), Program("/Configuration/installation.id")},
      {GetTempImportFolder(), Home("/run/Kestrin 8/Import")},
      {GetDefaultNotebookFile(), Program("/Kestrin Notebooks/Unfiled Notes.knb")},
      {GetLegacyCustomShortcutsFile(), Home("/.config/Ostrane/Kestrin/4/custom_shortcuts.dat")},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST_F(FileLocationsTest, ShippedFilesLieBesideTheProgramOrInTheInstallationsFolders) {
  // An installation's layout below the program folder's parent, as the build installs it.
  for (const char* file :
       {"/libexec/kestrin/KestrinCefHost", "/share/kestrin/Kestrin.rsp",
        "/share/doc/kestrin/Credits.html", "/share/kestrin/Beside.txt", "/bin/Beside.txt"}) {
    QDir().mkpath(QFileInfo(Program(file)).path());
    QFile shipped(Program(file));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
  }
  // The program folder is the "bin" below the temporary root, so "libexec" and "share" are found
  // through its parent.
  InitializeAppFolders(Program("/bin"));
  struct Case {
    const char* name;
    ShippedFolder folder;
    const char* expected;
  };
  // "Beside.txt" exists in both places and the one beside the program wins. "Missing.txt" exists
  // in neither, and the path beside the program is still returned.
  const Case cases[] = {
      {"KestrinCefHost", ShippedFolder::Helpers, "/libexec/kestrin/KestrinCefHost"},
      {"Kestrin.rsp", ShippedFolder::Data, "/share/kestrin/Kestrin.rsp"},
      {"Credits.html", ShippedFolder::Documents, "/share/doc/kestrin/Credits.html"},
      // Not where the other kind lies.
      {"Kestrin.rsp", ShippedFolder::Helpers, "/bin/Kestrin.rsp"},
      {"Credits.html", ShippedFolder::Data, "/bin/Credits.html"},
      // A build tree or a portable copy keeps them beside the program.
      {"Beside.txt", ShippedFolder::Data, "/bin/Beside.txt"},
      {"Missing.txt", ShippedFolder::Data, "/bin/Missing.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetShippedFilePath(c.name, c.folder), Program(c.expected)) << c.name;
}

}  // namespace
}  // namespace Kestrin
