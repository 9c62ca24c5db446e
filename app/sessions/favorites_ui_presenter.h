// What a main window shows of the favourites: the caption of each, and the presenter that has
// the window's favourites menu rebuilt whenever the list changes.
#pragma once

#include <QString>
#include <functional>

#include "settings/app_favorites.h"

namespace Kestrin {

// The favourites menu cuts captions to this many characters.
constexpr int kFavoriteCaptionLength = 64;

// The caption stored in the favourite's link; empty when it has none or is no link.
QString GetFavoriteLinkTitle(const AppFavorite& favorite);
// The link's caption, else, for a link that does not name a note, the title of its notebook
// file; cut to the maximum with ".." appended when longer (0 never cuts).
QString GetFavoriteCaption(const QString& link, int maximumLength);

// Listens to the favourites for one main window while it lives; the rebuild, given by the
// window, replaces the favourite items of its menu and bar.
class FavoritesUiPresenter : public AppFavoritesEventListener {
 public:
  using Rebuild = std::function<void()>;

  // The list must outlive the presenter.
  FavoritesUiPresenter(AppFavorites* favorites, Rebuild rebuild);
  ~FavoritesUiPresenter() override;
  FavoritesUiPresenter(const FavoritesUiPresenter&) = delete;
  FavoritesUiPresenter& operator=(const FavoritesUiPresenter&) = delete;

  void OnFavoritesChanged(const EventArgs&) override;

 private:
  AppFavorites* favorites_;
  Rebuild rebuild_;
};

}  // namespace Kestrin
