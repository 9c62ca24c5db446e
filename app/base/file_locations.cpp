/*
 * Composes the program's paths from one record, filled on first use, that holds the program folder
 * and the portable flag. The path functions take a root from that record, the desktop's folders or
 * the temporary base and append a name; the flag decides whether configuration, data and documents
 * lie with the program or in the user's folders. The two Prepare functions create the temporary
 * folders and have to run before anything is written there. InitializeAppFolders belongs before
 * the first path request, since paths already handed out do not change with it.
 */
#include "base/file_locations.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

#include "base/exceptions.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/shared_types.h"

namespace Kestrin {
namespace {

struct Folders {
  QString program;
  bool portable = false;
};

// Empty until InitializeAppFolders runs, either called directly or through the first Current().
std::optional<Folders>& State() {
  static std::optional<Folders> state;
  return state;
}

// "/a" and "/a/" both give "/a/", so a name can be appended directly to the result.
QString Slash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

const Folders& Current() {
  if (!State()) {
    QString program = QCoreApplication::applicationDirPath();
    // applicationDirPath is empty while no application object exists. The link /proc/self/exe then
    // leads to the running binary, and canonicalPath gives the folder that holds it.
    if (program.isEmpty()) program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    InitializeAppFolders(program);
  }
  return *State();
}

QString Named(QStringView name) { return name.toString(); }

QString ConfigurationHome() {
  return Slash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString DataHome() {
  return Slash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString ProgramConfiguration() { return Slash(GetProgramConfigurationFolder()); }

// An unset, empty or relative value gives nullopt and the callers fall back to another base; a
// relative path would change its meaning with the working directory.
std::optional<QString> RuntimeDirectory() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) return std::nullopt;
  return Slash(runtime);
}

// The user id keeps users apart inside a folder they share: id 1000 with /tmp gives
// "/tmp/kestrin-1000/".
QString SharedTempBase() {
  return Slash(QDir::tempPath()) + QStringLiteral("kestrin-%1/").arg(::getuid());
}

QString PrivateTempBase() {
  return Slash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) +
         QStringLiteral("kestrin-runtime/");
}

}  // namespace

void InitializeAppFolders(const QString& programFolder) {
  Folders folders;
  // cleanPath resolves ".." and drops a trailing slash, which Slash puts back:
  // "/opt/x/../kestrin/" becomes "/opt/kestrin/".
  folders.program = Slash(QDir::cleanPath(programFolder));
  // The marker check gets the folder as an argument and must not go through Current(): on the
  // first call the state is still empty, and Current() would call this function again.
  folders.portable = HasPortableMarker(folders.program);
  State() = folders;
}

bool IsPortable() { return Current().portable; }

// The base is chosen afresh on each call, in the order runtime folder, shared temporary folder,
// cache folder.
QString GetUserTempBase() {
  if (const std::optional<QString> runtime = RuntimeDirectory()) return *runtime;
  // Anybody may create the shared one first; one that is not this user's own is left alone and
  // the folder below the user's cache folder is used instead.
  const QString shared = SharedTempBase();
  if (CanBePrivateFolder(shared)) return shared;
  return PrivateTempBase();
}

bool PrepareUserTempBase() {
  // $XDG_RUNTIME_DIR is already the user's own; the others must be made so.
  if (RuntimeDirectory()) return true;
  const QString base = GetUserTempBase();
  // Creates just the parent, so that the base itself is left to EnsurePrivateFolder. cleanPath has
  // to strip the trailing slash first: "~/.cache/kestrin-runtime/" then has the path "~/.cache",
  // while with the slash it would be the base folder.
  if (base == PrivateTempBase()) QDir().mkpath(QFileInfo(QDir::cleanPath(base)).path());
  return EnsurePrivateFolder(base);
}

bool PrepareTempFolder() {
  // The base comes first because the temporary folder lies inside it; when the base fails, the
  // second step is skipped.
  return PrepareUserTempBase() && EnsurePrivateFolder(GetAppFolder(AppFolderKind::Temporary));
}

QString GetAppFolder(AppFolderKind kind) {
  switch (kind) {
    case AppFolderKind::Program:
      return Current().program;
    case AppFolderKind::LocalData:
      // In a portable copy this kind and UserConfiguration are the same folder, so a name used
      // below both refers to one file or folder.
      return IsPortable() ? ProgramConfiguration() : DataHome() + Named(AppDataFolderName) + u'/';
    case AppFolderKind::UserConfiguration:
      return IsPortable() ? ProgramConfiguration()
                          : ConfigurationHome() + Named(AppDataFolderName) + u'/';
    case AppFolderKind::Temporary:
      return GetUserTempBase() + Named(AppDataFolderName) + u'/';
  }
  // Reached when a number outside the enumeration was cast to AppFolderKind.
  throw NotImplementedException();
}

QString GetAppFolder(int kind) {
  // 0 to 3 are the values of the enumerators; a new kind needs this bound raised as well as a case
  // in the switch above.
  if (kind < 0 || kind > 3) throw NotImplementedException();
  return GetAppFolder(static_cast<AppFolderKind>(kind));
}

QString GetProgramFolder() { return GetAppFolder(AppFolderKind::Program); }

bool HasPortableMarker(const QString& folder) {
  // A folder with the marker's name does not count, because isFile is false for it.
  return QFileInfo(Slash(folder) + Named(PortableMarkerFileName)).isFile();
}

QString GetProgramConfigurationFolder() {
  return Current().program + Named(ConfigurationFolderName);
}

