/*
 * Reads the date texts of foreign notes and writes the resulting dates to notes as Unix times.
 * Each parser takes digit runs from its text, by fixed position or by regular expression, and
 * passes the numbers through one calendar and clock check before a DateTime is built, so the
 * caller's value is assigned only on success. The results travel in ImportedNoteDates, where a
 * flag beside each date tells the applying functions whether to write it.
 */
#include "import/importers/import_dates.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include "api/attribute_value_map.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/values.h"
#include "base/legacy_encoding.h"
#include "interop/core_times.h"

namespace Kestrin {
namespace {

// The library's index of the built-in "Created" attribute.
constexpr int32_t kCreatedAttributeIndex = 5;
constexpr int kCompactLength = 15;
// Counted from 1, like the start positions ParseDigits takes; the check on the character itself
// subtracts one.
constexpr int kCompactSeparatorPosition = 9;

// The result is a view into the same bytes, not a copy, so it must not outlive them.
QByteArrayView UpToZero(QByteArrayView bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  return zero < 0 ? bytes : bytes.first(zero);
}

// Refuses values that are digits but no real moment, such as 30 February, hour 24 or second 60,
// and leaves date and time untouched then.
bool Encode(int year, int month, int day, int hour, int minute, int second, int millisecond,
            QDate& date, QTime& time) {
  if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, millisecond))
    return false;
  date = QDate(year, month, day);
  time = QTime(hour, minute, second, millisecond);
  return true;
}

// Digits only: QString::toInt would take signs and blanks.
bool Number(QStringView digits, int& out) {
  if (digits.isEmpty()) return false;
  int value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c.unicode() - u'0');
  }
  out = value;
  return true;
}

}  // namespace

// A date whose flag is false is skipped, so the note keeps the value it has.
void ApplyImportedNoteDates(KestrinCore::Note& note, const ImportedNoteDates& dates) {
  if (dates.hasCreated) {
    const KestrinCore::DestroyingPtr<KestrinCore::DateTimeValue> created(
        CreateDateTimeValue(LocalDateTimeToUnixTime(dates.created)));
    note.GetAttributeValueMap().SetSystemValue(*created, kCreatedAttributeIndex);
  }
  if (dates.hasUpdated) note.SetUpdated(LocalDateTimeToUnixTime(dates.updated));
}

// A record whose note is not found is passed over and the rest are still applied. Nothing is
// flushed here.
void ApplyImportedNoteDatesToNotes(KestrinCore::EntityManager* manager,
                                   const ImportedNoteDatesForNotes& records) {
  KestrinCore::NoteRepository* notes = manager->GetNoteRepository();
  for (const ImportedNoteDatesForNote& record : records) {
    if (KestrinCore::Note* note = notes->Find(record.noteId.Get()))
      ApplyImportedNoteDates(*note, record.dates);
  }
}

QString DecodeUtf8Text(QByteArrayView bytes) { return QString::fromUtf8(UpToZero(bytes)); }

QString DecodeAnsiText(QByteArrayView bytes) {
  return DecodeLegacyText(UpToZero(bytes).toByteArray());
}

bool TryParsePluginDateTime(const QString& text, DateTime& out) {
  constexpr qsizetype kDateLength = 10;
  constexpr qsizetype kDateTimeLength = 19;
  // Only the length and the digit runs count; the separators are not looked at, so a blank in
  // place of the "T" reads as well.
  if (text.size() != kDateLength && text.size() != kDateTimeLength) return false;
  // The zeros stand as the time when the text has only its ten date characters, so "2024-01-31"
  // reads as midnight.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ParseDigits(text, 1, 4, year) || !ParseDigits(text, 6, 2, month) ||
      !ParseDigits(text, 9, 2, day))
    return false;
  if (text.size() == kDateTimeLength &&
      (!ParseDigits(text, 12, 2, hour) || !ParseDigits(text, 15, 2, minute) ||
       !ParseDigits(text, 18, 2, second)))
    return false;
  QDate date;
  QTime time;
  if (!Encode(year, month, day, hour, minute, second, 0, date, time)) return false;
  out = DateTime::FromDateAndTime(date, time);
  return true;
}

ImportedNoteDates ReadPluginNoteDates(QByteArrayView createdField, QByteArrayView updatedField,
                                      TextDecoder decoder) {
  ImportedNoteDates dates;
  auto read = [decoder](QByteArrayView field, bool& flag, DateTime& time) {
    // The decoder only decides whether the field is empty; the decoded text is not what gets
    // parsed. An empty field leaves its flag as it was, and an unreadable one sets it to false.
    if (decoder(field).isEmpty()) return;
    // The forms are ASCII whatever the plug-in's encoding.
    flag = TryParsePluginDateTime(QString::fromLatin1(UpToZero(field)), time);
  };
  read(createdField, dates.hasCreated, dates.created);
  read(updatedField, dates.hasUpdated, dates.updated);
  return dates;
}

