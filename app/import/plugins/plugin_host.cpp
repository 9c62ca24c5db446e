/*
 * Finds the plug-in libraries in the plug-in folder, reads what each tells of itself, and installs
 * or removes libraries and zipped packages. Discovery, both installers and the zip callback rest
 * on LoadPluginInformation, which runs the library's own GetPluginInfo, so merely checking a
 * candidate executes its code. The installers therefore put a candidate into a private folder,
 * check it there, and only then place its files in the plug-in folder. The folder browsed last and
 * the extraction in progress live in function-local statics without a lock, so these calls must
 * stay on one thread.
 */
#include "import/plugins/plugin_host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "base/file_locations.h"
#include "base/format_text.h"
#include "base/shared_types.h"
#include "base/ui_texts.h"
#include "import/plugins/plugin_library.h"
#include "import/zip/zip_archive.h"
#include "interop/unique_names.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "startup/app.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

const char16_t* const kShippedNames[] = {u"FilesAndFolders.so", u"IeFavorites.so", u"CSV.so",
                                         u"CSV-MS.so"};

// Compares the end of the name, and the extension carries its dot: "a.SO" passes for ".so",
// "A.SO.txt" does not.
bool HasExtension(const QString& path, const char16_t* extension) {
  return path.endsWith(QString::fromUtf16(extension), Qt::CaseInsensitive);
}

// Folders and names are joined by plain concatenation here, so the slash has to be there exactly
// once.
QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QStringList PluginFilesIn(const QString& folder) {
  QStringList files;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
    if (HasExtension(name, kPluginFileExtension)) files << dir.filePath(name);
  }
  return files;
}

// Without an application object the text is dropped, and the installers' return value is then the
// only sign of the outcome.
void ShowInformationText(const QString& text) {
  if (theApp != nullptr) theApp->ShowInformation(text);
}
void ShowErrorText(const QString& text) {
  if (theApp != nullptr) theApp->ShowError(text);
}
void ShowInvalidPlugin(const QString& path) {
  ShowErrorText(
      FormatText(LoadResString(Reconst::ErrorInvalidPluginPackage), {QFileInfo(path).fileName()}));
}

QString& LastInstallFolder() {
  static QString folder;
  return folder;
}

// What the package's extraction callback remembers: the name, relative to the folder being
// extracted into, of the last valid plug-in written.
struct PackageExtraction {
  QString folder;
  QString pluginName;
};
// The archive's done handler is a plain function with no context argument, so it reports through
// this one shared record. Only one extraction can be under way at a time.
PackageExtraction& CurrentExtraction() {
  static PackageExtraction extraction;
  return extraction;
}

void OnPluginPackageFileExtracted(const QString& fileName, const QString& fullPath) {
  if (!HasExtension(fullPath, kPluginFileExtension)) return;
  // The mode must be narrowed before the check below, because a library that its group may write
  // to is not accepted as a plug-in.
  QFile::setPermissions(fullPath, kOwnerOnly);
  // A later valid library replaces an earlier one: if a.so and then b.so are written and both
  // load, b.so is the name reported. Invalid ones leave the name as it was.
  if (IsPluginFile(fullPath)) CurrentExtraction().pluginName = fileName;
}

// A zip of plug-ins, checked in its own folder inside the private packages folder, which goes
// with the object.
class PluginPackage {
 public:
  explicit PluginPackage(const QString& zipFile)
      : workFolder_(MakeUniqueFolderForFile(WithSlash(GetTempPackagesFolder()), zipFile)) {
    archive_.SetFileDoneHandler(&OnPluginPackageFileExtracted);
    opened_ = archive_.Open(zipFile);
  }
  // The archive is closed before its work folder is deleted. This also runs when an exception
  // leaves InstallPluginPackage after construction.
  ~PluginPackage() {
    archive_.Close();
    QDir(workFolder_).removeRecursively();
  }
  // A ".so" entry, and one that loads once extracted.
  bool Validate() {
    // The cheap look at the entry names comes first, so a zip without a library is refused before
    // anything is written to disk.
    if (!opened_ || !archive_.ContainsExtension(QStringLiteral("so"))) return false;
    return !Extract(workFolder_).isEmpty();
  }
  // The installed plug-in's path; empty when none of the written files is one.
  QString Install(const QString& pluginsFolder) {
    const QString name = Extract(pluginsFolder);
    // The name may contain a sub-folder, as in "tools/packed.so", and pluginsFolder must end in a
    // slash for the sum to be a path.
    return name.isEmpty() ? QString() : pluginsFolder + name;
  }

