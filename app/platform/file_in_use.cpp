/*
 * Answers two questions from the file system alone, with nothing kept between calls. The in-use
 * test asks the cheap question first, the lock file, and goes through /proc only when there is
 * none.
 */
#include "platform/file_in_use.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Kestrin {

namespace {

const QString kProcFolder = QStringLiteral("/proc");

// Link targets are compared as text, so the caller must pass the canonical path: one that runs
// through a symbolic link would match no descriptor. An empty descriptor list just moves on to the
// next process.
bool IsHeldByAnotherProcess(const QString& canonicalPath) {
  const QString self = QString::number(QCoreApplication::applicationPid());
  const QStringList processes = QDir(kProcFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : processes) {
    if (pid == self || pid.isEmpty() || !pid.front().isDigit()) continue;
    // Only this user's processes let their descriptors be read.
    QDir descriptors(kProcFolder + u'/' + pid + QStringLiteral("/fd"));
    const QStringList entries =
        descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& fd : entries)
      if (QFile::symLinkTarget(descriptors.filePath(fd)) == canonicalPath) return true;
  }
  return false;
}

}  // namespace

QString OfficeLockFilePath(const QString& path) {
  const QFileInfo info(path);
  // /home/a/report.odt gives /home/a/.~lock.report.odt#.
  return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#';
}

bool IsFileInUse(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  if (QFileInfo::exists(OfficeLockFilePath(path))) return true;
  return IsHeldByAnotherProcess(info.canonicalFilePath());
}

bool RunsProgramsWhenOpened(const QString& path) {
  const QFileInfo info(path);
  if (info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0) return true;
  constexpr QFileDevice::Permissions kExecute =
      QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ExeUser;
  if (info.permissions() & kExecute) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A file of fewer than two bytes reads short and does not match.
  return file.read(2) == QByteArrayLiteral("#!");
}

}  // namespace Kestrin
