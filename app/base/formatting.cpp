/*
 * Builds display texts by picking a text record or a pattern and filling it, mostly through
 * FormatText, while QLocale writes the numbers and dates. Undo captions take the longest path:
 * FormatUndoCaption cuts the info line by line, FormatRevisionCaption picks the wording by command
 * id, and the result has its ampersands escaped before it goes into the menu format. An empty
 * caption is the signal between those two that there is nothing to name. No order of calls is
 * needed, as the functions pass on their results by return value alone.
 */
#include "base/formatting.h"

#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <vector>

#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "platform/string_list.h"

namespace Kestrin {
namespace {

using namespace Reconst;

constexpr double kKilobyte = 1024.0;
constexpr double kMegabyte = 1048576.0;
constexpr double kGigabyte = 1073741824.0;
constexpr int kMinutesPerWeek = 10080;
constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerHour = 60;
constexpr int kFirstLineLimit = 128;
// Characters kept of each info line in an undo caption, before the ".." is added.
constexpr int kUndoInfoLimit = 32;

// Number options belong to the QLocale object, so a copy is changed and the caller's locale keeps
// its grouping. Without the option 2048 would read "2,048" in US English.
QString FixedNumber(double value, int decimals, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return plain.toString(value, 'f', decimals);
}

QString LongTime(const QTime& time, const QLocale& locale) {
  // The long format of Qt names the time zone; the setting means hours, minutes and seconds.
  QString format = locale.timeFormat(QLocale::LongFormat);
  // Takes the blanks around the zone letters along, so "HH:mm:ss t" leaves "HH:mm:ss".
  format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
  return locale.toString(time, format.trimmed());
}

QString ShortTime(const QTime& time, const QLocale& locale) {
  return locale.toString(time, QLocale::ShortFormat);
}

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, the numbering dayName() expects.
QString WeekdayAndShortDate(const QDate& date, const QLocale& locale) {
  return locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + u' ' +
         locale.toString(date, QLocale::ShortFormat);
}

QString Quoted(const QString& words, const QString& info) {
  return words + QStringLiteral(" '") + info + u'\'';
}

QString Load(const ResStringRec& record) { return LoadResString(record); }

}  // namespace

QString FormatInteger(int value, const QLocale& locale) { return locale.toString(value); }

QString FormatFileSize(double size, int decimals, int smallestUnit, const QLocale& locale) {
  if (size == 0) decimals = 0;
  // Each test asks that the size is below the next unit and that smallestUnit still allows this
  // one. 500 with smallestUnit 1 fails here and passes the next test, giving 500 / 1024, or "0.5"
  // with one decimal. The limits are compared before rounding, so 1048575 with no decimals reads
  // 1024 in KB.
  if (size < kKilobyte && smallestUnit == 0)
    return FormatText(Load(SizeBytes), {FixedNumber(size, 0, locale)});
  if (size < kMegabyte && smallestUnit <= 1)
    return FormatText(Load(SizeKB), {FixedNumber(size / kKilobyte, decimals, locale)});
  if (size < kGigabyte && smallestUnit <= 2)
    return FormatText(Load(SizeMB), {FixedNumber(size / kMegabyte, decimals, locale)});
  // Takes sizes from 1 GB up, and any size at all when smallestUnit is 3 or more.
  return FormatText(Load(SizeGB), {FixedNumber(size / kGigabyte, decimals, locale)});
}

QString FormatDateTimeByKind(int kind, const DateTime& value, const QLocale& locale) {
  const QDateTime dateTime = value.ToQDateTime();
  const QDate date = dateTime.date();
  const QTime time = dateTime.time();
  const QString longDate = locale.toString(date, QLocale::LongFormat);
  const QString shortDate = locale.toString(date, QLocale::ShortFormat);
  switch (kind) {
    case 1:
      return longDate;
    case 2:
      return WeekdayAndShortDate(date, locale);
    case 3:
      return shortDate;
    case 4:
      return LongTime(time, locale);
    case 5:
      // The pattern is fixed, but the AM/PM text comes from the locale. With AP in the pattern the
      // hours run from 01 to 12, so 14:07 gives "02:07 PM" in US English.
      return locale.toString(time, QStringLiteral("hh:mm AP"));
    case 6:
      return ShortTime(time, locale);
    case 7:
      return longDate + u' ' + ShortTime(time, locale);
    case 8:
      return WeekdayAndShortDate(date, locale) + u' ' + ShortTime(time, locale);
    case 9:
      return shortDate + u' ' + LongTime(time, locale);
    default:
      return shortDate + u' ' + ShortTime(time, locale);
  }
}

QString FormatDuration(int minutes) {
  // The two wordings of one unit; the count chooses between them at the end.
  struct Unit {
    ResStringRec single;
    ResStringRec multiple;
  };
  Unit unit{SingleMinute, MultipleMinutes};
  int count = minutes;
  // The tests must run from the largest unit down: 1440 also divides by 60 and would become 24
  // hours if hours came first. 90 passes none of them and stays in minutes. 0 divides by
  // everything, so it ends here as 0 weeks.
  if (minutes % kMinutesPerWeek == 0) {
    unit = {SingleWeek, MultipleWeeks};
    count = minutes / kMinutesPerWeek;
  } else if (minutes % kMinutesPerDay == 0) {
    unit = {SingleDay, MultipleDays};
    count = minutes / kMinutesPerDay;
  } else if (minutes % kMinutesPerHour == 0) {
    unit = {SingleHour, MultipleHours};
    count = minutes / kMinutesPerHour;
  }
  return FormatText(Load(count == 1 ? unit.single : unit.multiple),
                    {static_cast<long long>(count)});
}

QString FormatFileFilter(const QString& description, const QString& mask) {
  return FormatText(Load(CodeSnippetFileFilterFormat), {description, mask});
}

QString LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Fatal:
      return QStringLiteral("FATAL");
    case LogLevel::Error:
      return QStringLiteral("ERROR");
    case LogLevel::Warning:
      return QStringLiteral("WARNING");
    case LogLevel::Information:
      return QStringLiteral("INFO");
    case LogLevel::Debug:
      return QStringLiteral("DEBUG");
    case LogLevel::Trace:
      return QStringLiteral("TRACE");
    case LogLevel::None:
      return QStringLiteral("NONE");
  }
  // Reached by a number cast to LogLevel that matches no case. With no default label in the
  // switch, a compiler can warn when an enumerator has no case.
  throw InvalidArgumentException();
}

