// The byte layout shared by the older topic files: which generation an extension names, the
// little-endian records of their binary entries, and the tables that give the numbers in them a
// meaning (column titles, the second generation's column ids and types, embedded-file entries).
//
// Every count and length read from an entry comes from outside: the reader checks it against the
// bytes left before anything is read or allocated, and raises LegacyTopicCorrupted when it
// cannot fit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "base/exceptions.h"

namespace Kestrin {

enum class LegacyTopicKind { None = 0, Version1 = 1, Version2 = 2, Version3 = 3 };

// By extension alone, ignoring case: "kbf" 1, "out" 2, "kio" and "kib" 3.
LegacyTopicKind GetLegacyTopicKind(const QString& path);

// A topic entry that does not hold what its counts announce.
class LegacyTopicCorrupted : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

// The value of a colour field that means "no colour".
inline constexpr int32_t kLegacyNoColor = 0x1FFFFFFF;
inline constexpr int kDefaultLegacyNoteListWidth = 330;

class LegacyEntryReader {
 public:
  // The bytes are borrowed and must outlive the reader.
  explicit LegacyEntryReader(const QByteArray& bytes) : bytes_(bytes) {}

  qsizetype GetPosition() const { return position_; }
  qsizetype GetRemaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ >= bytes_.size(); }
  void Rewind() { position_ = 0; }

  int32_t ReadInt32();
  bool ReadFlag() { return ReadInt32() != 0; }
  void SkipInt32(int count = 1);
  // An Int32 byte count, then that many bytes.
  QByteArray ReadBytes8();
  QString ReadUtf8();
  // UTF-8, or the legacy code page when ansi is set.
  QString ReadString(bool ansi);
  // An Int32 count of UTF-16 code units, then the units.
  QString ReadString16();
  // Raises LegacyTopicCorrupted unless count records of at least recordSize bytes can follow.
  void RequireRecords(int64_t count, int64_t recordSize) const;

 private:
  QByteArray Take(int64_t count);

  const QByteArray& bytes_;
  qsizetype position_ = 0;
};

// The lines of a values text as a string list splits it: at CR LF, CR or LF, no line after a
// final break, none for the empty text.
QStringList SplitLegacyLines(const QString& text);

// The older column title of a built-in id (index 0 "[unused]"); empty outside -26..0.
QString GetLegacyColumnTitle(int32_t id);
// The second generation's built-in ids -1..-6 as the later ids; others unchanged.
int32_t MapVersion2AttributeId(int32_t id);
// The second generation's user column types: 5 to 7 become 6, 13 becomes 11, 8 to 12 and 14 and
// above 9; 0 to 4 stay.
int32_t TranslateVersion2ColumnType(int32_t type);
// "<id>.original": the entry that holds a node's embedded file.
QString GetEmbeddedFileEntryName(uint32_t legacyItemId);
// Dates of the optional kind: an empty or unreadable text leaves the value unset.
bool IsOptionalLegacyDate(int32_t id);

}  // namespace Kestrin
