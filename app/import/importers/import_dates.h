// The created and updated times an import carries over from its sources, and the parsers of
// the date forms the importers meet. Importers collect the times per new note and apply them
// all at the end of the import, after every other change, inside its transaction, so that the
// times applied are the ones the notes keep. The parsers never raise: a text they reject leaves
// its flag clear and the note keeps the time the notebook gave it.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

#include "api/entity_manager.h"
#include "api/note.h"
#include "interop/auto_uuid.h"
#include "platform/date_time.h"

namespace Kestrin {

// Local times; one whose flag is false is never applied.
struct ImportedNoteDates {
  bool hasCreated = false;
  bool hasUpdated = false;
  DateTime created{0.0};
  DateTime updated{0.0};
};

struct ImportedNoteDatesForNote {
  ImportedNoteDatesForNote(const KestrinCore::Uuid& id, const ImportedNoteDates& noteDates)
      : noteId(id), dates(noteDates) {}
  AutoUuid noteId;
  ImportedNoteDates dates;
};
using ImportedNoteDatesForNotes = std::vector<ImportedNoteDatesForNote>;

// The created time first, then the updated one.
void ApplyImportedNoteDates(KestrinCore::Note& note, const ImportedNoteDates& dates);
// In order; ids whose note is gone are passed over. Failures of the library raise.
void ApplyImportedNoteDatesToNotes(KestrinCore::EntityManager* manager,
                                   const ImportedNoteDatesForNotes& records);

// Decoders of a plug-in's zero-terminated texts: UTF-8, or the legacy code page
// (Windows-1252). Bytes after the first zero are not read; invalid UTF-8 becomes U+FFFD.
using TextDecoder = QString (*)(QByteArrayView bytes);
QString DecodeUtf8Text(QByteArrayView bytes);
QString DecodeAnsiText(QByteArrayView bytes);

// YYYY-MM-DD or YYYY-MM-DDThh:mm:ss (10 or 19 characters, separators not examined),
// calendar-checked, as local time.
bool TryParsePluginDateTime(const QString& text, DateTime& out);
// The two date fields of a plug-in's document record (20 bytes each), decoded and parsed.
ImportedNoteDates ReadPluginNoteDates(QByteArrayView createdField, QByteArrayView updatedField,
                                      TextDecoder decoder);

// Positions are 1-based: count decimal digits from start.
bool ParseDigits(const QString& text, int start, int count, int& out);
// YYYYMMDD-hhmmss exactly, calendar-checked, as local time.
bool ParseCompactDateTime(const QString& text, DateTime& out);
// The trimmed rest of the first trimmed line that begins with key and "=" directly after it.
QString GetKeyValue(const QString& text, const QString& key);
bool ParseKeyDateTime(const QString& text, const QString& key, DateTime& out);
// ISO 8601 in UTC, basic (20240101T120000Z) or extended (2024-01-01T12:00:00Z) form, optional
// fraction of a second; the final "Z" is required. The result is local time.
bool ParseUtcDateTime(const QString& text, DateTime& out);
// ISO 8601 extended form, trimmed: a date (2024-01-02), or a date and a time with "T" or one
// blank between (2024-01-02T10:30, 10:30:45, 10:30:45.123), optionally ending in "Z" or an
// offset (+02:00, -0530). Without a zone it is local time; with one it is converted to local time.
bool ParseIsoDateTime(const QString& text, DateTime& out);

}  // namespace Kestrin
