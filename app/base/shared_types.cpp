/*
 * Asks Qt for the user's standard folders and passes each through one helper that ends it in "/",
 * so a file name can be appended directly.
 */
#include "base/shared_types.h"

#include <QDir>
#include <QStandardPaths>

namespace Kestrin {
namespace {

QString WithTrailingSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

QString GetMyDocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Qt answers an empty string when it cannot determine the location; the slash added to that
  // would give "/", the root of the file system.
  if (folder.isEmpty()) folder = QDir::homePath();
  return WithTrailingSlash(folder);
}

QString GetStartupFolder() {
  // The desktop's autostart folder below the user's configuration folder.
  return WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/autostart"));
}

QString GetTempFolder() { return WithTrailingSlash(QDir::tempPath()); }

}  // namespace Kestrin
