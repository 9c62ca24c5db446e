/*
 * Works out a favourite's caption from its link text and passes changes of the list on to a
 * rebuild function. The presenter is a listener from its constructor to its destructor, so the
 * list never calls one that is gone.
 */
#include "sessions/favorites_ui_presenter.h"

#include "base/file_names.h"
#include "base/formatting.h"
#include "interop/core_strings.h"
#include "sessions/app_link_utils.h"
#include "sessions/auto_app_link.h"

namespace Kestrin {

QString GetFavoriteLinkTitle(const AppFavorite& favorite) {
  return GetAppLinkCaption(favorite.GetLink());
}

QString GetFavoriteCaption(const QString& link, int maximumLength) {
  const AutoAppLink parsed(link);
  QString caption = ToUnicodeString(parsed->GetCaption());
  // Text that is no link names no notebook either; a link to no note is the notebook's own.
  const bool notebookItself =
      parsed->IsNoteLink() && (!parsed->HasNoteId() || parsed->GetNoteId().IsNull());
  // A link to a note without a caption stays empty here: the notebook's title would pass for the
  // note's.
  if (caption.isEmpty() && parsed->IsValid() && (!parsed->IsNoteLink() || notebookItself))
    caption = GetFileTitle(GetAppLinkFileName(link), false);
  return TruncateText(caption, maximumLength);
}

FavoritesUiPresenter::FavoritesUiPresenter(AppFavorites* favorites, Rebuild rebuild)
    : favorites_(favorites), rebuild_(std::move(rebuild)) {
  favorites_->AddListener(this);
}

FavoritesUiPresenter::~FavoritesUiPresenter() { favorites_->RemoveListener(this); }

void FavoritesUiPresenter::OnFavoritesChanged(const EventArgs&) {
  // An empty function is accepted and makes the change a no-op.
  if (rebuild_) rebuild_();
}

}  // namespace Kestrin
