/*
 * Reads and writes files and streams, decodes text of uncertain encoding, works out paths, and
 * copies, deletes and checks folders. Text with a byte-order mark is decoded by that mark; the
 * loaders differ in what they try without one. Functions that write a whole file raise through
 * ThrowNotWritten, which asks DescribeFolderWriteProblem for the cause, while many others report
 * failure by false or an empty result. The folder functions treat symbolic links they meet as
 * entries of their own and do not descend into them.
 */
#include "base/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUuid>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "base/address_space.h"
#include "base/exceptions.h"
#include "base/legacy_encoding.h"
#include "platform/string_list.h"

namespace Kestrin {
namespace {

constexpr qint64 kCopyBlock = 1048576;
constexpr uint64_t kMemoryMargin = 67108864;
constexpr uint64_t kMemoryFigure = 2147483647;
constexpr int kMemoryRegions = 3;
// Counted in QString characters, not in encoded bytes.
constexpr int kMaxPath = 259;

// A count beyond the end of the stream raises before anything is allocated for it.
QByteArray ReadExactly(QIODevice& stream, qint64 count) {
  // A damaged length field can claim up to 4 GB; with 10 bytes left, a count of 4000000000 stops
  // here. A sequential device cannot tell its size, so there only the length check after reading
  // applies.
  if (!stream.isSequential() && count > stream.size() - stream.pos()) {
    throw InvalidOperationException();
  }
  QByteArray bytes = stream.read(count);
  if (bytes.size() != count) throw InvalidOperationException();
  return bytes;
}

bool CopyStream(QIODevice& from, QIODevice& to) {
  QByteArray block;
  while (!(block = from.read(kCopyBlock)).isEmpty()) {
    // A short write ends the copy at once, with the earlier blocks already in the target.
    if (to.write(block) != block.size()) return false;
  }
  return true;
}

QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// `decided` tells a file that holds only a mark, whose text is empty, from bytes without any mark.
QString DecodeWithBom(const QByteArray& bytes, bool& decided) {
  decided = true;
  if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  decided = false;
  return QString();
}

// The byte order of UTF-16 without a mark: most pairs of the text's start hold one zero byte,
// always on the same side, as the letters below U+0100 do; none for any other text.
std::optional<QStringConverter::Encoding> Utf16WithoutMark(const QByteArray& bytes) {
  // "Hi" as 48 00 69 00 gives two pairs with two odd zeros and no even ones, so it is
  // little-endian. With all 4096 pairs sampled, one side needs at least 2049 zeros and the other
  // may have at most 409.
  constexpr qsizetype kSampledPairs = 4096;
  const qsizetype pairs = std::min(bytes.size() / 2, kSampledPairs);
  if (pairs == 0) return std::nullopt;
  qsizetype evenZeros = 0;
  qsizetype oddZeros = 0;
  for (qsizetype i = 0; i < pairs; ++i) {
    evenZeros += bytes[2 * i] == '\0';
    oddZeros += bytes[2 * i + 1] == '\0';
  }
  // More than half the pairs one way, hardly any the other.
  if (oddZeros * 2 > pairs && evenZeros * 10 <= pairs) return QStringConverter::Utf16LE;
  if (evenZeros * 2 > pairs && oddZeros * 10 <= pairs) return QStringConverter::Utf16BE;
  return std::nullopt;
}

// Text without a byte-order mark: UTF-8 when the bytes are, else the legacy code page.
QString DecodeUtf8OrLegacy(const QByteArray& bytes) {
  return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeLegacyText(bytes);
}

// Copies one file unless the target exists; symbolic links are copied as links.
void CopyEntry(const QFileInfo& source, const QString& target) {
  // exists() follows links and is false for a broken one, so the link itself is asked about as
  // well.
  if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) return;
  if (source.isSymLink()) {
    // symLinkTarget() gives an absolute path, so a relative link becomes an absolute one that
    // leads to the original target and not into the copy.
    QFile::link(source.symLinkTarget(), target);
  } else {
    QFile::copy(source.filePath(), target);
  }
}

// Merges into a target that may already exist: folders are joined, and files already there are
// kept, because CopyEntry skips them.
void CopyTree(const QString& source, const QString& target) {
  QDir().mkpath(target);
  // Hidden brings in the dot files and System the broken links; without NoDotAndDotDot the
  // recursion would enter the folder itself and its parent.
  QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QFileInfo entry = it.fileInfo();
    const QString destination = WithSlash(target) + entry.fileName();
    // isDir() is also true for a link to a folder. Such a link is copied as a link, so a link back
    // to a parent cannot make the recursion endless.
    if (entry.isDir() && !entry.isSymLink()) {
      CopyTree(entry.filePath(), destination);
    } else {
      CopyEntry(entry, destination);
    }
  }
}

}  // namespace

