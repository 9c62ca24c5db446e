/*
 * Lists the entries of an open zip archive afresh for each request and picks them by wildcard mask
 * or name. Folder extraction works in two passes: the first drops refused names and adds up
 * declared sizes, the second creates folders and writes files, so the size limit is checked before
 * the disk is touched. Reading goes through one copy loop, whose false return means trouble on the
 * archive side while a refusing target throws. Open must succeed before entries can be read; the
 * password stays set across Open and Close.
 */
#include "import/zip/zip_archive.h"

#include <zip.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStorageInfo>
#include <vector>

#include "base/legacy_encoding.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

constexpr zip_uint64_t kReadBlock = 65536;
// The "made by" systems whose external attributes carry a Unix mode in their upper half.
constexpr zip_uint8_t kUnixSystems[] = {ZIP_OPSYS_UNIX, ZIP_OPSYS_MACINTOSH, ZIP_OPSYS_OS_X};

// A snapshot of one directory record. The index, not the name, identifies it when opening, so
// entries with equal names stay distinct. The size is the declared uncompressed one, or 0 when
// libzip reports none.
struct Entry {
  zip_uint64_t index;
  QString name;
  bool encrypted;
  bool folder;
  bool link;
  zip_uint64_t size;
};

bool IsLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  bool unix = false;
  for (zip_uint8_t candidate : kUnixSystems) unix = unix || system == candidate;
  // Unix keeps the file mode in the upper 16 bits: attributes 0xA1FF0000 give 0xA1FF, octal
  // 120777, which is a link. For other systems those bits are not taken as a mode.
  return unix && S_ISLNK(attributes >> 16);
}

// Throws for a closed archive, and one record that cannot be read fails the whole listing, so
// callers never work on a partial list.
std::vector<Entry> Entries(zip_t* archive) {
  if (!archive) throw ZipArchiveException(QStringLiteral("The zip archive is not open."));
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
      throw ZipArchiveException(QString::fromUtf8(zip_strerror(archive)));
    // With flags 0 libzip hands out names as UTF-8, converting those stored in another encoding.
    const QString name = QString::fromUtf8(stat.name);
    const bool encrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    entries.push_back({index, name, encrypted, name.endsWith(u'/'), IsLink(archive, index),
                       (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0});
  }
  return entries;
}

bool MatchesFrom(const QString& mask, qsizetype m, const QString& name, qsizetype n) {
  // Iterative matcher with one backtrack point: linear enough for entry names.
  qsizetype starMask = -1, starName = 0;
  // Each star first matches nothing and takes one more character whenever the rest fails. With
  // "*.dll" and "a.dll.dll" the mask is used up after "a.dll" while the name goes on; the match
  // then resumes just after the star from the later characters and succeeds on the second ".dll".
  // Only the latest star needs remembering, as an earlier one could gain nothing by taking more.
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() &&
               (mask[m] == u'?' || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
      ++m;
      ++n;
    } else if (starMask >= 0) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  // Stars left at the end match the empty rest; anything else left over means the name was too
  // short.
  return m == mask.size();
}

// Why an entry name may not be written under the target folder, or empty when it may.
QString UnsafeReason(const Entry& entry) {
  if (entry.link) return QStringLiteral("symbolic link");
  const QString& name = entry.name;
  if (name.isEmpty()) return QStringLiteral("empty name");
  if (name.startsWith(u'/') || name.startsWith(u'\\')) return QStringLiteral("absolute name");
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
    return QStringLiteral("drive letter");
  if (name.contains(QChar(0))) return QStringLiteral("NUL in name");
  // Backslashes count as separators here, so "x\..\y" is refused like "x/../y". Whole components
  // are compared, which lets "a..b" pass.
  const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
  for (const QString& part : parts)
    if (part == QStringLiteral("..")) return QStringLiteral("parent folder in name");
  return {};
}

void LogRefused(const Entry& entry, const QString& reason) {
  if (Logger* logger = GetLogger(); logger && logger->IsWarningEnabled())
    logger->Warning(QStringLiteral("Zip entry \"%1\" not extracted: %2.").arg(entry.name, reason),
                    __FILE__, __LINE__);
}

