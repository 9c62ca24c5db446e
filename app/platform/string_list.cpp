/*
 * Joins and splits lines: "a", "b" becomes "a\nb\n", whose split leaves an empty last piece that
 * is dropped.
 */
#include "platform/string_list.h"

#include <QRegularExpression>

namespace Kestrin {

QString StringListText(const StringList& list) {
  QString text;
  for (const QString& item : list) {
    text += item;
    text += QChar(u'\n');
  }
  return text;
}

StringList TextToStringList(const QString& text) {
  // CR LF stands first, or it would count as two breaks.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  StringList lines = text.split(lineBreak);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace Kestrin