// Resolves links even when the end of the path does not exist yet. Missing parts are moved to
// `rest` until something exists, which is made canonical and joined to `rest` again. If
// "/home/u/link" leads to "/data", then "/home/u/link/new/a.txt" gives "/data/new/a.txt".
QString ResolvedPath(const QString& path) {
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QString existing = clean;
  QString rest;
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const qsizetype slash = existing.lastIndexOf(u'/');
    // Nothing below the root exists, so there is no link to resolve.
    if (slash <= 0) return clean;
    rest = existing.mid(slash) + rest;
    existing = existing.left(slash);
  }
  const QString canonical = QFileInfo(existing).canonicalFilePath();
  // The canonical path is empty if the existing part has vanished in the meantime.
  return canonical.isEmpty() ? clean : canonical + rest;
}

uint32_t ReadUInt32(QIODevice& stream) {
  const QByteArray bytes = ReadExactly(stream, 4);
  // The lowest byte comes first whatever the machine's own order: 01 02 00 00 is 513. The step
  // through unsigned char matters where char is signed, since 0xFF would otherwise fill the higher
  // bytes with ones.
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[3])) << 24;
}

bool WriteUInt32(QIODevice& stream, uint32_t value) {
  const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF),
                         static_cast<char>((value >> 24) & 0xFF)};
  return stream.write(bytes, 4) == 4;
}

// The count is in bytes. Legacy text is converted, so the caller receives UTF-8 from either kind.
QByteArray ReadLengthPrefixedString(QIODevice& stream, bool ansi) {
  const uint32_t count = ReadUInt32(stream);
  if (count == 0) return QByteArray();
  const QByteArray bytes = ReadExactly(stream, count);
  return ansi ? DecodeLegacyText(bytes).toUtf8() : bytes;
}

bool WriteLengthPrefixedString(const QByteArray& utf8, QIODevice& stream) {
  // The prefix counts UTF-8 bytes, not characters: "é" is written with the length 2. An empty
  // string is just the prefix 0.
  if (!WriteUInt32(stream, static_cast<uint32_t>(utf8.size()))) return false;
  return utf8.isEmpty() || stream.write(utf8) == utf8.size();
}

QString ReadLengthPrefixedWideString(QIODevice& stream) {
  const uint32_t count = ReadUInt32(stream);
  if (count == 0) return QString();
  // The count is in UTF-16 units of two bytes. It is widened before doubling, because 0x80000000
  // times two would wrap to 0 in 32 bits.
  return QStringDecoder(QStringDecoder::Utf16LE)(ReadExactly(stream, qint64(count) * 2));
}

QString DecodeTextBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QString();
  bool decided = false;
  const QString text = DecodeWithBom(bytes, decided);
  if (decided) return text;
  // This has to come before the UTF-8 test: plain English text in UTF-16 consists of ASCII and
  // zero bytes, which are valid UTF-8 too.
  if (const auto utf16 = Utf16WithoutMark(bytes)) return QStringDecoder(*utf16)(bytes);
  return DecodeUtf8OrLegacy(bytes);
}

QString ReadRemainingText(QIODevice& stream) { return DecodeTextBytes(stream.readAll()); }

bool ReadFileToStream(const QString& fileName, QIODevice& stream) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return CopyStream(file, stream);
}

void WriteStreamToFile(QIODevice& stream, const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ThrowNotWritten(file);
  // The stream is copied from its start, wherever earlier reads or writes left its position.
  stream.seek(0);
  if (!CopyStream(stream, file)) ThrowNotWritten(file);
}

bool FileExists(const QString& path) { return QFileInfo::exists(path); }

