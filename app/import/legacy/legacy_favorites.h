// The older program's favourites and its users' own state images, as the run over many topics
// carries them over.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "import/legacy/legacy_importer.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {

struct LegacyFavorite {
  QString link;       // an older link
  ShortCut shortcut;  // none when the text names none
  bool startsGroup = false;
};
using LegacyFavoriteVector = std::vector<LegacyFavorite>;

// Lines of a link, U+000B and the shortcut's text; "-" lines separate groups, and only older
// links are kept.
LegacyFavoriteVector ParseLegacyFavorites(const QString& text);

// Older state-image numbers from 512 on replaced through the user's "number=index" list.
class UserLegacyStateIconMapper : public LegacyStateIconMapper {
 public:
  // The list is borrowed.
  explicit UserLegacyStateIconMapper(const QStringList* replacements)
      : replacements_(replacements) {}
  int Map(int number) override;

 private:
  const QStringList* replacements_;
};

}  // namespace Kestrin