bool IsInside(const QString& root, const QString& path) {
  // The added slash keeps "/outer/a" from counting as inside "/out".
  return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, FileCloser>;

ZipFilePtr OpenEntry(zip_t* archive, const Entry& entry, const QByteArray& password) {
  return ZipFilePtr(entry.encrypted
                        ? zip_fopen_index_encrypted(archive, entry.index, 0, password.constData())
                        : zip_fopen_index(archive, entry.index, 0));
}

// Copies the entry into the device; false when the archive side fails (a wrong password shows
// up here as a failed check). Never writes more than the entry declares.
bool CopyEntry(zip_file_t* source, const Entry& entry, QIODevice& target) {
  QByteArray block(static_cast<qsizetype>(kReadBlock), Qt::Uninitialized);
  zip_uint64_t total = 0;
  zip_int64_t read = 0;
  // A declared size of 100000 arrives as 65536, then 34464, then 0. The total is checked before
  // writing, so a block that would exceed the declaration never reaches the target.
  while ((read = zip_fread(source, block.data(), kReadBlock)) > 0) {
    total += static_cast<zip_uint64_t>(read);
    if (total > entry.size) return false;
    if (target.write(block.constData(), read) != read)
      throw RuntimeException(QStringLiteral("Cannot write the entry \"%1\": %2")
                                 .arg(entry.name, target.errorString()));
  }
  // libzip reports a checksum mismatch as a negative count at the end of the data, so only a final
  // 0 means the content is complete.
  return read == 0;
}

}  // namespace

bool MatchesZipMask(const QString& mask, const QString& name) {
  return MatchesFrom(mask, 0, name, 0);
}

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::Open(const QString& path) {
  // Closing first means a failed Open leaves the object closed rather than on the former archive.
  Close();
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return false;
  int error = 0;
  // Read-only: libzip reads Zip64 records whenever an archive has them.
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  if (!archive) return false;
  archive_ = archive;
  fileName_ = path;
  return true;
}

void ZipArchive::Close() {
  // Discarding frees the handle without writing anything back; clearing the pointer makes a second
  // Close harmless.
  if (archive_) zip_discard(archive_);
  archive_ = nullptr;
  fileName_.clear();
}

QString ZipArchive::GetFileName() const { return archive_ ? fileName_ : QString(); }

void ZipArchive::SetPassword(const QString& typedPassword) {
  password_ = EncodeLegacyText(typedPassword);
}

bool ZipArchive::Contains(const QString& mask) const {
  for (const Entry& entry : Entries(archive_))
    if (MatchesZipMask(mask, entry.name)) return true;
  return false;
}

bool ZipArchive::ContainsExtension(const QString& extension) const {
  return Contains(QStringLiteral("*.") + extension);
}

bool ZipArchive::IsEncrypted(const QString& mask) const {
  for (const Entry& entry : Entries(archive_))
    if (MatchesZipMask(mask, entry.name)) return entry.encrypted;
  return false;
}

bool ZipArchive::ExtractToStream(const QString& name, QIODevice& stream) const {
  if (!archive_) return false;
  std::vector<Entry> entries;
  // Only the listing is covered, so an exception from a stream that refuses bytes still reaches
  // the caller.
  try {
    entries = Entries(archive_);
  } catch (const ZipArchiveException&) {
    return false;
  }
  for (const Entry& entry : entries) {
    // The first file with this name decides the result; a later duplicate is not tried when it
    // fails. The name is only compared and never becomes a path, so no name checks are needed.
    if (entry.folder || entry.name.compare(name, Qt::CaseInsensitive) != 0) continue;
    ZipFilePtr source = OpenEntry(archive_, entry, password_);
    return source && CopyEntry(source.get(), entry, stream);
  }
  return false;
}