// A missing file gives 0, the same as an empty one.
int64_t GetFileSize(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() ? info.size() : 0;
}

bool IsReadOnlyFile(const QString& fileName) {
  // The mode bits first, not access() alone: the superuser may write anything, yet a file its
  // owner marked read-only must be treated as such there too.
  const QByteArray path = QFile::encodeName(fileName);
  struct stat status;
  // A file that cannot be examined, such as one not made yet, does not count as read-only.
  if (::stat(path.constData(), &status) != 0) return false;
  // The program never changes its identity, so it is asked once.
  static const uid_t user = ::geteuid();
  static const gid_t group = ::getegid();
  // One class of permission decides, the owner's before the group's before the others'. With mode
  // 0464 the owner counts as unable to write although the group may.
  mode_t writeBit = S_IWOTH;
  if (user == 0 || status.st_uid == user) {
    writeBit = S_IWUSR;
  } else if (status.st_gid == group) {
    writeBit = S_IWGRP;
  }
  if ((status.st_mode & writeBit) == 0) return true;
  // A medium mounted read-only refuses every write, the superuser's too.
  struct statvfs volume;
  if (::statvfs(path.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) return true;
  // access() also takes into account what the mode bits do not show, such as access control lists.
  // ENOENT means the file has gone since stat() and is no reason to call it read-only.
  if (::access(path.constData(), W_OK) != 0 && errno != ENOENT) return true;
  // The journal beside the file is written on every change.
  const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
  return ::access(folder.constData(), W_OK) != 0 && errno != ENOENT;
}

namespace {

// The part of `path` that exists, or the link that stands for it; the root at worst.
QString NearestExisting(const QString& path) {
  QString existing = QDir::cleanPath(path);
  for (;;) {
    const QFileInfo info(existing);
    if (info.exists() || info.isSymLink()) return existing;
    const QString parent = info.path();
    // The root is its own parent, which ends the loop.
    if (parent == existing) return existing;
    existing = parent;
  }
}

}  // namespace

// Gives a sentence for the user, or an empty string only if the folder exists and can be written.
// It examines the nearest part that exists, so a folder that could not be made is explained by
// what stands above it.
QString DescribeFolderWriteProblem(const QString& folder) {
  const QString existing = NearestExisting(folder);
  // The folder itself is named once, by the caller; a folder above it is named here.
  const bool itself = existing == QDir::cleanPath(folder);
  const QFileInfo info(existing);
  // A broken link is not a folder either, so it must be caught before the next check would call it
  // a file.
  if (info.isSymLink() && !info.exists())
    return itself ? QStringLiteral("It is a link that leads nowhere.")
                  : QStringLiteral("It is reached through a link that leads nowhere: %1.")
                        .arg(existing);
  if (!info.isDir())
    return itself ? QStringLiteral("A file stands in its place.")
                  : QStringLiteral("A file stands where a folder should be: %1.").arg(existing);
  // Making a file in a folder needs the right to write in it and the right to pass through it.
  if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) != 0) {
    // errno is saved at once, since building the messages below may change it.
    const int error = errno;
    if (error == EROFS) return QStringLiteral("The disk it is on is read-only.");
    if (error == EACCES || error == EPERM)
      return itself ? QStringLiteral("You may not write in it.")
                    : QStringLiteral("You may not write in %1.").arg(existing);
    return QStringLiteral("It cannot be written: %1.")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
  }
  // The part that exists is a writable folder, so the cause is unknown and only the place can be
  // named.
  if (!itself) return QStringLiteral("It could not be made in %1.").arg(existing);
  return QString();
}

// Never returns, and callers rely on that to stop. The three values go into one arg() call, which
// fills all places in a single pass, so a "%2" in a file name is not taken for a placeholder.
void ThrowNotWritten(const QFile& file) {
  const QFileInfo info(file.fileName());
  QString cause = DescribeFolderWriteProblem(info.absolutePath());
  // The file's own error is used only when the folder explains nothing, for example when the disk
  // is full.
  if (cause.isEmpty()) cause = file.errorString() + u'.';
  // The cause speaks of the folder, so the folder is named last.
  throw RuntimeException(
      QStringLiteral("Kestrin could not write the file %1 in the folder\n\n%2\n\n%3")
          .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), cause));
}

