/*
 * Resolves a document's link to a local path and reads the file only if that path passes the drive
 * and folder checks.
 */
#include "base/linked_file.h"

#include <QFile>

#include "base/file_utils.h"
#include "base/url_utils.h"

namespace Kestrin {

std::optional<QString> ResolveLinkedFile(const QString& link, const QString& baseFolder) {
  if (!IsOnFixedDrive(baseFolder)) return std::nullopt;
  const QString target = ResolveRelativeLink(link, baseFolder);
  // Tests the resolved target, not the link's own text, because the target is the path that gets
  // opened.
  if (!IsOnFixedDrive(target) || !IsInsideFolder(target, baseFolder)) return std::nullopt;
  return target;
}

std::optional<QByteArray> ReadLinkedFile(const QString& link, const QString& baseFolder) {
  const std::optional<QString> target = ResolveLinkedFile(link, baseFolder);
  if (!target) return std::nullopt;
  QFile file(*target);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace Kestrin
