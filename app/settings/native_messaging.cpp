#include "settings/native_messaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "base/file_locations.h"
#include "base/fixed_names.h"
#include "handover/native_messaging_hosts.h"
#include "settings/settings_file.h"
#include "settings/settings_json.h"

namespace Kestrin {
namespace {

constexpr char16_t kClipperRelayFileName[] = u"ClipperRelay";
constexpr char16_t kManifestExtension[] = u".json";
constexpr char16_t kHostDescription[] = u"Kestrin web clipper";
constexpr char16_t kStdioType[] = u"stdio";
constexpr int32_t kManifestIndent = 4;

// The manifest for this copy: the delivered one (its description and allowed extensions), with
// the fields a browser requires set for this copy's host program.
JsonObjectPtr BuildManifest(const NativeMessagingRegistration& registration) {
  QFile delivered(registration.deliveredManifest);
  JsonObjectPtr manifest = NewJsonObject();
  if (delivered.open(QIODevice::ReadOnly)) {
    JsonObjectPtr parsed = ParseJsonText(QString::fromUtf8(delivered.readAll()));
    if (IsJsonObject(*parsed)) manifest = std::move(parsed);
  }
  CoreJsonSetString(*manifest, QStringLiteral("name"),
                    QString::fromUtf16(kNativeMessagingHostName));
  if (CoreJsonGetString(*manifest, QStringLiteral("description"), QString()).isEmpty())
    CoreJsonSetString(*manifest, QStringLiteral("description"),
                      QString::fromUtf16(kHostDescription));
  CoreJsonSetString(*manifest, QStringLiteral("path"), GetClipperRelayProgram());
  CoreJsonSetString(*manifest, QStringLiteral("type"), QString::fromUtf16(kStdioType));
  const QString allowed = registration.firefox ? QStringLiteral("allowed_extensions")
                                               : QStringLiteral("allowed_origins");
  CoreJsonSetStringList(*manifest, allowed, CoreJsonGetStringList(*manifest, allowed));
  return manifest;
}

// The folders this run made for its manifests, deepest first: the only ones it may take back.
std::vector<QString>& CreatedFolders() {
  static std::vector<QString> folders;
  return folders;
}

// Makes the folder with its missing parents and remembers those it made.
bool MakeFolder(const QString& folder) {
  std::vector<QString> missing;
  for (QString at = QDir::cleanPath(folder); !QFileInfo(at).isDir() && !QFileInfo(at).isSymLink();
       at = QFileInfo(at).path()) {
    missing.push_back(at);
    if (QFileInfo(at).path() == at) break;
  }
  if (!QDir().mkpath(folder)) return false;
  CreatedFolders().insert(CreatedFolders().end(), missing.begin(), missing.end());
  return true;
}

bool WriteManifest(const QString& fileName, const KestrinCore::JsonObject& manifest) {
  if (!MakeFolder(QFileInfo(fileName).path())) return false;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(CoreJsonToText(manifest, kManifestIndent).toUtf8());
  return file.commit();
}

// The host program that a manifest names; empty when it names none or is no manifest.
QString ManifestProgram(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return CoreJsonGetString(*ParseJsonText(QString::fromUtf8(file.readAll())),
                           QStringLiteral("path"), QString());
}

}  // namespace

std::vector<NativeMessagingRegistration> GetNativeMessagingRegistrations() {
  const QString programFolder = GetProgramFolder();
  const QString chromeManifest = programFolder + ChromeManifestFileName.toString();
  const QString firefoxManifest = programFolder + FirefoxManifestFileName.toString();
  std::vector<NativeMessagingRegistration> registrations;
  for (const NativeMessagingHostsFolder& folder : GetNativeMessagingHostsFolders())
    registrations.push_back(
        {folder.path, folder.firefox ? firefoxManifest : chromeManifest, folder.firefox});
  return registrations;
}

QString NativeMessagingManifestFile(const NativeMessagingRegistration& registration) {
  return registration.hostsFolder + u'/' + QString::fromUtf16(kNativeMessagingHostName) +
         QString::fromUtf16(kManifestExtension);
}

QString GetClipperRelayProgram() {
  return GetProgramFolder() + QString::fromUtf16(kClipperRelayFileName);
}

void RegisterNativeMessagingHosts() {
  if (!IsPortable()) return;
  for (const NativeMessagingRegistration& registration : GetNativeMessagingRegistrations()) {
    const QString fileName = NativeMessagingManifestFile(registration);
    // Another installation's registration, or ours from an earlier run, stays as it is.
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink()) continue;
    if (!WriteManifest(fileName, *BuildManifest(registration)))
      LogSettingsWarning(QStringLiteral("Cannot register the web clipper in \"%1\"").arg(fileName),
                         __FILE__, __LINE__);
  }
}

void UnregisterNativeMessagingHosts() {
  if (!IsPortable()) return;
  const QString program = GetClipperRelayProgram();
  for (const NativeMessagingRegistration& registration : GetNativeMessagingRegistrations()) {
    const QString fileName = NativeMessagingManifestFile(registration);
    const QFileInfo info(fileName);
    // A link is never ours: this program only writes plain files.
    if (!info.exists() || info.isSymLink()) continue;
    if (ManifestProgram(fileName) == program && !QFile::remove(fileName))
      LogSettingsWarning(
          QStringLiteral("Cannot remove the web clipper's registration \"%1\"").arg(fileName),
          __FILE__, __LINE__);
  }
  // Deepest first; a folder that something else has filled since stays.
  std::vector<QString>& created = CreatedFolders();
  std::sort(created.begin(), created.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& folder : created) QDir().rmdir(folder);
  created.clear();
}

}  // namespace Kestrin