bool ParseDigits(const QString& text, int start, int count, int& out) {
  // The last character needed is number start + count - 1: month at 6 with count 2 needs seven
  // characters and is taken from index 5.
  if (start < 1 || count < 1 || text.size() < start + count - 1) return false;
  return Number(QStringView(text).mid(start - 1, count), out);
}

bool ParseCompactDateTime(const QString& text, DateTime& out) {
  // The form is "20240131-101530": eight date digits, a dash at position 9 and six time digits
  // from position 10.
  if (text.size() != kCompactLength || text[kCompactSeparatorPosition - 1] != u'-') return false;
  int year, month, day, hour, minute, second;
  if (!ParseDigits(text, 1, 4, year) || !ParseDigits(text, 5, 2, month) ||
      !ParseDigits(text, 7, 2, day) || !ParseDigits(text, 10, 2, hour) ||
      !ParseDigits(text, 12, 2, minute) || !ParseDigits(text, 14, 2, second))
    return false;
  QDate date;
  QTime time;
  if (!Encode(year, month, day, hour, minute, second, 0, date, time)) return false;
  out = DateTime::FromDateAndTime(date, time);
  return true;
}

QString GetKeyValue(const QString& text, const QString& key) {
  const QString prefix = key + u'=';
  for (const QString& piece : text.split(u'\n')) {
    const QString line = piece.trimmed();
    // The first line with the key wins, even when its value is empty. The "=" must follow the key
    // directly and case counts; trimming the line also removes the CR of a CR LF ending.
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
  }
  return QString();
}

bool ParseKeyDateTime(const QString& text, const QString& key, DateTime& out) {
  // A missing key gives an empty string, which the length check refuses, so it needs no test of
  // its own.
  return ParseCompactDateTime(GetKeyValue(text, key), out);
}

namespace {

// Year to second in groups 1 to 6 (missing ones zero) and a fraction of a second in group 7,
// kept to the millisecond.
bool EncodeMatch(const QRegularExpressionMatch& match, QDate& date, QTime& time) {
  int fields[6] = {};
  for (int group = 1; group <= 6; ++group) {
    const QStringView digits = match.capturedView(group);
    if (!digits.isEmpty() && !Number(digits, fields[group - 1])) return false;
  }
  // Padding before cutting makes the digits count as decimals: "5" becomes "500", no fraction
  // becomes "000", and "9999" is cut to "999", not rounded up into the next second.
  const QString fraction = (match.captured(7) + QStringLiteral("000")).left(3);
  int millisecond = 0;
  Number(fraction, millisecond);
  return Encode(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], millisecond, date,
                time);
}

}  // namespace

bool ParseUtcDateTime(const QString& text, DateTime& out) {
  // The pattern's "$" would also match before a final line feed, so this test is what refuses a
  // text with one after its "Z".
  if (text.isEmpty() || !text.endsWith(u'Z')) return false;
  static const QRegularExpression basic(
      QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})T(\\d{2})(\\d{2})(?:(\\d{2})(?:[.,](\\d+))?)?Z$"));
  static const QRegularExpression extended(QStringLiteral(
      "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?Z$"));
  QRegularExpressionMatch match = basic.match(text);
  // Trying two whole patterns keeps the forms apart: "20240131T10:15Z", with a basic date and an
  // extended time, matches neither.
  if (!match.hasMatch()) match = extended.match(text);
  if (!match.hasMatch()) return false;
  QDate date;
  QTime time;
  if (!EncodeMatch(match, date, time)) return false;
  out = DateTime::FromQDateTime(QDateTime(date, time, Qt::UTC));
  return true;
}

bool ParseIsoDateTime(const QString& text, DateTime& out) {
  static const QRegularExpression iso(QStringLiteral(
      "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?"
      "(Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
  const QRegularExpressionMatch match = iso.match(text.trimmed());
  if (!match.hasMatch()) return false;
  QDate date;
  QTime time;
  if (!EncodeMatch(match, date, time)) return false;
  const QString zone = match.captured(8);
  // Without a zone the numbers are taken as local time. A text with only a date always ends here,
  // because the pattern allows a zone only after a time.
  if (zone.isEmpty()) {
    out = DateTime::FromQDateTime(QDateTime(date, time));
    return true;
  }
  int offsetSeconds = 0;
  if (zone != QLatin1String("Z")) {
    const QString digits = QString(zone.mid(1)).remove(u':');
    int hours = 0;
    int minutes = 0;
    if (!Number(QStringView(digits).left(2), hours)) return false;
    if (digits.size() > 2 && !Number(QStringView(digits).mid(2), minutes)) return false;
    if (hours > 23 || minutes > 59) return false;
    // For "+05:30" the digits are "0530", giving (5 * 60 + 30) * 60 = 19800 seconds; "-08" has no
    // minutes and gives -28800. "Z" skips this block and keeps the offset zero.
    offsetSeconds = (hours * 60 + minutes) * 60 * (zone.startsWith(u'-') ? -1 : 1);
  }
  out = DateTime::FromQDateTime(
      QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toLocalTime());
  return true;
}

}  // namespace Kestrin
