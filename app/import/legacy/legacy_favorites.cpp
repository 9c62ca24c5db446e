/*
 * Turns the older favourites text into a list of links with shortcuts and group starts, and maps
 * older state-image numbers through the user's replacement list.
 */
#include "import/legacy/legacy_favorites.h"

#include <QRegularExpression>

#include "sessions/legacy_app_link.h"

namespace Kestrin {

LegacyFavoriteVector ParseLegacyFavorites(const QString& text) {
  // The pair comes first in the alternation, so a CR LF break counts once and leaves no empty line
  // between two entries.
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  static const QString kSeparator = QStringLiteral("-");
  LegacyFavoriteVector favorites;
  const QStringList lines = text.split(kBreak);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (line.isEmpty() || line == kSeparator) continue;
    const qsizetype tab = line.indexOf(QChar(0x000B));
    LegacyFavorite favorite;
    favorite.link = tab < 0 ? line : line.left(tab);
    if (tab >= 0) favorite.shortcut = ParseShortcutText(line.mid(tab + 1));
    // The check of i keeps the look back in range for the first line.
    favorite.startsGroup = i > 0 && lines[i - 1] == kSeparator;
    if (IsLegacyAppLink(favorite.link)) favorites.push_back(favorite);
  }
  return favorites;
}

int UserLegacyStateIconMapper::Map(int number) {
  if (number < kFirstUserStateIcon) return number;
  const QString name = QString::number(number);
  if (replacements_) {
    // The first entry with the number decides. With 600=12 in the list, 600 maps to 12; with 600=x
    // it maps to 0, and later entries are not tried.
    for (const QString& entry : *replacements_) {
      const qsizetype equals = entry.indexOf(u'=');
      if (equals < 0 || entry.left(equals) != name) continue;
      bool ok = false;
      const int value = entry.mid(equals + 1).trimmed().toInt(&ok);
      return ok ? value : 0;
    }
  }
  // An unmapped user image is no index of the state images the program draws.
  return 0;
}

}  // namespace Kestrin
