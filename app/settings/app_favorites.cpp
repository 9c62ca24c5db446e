/*
 * Changes the list of favourites and tells the listeners, and fills the list from older settings
 * text. The changing methods end in Changed, which stays silent while an update scope is open; the
 * loader goes through Add and so follows the same rule.
 */
#include "settings/app_favorites.h"

#include <algorithm>

#include "base/fixed_names.h"
#include "platform/string_list.h"

namespace Kestrin {
namespace {

constexpr QChar kShortcutSeparator(u'\u000B');

}  // namespace

void AppFavorites::Add(const AppFavorite& favorite) {
  items_.push_back(favorite);
  Changed();
}

void AppFavorites::SetAt(const AppFavorite& favorite, int index) {
  // A negative index becomes a huge unsigned one, so at() throws for it too, before any notice
  // goes out.
  items_.at(index) = favorite;
  Changed();
}

void AppFavorites::RemoveAt(int index) {
  static_cast<void>(items_.at(index));  // refuses an index out of range before anything changes
  items_.erase(items_.begin() + index);
  Changed();
}

bool AppFavorites::ContainsLink(const QString& link) const {
  return std::any_of(items_.begin(), items_.end(), [&](const AppFavorite& favorite) {
    return favorite.GetLink().compare(link, Qt::CaseInsensitive) == 0;
  });
}

void AppFavorites::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  Changed();
}

void AppFavorites::Changed() {
  if (updateCount_ == 0)
    dispatcher_.Raise(&AppFavoritesEventListener::OnFavoritesChanged, EventArgs());
}

void LoadLegacyFavorites(AppFavorites& favorites, const QString& text, ShortcutTextParser parser) {
  QString previous;
  for (const QString& line : TextToStringList(text)) {
    const bool afterSeparator = previous == FavoritesSeparatorItem;
    // Set before the skip below, so an empty line after "-" cancels the group start: in "-", "",
    // "b", the line before "b" is the empty one.
    previous = line;
    if (line.isEmpty() || line == FavoritesSeparatorItem) continue;
    const qsizetype separator = line.indexOf(kShortcutSeparator);
    const QString link = separator < 0 ? line : line.left(separator);
    const QString shortcut = separator < 0 ? QString() : line.mid(separator + 1);
    favorites.Add(AppFavorite(link, parser(shortcut), afterSeparator && favorites.GetCount() > 0));
  }
}

}  // namespace Kestrin