bool EnsureFileExists(const QString& fileName) {
  if (QFileInfo::exists(fileName)) return true;
  QFile file(fileName);
  // NewOnly fails on a file that has appeared since the check, so its content is not truncated.
  return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

// False means either that the target exists, be it as a broken link, or that the copy failed.
bool CopyFileNoOverwrite(const QString& source, const QString& target) {
  if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) return false;
  return QFile::copy(source, target);
}

// The name lies in the target's own folder, so a later rename stays on one file system.
// "/n/Notes.knb" gives something like "/n/.Notes-1a2b3c4d.knb". The file itself is not created.
QString MakeTemporarySiblingName(const QString& target) {
  const QFileInfo info(target);
  for (;;) {
    const QString candidate = info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                              u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
                              u'.' + info.suffix();
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

bool ReplaceFileWith(const QString& source, const QString& target) {
  // rename() puts the source in place of an existing target in one step, whereas QFile::rename
  // refuses one. It fails when the two lie on different file systems.
  return ::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) ==
         0;
}

void ForceDeleteFile(const QString& fileName) {
  QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteOwner);
  QFile::remove(fileName);
}

// Removes the file and the companions SQLite keeps beside a database, so that an old journal is
// not left for a new file of the same name.
void DeleteNotebookFile(const QString& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    QFile::remove(path + QLatin1String(suffix));
}

// Changes nothing on disk. A leading dot in the name is what hides a file here, so the result only
// tells whether the file exists and has one.
bool SetFileHidden(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.fileName().startsWith(u'.');
}

bool IsEnoughMemoryAvailable(uint64_t size) {
  // Checked before adding, because a size near the 64-bit limit would wrap around in the sum. With
  // the margin, 2080374783 is the largest size that gets past both checks.
  if (size > kMemoryFigure) return false;
  const uint64_t needed = size + kMemoryMargin;
  if (needed > kMemoryFigure) return false;
  AddressSpaceReservations reservations;
  for (int i = 0; i < kMemoryRegions; ++i) {
    if (!reservations.Reserve(needed)) return false;
  }
  return true;
}

// The result is cleaned, so "/a/b" with "../c" gives "/a/c". A relative path without a folder is
// returned as it is.
QString CombinePath(const QString& folder, const QString& relativePath) {
  if (folder.isEmpty()) return relativePath;
  return QDir::cleanPath(folder + u'/' + relativePath);
}

// Compares text only, apart from one closing slash: "/a/" equals "/a", but a link and its target
// differ. IsInsideFolder resolves links.
bool SamePath(const QString& a, const QString& b) {
  auto trimmed = [](QString path) {
    if (path.endsWith(u'/')) path.chop(1);
    return path;
  };
  return trimmed(a) == trimmed(b);
}

bool IsAbsolutePath(const QString& path) { return QDir::isAbsolutePath(path); }

bool IsRelativePath(const QString& path) { return !IsAbsolutePath(path); }

// Any absolute path counts; the device behind it is not examined.
bool IsOnFixedDrive(const QString& path) { return QDir::isAbsolutePath(path); }

// Both paths are resolved first, so ".." and links are judged by where they lead. The folder
// counts as inside itself.
bool IsInsideFolder(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  const QString target = ResolvedPath(path);
  QString base = ResolvedPath(folder);
  if (target == base) return true;
  // Without the slash, "/data/notes2" would count as inside "/data/notes".
  if (!base.endsWith(u'/')) base += u'/';
  return target.startsWith(base);
}

QString RemoveLeadingDot(const QString& extension) {
  return extension.startsWith(u'.') ? extension.mid(1) : extension;
}

QString ResolveFileName(const QString& name, const QString& defaultFolder,
                        const QString& defaultExtension) {
  const QString folder = QFileInfo(name).path();
  // A bare name has the folder ".", which exists, so the slash must be asked for too. A name in an
  // existing folder is returned unchanged, even without an extension.
  if (name.contains(u'/') && QFileInfo(folder).isDir()) return name;
  QString result = WithSlash(defaultFolder) + name;
  // "Ideas" in "/n" with the default ".knb" gives "/n/Ideas.knb", while "v1.2" already has the
  // suffix "2" and gets none.
  if (QFileInfo(result).suffix().isEmpty() && !defaultExtension.isEmpty())
    result += u'.' + RemoveLeadingDot(defaultExtension);
  return result;
}

