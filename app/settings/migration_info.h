// Taking over an older installation at a user's first start: version 7 (its configuration
// below the configuration home) or an older portable installation (a folder the user names).
// The settings of versions 5 and 6 lived in a registry this system does not have, so those
// sources never occur here. The source is the options' run-time migration source; callers pass
// it in.
#pragma once

#include <QString>
#include <functional>

namespace Kestrin {

struct MigrationInfo {
  QString source;  // empty, ":kestrin7:" or a portable installation folder
  QString themeMode = QStringLiteral("SystemMode");
  bool importLegacyTopics = false;
};

bool HasMigrationSource(const QString& source);
bool MigratedFromVersion7(const QString& source);
bool MigratedFromVersion6(const QString& source);
bool MigratedFromVersion5(const QString& source);
bool IsRegistryMigrationSource(const QString& source);
// True for the version 7 marker as well: test MigratedFromVersion7 first.
bool IsFolderMigrationSource(const QString& source);
QString GetMigrationSourceFolder(const QString& source);
QString GetMigrationSourceConfigurationFolder(const QString& source);

QString GetVersion7ConfigurationFolder();
QString GetVersion7BrowserFolder();
QString GetVersion7SettingsFile();
bool HasVersion7Settings();
bool HasVersion6RegistrySettings();
bool HasVersion5RegistrySettings();
// Neither "settings.json" nor "options.ini" is in the user configuration folder.
bool ShouldOfferMigration();

// Which older installations left settings behind.
struct OlderSettingsProbe {
  bool version7 = false;
  bool version6 = false;
  bool version5 = false;
};
OlderSettingsProbe ProbeOlderSettings();

// Asks the user what to take over; the folder that owns the dialog has one (AskMigrationInfo).
using MigrationChooser = std::function<MigrationInfo(const OlderSettingsProbe& probe)>;

// The chooser is only asked for the settings of versions 5 and 6; without them (always, here)
// or without a chooser nothing is taken over and no dialog is shown.
MigrationInfo GetMigrationInfo(const MigrationChooser& chooser);
// Copies and mirrors the older installation's files into the current folders, never replacing
// a file that exists; with no source (every later start) it does nothing.
void MigrateOlderVersionFiles(const QString& source);

}  // namespace Kestrin