void ZipArchive::ExtractFiles(const QString& mask, const QString& folder) const {
  const std::vector<Entry> entries = Entries(archive_);
  // Points into the list above, which must stay unchanged until the second pass ends.
  std::vector<const Entry*> chosen;
  int64_t declared = 0;
  for (const Entry& entry : entries) {
    if (!MatchesZipMask(mask, entry.name)) continue;
    if (const QString reason = UnsafeReason(entry); !reason.isEmpty()) {
      LogRefused(entry, reason);
      continue;
    }
    chosen.push_back(&entry);
    // Capping each size at one byte over the limit keeps the signed sum from going negative on a
    // huge declaration, while one such entry still exceeds the limit.
    declared += static_cast<int64_t>(std::min<zip_uint64_t>(entry.size, kMaxExtractedBytes + 1));
  }
  // No match is not an error, and the folder is not created then.
  if (chosen.empty()) return;

  if (!QDir().mkpath(folder))
    throw ZipArchiveException(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
  // Resolved only after the folder exists, since a missing path resolves to an empty string. Later
  // comparisons need this link-free form.
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QStorageInfo volume(root);
  if (declared > kMaxExtractedBytes || (volume.isValid() && declared > volume.bytesAvailable()))
    throw ZipArchiveException(
        QStringLiteral("The zip archive \"%1\" holds more than can be extracted into \"%2\".")
            .arg(fileName_, folder));

  // Files already committed stay when a later entry throws. Of two entries with the same target,
  // the later one replaces the earlier.
  for (const Entry* entry : chosen) {
    const QString target = QDir::cleanPath(root + u'/' + entry->name);
    // A folder entry such as "a/" loses its slash in the cleaned path, so the target itself is the
    // folder to create.
    const QString parent = entry->folder ? target : QFileInfo(target).absolutePath();
    // A folder that already exists in the target may be a link: resolve before writing.
    if (!IsInside(root, target) || !QDir().mkpath(parent) ||
        !IsInside(root, QFileInfo(parent).canonicalFilePath())) {
      LogRefused(*entry, QStringLiteral("outside the target folder"));
      continue;
    }
    if (entry->folder) continue;
    // The parent check says nothing about the last component. Links are tested separately because
    // a dangling one is not reported as a folder.
    if (QFileInfo(target).isSymLink() || QFileInfo(target).isDir()) {
      LogRefused(*entry, QStringLiteral("target is a link or a folder"));
      continue;
    }
    ZipFilePtr source = OpenEntry(archive_, *entry, password_);
    if (!source) {
      if (entry->encrypted) continue;  // no password or a wrong one: skipped silently
      throw ZipArchiveException(QString::fromUtf8(zip_strerror(archive_)));
    }
    QSaveFile file(target);
    // Without a temporary file beside the target, open fails instead of writing straight into the
    // target.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
      throw ZipArchiveException(
          QStringLiteral("Cannot write \"%1\": %2").arg(target, file.errorString()));
    if (!CopyEntry(source.get(), *entry, file)) {
      file.cancelWriting();
      // A traditional password passes its one-byte check about once in 256 and then fails
      // the CRC: that is still the wrong password, not a broken archive.
      if (entry->encrypted) continue;
      throw ZipArchiveException(
          QStringLiteral("The entry \"%1\" of \"%2\" is damaged.").arg(entry->name, fileName_));
    }
    if (!file.commit())
      throw ZipArchiveException(
          QStringLiteral("Cannot write \"%1\": %2").arg(target, file.errorString()));
    // Runs only after the commit, so the handler finds the finished file; folders and skipped
    // entries are not reported.
    if (fileDoneHandler_) fileDoneHandler_(entry->name, target);
  }
}

void ZipArchive::ExtractFilesWithExtension(const QString& extension, const QString& folder) const {
  ExtractFiles(QStringLiteral("*.") + extension, folder);
}

void ZipArchive::ExtractAll(const QString& folder) const {
  ExtractFiles(QStringLiteral("*"), folder);
}

void ZipArchiveDeleter::operator()(ZipArchive* archive) const {
  if (archive && archive->IsOpen()) archive->Close();
  delete archive;
}

}  // namespace Kestrin
