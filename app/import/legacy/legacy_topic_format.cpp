/*
 * Decodes the binary entries of older topic files and translates the numbers found in them.
 * LegacyEntryReader moves one position forward through borrowed bytes, so callers must read the
 * fields in the order they were written; Rewind is the only way back. Each read compares its size
 * with the bytes left and ends in LegacyTopicCorrupted, through FailShort, when it does not fit.
 * The free functions keep no state beyond constants and map extensions, ids, types and lines.
 */
#include "import/legacy/legacy_topic_format.h"

#include <QRegularExpression>
#include <QtEndian>

#include "base/file_names.h"
#include "import/importers/import_dates.h"
#include "sessions/attribute_traits.h"

namespace Kestrin {
namespace {

// Must stay the negated last index of kMap in MapVersion2AttributeId, whose seven entries cover
// the ids 0 to -6.
constexpr int32_t kFirstRemovedVersion2Id = -6;
constexpr int32_t kLastLegacyColumnId = -26;

[[noreturn]] void FailShort(int64_t wanted, qsizetype left) {
  throw LegacyTopicCorrupted(
      QStringLiteral("A topic entry announces %1 bytes where %2 are left").arg(wanted).arg(left));
}

}  // namespace

LegacyTopicKind GetLegacyTopicKind(const QString& path) {
  if (HasFileExtension(path, QStringLiteral("kbf"))) return LegacyTopicKind::Version1;
  if (HasFileExtension(path, QStringLiteral("out"))) return LegacyTopicKind::Version2;
  if (HasFileExtension(path, QStringLiteral("kio")) ||
      HasFileExtension(path, QStringLiteral("kib")))
    return LegacyTopicKind::Version3;
  return LegacyTopicKind::None;
}

QByteArray LegacyEntryReader::Take(int64_t count) {
  // Checked in 64 bits, before the count is narrowed and before position_ moves. Negative counts
  // stop here too, which is why ReadBytes8 can pass on the length it read.
  if (count < 0 || count > GetRemaining()) FailShort(count, GetRemaining());
  QByteArray taken = bytes_.mid(position_, static_cast<qsizetype>(count));
  position_ += static_cast<qsizetype>(count);
  return taken;
}

int32_t LegacyEntryReader::ReadInt32() {
  if (GetRemaining() < 4) FailShort(4, GetRemaining());
  const int32_t value = qFromLittleEndian<int32_t>(bytes_.constData() + position_);
  position_ += 4;
  return value;
}

void LegacyEntryReader::SkipInt32(int count) {
  for (int i = 0; i < count; ++i) ReadInt32();
}

QByteArray LegacyEntryReader::ReadBytes8() { return Take(ReadInt32()); }

QString LegacyEntryReader::ReadUtf8() { return QString::fromUtf8(ReadBytes8()); }

QString LegacyEntryReader::ReadString(bool ansi) {
  const QByteArray bytes = ReadBytes8();
  return ansi ? DecodeAnsiText(bytes) : QString::fromUtf8(bytes);
}

QString LegacyEntryReader::ReadString16() {
  const int32_t units = ReadInt32();
  // Halving the bytes left avoids doubling a 32-bit count. With 5 bytes left, 5 / 2 is 2, so 3
  // units are refused before the string is allocated.
  if (units < 0 || units > GetRemaining() / 2) FailShort(int64_t{units} * 2, GetRemaining());
  const QByteArray bytes = Take(int64_t{units} * 2);
  QString text(units, Qt::Uninitialized);
  for (int32_t i = 0; i < units; ++i)
    text[i] = QChar(qFromLittleEndian<uint16_t>(bytes.constData() + 2 * i));
  return text;
}

void LegacyEntryReader::RequireRecords(int64_t count, int64_t recordSize) const {
  // Dividing avoids the overflow that count * recordSize could cause. With 8 bytes left and
  // records of 4, a count of 2 passes and 3 throws. A count of 0 skips the division; otherwise
  // recordSize must not be 0.
  if (count < 0 || (count > 0 && count > GetRemaining() / recordSize))
    throw LegacyTopicCorrupted(
        QStringLiteral("A topic entry announces %1 records where %2 bytes are left")
            .arg(count)
            .arg(GetRemaining()));
}

QStringList SplitLegacyLines(const QString& text) {
  // CR LF stands first so that the pair counts as one break. The empty text splits into one empty
  // string, which the removal below turns into no lines.
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = text.split(kBreak);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString GetLegacyColumnTitle(int32_t id) {
  if (id == 0) return QStringLiteral("[unused]");
  if (id < 0 && id >= kLastLegacyColumnId) return AttributeTraits::ColumnNameOf(id);
  return QString();
}

int32_t MapVersion2AttributeId(int32_t id) {
  // Indexed by the negated id.
  static constexpr int32_t kMap[] = {0, -1, -24, -13, 0, -3, -4};
  // The range check keeps the index inside kMap: -2 reads kMap[2] and gives -24, while -9 is
  // returned as it is.
  if (id <= 0 && id >= kFirstRemovedVersion2Id) return kMap[-id];
  return id;
}

int32_t TranslateVersion2ColumnType(int32_t type) {
  if (type >= 5 && type <= 7) return 6;
  if (type == 13) return 11;
  if ((type >= 8 && type <= 12) || type >= 14) return 9;
  return type;
}

QString GetEmbeddedFileEntryName(uint32_t legacyItemId) {
  return QString::number(legacyItemId) + QStringLiteral(".original");
}

bool IsOptionalLegacyDate(int32_t id) {
  switch (static_cast<BuiltinAttributeType>(id)) {
    case BuiltinAttributeType::StartedAt:
    case BuiltinAttributeType::DueDate:
    case BuiltinAttributeType::FinishedAt:
    case BuiltinAttributeType::ReminderAt:
      return true;
    default:
      return false;
  }
}

}  // namespace Kestrin
