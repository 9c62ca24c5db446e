// A value over one file path: its folder, name and extension as text, and the file's existence,
// size and times as the file system reports them. The text operations never touch the disk.
//
// Paths are this system's: "/" is the only delimiter. A drive colon or a "\" is an ordinary
// character of a name here, so "C:\Notes\a.txt" is one file name.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/date_time.h"

namespace Kestrin {

class FileInfo {
 public:
  explicit FileInfo(const QString& path) : path_(path) {}

  const QString& GetPath() const { return path_; }
  // After the last "/"; the whole path when it has none.
  QString GetName() const;
  // The name up to its last "."; the whole name when it has none.
  QString GetNameWithoutExtension() const;
  // From the last "." of the name on ("." for a name ending in a dot); empty without one.
  QString GetExtensionWithDot() const;
  QString GetExtension() const;
  // The extension cut before its first "?", then its first "&", then its first "#".
  QString GetExtensionWithoutQuery() const;
  // Up to and including the last "/"; empty when there is none.
  QString GetDirectory() const;

  // A file, or a link to one; never a folder.
  bool Exists() const;
  // These raise FileNotFoundException when Exists() is false.
  int64_t GetSize() const;
  // The birth time where the file system keeps one, else the modification time; local time.
  DateTime GetCreationTime() const;
  DateTime GetModificationTime() const;

 private:
  QString path_;
};

}  // namespace Kestrin