// Shortens only the end of the base name. A folder of 200 characters, a base of 100 and ".txt"
// make 304; the base is cut to 55, which gives 259.
QString GetShortPathForLongFile(const QString& path) {
  if (path.size() <= kMaxPath) return path;
  const qsizetype slash = path.lastIndexOf(u'/');
  const QString folder = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString base = dot < 0 ? name : name.left(dot);
  const QString extension = dot < 0 ? QString() : name.mid(dot);
  // Gives up unless at least 8 characters remain for the base name, so the returned path can still
  // be too long.
  if (folder.size() + extension.size() + 8 >= kMaxPath + 1) return path;
  return folder + base.left(kMaxPath - folder.size() - extension.size()) + extension;
}

QString LoadUtf8OrAnsiTextFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  return DecodeUtf8OrLegacy(bytes);
}

QString LoadTextFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = file.readAll();
  // A UTF-16 mark is believed only if the length is even. Any other file is opened again and read
  // as UTF-8 or legacy text.
  if (!bytes.isEmpty() && bytes.size() % 2 == 0 &&
      (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
    bool decided = false;
    return DecodeWithBom(bytes, decided);
  }
  return LoadUtf8OrAnsiTextFile(fileName);
}

// The limit is in bytes and includes the mark. A cut may fall inside a character, so the broken
// end is dropped before decoding. Text without a mark is read as legacy text and not tested for
// UTF-8.
QString ReadTextFileHead(const QString& fileName, int64_t limit) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw FileNotFoundException();
  const bool cut = file.size() > limit;
  QByteArray bytes = file.read(cut ? limit : file.size());
  enum class Kind { Utf8, Utf16LE, Utf16BE, Legacy } kind = Kind::Legacy;
  int bom = 0;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    kind = Kind::Utf8;
    bom = 3;
  } else if (bytes.startsWith("\xFF\xFE")) {
    kind = Kind::Utf16LE;
    bom = 2;
  } else if (bytes.startsWith("\xFE\xFF")) {
    kind = Kind::Utf16BE;
    bom = 2;
  }
  QByteArray body = bytes.mid(bom);
  if (cut && (kind == Kind::Utf16LE || kind == Kind::Utf16BE)) {
    // Half a unit goes first, then a leading surrogate (D800 to DBFF) whose partner was cut off.
    // The unit's high byte is the last one in little-endian order and the last but one in
    // big-endian.
    if (body.size() % 2) body.chop(1);
    if (body.size() >= 2) {
      const auto high =
          static_cast<unsigned char>(body[body.size() - (kind == Kind::Utf16LE ? 1 : 2)]);
      if (high >= 0xD8 && high <= 0xDB) body.chop(2);
    }
  } else if (cut && kind == Kind::Utf8) {
    // Steps back over up to three continuation bytes to the lead byte, which tells the length of
    // the character. If "€" (E2 82 AC) is cut after 82, one continuation byte is found where two
    // are needed, and both remaining bytes go. The complete character stays.
    qsizetype end = body.size();
    int continuation = 0;
    while (continuation < 3 && end - continuation > 0 &&
           (static_cast<unsigned char>(body[end - continuation - 1]) & 0xC0) == 0x80) {
      ++continuation;
    }
    if (end - continuation > 0) {
      const auto lead = static_cast<unsigned char>(body[end - continuation - 1]);
      const int needed = (lead & 0xE0) == 0xC0   ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 1;
      if (needed == 1) {
        end -= continuation;  // orphan continuation bytes
      } else if (continuation + 1 < needed) {
        end -= continuation + 1;
      }
    }
    body.truncate(end);
  }
  switch (kind) {
    case Kind::Utf8:
      return QString::fromUtf8(body);
    case Kind::Utf16LE:
      return QStringDecoder(QStringDecoder::Utf16LE)(body);
    case Kind::Utf16BE:
      return QStringDecoder(QStringDecoder::Utf16BE)(body);
    case Kind::Legacy:
      return DecodeLegacyText(body);
  }
  return QString();
}

