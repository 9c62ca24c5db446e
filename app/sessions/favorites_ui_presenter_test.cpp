/*
 * Checks the captions made from links of each kind, with and without a stored caption, and how
 * often presenters have their windows rebuilt. Links come from the same creating functions the
 * program offers, so the tests do not depend on how a link is spelled.
 */
#include "sessions/favorites_ui_presenter.h"

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "base/scoped_update.h"
#include "interop/core_conversions.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

TEST(FavoriteCaptionTest, CaptionsAndTheirFallbacks) {
  const CoreUuidPtr id(CreateRandomUuid());
  // The blank in the file name must survive the way into the link and back, as the expected "Work
  // Book" shows.
  const QString book = QStringLiteral("/home/me/Work Book.knb");
  const QString seventy(70, u'x');
  const QString sixtyFour(64, u'y');
  struct Case {
    const char* name;
    QString link;
    QString caption;
  };
  // The two long captions sit on either side of the limit: 70 characters are cut to 64 plus "..",
  // 66 in all, while exactly 64 stay whole.
  const Case cases[] = {
      {"a note link's caption", CreateAppLinkText(book, *id, QString(), QStringLiteral("Plan")),
       QStringLiteral("Plan")},
      {"a note link without caption", CreateAppLinkText(book, *id, QString(), QString()), {}},
      {"a section link without caption", CreateSectionAppLinkText(book, *id, QString()),
       QStringLiteral("Work Book")},
      {"a tag link", CreateTagAppLinkText(book, QStringLiteral("home")),
       QStringLiteral("Work Book")},
      {"a notebook link", CreateAppLinkText(book, *GetNullUuid(), QString(), QString()),
       QStringLiteral("Work Book")},
      {"70 characters", CreateAppLinkText(book, *id, QString(), seventy),
       seventy.left(64) + QStringLiteral("..")},
      {"64 characters", CreateAppLinkText(book, *id, QString(), sixtyFour), sixtyFour},
      {"no link at all", QStringLiteral("/home/me/Other.knb"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetFavoriteCaption(c.link, kFavoriteCaptionLength), c.caption);
  }
  EXPECT_EQ(GetFavoriteCaption(CreateAppLinkText(book, *id, QString(), seventy), 0), seventy);
  EXPECT_EQ(GetFavoriteLinkTitle(AppFavorite(cases[0].link, ShortCut(), false)),
            QStringLiteral("Plan"));
  // The same section link gives "Work Book" through GetFavoriteCaption; the stored title alone has
  // no such fallback.
  EXPECT_EQ(GetFavoriteLinkTitle(AppFavorite(cases[2].link, ShortCut(), false)), QString());
}

TEST(FavoritesUiPresenterTest, RebuildsItsWindowWhileItLives) {
  AppFavorites favorites;
  int first = 0, second = 0;
  {
    FavoritesUiPresenter one(&favorites, [&] { ++first; });
    FavoritesUiPresenter two(&favorites, [&] { ++second; });
    favorites.Add(AppFavorite(QStringLiteral("kestrinapp://a"), ShortCut(), false));
    {
      // The removal and the addition inside the update reach listeners as one change, so the count
      // is 2: one for the first Add, one for this block.
      ScopedUpdate<AppFavorites> update(&favorites);
      favorites.RemoveAt(0);
      favorites.Add(AppFavorite(QStringLiteral("kestrinapp://b"), ShortCut(), false));
    }
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
  }
  // Both presenters are destroyed by now, so this change must not be counted.
  favorites.Add(AppFavorite(QStringLiteral("kestrinapp://c"), ShortCut(), false));
  EXPECT_EQ(first, 2);
}

}  // namespace
}  // namespace Kestrin
