/*
 * Builds each path as text from one of three roots: the program's folder, the user's XDG folders
 * or the documents folder. The portable marker picks the root for configuration, data and
 * notebooks, and it is looked up on disk at each call, so nothing is cached between calls. The one
 * piece of shared state is the program folder a test may set. Apart from that marker test, no path
 * is checked for existence, and no folder is made here.
 */
#include "settings/settings_locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

#include "base/fixed_names.h"

namespace Kestrin::SettingsLocations {
namespace {

constexpr char16_t kBrowserFolderName[] = u"Browser";
constexpr char16_t kSoundsFolderName[] = u"Sounds";
constexpr char16_t kReminderSoundFileName[] = u"reminder.wav";
constexpr char16_t kCustomDictionaryFileName[] = u"Custom Dictionary.txt";
constexpr char16_t kLegacyCustomDictionaryPath[] =
    u"Ostrane/Kestrin/4/Spelling Preferences/customdict.txt";
constexpr char16_t kLegacyStateImagesPath[] = u"Ostrane/Kestrin/4/CustomIcons.bmp";

// Empty in a normal run; once set, it outranks both ways of finding the real folder.
std::optional<QString>& ProgramFolderOverride() {
  static std::optional<QString> folder;
  return folder;
}

QString WithDelimiter(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

// An unset, empty or relative variable counts as not given, as the XDG rules ask: with
// XDG_CONFIG_HOME=conf and the home /home/u the result is /home/u/.config/.
QString XdgFolder(const char* variable, const QString& fallbackBelowHome) {
  const QString value = qEnvironmentVariable(variable);
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return WithDelimiter(value);
  return WithDelimiter(QDir::homePath() + u'/' + fallbackBelowHome);
}

QString PortableConfigurationFolder() {
  return GetProgramFolder() + ConfigurationFolderName.toString() + u'/';
}

}  // namespace

QString GetProgramFolder() {
  if (ProgramFolderOverride()) return *ProgramFolderOverride();
  // applicationDirPath() needs the application object, yet paths may be asked for before it
  // exists; the link of the running process serves until then.
  if (QCoreApplication::instance() != nullptr)
    return WithDelimiter(QCoreApplication::applicationDirPath());
  // Sections 0 to -2 drop the file name: /opt/app/prog gives /opt/app.
  return WithDelimiter(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(
      u'/', 0, -2));
}

bool IsPortable() {
  return QFileInfo::exists(GetProgramFolder() + PortableMarkerFileName.toString());
}

void SetProgramFolderForTesting(const QString& folder) {
  ProgramFolderOverride() = WithDelimiter(folder);
}

QString GetUserConfigurationFolder() {
  if (IsPortable()) return PortableConfigurationFolder();
  return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + AppDataFolderName.toString() +
         u'/';
}

QString GetLocalDataFolder() {
  if (IsPortable()) return PortableConfigurationFolder();
  return XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
         AppDataFolderName.toString() + u'/';
}

QString GetMyDocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return folder;
}

QString GetSettingsJsonFile() {
  return GetUserConfigurationFolder() + SettingsFileName.toString();
}

QString GetOptionsIniFile() {
  return GetUserConfigurationFolder() + LegacyOptionsFileName.toString();
}

QString GetDictionariesFolder() {
  return GetUserConfigurationFolder() + QString::fromUtf16(kBrowserFolderName) + u'/' +
         DictionariesFolderName.toString();
}

QString GetBrowserDataFolder() { return GetLocalDataFolder() + QString::fromUtf16(kBrowserFolderName); }

QString GetCustomDictionaryFile() {
  return GetBrowserDataFolder() + u'/' + QString::fromUtf16(kCustomDictionaryFileName);
}

// Portable or not, this stays below the XDG root, unlike the current dictionary.
QString GetLegacyCustomDictionaryFile() {
  return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QString::fromUtf16(kLegacyCustomDictionaryPath);
}

QString GetDefaultDocumentsFolder() {
  const QString base = IsPortable() ? GetProgramFolder() : WithDelimiter(GetMyDocumentsFolder());
  return base + NotebooksFolderName.toString();
}

QString GetDefaultNotebookFile() {
  return GetDefaultDocumentsFolder() + u'/' + DefaultNotebookBaseName.toString() + u'.' +
         NotebookExtension.toString();
}

// The sound is taken from beside the program in normal runs too, not from the user's
// configuration.
QString GetDefaultReminderSoundFile() {
  return GetProgramFolder() + ConfigurationFolderName.toString() + u'/' + QString::fromUtf16(kSoundsFolderName) +
         u'/' + QString::fromUtf16(kReminderSoundFileName);
}

QString GetLegacyCustomStateImagesFile() {
  return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QString::fromUtf16(kLegacyStateImagesPath);
}

QString CombinePath(const QString& folder, const QString& path) {
  // An empty path stays empty instead of turning into the folder itself.
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  // Dots are resolved as text: /a/b with ../c gives /a/c.
  return QDir::cleanPath(WithDelimiter(folder) + path);
}

}  // namespace Kestrin::SettingsLocations
