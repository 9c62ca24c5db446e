#include "settings/migration_info.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/file_locations.h"
#include "base/test_files.h"

namespace Kestrin {
namespace {

class MigrationTest : public testing::Test {
 protected:
  void SetUp() override {
    savedHome_ = qgetenv("HOME");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) qunsetenv(name);
    qputenv("HOME", home_.path().toUtf8());
    InitializeAppFolders(program_.path());
  }
  void TearDown() override {
    qputenv("HOME", savedHome_);
    InitializeAppFolders(QDir::currentPath());
  }
  QTemporaryDir home_, program_;
  QByteArray savedHome_;
};

TEST_F(MigrationTest, SourcesAndTheirTests) {
  EXPECT_TRUE(IsFolderMigrationSource(QStringLiteral(":kestrin7:")));
  EXPECT_FALSE(IsFolderMigrationSource(QStringLiteral(":kestrin6:")));
  EXPECT_TRUE(IsRegistryMigrationSource(QStringLiteral(":kestrin5:")));
  EXPECT_FALSE(IsFolderMigrationSource(QString()));
  EXPECT_EQ(GetMigrationSourceConfigurationFolder(QStringLiteral("/old")),
            QStringLiteral("/old/Configuration/"));

  // Only version 7 settings: nothing is offered and nothing taken over.
  Write(GetVersion7SettingsFile(), "{}");
  EXPECT_TRUE(HasVersion7Settings());
  EXPECT_TRUE(ShouldOfferMigration());
  const MigrationInfo info = GetMigrationInfo([](const OlderSettingsProbe&) {
    ADD_FAILURE() << "asked without settings of versions 5 or 6";
    return MigrationInfo{};
  });
  EXPECT_TRUE(info.source.isEmpty());
  EXPECT_EQ(info.themeMode, QStringLiteral("SystemMode"));
  MigrateOlderVersionFiles(info.source);
  EXPECT_FALSE(QFile::exists(GetSettingsJsonFile()));
}

TEST_F(MigrationTest, Version7FilesAreCopiedWithoutReplacingAny) {
  const QString old = GetVersion7ConfigurationFolder();
  Write(old + QStringLiteral("settings.json"), "{\"old\":1}");
  Write(old + QStringLiteral("session.json"), "old session");
  Write(old + QStringLiteral("Templates/a.knb"), "template");
  Write(GetVersion7BrowserFolder() + QStringLiteral("Custom Dictionary.txt"), "word");
  Write(GetCustomShortcutsFile(), "current");
  Write(old + QStringLiteral("custom_shortcuts.dat"), "older");

  MigrateOlderVersionFiles(QStringLiteral(":kestrin7:"));
  EXPECT_EQ(Read(GetSettingsJsonFile()), QByteArray("{\"old\":1}"));
  EXPECT_EQ(Read(GetSessionJsonFile()), QByteArray("old session"));
  EXPECT_EQ(Read(GetTemplatesFolder() + QStringLiteral("/a.knb")), QByteArray("template"));
  EXPECT_EQ(Read(GetCustomDictionaryFile()), QByteArray("word"));
  EXPECT_EQ(Read(GetCustomShortcutsFile()), QByteArray("current"));
  EXPECT_FALSE(ShouldOfferMigration());

  // A later start has no source: a deleted template stays deleted.
  QFile::remove(GetTemplatesFolder() + QStringLiteral("/a.knb"));
  MigrateOlderVersionFiles(QString());
  EXPECT_FALSE(QFile::exists(GetTemplatesFolder() + QStringLiteral("/a.knb")));
}

TEST_F(MigrationTest, APortableFolderSourceCopiesItsConfiguration) {
  QTemporaryDir portable;
  Write(portable.filePath(QStringLiteral("Configuration/settings.json")), "{\"portable\":1}");
  Write(portable.filePath(QStringLiteral("Configuration/session.json")), "not taken");
  MigrateOlderVersionFiles(portable.path());
  EXPECT_EQ(Read(GetSettingsJsonFile()), QByteArray("{\"portable\":1}"));
  EXPECT_FALSE(QFile::exists(GetSessionJsonFile()));
  MigrateOlderVersionFiles(portable.filePath(QStringLiteral("missing")));  // nothing to copy
}

}  // namespace
}  // namespace Kestrin
