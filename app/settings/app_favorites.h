// The user's favourite app links, each with an optional keyboard shortcut; a favourite may start
// a new group in the favourites menu. One list exists for the program, kept by the settings.
// Listeners hear every change: each change notifies at once, except inside an update scope,
// whose outermost end notifies once.
#pragma once

#include <QString>
#include <vector>

#include "base/event_dispatcher.h"
#include "platform/shortcut.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {

class AppFavorite {
 public:
  AppFavorite(const QString& link, ShortCut shortcut, bool startsGroup)
      : link_(link), shortcut_(shortcut), startsGroup_(startsGroup) {}
  const QString& GetLink() const { return link_; }
  ShortCut GetShortcut() const { return shortcut_; }
  bool StartsGroup() const { return startsGroup_; }
  // The same favourite without its shortcut.
  AppFavorite WithoutShortcut() const { return AppFavorite(link_, ShortCut(), startsGroup_); }
  bool operator==(const AppFavorite&) const = default;

 private:
  QString link_;
  ShortCut shortcut_;
  bool startsGroup_;
};

class AppFavoritesEventListener {
 public:
  virtual ~AppFavoritesEventListener() = default;
  virtual void OnFavoritesChanged(const EventArgs&) {}
};

class AppFavorites : public EventDispatcher<AppFavoritesEventListener> {
 public:
  void AddListener(AppFavoritesEventListener* listener) override {
    dispatcher_.AddListener(listener);
  }
  void RemoveListener(AppFavoritesEventListener* listener) override {
    dispatcher_.RemoveListener(listener);
  }

  int GetCount() const { return static_cast<int>(items_.size()); }
  // The index must be below the count.
  const AppFavorite& GetAt(int index) const { return items_.at(index); }
  void Add(const AppFavorite& favorite);
  void SetAt(const AppFavorite& favorite, int index);
  void RemoveAt(int index);
  // Does not notify: callers clear inside an update scope.
  void Clear() { items_.clear(); }
  // Whether a favourite's link is the text, letter case ignored.
  bool ContainsLink(const QString& link) const;

  void BeginUpdate() { ++updateCount_; }
  // Notifies when the outermost scope ends, whether or not anything changed.
  void EndUpdate();
  bool IsUpdating() const { return updateCount_ != 0; }

 private:
  void Changed();

  std::vector<AppFavorite> items_;
  EventDispatcherImpl<AppFavoritesEventListener> dispatcher_;
  int updateCount_ = 0;
};

// Adds the favourites of an older version's settings text: one per line, the link, VT (U+000B)
// and the shortcut's text, read by the parser. Empty lines and "-" lines are skipped; a
// favourite right after a "-" line starts a group, unless it would be the first of the list.
// Nothing is removed first, and each favourite added notifies.
void LoadLegacyFavorites(AppFavorites& favorites, const QString& text,
                         ShortcutTextParser parser = &ParseShortcutText);

}  // namespace Kestrin
