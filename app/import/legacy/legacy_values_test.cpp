/*
 * Checks the conversion of legacy values, the entry reader, the state icon mappers and the
 * favorites parser. Most tests feed small literals to one function and compare the result, often
 * from a table of cases placed around the edges of a range. The reader test is different: it
 * writes an entry in memory and reads it back step by step, so its expectations depend on the
 * order of the calls. The folder test also depends on the options in force.
 */
#include "import/legacy/legacy_values.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "import/legacy/legacy_importer.h"
#include "import/legacy/legacy_test_support.h"
#include "import/legacy/legacy_topic_format.h"

namespace Kestrin {
namespace {

// Passed explicitly so that the expected numbers do not depend on the locale of the machine
// running the tests.
const QLocale kPointLocale(QLocale::English, QLocale::UnitedStates);
const QLocale kCommaLocale(QLocale::German, QLocale::Germany);

TEST(LegacyValuesTest, FixLegacyValueClampsBuiltInNumbersAndReadsUserNumbersAgain) {
  struct Case {
    int32_t id;
    QString text;
    QLocale locale;
    QString expected;
  };
  // The rows cover both ways to a fallback, unreadable and out of range: Priority "5" gives 1, not
  // the upper bound 2. For the user number column, "1,5" and "1.5" are each read under the locale
  // with the other separator. Id 0 shows that other columns keep even their outer blanks.
  const Case cases[] = {
      {-13, "", kPointLocale, "1"},      {-13, "5", kPointLocale, "1"},
      {-13, "0", kPointLocale, "0"},     {-13, "x", kPointLocale, "1"},
      {-7, "7", kPointLocale, "0"},      {-7, "3", kPointLocale, "3"},
      {-19, "150", kPointLocale, "0"},   {-19, "75", kPointLocale, "75"},
      {1, "1,5", kPointLocale, "1.5"},   {1, "1.5", kCommaLocale, "1,5"},
      {1, "abc", kPointLocale, ""},      {1, "0", kPointLocale, ""},
      {1, "2.25", kPointLocale, "2.25"}, {0, " as is ", kPointLocale, " as is "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FixLegacyValue(c.text, AttributeTraits(c.id), c.locale), c.expected)
        << c.id << " " << c.text.toStdString();
}

TEST(LegacyValuesTest, TagListsAreRepaired) {
  // One text covers a double blank, a repeated name in other case, an equals sign and a trailing
  // line break.
  QString spaced = QStringLiteral("work  home Work =x\r\n");
  ConvertSpaceSeparatedTags(spaced);
  EXPECT_EQ(spaced, QStringLiteral("work, home, x"));
  QString separated = QStringLiteral("a , b , c");
  NormalizeLegacyTagSeparators(separated);
  EXPECT_EQ(separated, QStringLiteral("a, b, c"));
  QString empty;
  ConvertSpaceSeparatedTags(empty);
  EXPECT_TRUE(empty.isEmpty());
}

TEST(LegacyValuesTest, SeveralChoicesSplitAtCommasAndBlanks) {
  EXPECT_EQ(SplitLegacyChoices(QStringLiteral("red, green, blue")),
            (QStringList{"red", "green", "blue"}));
  EXPECT_EQ(SplitLegacyChoices(QStringLiteral("red,green,blue")),
            (QStringList{"red", "green", "blue"}));
  // Without quotes a blank separates just as a comma does, so a choice of two words falls apart;
  // the next case keeps "dark red" whole by quoting it.
  EXPECT_EQ(SplitLegacyChoices(QStringLiteral("two words")), (QStringList{"two", "words"}));
  EXPECT_EQ(SplitLegacyChoices(QStringLiteral("\"dark red\",\"say \"\"hi\"\"\"")),
            (QStringList{"dark red", "say \"hi\""}));
}

TEST(LegacyValuesTest, SearchQueriesTakeTheCurrentWords) {
  struct Case {
    QString older;
    QString current;
  };
  // The field names match in any case, the proximity operators only in capitals, and a field word
  // without its colon is left alone.
  const Case cases[] = {
      {"BODY:cat", "text:cat"},
      {"cat ADJ/2 dog", "cat NEAR dog"},
      {"cat NEAR dog", "cat NEAR dog"},
      {"cat adj/2 dog", "cat adj/2 dog"},
      {"attachment-name:x.doc", "filename:x.doc"},
      {"file:a attributes:b Tags:c user:d link:e document:f",
       "filename:a value:b tag:c custom:d url:e title:f"},
      {"body cat", "body cat"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertLegacySearchQuery(c.older), c.current);
}

TEST(LegacyValuesTest, OlderFoldersLieBelowTheUsersDataFolder) {
  EXPECT_TRUE(GetLegacyFiltersFolder().endsWith(QStringLiteral("/Ostrane/Kestrin/4/Filters/")));
  EXPECT_TRUE(GetLegacyPluginsFolder().endsWith(QStringLiteral("/Ostrane/Kestrin/4/Plugins/")));
  // Holds only while the options store no topics location of their own, because a stored one is
  // returned unchanged.
  EXPECT_TRUE(GetLegacyTopicsFolder().endsWith(QStringLiteral("/My Topics")));
}

TEST(LegacyTopicFormatTest, KindsTitlesAndTheSecondGenerationsNumbers) {
  EXPECT_EQ(GetLegacyTopicKind("a/b.KBF"), LegacyTopicKind::Version1);
  EXPECT_EQ(GetLegacyTopicKind("b.out"), LegacyTopicKind::Version2);
  EXPECT_EQ(GetLegacyTopicKind("b.Kio"), LegacyTopicKind::Version3);
  EXPECT_EQ(GetLegacyTopicKind("b.kib"), LegacyTopicKind::Version3);
  EXPECT_EQ(GetLegacyTopicKind("b.knb"), LegacyTopicKind::None);

  EXPECT_EQ(GetLegacyColumnTitle(0), QStringLiteral("[unused]"));
  // The leading blanks belong to the title that AttributeTraits supplies, so they have to be
  // matched exactly.
  EXPECT_EQ(GetLegacyColumnTitle(-2), QStringLiteral("           Comment Preview"));
  EXPECT_EQ(GetLegacyColumnTitle(-14), QStringLiteral("           Tags Preview"));
  // -26 is the last id with a title and -27 the first without.
  EXPECT_EQ(GetLegacyColumnTitle(-26), QStringLiteral("Reminder At"));
  EXPECT_TRUE(GetLegacyColumnTitle(-27).isEmpty());

  // Covers every entry of the map, plus -9, which lies outside it and must come back unchanged.
  const int32_t mapped[][2] = {{0, 0},  {-1, -1}, {-2, -24}, {-3, -13},
                               {-4, 0}, {-5, -3}, {-6, -4},  {-9, -9}};
  for (const auto& m : mapped) EXPECT_EQ(MapVersion2AttributeId(m[0]), m[1]);
  // The pairs sit mostly at the edges of the ranges; 13 lies between two ranges that give 9 but
  // has a result of its own.
  const int32_t types[][2] = {{0, 0},  {4, 4},   {5, 6},  {7, 6}, {8, 9},
                              {12, 9}, {13, 11}, {14, 9}, {40, 9}};
  for (const auto& t : types) EXPECT_EQ(TranslateVersion2ColumnType(t[0]), t[1]);
  EXPECT_EQ(GetEmbeddedFileEntryName(17), QStringLiteral("17.original"));
  EXPECT_EQ(SplitLegacyLines(QStringLiteral("a\r\nb\rc\n")), (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(SplitLegacyLines(QString()).isEmpty());
}

TEST(LegacyTopicFormatTest, CountsThatCannotFitAreRefusedBeforeReading) {
  EntryWriter writer;
  writer.Int(7).Bytes8("abc").Wide(QStringLiteral("\u00e9t\u00e9")).Int(1000).Int(-1);
  // The reader keeps a reference to this array, so it has to be a named object that lives as long
  // as the reader.
  const QByteArray bytes = writer.bytes;
  LegacyEntryReader reader(bytes);
  EXPECT_EQ(reader.ReadInt32(), 7);
  EXPECT_EQ(reader.ReadUtf8(), QStringLiteral("abc"));
  EXPECT_EQ(reader.ReadString16(), QStringLiteral("\u00e9t\u00e9"));
  // The length itself has been consumed when this throws, which leaves only the 4 bytes of the
  // final -1. The record checks that follow rely on that: 4 / 4 allows one record of 4 bytes, not
  // two.
  EXPECT_THROW(reader.ReadBytes8(), LegacyTopicCorrupted);  // 1000 bytes announced
  EXPECT_THROW(reader.RequireRecords(2, 4), LegacyTopicCorrupted);
  EXPECT_NO_THROW(reader.RequireRecords(1, 4));
  EXPECT_THROW(reader.RequireRecords(-1, 4), LegacyTopicCorrupted);

  EntryWriter negative;
  negative.Int(-5);
  LegacyEntryReader second(negative.bytes);
  // A count of -5 units is refused by its sign, before any size is worked out from it.
  EXPECT_THROW(second.ReadString16(), LegacyTopicCorrupted);
}

TEST(LegacyStateIconsTest, TheStandardMapperDropsUserImages) {
  StandardLegacyStateIconMapper mapper;
  EXPECT_EQ(mapper.Map(7), 7);
  // 511 is the highest number kept; from 512 on, this mapper is expected to give 0.
  EXPECT_EQ(mapper.Map(511), 511);
  EXPECT_EQ(mapper.Map(512), 0);
}

}  // namespace
}  // namespace Kestrin

#include "import/legacy/legacy_favorites.h"

namespace Kestrin {
namespace {

TEST(LegacyFavoritesTest, LinesGroupsAndShortcuts) {
  // The literal is broken after the escape because a hexadecimal escape takes in every hex digit
  // that follows, and the C of "Ctrl" is one. The line with a single "-" yields no favorite but
  // makes the next one start a group.
  const QString text = QStringLiteral(
      "kestrin:///t/a.kio*3\x000B"
      "Ctrl+F1\r\n-\r\nitem:*5\x000B\r\nplain text\x000BCtrl+F2\r\n");
  const LegacyFavoriteVector favorites = ParseLegacyFavorites(text);
  ASSERT_EQ(favorites.size(), 2u);
  EXPECT_EQ(favorites[0].link, QStringLiteral("kestrin:///t/a.kio*3"));
  EXPECT_EQ(favorites[0].shortcut, ParseShortcutText(QStringLiteral("Ctrl+F1")));
  EXPECT_FALSE(favorites[0].startsGroup);
  EXPECT_EQ(favorites[1].link, QStringLiteral("item:*5"));
  EXPECT_EQ(favorites[1].shortcut, ShortCut());
  EXPECT_TRUE(favorites[1].startsGroup);
}

TEST(LegacyStateIconsTest, TheUsersMapperReplacesListedImagesOnly) {
  // The first entry is a usable replacement. The second has no number after the equals sign, so
  // 600 is expected to give 0, just like the unlisted 516.
  const QStringList replacements{QStringLiteral("515=3"), QStringLiteral("600=x")};
  UserLegacyStateIconMapper mapper(&replacements);
  EXPECT_EQ(mapper.Map(7), 7);
  EXPECT_EQ(mapper.Map(515), 3);
  EXPECT_EQ(mapper.Map(516), 0);
  EXPECT_EQ(mapper.Map(600), 0);
}

}  // namespace
}  // namespace Kestrin
