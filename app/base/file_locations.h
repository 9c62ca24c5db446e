// Every folder and file the program keeps outside the notebooks, named in one place for the
// normal and the portable installation. The functions compose paths only; they create nothing.
//
// Normal installation, after the desktop's folder rules: the user configuration folder is
// "Kestrin 8" below $XDG_CONFIG_HOME (~/.config), local data "Kestrin 8" below $XDG_DATA_HOME
// (~/.local/share), and documents come from the desktop's user folders. Portable installation
// (a file "portable" beside the program): configuration and local data are the program's own
// "Configuration" folder and documents the program folder. Temporary folders are per user in
// both: below $XDG_RUNTIME_DIR, else below the system's temporary folder with the user id, or,
// when another user holds that one, below the user's cache folder.
#pragma once

#include <QString>

namespace Kestrin {

enum class AppFolderKind { Program = 0, LocalData = 1, UserConfiguration = 2, Temporary = 3 };

// Fixes the program folder and reads the portable marker once; without a call the folder of the
// running program is used.
void InitializeAppFolders(const QString& programFolder);
bool IsPortable();
// The folder of the kind, with a trailing "/"; an unknown kind raises NotImplementedException.
QString GetAppFolder(AppFolderKind kind);
QString GetAppFolder(int kind);
// The per-user folder below which the program's temporary folders lie, with a trailing "/".
QString GetUserTempBase();
// Creates that folder private to this user (nothing to do for $XDG_RUNTIME_DIR); false when it
// cannot be made so.
bool PrepareUserTempBase();
// Creates the per-user base and the program's temporary folder, each private to this user, and
// refuses them when someone else owns one, others may enter it, or a link stands in its place.
bool PrepareTempFolder();

QString GetProgramFolder();
bool HasPortableMarker(const QString& folder);
QString GetProgramConfigurationFolder();
QString GetWebSiteTemplateFolder();
QString GetSoundsFolder();
QString GetDefaultReminderSoundFile();
QString GetWebSiteCustomizationsFolder();
QString GetPluginsFolder();
QString GetSampleNotebooksFolder();
QString GetTemplatesFolder();
QString GetCustomShortcutsFile();
QString GetOptionsIniFile();
QString GetSettingsJsonFile();
QString GetSessionJsonFile();
QString GetUserConfigurationPath(const QString& name);
QString GetBrowserUserDataFolder();
QString GetDictionariesFolder();
QString GetBrowserCacheFolder();
QString GetCustomDictionaryFile();
QString GetBackupFolder();
QString GetInstallationIdFile();
QString GetEditAttachmentsFolder();
QString GetTempImportFolder();
QString GetTempPackagesFolder();
QString GetTempResourcesFolder();
// Beside the program's temporary folder, so it is not deleted with it at exit.
QString GetClipboardResourcesFolder();
QString GetDefaultDocumentsFolder();
QString GetDefaultNotebookFile();
QString GetChromeClipperManifestFile();
QString GetProgramFilePath(const QString& name);
// A file the program ships apart from itself: its helper programs, its data and its documents.
// It lies beside the program in a build tree or a portable copy, and in an installation in the
// program's own folder for helpers (below libexec), for data (below share) or for documents
// (below share/doc), found relative to the program's folder. The path beside the program when
// it is in none of these places.
enum class ShippedFolder { Helpers, Data, Documents };
QString GetShippedFilePath(const QString& name, ShippedFolder folder);
// The locations of version 4, below the configuration home; read only to migrate older data.
QString GetLegacyCustomShortcutsFile();
QString GetLegacyCustomStateImagesFile();
QString GetLegacyCustomDictionaryFile();

}  // namespace Kestrin
