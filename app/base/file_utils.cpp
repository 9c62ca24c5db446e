#include "base/file_utils.h"

#include <QDir>
#include <QFileInfo>

namespace Kestrin {
namespace {

// The canonical form of a path whose last steps may not exist yet: the existing part resolved
// through links, the rest appended as written (already free of "..").
QString ResolvedPath(const QString& path) {
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QString existing = clean;
  QString rest;
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const qsizetype slash = existing.lastIndexOf(u'/');
    if (slash <= 0) return clean;
    rest = existing.mid(slash) + rest;
    existing = existing.left(slash);
  }
  const QString canonical = QFileInfo(existing).canonicalFilePath();
  return canonical.isEmpty() ? clean : canonical + rest;
}

}  // namespace

bool IsOnFixedDrive(const QString& path) { return QDir::isAbsolutePath(path); }

QString CombinePath(const QString& folder, const QString& relativePath) {
  if (folder.isEmpty()) return relativePath;
  return QDir::cleanPath(folder + u'/' + relativePath);
}

bool IsInsideFolder(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  const QString target = ResolvedPath(path);
  QString base = ResolvedPath(folder);
  if (target == base) return true;
  if (!base.endsWith(u'/')) base += u'/';
  return target.startsWith(base);
}

}  // namespace Kestrin
