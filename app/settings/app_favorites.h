// The user's favourite app links, each with an optional keyboard shortcut; a favourite may start
// a new group in the favourites menu.
#pragma once

#include <QString>
#include <vector>

#include "platform/shortcut.h"

namespace Kestrin {

class AppFavorite {
 public:
  AppFavorite(const QString& link, ShortCut shortcut, bool startsGroup)
      : link_(link), shortcut_(shortcut), startsGroup_(startsGroup) {}
  const QString& GetLink() const { return link_; }
  ShortCut GetShortcut() const { return shortcut_; }
  bool StartsGroup() const { return startsGroup_; }
  bool operator==(const AppFavorite&) const = default;

 private:
  QString link_;
  ShortCut shortcut_;
  bool startsGroup_;
};

class AppFavorites {
 public:
  void Add(const AppFavorite& favorite) { items_.push_back(favorite); }
  void SetAt(const AppFavorite& favorite, int index) { items_.at(index) = favorite; }
  int GetCount() const { return static_cast<int>(items_.size()); }
  const AppFavorite& GetAt(int index) const { return items_.at(index); }
  void Clear() { items_.clear(); }

 private:
  std::vector<AppFavorite> items_;
};

// One favourite per line: the app link, VT (U+000B) and the shortcut's text; a line "-" makes the
// next favourite start a group, and empty lines are skipped. The shortcut text is read by the
// given function; nothing is removed from the collection first.
void AppFavoritesFromText(AppFavorites& favorites, const QString& text,
                          ShortCut (*shortcutFromText)(const QString&));

}  // namespace Kestrin
