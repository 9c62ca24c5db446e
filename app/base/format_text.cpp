/*
 * Copies the format character by character and fills placeholders on the way, so text that comes
 * in through an argument is not searched for placeholders again.
 */
#include "base/format_text.h"

#include <vector>

namespace Kestrin {

QString FormatText(const QString& format, std::initializer_list<FormatArgument> arguments) {
  const std::vector<FormatArgument> args(arguments);
  size_t next = 0;
  QString result;
  result.reserve(format.size());
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c != u'%' || i + 1 >= format.size()) {
      result += c;
      continue;
    }
    const QChar kind = format[i + 1];
    if (kind == u'%') {
      result += u'%';
      ++i;
    } else if ((kind == u's' || kind == u'd') && next < args.size()) {
      const FormatArgument& arg = args[next++];
      // The type the argument holds decides the conversion, not the letter: "%d" with a QString
      // inserts that text.
      if (const auto* text = std::get_if<QString>(&arg)) {
        result += *text;
      } else {
        result += QString::number(std::get<long long>(arg));
      }
      ++i;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace Kestrin