 private:
  QString Extract(const QString& folder) {
    // Resetting first matters: if an earlier ExtractAll threw, its reset below was skipped and a
    // stale name could still be here.
    CurrentExtraction() = PackageExtraction{folder, QString()};
    archive_.ExtractAll(folder);
    const QString name = CurrentExtraction().pluginName;
    CurrentExtraction() = PackageExtraction();
    return name;
  }

  QString workFolder_;
  ZipArchive archive_;
  bool opened_ = false;
};

}  // namespace

// On false, information is left as the caller passed it, since it is written only after the
// plug-in has answered 1.
bool LoadPluginInformation(const QString& path, PluginInformation& information) {
  const PluginLibrary library(path);
  auto getInfo = library.Find<KestrinGetPluginInfoFunction>("GetPluginInfo");
  if (getInfo == nullptr) return false;
  // The record keeps only a pointer into these bytes, so they need a variable that outlives the
  // call to getInfo.
  const QByteArray fileName = path.toUtf8();
  KestrinPluginInformation record;
  std::memset(&record, 0, sizeof record);
  record.FileName = fileName.constData();
  record.BuiltInModuleId = information.BuiltInModuleId;
  if (getInfo(&record) != 1) return false;
  ReadPluginInformationRecord(record, information);
  // Set after the record has been read, so the path asked for is what counts, whatever the plug-in
  // did to its FileName.
  information.FileName = path;
  if (information.Kind == 0) information.Kind = 1;
  information.HasConfigure = library.Exports("ConfigurePlugin");
  return true;
}

bool IsPluginFile(const QString& path) {
  PluginInformation information;
  return HasExtension(path, kPluginFileExtension) && LoadPluginInformation(path, information);
}

// A filter of 0 is not a wildcard: it matches a plug-in whose interface is 0. With interfaces 0
// and 0, the filters -1 and 0 pass through the export side, while -1 and -1 fail on both.
bool PassesPluginFilter(const PluginInformation& information, int importFilter, int exportFilter) {
  const bool imports = importFilter == information.ImportInterface ||
                       (importFilter == -1 && information.ImportInterface != 0);
  const bool exports = exportFilter == information.ExportInterface ||
                       (exportFilter == -1 && information.ExportInterface != 0);
  return imports || exports;
}

PluginIterator::PluginIterator(int importFilter, int exportFilter)
    : importFilter_(importFilter), exportFilter_(exportFilter) {}

