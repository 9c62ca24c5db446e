// The folders and files the settings work with. Normal runs follow the XDG folders of the user;
// a portable copy (a file "portable" beside the program) keeps everything in its own
// "Configuration" folder. Every folder ends with a delimiter unless its comment says otherwise.
#pragma once

#include <QString>

namespace Kestrin::SettingsLocations {

QString GetProgramFolder();
bool IsPortable();
// Lets a test stand in for the program's folder; the portable marker is looked for again.
void SetProgramFolderForTesting(const QString& folder);

// "$XDG_CONFIG_HOME/Kestrin 8/", or the program's "Configuration/" when portable.
QString GetUserConfigurationFolder();
// "$XDG_DATA_HOME/Kestrin 8/", or the program's "Configuration/" when portable.
QString GetLocalDataFolder();
// The user's documents folder, without a trailing delimiter.
QString GetMyDocumentsFolder();

QString GetSettingsJsonFile();
QString GetOptionsIniFile();
// The browser's dictionaries, without a trailing delimiter.
QString GetDictionariesFolder();
// The browser's profile data: its custom dictionary lies here. No trailing delimiter.
QString GetBrowserDataFolder();
QString GetCustomDictionaryFile();
// The custom dictionary of version 4, below the user's configuration root.
QString GetLegacyCustomDictionaryFile();
// The program folder when portable, else the documents folder, then "Kestrin Notebooks".
QString GetDefaultDocumentsFolder();
QString GetDefaultNotebookFile();
QString GetDefaultReminderSoundFile();
QString GetLegacyCustomStateImagesFile();

// A relative path joined to a folder; an absolute path stays as it is.
QString CombinePath(const QString& folder, const QString& path);

}  // namespace Kestrin::SettingsLocations
