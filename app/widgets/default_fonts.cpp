/*
 * Turns font names into families the desktop can draw and into CSS font lists, with fontconfig
 * answering both questions. The default font getters pass a fixed name through Choose and
 * AvailableFamily and cache the result. The CSS functions rest on GetGenericFontFamily, which
 * reads the generic name out of fontconfig's alias rules without looking for an installed font.
 */
#include "widgets/default_fonts.h"

#include <fontconfig/fontconfig.h>

#include "base/fixed_names.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

// The family fontconfig would draw for the name; the name itself when fontconfig has nothing.
QString AvailableFamily(const QString& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  if (!pattern) return family;
  // FcFontMatch expects both substitutions to have been applied to the pattern first; they bring
  // in the configured aliases and fill in unset properties.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  QString answer = family;
  // The string returned by fontconfig belongs to the match, so it is copied into the answer before
  // the match is destroyed.
  FcChar8* found = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found)
    answer = QString::fromUtf8(reinterpret_cast<const char*>(found));
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return answer;
}

QString Choose(QStringView normal, QStringView wine) {
  return AvailableFamily((IsRunningOnWine() ? wine : normal).toString());
}

}  // namespace

QString GetGenericFontFamily(const QString& family) {
  static const QString generics[] = {QStringLiteral("sans-serif"), QStringLiteral("serif"),
                                     QStringLiteral("monospace")};
  // The name is added as a plain string and not parsed, so a colon or hyphen in it has no special
  // meaning here.
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return generics[0];
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  // The desktop's alias rules add the family's generic name after it.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  QString answer;
  FcChar8* name = nullptr;
  // Walks the pattern's families in order and stops at the first generic one. "Monospace" itself
  // matches at index 0 and comes back in lower case.
  for (int i = 0;
       answer.isEmpty() && FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const QString candidate = QString::fromUtf8(reinterpret_cast<const char*>(name));
    for (const QString& generic : generics)
      if (candidate.compare(generic, Qt::CaseInsensitive) == 0) answer = generic;
  }
  FcPatternDestroy(pattern);
  return answer.isEmpty() ? generics[0] : answer;
}

QString CssFontFamilyList(const QString& family, const QString& generic) {
  const QString name = family.trimmed();
  // An empty name still gets a kind, which then stands alone in the list, since there is no family
  // to put in quotes.
  const QString kind = generic.isEmpty() ? GetGenericFontFamily(name) : generic;
  if (name.isEmpty()) return kind;
  QString quoted = name;
  // A line break would end the sheet's string.
  for (QChar& c : quoted)
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  // Backslashes are doubled before quotes are escaped. In the other order the backslash added for
  // a quote would itself be doubled, and the quote would end the string.
  quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('\''), QLatin1String("\\'"));
  // The two-argument arg fills both places in one pass, so a "%2" inside a family name is left as
  // it is.
  return QStringLiteral("'%1', %2").arg(quoted, kind);
}

QString CompleteCssFontFamilyList(const QString& list) {
  static const QStringList generics = {
      QStringLiteral("serif"),      QStringLiteral("sans-serif"),    QStringLiteral("monospace"),
      QStringLiteral("cursive"),    QStringLiteral("fantasy"),       QStringLiteral("system-ui"),
      QStringLiteral("ui-serif"),   QStringLiteral("ui-sans-serif"), QStringLiteral("ui-monospace"),
      QStringLiteral("ui-rounded"), QStringLiteral("emoji"),         QStringLiteral("math"),
      QStringLiteral("fangsong")};
  static const QStringList keywords = {QStringLiteral("inherit"), QStringLiteral("initial"),
                                       QStringLiteral("unset"), QStringLiteral("revert"),
                                       QStringLiteral("revert-layer")};
  const QString trimmed = list.trimmed();
  // A function such as var(), an "!important" or a CSS-wide keyword cannot be followed by a
  // further family, so the list is returned exactly as given, outer spaces included.
  if (trimmed.isEmpty() || trimmed.contains(u'(') || trimmed.contains(u'!') ||
      keywords.contains(trimmed, Qt::CaseInsensitive))
    return list;
  // The families, split at the commas outside quotes; a quoted name is taken unquoted, and a
  // generic family counts only unquoted.
  QString first;
  // The name collects the current family, quote holds the open quote character and is null outside
  // quotes, and quoted remembers that the family had quotes at all. That lets 'serif' pass as an
  // ordinary family name.
  QString name;
  QChar quote;
  bool quoted = false;
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    const QChar c = trimmed[i];
    // The character after a backslash is taken literally, so an escaped quote neither opens nor
    // closes a string.
    if (c == u'\\' && i + 1 < trimmed.size()) {
      name += trimmed[++i];
    } else if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        name += c;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
      quoted = true;
    } else if (c == u',') {
      // An unquoted generic family ends the work at once. Otherwise the first name that is not
      // empty is kept, so ", Arial" would be judged by Arial.
      if (!quoted && generics.contains(name.trimmed(), Qt::CaseInsensitive)) return list;
      if (first.isEmpty()) first = name.trimmed();
      name.clear();
      quoted = false;
    } else {
      name += c;
    }
  }
  // No comma follows the last family, so the checks made at a comma are repeated for it here.
  if (!quoted && generics.contains(name.trimmed(), Qt::CaseInsensitive)) return list;
  if (first.isEmpty()) first = name.trimmed();
  return trimmed + QStringLiteral(", ") + GetGenericFontFamily(first);
}

QString GetDefaultUiFontName() {
  static const QString name = Choose(DefaultUiFontName, WineUiFontName);
  return name;
}

QString GetDefaultContentFontName() {
  static const QString name = Choose(DefaultContentFontName, WineContentFontName);
  return name;
}

}  // namespace Kestrin