// Does the whole scan at once, loading every candidate library, and keeps those that pass in
// found_. Calling it again starts over with a fresh scan.
bool PluginIterator::First(PluginInformation& information) {
  found_.clear();
  const QString root = GetPluginsFolder();
  QStringList folders{root};
  const QDir rootDir(root);
  for (const QString& name :
       rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
    folders << rootDir.filePath(name);
  for (const QString& folder : folders) {
    for (const QString& file : PluginFilesIn(folder)) {
      PluginInformation candidate;
      if (LoadPluginInformation(file, candidate) &&
          PassesPluginFilter(candidate, importFilter_, exportFilter_))
        found_.push_back(std::move(candidate));
    }
  }
  return Next(information);
}

// Takes from the back, which gives the reverse order without touching the disk again. At the end
// it returns false and leaves information alone.
bool PluginIterator::Next(PluginInformation& information) {
  if (found_.empty()) return false;
  information = std::move(found_.back());
  found_.pop_back();
  return true;
}

std::vector<PluginInformation> ListPlugins(int importFilter, int exportFilter) {
  std::vector<PluginInformation> plugins;
  PluginIterator iterator(importFilter, exportFilter);
  PluginInformation information;
  for (bool more = iterator.First(information); more; more = iterator.Next(information))
    plugins.push_back(information);
  return plugins;
}

void ShowPluginOptions(const QString& path) {
  const PluginLibrary library(path);
  auto configure = library.Find<KestrinConfigurePluginFunction>("ConfigurePlugin");
  if (configure == nullptr) return;
  QWidget* active = QApplication::activeWindow();
  // The library object lives to the end of this function, so the code stays loaded while the
  // plug-in shows its options. A window id of 0 stands for no active window.
  configure(active != nullptr ? static_cast<uintptr_t>(active->winId()) : 0, library.GetHandle());
}

QIcon LoadPluginIcon(const QString& path, bool large) {
  const QFileInfo library(path);
  // Only the last suffix is exchanged: "my.tool.so" looks for "my.tool.ico".
  const QString iconFile =
      library.absolutePath() + u'/' + library.completeBaseName() + QStringLiteral(".ico");
  if (!QFileInfo::exists(iconFile)) return QIcon();
  const int size = large ? kLargeIconSize : kSmallIconSize;
  QImageReader reader(iconFile, "ico");
  QImage best;
  // An icon file holds several pictures; the one of the size asked for, else the first.
  do {
    const QImage image = reader.read();
    if (image.isNull()) break;
    // The first picture is kept as a fallback and only an exact width displaces it. With widths
    // 16, 48 and 32 and 32 asked for, best is 16, stays 16 at 48, and becomes 32, which ends the
    // loop.
    if (best.isNull() || image.width() == size) best = image;
    if (image.width() == size) break;
  } while (reader.jumpToNextImage());
  if (best.isNull()) return QIcon();
  if (best.width() != size)
    best = best.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return QIcon(QPixmap::fromImage(best));
}

bool CanOpenOutputFile(const PluginInformation& information) {
  return information.BuiltInModuleId != 0 || !information.FileExtension.isEmpty();
}

QString ChoosePluginToInstall() {
  if (LastInstallFolder().isEmpty()) LastInstallFolder() = GetMyDocumentsFolder();
  // Only the text before the first bar of the resource string is handed to the dialog.
  const QString filter = LoadResString(Reconst::PluginFileFilter).section(u'|', 0, 0);
  const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                                    LastInstallFolder(), filter);
  // Cancelling gives an empty name and keeps the remembered folder.
  if (!file.isEmpty()) LastInstallFolder() = QFileInfo(file).absolutePath();
  return file;
}

bool InstallPlugin(const QString& path, QString& installedPath) {
  if (HasExtension(path, kPluginFileExtension)) return InstallPluginLibrary(path, installedPath);
  if (HasExtension(path, kPluginPackageExtension)) return InstallPluginPackage(path, installedPath);
  ShowInvalidPlugin(path);
  return false;
}

