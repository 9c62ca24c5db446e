#include "base/html_text.h"

#include <QStringList>

namespace Kestrin {

QString EscapeHtml(const QString& text) {
  QString result = text;
  result.replace(u'&', QStringLiteral("&amp;"));
  result.replace(u'"', QStringLiteral("&quot;"));
  result.replace(u'\'', QStringLiteral("&apos;"));
  result.replace(u'<', QStringLiteral("&lt;"));
  result.replace(u'>', QStringLiteral("&gt;"));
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
    const QString line = rawLine.trimmed();
    if (line.startsWith(QStringLiteral("<html>"), Qt::CaseInsensitive)) return QString();
    if (line.startsWith(field, Qt::CaseInsensitive)) return line.mid(field.size());
  }
  return QString();
}

}  // namespace Kestrin