QString GetWebSiteTemplateFolder() { return ProgramConfiguration() + Named(WebSiteFolderName); }
QString GetSoundsFolder() { return ProgramConfiguration() + QStringLiteral("Sounds"); }
QString GetDefaultReminderSoundFile() {
  return Slash(GetSoundsFolder()) + QStringLiteral("reminder.wav");
}

QString GetUserConfigurationPath(const QString& name) {
  return GetAppFolder(AppFolderKind::UserConfiguration) + name;
}

QString GetWebSiteCustomizationsFolder() {
  return GetUserConfigurationPath(Named(WebSiteCustomizationsFolderName));
}
QString GetPluginsFolder() { return GetUserConfigurationPath(Named(PluginsFolderName)); }
QString GetSampleNotebooksFolder() {
  return GetUserConfigurationPath(Named(SampleNotebooksFolderName));
}
QString GetTemplatesFolder() { return GetUserConfigurationPath(Named(TemplatesFolderName)); }
QString GetCustomShortcutsFile() {
  return GetUserConfigurationPath(QStringLiteral("custom_shortcuts.dat"));
}
QString GetOptionsIniFile() { return GetUserConfigurationPath(Named(LegacyOptionsFileName)); }
QString GetSettingsJsonFile() { return GetUserConfigurationPath(Named(SettingsFileName)); }
QString GetSessionJsonFile() { return GetUserConfigurationPath(Named(WorkspaceFileName)); }
QString GetBrowserUserDataFolder() { return GetUserConfigurationPath(QStringLiteral("Browser")); }
QString GetDictionariesFolder() {
  return Slash(GetBrowserUserDataFolder()) + Named(DictionariesFolderName);
}

// Normally this lies below the data home and GetBrowserUserDataFolder below the configuration
// home. In a portable copy both give the same "Browser" folder.
QString GetBrowserCacheFolder() {
  return GetAppFolder(AppFolderKind::LocalData) + QStringLiteral("Browser");
}
QString GetCustomDictionaryFile() {
  return Slash(GetBrowserCacheFolder()) + QStringLiteral("Custom Dictionary.txt");
}
QString GetBackupFolder() {
  return GetAppFolder(AppFolderKind::LocalData) + Named(BackupFolderName);
}
QString GetInstallationIdFile() {
  return GetAppFolder(AppFolderKind::LocalData) + Named(InstallationIdFileName);
}

QString GetEditAttachmentsFolder() {
  return GetAppFolder(AppFolderKind::Temporary) + Named(EditAttachmentsFolderName);
}
QString GetTempImportFolder() {
  return GetAppFolder(AppFolderKind::Temporary) + Named(ImportFolderName);
}
QString GetTempPackagesFolder() {
  return GetAppFolder(AppFolderKind::Temporary) + Named(PackagesFolderName);
}
QString GetTempResourcesFolder() {
  return GetAppFolder(AppFolderKind::Temporary) + Named(ResourcesFolderName);
}
QString GetClipboardResourcesFolder() {
  return GetUserTempBase() + Named(ClipboardResourcesFolderName) + u'/';
}

QString GetDefaultDocumentsFolder() {
  const QString base = IsPortable() ? Current().program : GetMyDocumentsFolder();
  return Slash(base) + Named(NotebooksFolderName);
}

QString GetDefaultNotebookFile() {
  return Slash(GetDefaultDocumentsFolder()) + Named(DefaultNotebookBaseName) + u'.' +
         Named(NotebookExtension);
}

QString GetChromeClipperManifestFile() { return Current().program + Named(ChromeManifestFileName); }
QString GetProgramFilePath(const QString& name) { return Current().program + name; }

// A file beside the program wins over an installed one. When neither exists the path beside the
// program comes back, so a result does not prove that the file is there.
QString GetShippedFilePath(const QString& name, ShippedFolder folder) {
  const QString beside = GetProgramFilePath(name);
  if (QFileInfo::exists(beside)) return beside;
  QString below;
  switch (folder) {
    case ShippedFolder::Helpers:
      below = QStringLiteral(KESTRIN_INSTALLED_HELPERS);
      break;
    case ShippedFolder::Data:
      below = QStringLiteral(KESTRIN_INSTALLED_DATA);
      break;
    case ShippedFolder::Documents:
      below = QStringLiteral(KESTRIN_INSTALLED_DOCUMENTS);
      break;
  }
  // The folder is relative to the program's, so cleanPath folds any "..": "/usr/bin/" with
  // "../share/x" becomes "/usr/share/x". It also drops a trailing slash, hence the one added
  // before the name.
  const QString installed = QDir::cleanPath(Current().program + below) + u'/' + name;
  return QFileInfo::exists(installed) ? installed : beside;
}

// Built on ConfigurationHome() and not on GetAppFolder, so a portable copy gets the same path in
// the user's configuration as a normal installation.
QString GetLegacyCustomShortcutsFile() {
  return ConfigurationHome() + QStringLiteral("Ostrane/Kestrin/4/custom_shortcuts.dat");
}
QString GetLegacyCustomStateImagesFile() {
  return ConfigurationHome() + QStringLiteral("Ostrane/Kestrin/4/custom_state_images.bmp");
}
QString GetLegacyCustomDictionaryFile() {
  return ConfigurationHome() +
         QStringLiteral("Ostrane/Kestrin/4/Spelling Preferences/customdict.txt");
}

}  // namespace Kestrin
