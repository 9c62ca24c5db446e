/*
 * Checks text helpers of base/string_utils.h by giving them literal strings and comparing the
 * exact result. Where a helper maps one text to one value, its cases sit in a table and the
 * failing input is printed with the mismatch. Helpers that fill a caller's list or date are
 * checked for what they leave in it, so a list is cleared before its next use. No state passes
 * from one test to another.
 */
#include "base/string_utils.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

// Reads up to the terminating zero, so it carries control codes and a lone surrogate but never a
// text with an embedded NUL.
QString U(const char16_t* text) { return QString::fromUtf16(text); }

TEST(StringUtilsTest, BlankUsesTheUnicodeSpaceCategoriesAboveLatin1) {
  struct Case {
    const char16_t* text;
    bool blank;
  };
  // U+200B has zero width but is a format character, not a space, so it counts as text. The empty
  // string counts as blank.
  const Case cases[] = {
      {u"", true},        {u" \t\r\n", true}, {u"\u00A0", true},  {u"\u2003", true},
      {u"\u2028", true},  {u"\u0085", true},  {u"\u200B", false}, {u" a ", false},
      {u"\xD83D", false},  // a lone surrogate is never white space
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsBlank(U(c.text)), c.blank) << QString::fromUtf16(c.text).toStdString();
}

TEST(StringUtilsTest, StoredLineBreaksRoundTrip) {
  // A CR LF pair is stored as one U+0007, and the pair at the end is dropped, so expanding does
  // not bring it back.
  EXPECT_EQ(CollapseLineBreaks(QStringLiteral("one\r\ntwo\r\n")), U(u"one\u0007two"));
  EXPECT_EQ(ExpandStoredLineBreaks(U(u"one\u0007two")), QStringLiteral("one\r\ntwo"));
  // A lone LF or CR is no stored break and stays as it is.
  EXPECT_EQ(CollapseLineBreaks(QStringLiteral("a\nb\rc")), QStringLiteral("a\nb\rc"));
  EXPECT_EQ(CollapseLineBreaks(QString()), QString());
  // The equals sign is stored as U+0008. The escape takes exactly four hex digits, so the 1 and 2
  // after it are the values.
  EXPECT_EQ(EncodeStoredNameValues(QStringLiteral("x=1\r\ny=2")), U(u"x\u00081\u0007y\u00082"));
  EXPECT_EQ(DecodeStoredNameValues(U(u"x\u00081\u0007y\u00082")), QStringLiteral("x=1\r\ny=2"));
}

TEST(StringUtilsTest, NormalizedLineBreaksAreSingleLineFeeds) {
  // CR LF counts as one break, while the two CRs at the end give two.
  EXPECT_EQ(NormalizeLineBreaks(QStringLiteral("a\r\nb\rc\nd\r\r")),
            QStringLiteral("a\nb\nc\nd\n\n"));
}

