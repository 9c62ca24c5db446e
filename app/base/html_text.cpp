/*
 * Turns plain text into markup that keeps its look, and reads fields from the header of the
 * clipboard's HTML. PlainTextToCodeHtml chains the helpers in a fixed order: escaping, tabs to
 * spaces, space runs to entities, and the split into lines last. The functions share no changing
 * state and leave their input as it is.
 */
#include "base/html_text.h"

#include <QStringList>

namespace Kestrin {
namespace {

constexpr QStringView kNbsp = u"&nbsp;";
constexpr QStringView kTabSpaces = u"    ";

}  // namespace

std::optional<QStringView> HtmlEntityFor(char16_t character) {
  switch (character) {
    case u'&':
      return QStringView(u"&amp;");
    case u'"':
      return QStringView(u"&quot;");
    case u'\'':
      return QStringView(u"&apos;");
    case u'<':
      return QStringView(u"&lt;");
    case u'>':
      return QStringView(u"&gt;");
    default:
      return std::nullopt;
  }
}

QString EscapeHtml(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar character : text) {
    if (const auto entity = HtmlEntityFor(character.unicode())) {
      result += *entity;
    } else {
      result += character;
    }
  }
  return result;
}

bool IsClipboardHtmlText(const QString& text) {
  return text.startsWith(QStringLiteral("version:"), Qt::CaseInsensitive) &&
         text.contains(QStringLiteral("starthtml:"), Qt::CaseInsensitive) &&
         text.contains(QStringLiteral("<html>"), Qt::CaseInsensitive);
}

QString GetClipboardHtmlSourceUrl(const QString& text) {
  static const QString field = QString::fromLatin1(kClipboardHtmlSourceUrlField);
  for (const QString& rawLine : text.split(u'\n')) {
    // Splitting at LF leaves the CR of a CR LF pair at the end of the line; trimming keeps it out
    // of the returned address.
    const QString line = rawLine.trimmed();
    // Stopping here keeps a line of the page itself that starts with the field name from being
    // taken for the header's field.
    if (line.startsWith(QStringLiteral("<html>"), Qt::CaseInsensitive)) return QString();
    if (line.startsWith(field, Qt::CaseInsensitive)) return line.mid(field.size());
  }
  return QString();
}

QString PreserveSpaceRuns(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] != u' ') {
      result += text[i++];
      continue;
    }
    qsizetype run = 0;
    while (i + run < text.size() && text[i + run] == u' ') ++run;
    // Counting from 1 leaves one space of the run for the plain space below, where a line may
    // still wrap: three spaces give "&nbsp;&nbsp; ", a single one gives " ".
    for (qsizetype k = 1; k < run; ++k) result += kNbsp;
    result += u' ';
    i += run;
  }
  return result;
}

QString PlainTextToCodeHtml(const QString& text) {
  // Escaping comes before PreserveSpaceRuns; the other way round, the "&" of each "&nbsp;" would
  // itself be escaped.
  QString code = EscapeHtml(text);
  // Tabs go before the run step, so that a tab and the spaces next to it count as one run.
  code.replace(QChar(u'\t'), kTabSpaces.toString());
  code = PreserveSpaceRuns(code);
  // Lines as a string list reads them: CR LF or LF ends a line, a last line break adds none.
  QStringList lines = code.split(u'\n');
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  // "a\nb\n" splits into "a", "b" and "", and the last is dropped. Empty text splits into one
  // empty line, which goes too, so the result is empty.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  if (lines.size() == 1) return lines.first();
  QString html;
  for (const QString& line : lines) {
    html += QStringLiteral("<p>") + (line.trimmed().isEmpty() ? kNbsp.toString() : line) +
            QStringLiteral("</p>");
  }
  return html;
}

QString ColorToHtmlHex(Color color) {
  if (color.IsNone()) return QString();
  const uint32_t value = color.Value();
  // The lowest byte is written first: the value 0x00A5FF gives FF, A5, 00 and so "#FFA500".
  return QStringLiteral("#%1%2%3")
      .arg(value & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((value >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((value >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace Kestrin