// Lowers the whole text first, so capitals inside it are lost: "hELLO wORLD" gives "Hello world".
// An empty text has no first character to index and comes back empty.
QString CapitalizeFirst(const QString& text) {
  QString result = text.toLower();
  if (!result.isEmpty()) result[0] = result[0].toUpper();
  return result;
}

QString CapitalizeWords(const QString& text) {
  QString result = CapitalizeFirst(text);
  // Starts at 1 because CapitalizeFirst has done the first character and the test looks one back.
  // Only a space starts a new word; a tab or a hyphen does not.
  for (qsizetype i = 1; i < result.size(); ++i) {
    if (result[i - 1] == u' ') result[i] = result[i].toUpper();
  }
  return result;
}

QString CommandIdToWords(const QString& commandId) {
  const qsizetype dot = commandId.indexOf(u'.');
  const QString name = dot < 0 ? commandId : commandId.mid(dot + 1);
  QString words;
  for (qsizetype i = 0; i < name.size(); ++i) {
    // Each ASCII capital after the first character gets its own space, so "View.EditURL" gives
    // "Edit U R L".
    if (i > 0 && name[i] >= u'A' && name[i] <= u'Z') words += u' ';
    words += name[i];
  }
  return words;
}

// The tests run in order and the first match returns. A command without a wording of its own falls
// through to its plain words and its info is dropped: "Application.Exit" with "anything" gives
// "Exit".
QString FormatRevisionCaption(const QString& actionName, const QString& actionInfo) {
  if (actionName.isEmpty()) return QString();
  const QString words = CommandIdToWords(actionName);
  const bool noInfo = actionInfo.isEmpty();
  const std::string id = actionName.toStdString();
  auto with = [](const ResStringRec& record, std::initializer_list<FormatArgument> args) {
    return FormatText(Load(record), args);
  };
  // These two tests must stand before the list below, which holds both ids as well. Without info
  // they take a fixed text, with info the quoted form, such as "Delete Tag 'x'".
  if (id == CommandIds::View::DeleteTag && noInfo) return Load(RevisionDeleteTags);
  if (id == CommandIds::View::InsertAttachment && noInfo) return Load(RevisionInsertAttachments);
  // Commands whose caption is their words and the quoted info, as in "Rename Tag 'Work'". The list
  // is built on the first call that gets here and kept for later ones.
  static const std::vector<std::string> quotedNames = {
      CommandIds::View::NewAttribute,
      CommandIds::View::NewTag,
      CommandIds::View::EditAttachment,
      CommandIds::View::DeleteAttribute,
      CommandIds::View::DeleteAttachment,
      CommandIds::View::DeletePerspective,
      CommandIds::View::DeleteSection,
      CommandIds::View::DeleteTag,
      CommandIds::View::NewPerspectiveList,
      CommandIds::View::NewPerspectiveOutline,
      CommandIds::View::NewPerspectiveFromTemplate,
      CommandIds::View::DuplicatePerspective,
      CommandIds::View::InsertAttachment,
      CommandIds::View::RemoveNoteTag,
      CommandIds::View::RenameSection,
      CommandIds::View::RenameTag,
      CommandIds::View::TogglePerspectiveAttribute,
      CommandIds::Note::ToggleTask,
      CommandIds::Pseudo::MovePerspective,
      CommandIds::Pseudo::MoveSection,
      CommandIds::Pseudo::MovePerspectiveAttribute,
  };
  if (std::find(quotedNames.begin(), quotedNames.end(), id) != quotedNames.end())
    return Quoted(words, actionInfo);
  if (id == CommandIds::View::AttributeProperties) return with(RevisionEditAttribute, {actionInfo});
  if (id == CommandIds::View::InsertReminder)
    return with(RevisionActionForItem, {words, actionInfo});
  if (id == CommandIds::View::DeleteDefaultAttachment)
    return with(RevisionDeleteExternalContent, {actionInfo});
  if (id == CommandIds::View::Perspectives) return Load(RevisionEditPerspectives);
  if (id == CommandIds::View::SetSectionColorCode)
    return with(RevisionSetSectionColorCode, {actionInfo});
  if (id == CommandIds::View::ToggleLocked) {
    return noInfo ? Load(RevisionToggleLockNotes) : with(RevisionToggleNoteLock, {actionInfo});
  }
  if (id == CommandIds::View::MoveDown || id == CommandIds::View::MoveLeft ||
      id == CommandIds::View::MoveRight || id == CommandIds::View::MoveUp) {
    // For MoveUp this gives "Move Up Notes" without info and "Move Up 'A'" with the info "A".
    return noInfo ? with(RevisionMoveNotes, {words}) : Quoted(words, actionInfo);
  }
  if (id == CommandIds::Pseudo::EditAttributeValue) {
    // An empty info counts as one empty line.
    const StringList lines = TextToStringList(actionInfo);
    // The first line names the attribute and the second the item: "Due" and "Task" give "Edit Note
    // Due For 'Task'". Further lines are ignored.
    if (lines.size() >= 2) return with(RevisionEditNoteAttribute, {lines[0], lines[1]});
    return with(RevisionEditNotes, {lines.isEmpty() ? QString() : lines[0]});
  }
  if (id == CommandIds::Pseudo::EditNoteContent) return with(RevisionEditNoteContent, {actionInfo});
  if (id == CommandIds::Misc::ApplyAttributeToChildren)
    return with(RevisionApplyAttributeToChildren, {actionInfo});
  if (id == CommandIds::Misc::RemoveValue) return with(RevisionRemoveValue, {actionInfo});
  return words;
}