TEST(StringUtilsTest, ReplacementsAndFilters) {
  struct Case {
    QString (*function)(const QString&);
    QString input;
    QString expected;
  };
  // A pair of ampersands unescapes to one and a single one stays, but removal drops both, leaving
  // two spaces. In file names the slash becomes a hyphen and the colon a dot; the other characters
  // tried here vanish.
  const Case cases[] = {
      {FilterNumberText, QStringLiteral("-1,5x"), QStringLiteral("-1,5")},
      {FilterNumberText, QStringLiteral("150 %"), QStringLiteral("150")},
      {FilterNumberText, QString(), QString()},
      {EscapeAmpersands, QStringLiteral("A&B"), QStringLiteral("A&&B")},
      {UnescapeAmpersands, QStringLiteral("A&&B&C"), QStringLiteral("A&B&C")},
      {RemoveAmpersands, QStringLiteral("&Open && Go"), QStringLiteral("Open  Go")},
      {RemoveLineBreaks, QStringLiteral("a\r\nb\nc"), QStringLiteral("abc")},
      {UnescapeSpaces, QStringLiteral("a%20b%20"), QStringLiteral("a b ")},
      {FormatTagChipText, QStringLiteral("to do"), QStringLiteral("xto.dox")},
      {MakeValidFileName, QStringLiteral("a/b:c?d"), QStringLiteral("a-b.cd")},
      {MakeValidFileName, QStringLiteral("\\*?\"<>|"), QString()},
      {QuoteSearchText, QStringLiteral("  two words "), QStringLiteral("\"two words\"")},
      {QuoteSearchText, QStringLiteral("word"), QStringLiteral("word")},
      {QuoteSearchText, QStringLiteral(" \t "), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.function(c.input), c.expected) << c.input.toStdString();
}

TEST(StringUtilsTest, TextToUnsignedReadsLeadingDigits) {
  EXPECT_EQ(TextToUnsigned(QStringLiteral("12ab")), 12u);
  EXPECT_EQ(TextToUnsigned(QStringLiteral(" +7")), 7u);
  // A minus after the digit gives 0, not 3, although letters after digits only end the number.
  EXPECT_EQ(TextToUnsigned(QStringLiteral("3-4")), 0u);
  EXPECT_EQ(TextToUnsigned(QString()), 0u);
  // Too large a number is held at 4294967295, which is 2^32 - 1.
  EXPECT_EQ(TextToUnsigned(QStringLiteral("99999999999")), 4294967295u);
}

TEST(StringUtilsTest, Utf8ConversionsStopAtNul) {
  const QString text = QStringLiteral("Grüße \U0001F600");
  EXPECT_EQ(Utf8ToString(StringToUtf8(text)), text);
  EXPECT_EQ(StringToUtf8(QString(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("c"))), "ab");
  // The control byte 0x01 is trimmed like white space; the inner space stays.
  EXPECT_EQ(TrimUtf8(QByteArray("\x01 a b\t\n")), QByteArray("a b"));
}

TEST(StringUtilsTest, SplitKeepsTrimmedNonBlankPieces) {
  QStringList items;
  SplitNonBlank(QStringLiteral("a;; b ;"), items, QStringLiteral(";"));
  EXPECT_EQ(items, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

  // Pieces between separators use the Unicode blank test, the last one only the trim.
  items.clear();
  SplitNonBlank(U(u"x;\u00A0;\u00A0"), items, QStringLiteral(";"));
  EXPECT_EQ(items, (QStringList{QStringLiteral("x"), U(u"\u00A0")}));

  items.clear();
  // With an empty separator the whole text is one piece, trimmed.
  SplitNonBlank(QStringLiteral(" whole "), items, QString());
  EXPECT_EQ(items, QStringList{QStringLiteral("whole")});

  std::vector<QByteArray> bytes;
  SplitNonBlankUtf8(QByteArray("one  two"), bytes, QStringLiteral(" "));
  EXPECT_EQ(bytes, (std::vector<QByteArray>{"one", "two"}));
}

TEST(StringUtilsTest, JoinsAndListOperations) {
  EXPECT_EQ(JoinStrings({QStringLiteral("one")}, QStringLiteral(", ")), QStringLiteral("one"));
  EXPECT_EQ(JoinStrings({}, QStringLiteral(", ")), QString());
  EXPECT_EQ(JoinStringList({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("/")),
            QStringLiteral("a/b"));
  // The result is in sorted order, not the order written.
  EXPECT_EQ(JoinStringSet({"b", "a"}, "+"), "a+b");

  std::vector<QString> tags{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c")};
  // The match is case-sensitive, so "B" survives "b".
  RemoveAllOf(tags, {QStringLiteral("b"), QStringLiteral("c")});
  EXPECT_EQ(tags, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("B")}));

  QStringList recent{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
  MoveToTop(QStringLiteral("z"), recent);
  EXPECT_EQ(recent, (QStringList{QStringLiteral("z"), QStringLiteral("x"), QStringLiteral("y")}));
  const QStringList before = recent;
  // An item already on top, or not in the list, changes nothing.
  MoveToTop(QStringLiteral("z"), recent);
  MoveToTop(QStringLiteral("missing"), recent);
  EXPECT_EQ(recent, before);
}

TEST(StringUtilsTest, CjkRanges) {
  EXPECT_TRUE(ContainsCjkCharacters(U(u"abc\u4E2D")));
  EXPECT_TRUE(ContainsCjkCharacters(U(u"\uAC00")));
  EXPECT_FALSE(ContainsCjkCharacters(QStringLiteral("Grüße")));
}

TEST(StringUtilsTest, IsoDatesAndSmartDateInput) {
  const DateTime value = DateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  EXPECT_EQ(FormatIsoDateTime(value), QStringLiteral("2024-03-05T14:07:09"));
  // The expected text comes from Qt's own conversion, so the test holds in any local time zone.
  const QDateTime utc = value.ToQDateTime().toUTC();
  EXPECT_EQ(FormatIsoDateTimeUtc(value),
            utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QStringLiteral("Z"));

  DateTime date(1.5);
  EXPECT_TRUE(SmartTextToDate(QStringLiteral("t"), date));
  EXPECT_EQ(date, DateTime::Today());
  for (const char* text : {"T", "tt", "x", ""}) {
    // 1.5 is a marker: a rejected text must leave the caller's date alone.
    DateTime untouched(1.5);
    EXPECT_FALSE(SmartTextToDate(QString::fromLatin1(text), untouched));
    EXPECT_EQ(untouched.Value(), 1.5);
  }
  EXPECT_TRUE(SmartTextToDate(QStringLiteral("n"), date));
  EXPECT_GT(date.Value(), DateTime::Today().Value() - 1);
}

}  // namespace
}  // namespace Kestrin
