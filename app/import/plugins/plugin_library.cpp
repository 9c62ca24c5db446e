#include "import/plugins/plugin_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/file_locations.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

void LogRefusal(const QString& path, const QString& why) {
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsWarningEnabled())
    logger->Warning(QStringLiteral("Plug-in '%1' not loaded: %2").arg(path, why), __FILE__,
                    __LINE__);
}

// The folder's canonical path with a trailing "/", empty when it does not exist.
QString CanonicalFolder(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return canonical.isEmpty() ? QString() : canonical + u'/';
}

}  // namespace

bool IsInTrustedPluginFolder(const QString& path) {
  const QString file = QFileInfo(path).canonicalFilePath();
  if (file.isEmpty()) return false;
  const QString plugins = CanonicalFolder(GetPluginsFolder());
  if (!plugins.isEmpty() && file.startsWith(plugins)) {
    if (PreparePluginsFolder().isEmpty()) return false;
    // Directly in the folder or in one of its immediate sub-folders.
    return file.mid(plugins.size()).count(u'/') <= 1;
  }
  const QString packages = CanonicalFolder(GetTempPackagesFolder());
  return !packages.isEmpty() && file.startsWith(packages);
}

bool IsTrustedPluginFile(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString PreparePluginsFolder() {
  const QString folder = GetPluginsFolder();
  // The rights go whether the folder is new or was left open: whoever may write in it could
  // put a library there, or swap one between its check and its loading.
  if (!QDir().mkpath(folder) ||
      !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
    return QString();
  }
  struct stat status {};
  if (::lstat(QFile::encodeName(QDir::cleanPath(folder)).constData(), &status) != 0 ||
      !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return QString();
  }
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

PluginLibrary::PluginLibrary(const QString& path) {
  if (path.isEmpty()) return;
  if (!IsInTrustedPluginFolder(path)) {
    LogRefusal(path, QStringLiteral("outside the plug-in folder"));
    return;
  }
  if (!IsTrustedPluginFile(path)) {
    LogRefusal(path, QStringLiteral("not a regular file of this user, or writable by others"));
    return;
  }
  handle_ = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) LogRefusal(path, QString::fromLocal8Bit(::dlerror()));
}

PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* PluginLibrary::FindSymbol(const char* name) const {
  return handle_ == nullptr ? nullptr : ::dlsym(handle_, name);
}

}  // namespace Kestrin