QString LoadStringListText(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = file.readAll();
  bool decided = false;
  QString text = DecodeWithBom(bytes, decided);
  // Without a mark the text is taken as legacy, the encoding SaveStringListText writes; UTF-8 is
  // not tried.
  if (!decided) text = DecodeLegacyText(bytes);
  QString result;
  // Each line gets CR LF, the last one too, whatever line ends the file had.
  for (const QString& line : TextToStringList(text)) result += line + QStringLiteral("\r\n");
  return result;
}

void SaveStringListText(const QString& text, const QString& fileName) {
  QByteArray bytes;
  // The bytes are complete before the file is opened, since opening empties it.
  for (const QString& line : TextToStringList(text)) bytes += EncodeLegacyText(line) + "\r\n";
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ThrowNotWritten(file);
  // QFile buffers what is written, so a full disk may show only at the flush.
  if (file.write(bytes) != bytes.size() || !file.flush()) ThrowNotWritten(file);
}

void SaveUtf8TextFile(const QString& text, const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ThrowNotWritten(file);
  const QByteArray bytes = text.toUtf8();
  // No byte-order mark is written.
  if (file.write(bytes) != bytes.size() || !file.flush()) ThrowNotWritten(file);
}

void DeleteFolderIfExists(const QString& folder) {
  const QFileInfo info(folder);
  // Asked first because isDir() follows links: only the link is removed, and the folder it leads
  // to stays. A missing folder is no error.
  if (info.isSymLink()) {
    QFile::remove(folder);
  } else if (info.isDir() && !QDir(folder).removeRecursively()) {
    throw InvalidOperationException();
  }
}

void CopyFolderContents(const QString& sourceFolder, const QString& targetFolder) {
  QDir().mkpath(targetFolder);
  QDirIterator it(sourceFolder,
                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    CopyFileOrFolder(it.filePath(), WithSlash(targetFolder) + it.fileName());
  }
}

// A folder is merged into the target and files already in it are kept, while a single file or link
// replaces the one at the target.
void CopyFileOrFolder(const QString& source, const QString& target) {
  const QFileInfo info(source);
  if (info.isDir() && !info.isSymLink()) {
    CopyTree(source, target);
    return;
  }
  // A copy replaces the target, as a file manager's confirmed copy does.
  if (QFileInfo(target).isFile() || QFileInfo(target).isSymLink()) QFile::remove(target);
  CopyEntry(info, target);
}

// Only adds what the target lacks: files already there are neither updated nor deleted.
void MirrorFolder(const QString& sourceFolder, const QString& targetFolder) {
  CopyTree(sourceFolder, targetFolder);
}

namespace {

// The folder must belong to the user and give no rights to group or others: mode 0700 passes, 0750
// does not.
bool IsPrivate(const struct stat& status) {
  return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
         (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

bool EnsurePrivateFolder(const QString& folder) {
  // Cleaning also drops a closing slash, with which lstat() would follow a link instead of looking
  // at it.
  const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
  // The mode is set at creation, so the folder is at no moment open to others. One level is made,
  // so the parent must exist. A folder already there is accepted only if it passes the check
  // below.
  if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST) return false;
  struct stat status {};
  return ::lstat(path.constData(), &status) == 0 && IsPrivate(status);
}

// Answers without creating anything: a missing folder can still be made private, an existing one
// must already be so.
bool CanBePrivateFolder(const QString& folder) {
  struct stat status {};
  if (::lstat(QFile::encodeName(QDir::cleanPath(folder)).constData(), &status) != 0)
    return errno == ENOENT;
  return IsPrivate(status);
}

void DeleteFolderContents(const QString& folder) {
  const QFileInfo info(folder);
  // A link is left alone, so that the contents of a folder elsewhere are not deleted. The folder
  // itself stays in any case.
  if (info.isSymLink() || !info.isDir()) return;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QFileInfo entry = it.fileInfo();
    // A link to a folder is removed as a link, without touching what it leads to.
    if (entry.isDir() && !entry.isSymLink()) {
      QDir(entry.filePath()).removeRecursively();
    } else {
      QFile::remove(entry.filePath());
    }
  }
}

}  // namespace Kestrin
