/*
 * Tells from a source text which older installation is meant, builds the paths of its files and
 * brings them into the current folders. The source is either a version marker or a folder path, so
 * the marker tests have to come before any use as a path. GetMigrationInfo obtains the choice, and
 * MigrateOlderVersionFiles acts on the source it is given.
 */
#include "settings/migration_info.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"

namespace Kestrin {
namespace {

// Adds a slash only where none ends the text; an empty text becomes "/", the root folder, so an
// empty source has to be ruled out before a path is built.
QString Slash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

constexpr QStringView kVersion7FolderName = u"Kestrin 7";

}  // namespace

bool HasMigrationSource(const QString& source) { return !source.isEmpty(); }
bool MigratedFromVersion7(const QString& source) { return source == Version7MigrationMarker; }
bool MigratedFromVersion6(const QString& source) { return source == Version6MigrationMarker; }
bool MigratedFromVersion5(const QString& source) { return source == Version5MigrationMarker; }

bool IsRegistryMigrationSource(const QString& source) {
  return MigratedFromVersion6(source) || MigratedFromVersion5(source);
}

// Any text that is neither empty nor a version 5 or 6 marker counts as a folder; whether it exists
// is not tested.
bool IsFolderMigrationSource(const QString& source) {
  return HasMigrationSource(source) && !IsRegistryMigrationSource(source);
}

QString GetMigrationSourceFolder(const QString& source) { return Slash(source); }

QString GetMigrationSourceConfigurationFolder(const QString& source) {
  return GetMigrationSourceFolder(source) + ConfigurationFolderName.toString() + u'/';
}

// The generic location is used because the application-specific one would add the running
// program's own name to the path.
QString GetVersion7ConfigurationFolder() {
  return Slash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
         kVersion7FolderName.toString() + u'/';
}

QString GetVersion7BrowserFolder() {
  return Slash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
         kVersion7FolderName.toString() + QStringLiteral("/Browser/");
}

QString GetVersion7SettingsFile() {
  return GetVersion7ConfigurationFolder() + SettingsFileName.toString();
}

bool HasVersion7Settings() {
  const QString folder = GetVersion7ConfigurationFolder();
  return QFileInfo::exists(folder + LegacyOptionsFileName.toString()) ||
         QFileInfo::exists(folder + SettingsFileName.toString());
}

bool HasVersion6RegistrySettings() { return false; }

bool HasVersion5RegistrySettings() { return false; }

bool ShouldOfferMigration() {
  return !QFileInfo::exists(GetSettingsJsonFile()) && !QFileInfo::exists(GetOptionsIniFile());
}

// The values are matched to the fields by position (7, 6, 5); as all are bool, a swapped order
// would still compile.
OlderSettingsProbe ProbeOlderSettings() {
  return {HasVersion7Settings(), HasVersion6RegistrySettings(), HasVersion5RegistrySettings()};
}

MigrationInfo GetMigrationInfo(const MigrationChooser& chooser) {
  // The choice is offered only when versions 5 or 6 left settings, which never happens here.
  const OlderSettingsProbe probe = ProbeOlderSettings();
  // Calling an empty std::function throws, hence the test of chooser. The default result has an
  // empty source, for which MigrateOlderVersionFiles returns at once.
  if ((!probe.version6 && !probe.version5) || !chooser) return MigrationInfo{};
  return chooser(probe);
}

void MigrateOlderVersionFiles(const QString& source) {
  if (!IsFolderMigrationSource(source)) return;
  const bool version7 = MigratedFromVersion7(source);
  // The version 7 marker is no path, so its folder comes from the system's configuration location.
  const QString from =
      version7 ? GetVersion7ConfigurationFolder() : GetMigrationSourceConfigurationFolder(source);
  // Version 7 keeps its browser data below the data location, not below from as a portable
  // installation does.
  const QString dictionary =
      version7 ? GetVersion7BrowserFolder() + QStringLiteral("Custom Dictionary.txt")
               : from + QStringLiteral("Browser/Custom Dictionary.txt");
  auto copy = [](const QString& file, const QString& target) {
    QDir().mkpath(QFileInfo(target).path());
    CopyFileNoOverwrite(file, target);
  };
  // A folder the older installation never had is skipped.
  auto mirror = [](const QString& folder, const QString& target) {
    if (QFileInfo(folder).isDir()) MirrorFolder(folder, target);
  };
  copy(dictionary, GetCustomDictionaryFile());
  copy(from + QStringLiteral("custom_shortcuts.dat"), GetCustomShortcutsFile());
  mirror(from + PluginsFolderName.toString(), GetPluginsFolder());
  if (version7) copy(from + WorkspaceFileName.toString(), GetSessionJsonFile());
  // Once this file is in place, ShouldOfferMigration returns false.
  copy(from + SettingsFileName.toString(), GetSettingsJsonFile());
  mirror(from + TemplatesFolderName.toString(), GetTemplatesFolder());
  if (version7)
    copy(from + ToolbarsFileName.toString(), GetUserConfigurationPath(ToolbarsFileName.toString()));
  mirror(from + WebSiteCustomizationsFolderName.toString(), GetWebSiteCustomizationsFolder());
}

}  // namespace Kestrin
