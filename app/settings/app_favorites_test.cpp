/*
 * Tests the favourites list through the notices it sends, its link comparison, the loader for
 * older settings text and the JSON written by the options. A listener that counts its calls stands
 * behind the notice checks: the tests compare its count with the number of changes made, inside
 * and outside update scopes.
 */
#include "settings/app_favorites.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/scoped_update.h"
#include "interop/core_json.h"
#include "settings/options.h"
#include "settings/settings_json.h"

namespace Kestrin {
namespace {

class Counter : public AppFavoritesEventListener {
 public:
  void OnFavoritesChanged(const EventArgs&) override { ++count; }
  int count = 0;
};

// Shortcut 0 equals a default ShortCut, so a favourite made here without one compares equal to the
// result of WithoutShortcut.
AppFavorite Favorite(const char* link, uint16_t shortcut = 0, bool startsGroup = false) {
  return AppFavorite(QString::fromUtf8(link), ShortCut(shortcut), startsGroup);
}

TEST(AppFavoritesTest, ChangesNotifyOnceOutsideOrAtTheEndOfAnUpdateScope) {
  AppFavorites favorites;
  Counter counter;
  favorites.AddListener(&counter);
  favorites.AddListener(&counter);  // a second registration is ignored

  // Three changes outside a scope give three notices; had the second registration counted, there
  // would be six.
  for (const char* link : {"kestrinapp://a", "kestrinapp://b", "kestrinapp://c"})
    favorites.Add(Favorite(link));
  EXPECT_EQ(counter.count, 3);

  counter.count = 0;
  {
    ScopedUpdate<AppFavorites> outer(&favorites);
    {
      ScopedUpdate<AppFavorites> inner(&favorites);
      for (const char* link : {"kestrinapp://d", "kestrinapp://e", "kestrinapp://f"})
        favorites.Add(Favorite(link));
    }
    // The inner scope has ended, but that only took the depth from 2 to 1, so its three additions
    // are still unannounced. The outer end then sends one notice for them.
    EXPECT_TRUE(favorites.IsUpdating());
    EXPECT_EQ(counter.count, 0);
  }
  EXPECT_FALSE(favorites.IsUpdating());
  EXPECT_EQ(counter.count, 1);

  // The end of a scope notifies even when nothing changed; clearing alone does not.
  counter.count = 0;
  { ScopedUpdate<AppFavorites> empty(&favorites); }
  EXPECT_EQ(counter.count, 1);
  // Index 5 is the last of the six, "f". Replacing it and removing the first brings the count from
  // 1 to 3 and leaves b, c, d, e, z.
  favorites.SetAt(Favorite("kestrinapp://z"), 5);
  favorites.RemoveAt(0);
  EXPECT_EQ(counter.count, 3);
  EXPECT_EQ(favorites.GetCount(), 5);
  EXPECT_EQ(favorites.GetAt(0).GetLink(), "kestrinapp://b");
  EXPECT_EQ(favorites.GetAt(4).GetLink(), "kestrinapp://z");
  // Five are left, so 5 is the first index out of range. Both calls throw before they notify,
  // which is why the count is still 3 afterwards.
  EXPECT_THROW(favorites.RemoveAt(5), std::out_of_range);
  EXPECT_THROW(favorites.SetAt(Favorite("kestrinapp://q"), -1), std::out_of_range);
  EXPECT_EQ(counter.count, 3);
  favorites.Clear();
  EXPECT_EQ(counter.count, 3);

  favorites.RemoveListener(&counter);
  favorites.Add(Favorite("kestrinapp://a"));
  EXPECT_EQ(counter.count, 3);
}

TEST(AppFavoritesTest, LinksCompareWithoutLetterCaseAndShortcutsCanBeDropped) {
  AppFavorites favorites;
  favorites.Add(Favorite("kestrinapp:///Home/Book.knb?s=1", 0x4041, true));
  EXPECT_TRUE(favorites.ContainsLink(QStringLiteral("KESTRINAPP:///home/book.knb?S=1")));
  // The whole link is compared, so the same link without its "?s=1" is not found.
  EXPECT_FALSE(favorites.ContainsLink(QStringLiteral("kestrinapp:///home/book.knb")));

  // What the shortcut manager does when a shortcut goes to a command: one notice per change.
  favorites.Add(Favorite("kestrinapp://b", 0x4041));
  favorites.Add(Favorite("kestrinapp://c", 0x4042));
  // Listens only from here, so the three additions are not counted. Two of the three favourites
  // have the shortcut 0x4041, hence two notices.
  Counter counter;
  favorites.AddListener(&counter);
  for (int i = 0; i < favorites.GetCount(); ++i)
    if (favorites.GetAt(i).GetShortcut().Value() == 0x4041)
      favorites.SetAt(favorites.GetAt(i).WithoutShortcut(), i);
  EXPECT_EQ(counter.count, 2);
  // Dropping the shortcut keeps the link and the group start.
  EXPECT_EQ(favorites.GetAt(0), Favorite("kestrinapp:///Home/Book.knb?s=1", 0, true));
  EXPECT_EQ(favorites.GetAt(2).GetShortcut().Value(), 0x4042);
}

// A fixed parser keeps the cases independent of the real one: "Ctrl+A" gives 0x4041 and other
// text, such as "None" or an empty string, gives no shortcut.
ShortCut ParseTestShortcut(const QString& text) {
  return ShortCut(text == QStringLiteral("Ctrl+A") ? 0x4041 : 0);
}

TEST(AppFavoritesTest, OlderSettingsText) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<AppFavorite> expected;
  };
  // The first text is split after \x0B because the C of "Ctrl" is a hex digit and would be read as
  // part of the escape; the N of "None" is not one, so it can follow directly.
  const Case cases[] = {
      {"shortcuts after VT",
       "a\x0B"
       "Ctrl+A\r\nb\x0BNone\r\n",
       {Favorite("a", 0x4041), Favorite("b")}},
      {"a favourite after a separator starts a group",
       "a\n-\nb\n-\n-\nc",
       {Favorite("a"), Favorite("b", 0, true), Favorite("c", 0, true)}},
      {"a separator first does not make the first favourite start one",
       "-\na\n-\nb",
       {Favorite("a"), Favorite("b", 0, true)}},
      {"empty lines are skipped and end a separator's reach",
       "a\n\n-\n\nb\n\nc",
       {Favorite("a"), Favorite("b"), Favorite("c")}},
      {"only separators", "-\n-\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFavorites favorites;
    Counter counter;
    favorites.AddListener(&counter);
    LoadLegacyFavorites(favorites, QString::fromUtf8(c.text), &ParseTestShortcut);
    std::vector<AppFavorite> loaded;
    for (int i = 0; i < favorites.GetCount(); ++i) loaded.push_back(favorites.GetAt(i));
    EXPECT_EQ(loaded, c.expected);
    // The loader opens no update scope, so there is one notice for each favourite added and none
    // for skipped lines; the case with only separators expects 0.
    EXPECT_EQ(counter.count, static_cast<int>(c.expected.size()));
  }

  // Added to what the list holds: then the first favourite of the text may start a group.
  AppFavorites favorites;
  // With one favourite already in the list, the count is above 0 when "a" is reached, so the
  // leading "-" takes effect.
  favorites.Add(Favorite("kept"));
  LoadLegacyFavorites(favorites, QStringLiteral("-\na"), &ParseTestShortcut);
  ASSERT_EQ(favorites.GetCount(), 2);
  EXPECT_TRUE(favorites.GetAt(1).StartsGroup());
}

TEST(AppFavoritesTest, TheSettingsFormWritesOnlyWhatIsSet) {
  Options options;
  AppFavorites& favorites = options.GetFavorites();
  favorites.Add(Favorite("kestrinapp://a", 0, true));  // the first never starts a group
  favorites.Add(Favorite("kestrinapp://b"));
  favorites.Add(Favorite("kestrinapp://c", 0x4041, true));
  const JsonObjectListPtr written(
      CoreJsonGetObjectList(*options.ToJson(), QStringLiteral("Favorites")));
  ASSERT_EQ(written->GetCount(), 3);
  // The flags tell whether a key is present at all: a missing shortcut or group start is left out
  // of the JSON and not written as 0 or false.
  struct Expected {
    const char* link;
    bool hasShortcut;
    bool hasStartsGroup;
  };
  const Expected expected[] = {{"kestrinapp://a", false, false},
                               {"kestrinapp://b", false, false},
                               {"kestrinapp://c", true, true}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const JsonObject& item = *written->Get(i);
    EXPECT_EQ(CoreJsonGetString(item, QStringLiteral("link"), QString()), expected[i].link);
    EXPECT_EQ(CoreJsonHasKey(item, QStringLiteral("shortcut")), expected[i].hasShortcut);
    EXPECT_EQ(CoreJsonHasKey(item, QStringLiteral("startsGroup")), expected[i].hasStartsGroup);
  }
  EXPECT_EQ(CoreJsonGetInt(*written->Get(2), QStringLiteral("shortcut"), 0), 0x4041);
}

}  // namespace
}  // namespace Kestrin
