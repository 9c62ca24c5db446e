/*
 * Splits a path into folder, name and extension by text alone, and asks the file system for
 * existence, size and times. The extension getters build on one another, from the name to the
 * dotted extension to the bare one. The size and time getters first check for a regular file and
 * throw without one.
 */
#include "import/files/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>

#include "base/exceptions.h"
#include "base/file_utils.h"

namespace Kestrin {
namespace {

constexpr QChar kDelimiter = u'/';

DateTime LocalTimeOf(const statx_timestamp& stamp) {
  // Whole milliseconds: 1 s and 250000000 ns give 1250, and any finer rest is dropped.
  const qint64 milliseconds = static_cast<qint64>(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000;
  return DateTime::FromQDateTime(QDateTime::fromMSecsSinceEpoch(milliseconds));
}

// Flags of 0 follow links, as stat does in Exists(). It throws as well when the file vanishes
// between that check and this call.
struct statx StatOf(const QString& path, unsigned int mask) {
  struct statx info {};
  const QByteArray name = QFile::encodeName(path);
  if (::statx(AT_FDCWD, name.constData(), 0, mask, &info) != 0) throw FileNotFoundException();
  return info;
}

}  // namespace

// Without a delimiter lastIndexOf gives -1, so the name starts at 0.
QString FileInfo::GetName() const { return path_.mid(path_.lastIndexOf(kDelimiter) + 1); }

// "a.tar.gz" gives "a.tar"; ".profile" gives an empty string.
QString FileInfo::GetNameWithoutExtension() const {
  const QString name = GetName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QString FileInfo::GetExtensionWithDot() const {
  const QString name = GetName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot);
}

QString FileInfo::GetExtension() const { return GetExtensionWithDot().mid(1); }

QString FileInfo::GetExtensionWithoutQuery() const {
  QString extension = GetExtension();
  for (const QChar cut : {u'?', u'&', u'#'}) {
    const qsizetype at = extension.indexOf(cut);
    if (at >= 0) extension.truncate(at);
  }
  return extension;
}

QString FileInfo::GetDirectory() const { return path_.left(path_.lastIndexOf(kDelimiter) + 1); }

bool FileInfo::Exists() const {
  struct stat info {};
  return !path_.isEmpty() && ::stat(QFile::encodeName(path_).constData(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

int64_t FileInfo::GetSize() const {
  if (!Exists()) throw FileNotFoundException();
  return GetFileSize(path_);
}

DateTime FileInfo::GetCreationTime() const {
  if (!Exists()) throw FileNotFoundException();
  const struct statx info = StatOf(path_, STATX_BTIME | STATX_MTIME);
  // The mask tells which times were filled in; both are requested so that the fallback needs no
  // second call.
  return LocalTimeOf((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
}

DateTime FileInfo::GetModificationTime() const {
  if (!Exists()) throw FileNotFoundException();
  return LocalTimeOf(StatOf(path_, STATX_MTIME).stx_mtime);
}

}  // namespace Kestrin
