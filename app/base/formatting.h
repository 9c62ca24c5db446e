// Values turned into the texts the user sees: sizes, numbers, durations, dates of the kind the
// settings choose, log levels, the captions of undoable actions and short forms of long texts.
// Every word comes from the UI text table; numbers and dates follow the user's locale.
#pragma once

#include <QLocale>
#include <QString>

#include "base/log_level.h"
#include "platform/date_time.h"

namespace Kestrin {

// With thousands separators, no decimals.
QString FormatInteger(int value, const QLocale& locale = QLocale());
// Units of 1024, from the smallest unit on (0 bytes, 1 KB, 2 MB, 3 GB); a size of 0 has no
// decimals.
QString FormatFileSize(double size, int decimals, int smallestUnit,
                       const QLocale& locale = QLocale());
// Kinds 1 to 9 of the date-time format setting; any other kind is short date and short time.
QString FormatDateTimeByKind(int kind, const DateTime& value, const QLocale& locale = QLocale());
// In the largest of weeks, days, hours and minutes that divides the minutes evenly.
QString FormatDuration(int minutes);
QString FormatFileFilter(const QString& description, const QString& mask);
// "FATAL" to "NONE"; any other value raises InvalidArgumentException.
QString LogLevelName(LogLevel level);

QString CapitalizeFirst(const QString& text);
// Every character after a space in upper case as well, the last one included.
QString CapitalizeWords(const QString& text);
// "View.InsertReminder" gives "Insert Reminder".
QString CommandIdToWords(const QString& commandId);
// The caption of an undoable action from the command that made it and its caption.
QString FormatRevisionCaption(const QString& actionName, const QString& actionInfo);
// The undo or redo menu caption: the fallback when there is no caption, else the format filled
// with the caption, its "&" doubled.
QString FormatUndoCaption(const QString& fallback, const QString& format, const QString& actionName,
                          const QString& actionInfo);

// The first maximum characters and ".." when the text is longer; a maximum of 0 never cuts.
QString TruncateText(const QString& text, int maximum);
// Each line cut that way, joined again by line feeds.
QString TruncateLines(const QString& text, int maximum);
// The first line with text that is not an Internet shortcut's header, trimmed and cut to 128
// characters; empty when there is none.
QString GetFirstNonBlankLine(const QString& text);
QString MarkDefaultAttachmentCaption(const QString& text);

}  // namespace Kestrin
