#include "sessions/legacy_app_link.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(LegacyAppLinkTest, Parsing) {
  struct Case {
    QString text;
    LegacyAppLink::Kind kind;
    QString file;
    uint32_t item;
    QString anchor;
    QString caption;
    QString canonical;  // empty: not checked
  };
  const QString quote(u'"');
  const Case cases[] = {
      {QStringLiteral("item:*15"),
       LegacyAppLink::kItemLink,
       QStringLiteral("this"),
       15,
       {},
       {},
       QStringLiteral("kestrin://this*15")},
      {QStringLiteral("item:15"), LegacyAppLink::kItemLink, QStringLiteral("this"), 0, {}, {}, {}},
      {QStringLiteral("  ITEM:*7 \t"),
       LegacyAppLink::kItemLink,
       QStringLiteral("this"),
       7,
       {},
       {},
       {}},
      {QStringLiteral("kestrin://C:/My%20Topics/notes.kio*42#intro") + quote +
           QStringLiteral("Introduction"),
       LegacyAppLink::kFileLink, QStringLiteral("C:/My Topics/notes.kio"), 42,
       QStringLiteral("intro"), QStringLiteral("Introduction"),
       QStringLiteral("kestrin://C:/My%20Topics/notes.kio*42#intro") + quote +
           QStringLiteral("Introduction")},
      {QStringLiteral("KESTRIN://C:/Filters/recent.kif"),
       LegacyAppLink::kFileLink,
       QStringLiteral("C:/Filters/recent.kif"),
       0,
       {},
       QStringLiteral("recent"),
       QStringLiteral("kestrin://C:/Filters/recent.kif")},
      {QStringLiteral("kestrin:///home/me/notes.kio*-7"),
       LegacyAppLink::kFileLink,
       QStringLiteral("/home/me/notes.kio"),
       0,
       {},
       {},
       {}},
      // The anchor before the "*" leaves no item part; the file runs up to the "*".
      {QStringLiteral("kestrin://notes.kio#top*15"),
       LegacyAppLink::kFileLink,
       QStringLiteral("notes.kio#top"),
       0,
       QStringLiteral("top*15"),
       {},
       {}},
      // A caption before the anchor leaves no anchor.
      {QStringLiteral("kestrin://notes.kio*3") + quote + QStringLiteral("Start#x"),
       LegacyAppLink::kFileLink,
       QStringLiteral("notes.kio"),
       3,
       {},
       QStringLiteral("Start#x"),
       {}},
      {QStringLiteral("kestrin://notes.kio*99999999999"),
       LegacyAppLink::kFileLink,
       QStringLiteral("notes.kio"),
       4294967295u,
       {},
       {},
       {}},
      {QStringLiteral("https://example.com/*4"), LegacyAppLink::kNone, {}, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const LegacyAppLink link(c.text);
    EXPECT_EQ(link.GetKind(), c.kind);
    EXPECT_EQ(link.GetFileName(), c.file);
    EXPECT_EQ(link.GetItemId(), c.item);
    EXPECT_EQ(link.GetAnchor(), c.anchor);
    EXPECT_EQ(link.GetCaption(), c.caption);
    if (!c.canonical.isEmpty()) {
      EXPECT_EQ(link.ToText(), c.canonical);
    }
  }
}

TEST(LegacyAppLinkTest, PointingIntoAFile) {
  EXPECT_TRUE(LegacyAppLink(QStringLiteral("item:*15")).PointsToFile(QStringLiteral("/any.kio")));
  EXPECT_TRUE(LegacyAppLink(QStringLiteral("item:*15")).PointsToFile(QString()));
  const LegacyAppLink link(QStringLiteral("kestrin:///home/me/My%20Notes.kio*2"));
  EXPECT_TRUE(link.HasFileName());
  EXPECT_TRUE(link.PointsToFile(QStringLiteral("/home/me/My Notes.kio")));
  EXPECT_FALSE(link.PointsToFile(QStringLiteral("/home/me/Other.kio")));
  const LegacyAppLink none(QStringLiteral("plain text"));
  EXPECT_FALSE(none.HasFileName());
  EXPECT_FALSE(none.PointsToFile(QString()));
}

TEST(LegacyAppLinkTest, Recognisers) {
  struct Case {
    const char* text;
    bool legacy, filter, topic, item;
  };
  const Case cases[] = {
      {"item:*15", true, false, true, true},
      {" Item:3", true, false, true, false},
      {"kestrin://C:/Filters/recent.KIF", true, true, false, false},
      {"kestrin://C:/notes.kio*4", true, false, true, true},
      {"kestrinapp://x", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(IsLegacyAppLink(text), c.legacy);
    EXPECT_EQ(IsLegacyFilterFileLink(text), c.filter);
    EXPECT_EQ(IsLegacyTopicFileLink(text), c.topic);
    EXPECT_EQ(IsLegacyItemLink(text), c.item);
  }
  EXPECT_EQ(NormalizeLegacyLinkText(QStringLiteral("\x01 a%20b%20 ")), QStringLiteral("a b"));
}

}  // namespace
}  // namespace Kestrin