bool InstallPluginLibrary(const QString& path, QString& installedPath) {
  const QString name = QFileInfo(path).fileName();
  // The library is tried only once copied into a private folder of the program's own.
  const QString staging = MakeUniqueFolderForFile(WithSlash(GetTempPackagesFolder()), path);
  // A local object, so that the private folder goes on every way out: refusal, declined question,
  // failed copy or success.
  struct Cleanup {
    QString folder;
    ~Cleanup() { QDir(folder).removeRecursively(); }
  } cleanup{staging};
  const QString staged = staging + name;
  // The order counts: the copy gets its owner-only mode before IsPluginFile loads it. The user's
  // original is never loaded itself.
  if (!QDir().mkpath(staging) || !QFile::copy(path, staged) ||
      !QFile::setPermissions(staged, kOwnerOnly) || !IsPluginFile(staged)) {
    ShowInvalidPlugin(path);
    return false;
  }
  const QString folder = PreparePluginsFolder();
  const QString target = folder + name;
  if (QFileInfo::exists(target)) {
    TaskDialog question = theApp != nullptr ? theApp->CreateOkCancelDialog() : TaskDialog();
    question.SetMessage(FormatText(LoadResString(Reconst::PluginExistsOverwriteQuestion), {name}))
        .SetOkCaption(LoadResString(Reconst::OverwriteButtonCaption));
    if (!question.Execute()) return false;
  }
  // Written beside the target and renamed over it, so a failed copy leaves the old one.
  QFile stagedFile(staged);
  // With ".part" at its end the name is no ".so", so discovery passes over a half-written copy.
  const QString partial = target + QStringLiteral(".part");
  // QFile::copy does not overwrite, so a leftover from an interrupted run would make the copy
  // below fail. QFile::rename does not either, which is why the old target is removed just before
  // it.
  QFile::remove(partial);
  if (folder.isEmpty() || !stagedFile.copy(partial) ||
      !QFile::setPermissions(partial, kOwnerOnly) ||
      (QFileInfo::exists(target) && !QFile::remove(target)) || !QFile::rename(partial, target)) {
    const QString why = stagedFile.errorString();
    QFile::remove(partial);
    ShowErrorText(FormatText(LoadResString(Reconst::ErrorPluginCopyFailed), {name, why}));
    return false;
  }
  installedPath = target;
  ShowInformationText(FormatText(LoadResString(Reconst::PluginInstalledNamedMessage), {name}));
  return true;
}

bool InstallPluginPackage(const QString& path, QString& installedPath) {
  try {
    PluginPackage package(path);
    // The object above already holds the opened archive. It unpacks twice, first into its work
    // folder for Validate and then here for Install, so a package that fails the check puts none
    // of its files into the plug-in folder.
    const QString folder = PreparePluginsFolder();
    const QString installed =
        folder.isEmpty() || !package.Validate() ? QString() : package.Install(folder);
    if (installed.isEmpty()) {
      ShowInvalidPlugin(path);
      return false;
    }
    installedPath = installed;
  } catch (const ZipArchiveException&) {
    LogCurrentException("InstallPluginPackage", __FILE__, __LINE__);
    ShowInvalidPlugin(path);
    return false;
  }
  ShowInformationText(FormatText(LoadResString(Reconst::PluginInstalledNamedMessage),
                                 {QFileInfo(path).fileName()}));
  return true;
}

void UninstallPlugin(const QString& path) {
  if (path.isEmpty() || IsShippedPlugin(path)) return;
  // Both sides go through cleanPath, since a trailing slash on one of them would make equal
  // folders differ.
  const QString plugins = QDir::cleanPath(GetPluginsFolder());
  const QFileInfo file(path);
  const QString folder = QDir::cleanPath(file.absolutePath());
  // For "tools/packed.so" the parent of "tools" is the plug-in folder, so all of "tools" goes,
  // with its other files. A path deeper down or elsewhere matches neither branch and nothing is
  // deleted.
  if (folder == plugins) {
    QFile::remove(file.absoluteFilePath());
  } else if (QDir::cleanPath(QFileInfo(folder).absolutePath()) == plugins) {
    QDir(folder).removeRecursively();
  }
}

bool IsShippedPlugin(const QString& path) {
  const QFileInfo file(path);
  // A file of the same name in a sub-folder is not protected, so "sub/CSV.so" can be uninstalled.
  if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(GetPluginsFolder())) return false;
  return std::any_of(std::begin(kShippedNames), std::end(kShippedNames), [&](const char16_t* name) {
    return file.fileName().compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
  });
}

}  // namespace Kestrin