QString FormatUndoCaption(const QString& fallback, const QString& format, const QString& actionName,
                          const QString& actionInfo) {
  // Cutting the info before the caption is built leaves the command's words whole. Cutting line by
  // line keeps the line breaks, which the attribute value caption needs to find its two parts.
  const QString caption =
      FormatRevisionCaption(actionName, TruncateLines(actionInfo, kUndoInfoLimit));
  if (caption.isEmpty()) return fallback;
  // Only the caption is escaped. The format's own "&" must stay single, since it marks the menu's
  // shortcut letter.
  return FormatText(format, {EscapeAmpersands(caption)});
}

QString TruncateText(const QString& text, int maximum) {
  // The dots come on top of the maximum: "abcdef" at 5 gives "abcde..", seven characters.
  if (maximum != 0 && maximum < text.size()) return text.left(maximum) + QStringLiteral("..");
  return text;
}

// Because the text is split and joined again, a "\r\n" break comes out as a plain "\n".
QString TruncateLines(const QString& text, int maximum) {
  QStringList lines = TextToStringList(text);
  for (QString& line : lines) line = TruncateText(line, maximum);
  return lines.join(u'\n');
}

QString GetFirstNonBlankLine(const QString& text) {
  const StringList lines = TextToStringList(QString(text).replace(u'\t', u' '));
  for (const QString& line : lines) {
    const QString trimmed = TrimControl(line);
    // The header is compared in trimmed form, so an indented one is skipped too. The cut comes
    // after trimming, so leading blanks use up none of the limit, and no dots are added.
    if (!IsBlank(line) && trimmed != u"[InternetShortcut]") return trimmed.left(kFirstLineLimit);
  }
  return QString();
}

QString MarkDefaultAttachmentCaption(const QString& text) {
  return QStringLiteral("\u29C9 ") + text;
}

}  // namespace Kestrin
