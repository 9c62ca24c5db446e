// Read access to one zip archive at a time: lookups by mask, extraction of one entry into a
// stream, and extraction of entries into a folder that keeps their folder paths. Zip64 archives
// are always read; traditionally encrypted (PKWARE) entries decrypt with the password set
// beforehand, and an entry the password does not fit is skipped without a word.
//
// Masks use "*" (any run of characters, "/" included) and "?" (one character) and are matched
// against the whole entry name without regard to case, so "*.dll" finds "a.dll" and "x/a.dll".
//
// Entry names come from outside. Extraction refuses (skips and logs) an entry whose name holds a
// ".." component, starts with "/" or "\", carries a drive letter, or that is a symbolic link, and
// writes a file only when its resolved path lies inside the target folder. A set of entries that
// declares more than 4 GiB, or more than the target volume has free, is refused before anything
// is written.
//
// Failures of the lookups and of folder extraction raise ZipArchiveException; Open and
// ExtractToStream answer false instead.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "base/exceptions.h"

class QIODevice;
struct zip;

namespace Kestrin {

// An archive that cannot be read or an extraction that cannot be done; the text says why.
class ZipArchiveException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

class ZipArchive {
 public:
  // Called after each file written by ExtractFiles: the entry's name and the full path.
  using FileDoneHandler = void (*)(const QString& fileName, const QString& fullPath);

  // Upper bound of what one extraction may write, whatever the free space.
  static constexpr int64_t kMaxExtractedBytes = int64_t{4} << 30;

  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Creates the path's folder with its parents when it is missing, then opens the archive
  // (closing one opened before). False when the file is missing, unreadable or not a zip.
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return archive_ != nullptr; }
  // The path given to Open while the archive is open, else empty.
  QString GetFileName() const;

  // The password is 8-bit text as stored in the archive; a typed one goes through the legacy
  // code page, as the archives of the older program were written on Windows.
  const QByteArray& GetPassword() const { return password_; }
  void SetPassword(const QByteArray& password) { password_ = password; }
  void SetPassword(const QString& typedPassword);

  void SetFileDoneHandler(FileDoneHandler handler) { fileDoneHandler_ = handler; }

  bool Contains(const QString& mask) const;
  // Contains("*." + extension); the extension has no dot.
  bool ContainsExtension(const QString& extension) const;
  // True when an entry matches and the first one that does is encrypted.
  bool IsEncrypted(const QString& mask) const;

  // Writes the named entry (found without regard to case) into the stream. False when the
  // archive is closed, the entry is missing or cannot be read or decrypted; bytes written
  // before a failure stay in the stream. A stream that refuses bytes raises RuntimeException.
  bool ExtractToStream(const QString& name, QIODevice& stream) const;

  // Extracts the matching entries under folder, creating it and the entries' folders. Each
  // file is written beside its target and renamed into place only when complete, so a failed
  // or skipped entry leaves nothing behind.
  void ExtractFiles(const QString& mask, const QString& folder) const;
  void ExtractFilesWithExtension(const QString& extension, const QString& folder) const;
  void ExtractAll(const QString& folder) const;

 private:
  struct zip* archive_ = nullptr;
  QString fileName_;
  QByteArray password_;
  FileDoneHandler fileDoneHandler_ = nullptr;
};

struct ZipArchiveDeleter {
  void operator()(ZipArchive* archive) const;
};
using ZipArchivePtr = std::unique_ptr<ZipArchive, ZipArchiveDeleter>;

// True when the mask ("*" and "?") matches the whole name, ignoring case.
bool MatchesZipMask(const QString& mask, const QString& name);

}  // namespace Kestrin
