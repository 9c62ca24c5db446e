/*
 * Compares the formatting functions with expected texts, mostly row by row from tables. English
 * and German locales are passed in where separators, day names or month names matter. Units and
 * captions are spelled out in English, so these tests need the text table to deliver English. The
 * last test takes the default locale and reads its expectation from the environment, so it has to
 * be started on purpose.
 */
#include "base/formatting.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/localization_hook.h"

namespace Kestrin {
namespace {

// Fixed locales keep the results independent of the settings of the machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(FormattingTest, FileSizesUseTheLocalesDecimalSeparator) {
  struct Case {
    double size;
    int decimals;
    int smallestUnit;
    const char* english;
    const char* german;
  };
  // 1023 and 1024 stand on the two sides of the KB limit. 500 in KB is 0.488, shown as 0.5, and
  // 2048 bytes in GB round to 0. The 2048 GB row shows that sizes are not grouped, unlike the
  // integers further down.
  const Case cases[] = {
      {1023, 2, 0, "1023 B", "1023 B"},
      {1024, 2, 0, "1.00 KB", "1,00 KB"},
      {500, 1, 1, "0.5 KB", "0,5 KB"},
      {0, 2, 1, "0 KB", "0 KB"},
      {1048576 * 1.5, 1, 0, "1.5 MB", "1,5 MB"},
      {1073741824.0 * 2048, 0, 0, "2048 GB", "2048 GB"},
      {2048, 0, 3, "0 GB", "0 GB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFileSize(c.size, c.decimals, c.smallestUnit, kEnglish),
              QString::fromUtf8(c.english));
    EXPECT_EQ(FormatFileSize(c.size, c.decimals, c.smallestUnit, kGerman),
              QString::fromUtf8(c.german));
  }
  EXPECT_EQ(FormatInteger(1234567, kEnglish), QStringLiteral("1,234,567"));
  EXPECT_EQ(FormatInteger(1234567, kGerman), QStringLiteral("1.234.567"));
}

TEST(FormattingTest, DateKindsFollowTheLocale) {
  const DateTime value = DateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  // The short date pattern comes from Qt's locale data, so the expectation asks Qt too instead of
  // spelling it out.
  EXPECT_EQ(FormatDateTimeByKind(3, value, kGerman),
            kGerman.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
  EXPECT_EQ(FormatDateTimeByKind(4, value, kGerman), QStringLiteral("14:07:09"));
  EXPECT_EQ(FormatDateTimeByKind(5, value, kEnglish), QStringLiteral("02:07 PM"));
  EXPECT_TRUE(FormatDateTimeByKind(2, value, kGerman).startsWith(QStringLiteral("Dienstag ")));
  EXPECT_TRUE(FormatDateTimeByKind(1, value, kEnglish).contains(QStringLiteral("March")));
  // 42 is not a known kind, so it must equal kind 3, a space and kind 6.
  EXPECT_EQ(
      FormatDateTimeByKind(42, value, kEnglish),
      FormatDateTimeByKind(3, value, kEnglish) + u' ' + FormatDateTimeByKind(6, value, kEnglish));
}

TEST(FormattingTest, DurationsTakeTheLargestEvenUnit) {
  // Minutes, hours and days each appear with a count of 1 and with a larger one, to reach both
  // wordings. 0 takes the plural.
  const std::pair<int, const char*> cases[] = {
      {90, "90 Minutes"}, {1, "1 Minute"},  {120, "2 Hours"},   {60, "1 Hour"},
      {1440, "1 Day"},    {2880, "2 Days"}, {20160, "2 Weeks"}, {0, "0 Weeks"},
  };
  for (auto [minutes, text] : cases) EXPECT_EQ(FormatDuration(minutes), QString::fromUtf8(text));
}

TEST(FormattingTest, RevisionCaptions) {
  struct Case {
    const char* name;
    const char* info;
    const char* caption;
  };
  // Several commands appear with and without info, because that changes their wording. "NoDot" has
  // no prefix to strip, and an empty name gives an empty caption even though info is there.
  const Case cases[] = {
      {"View.RenameTag", "Work", "Rename Tag 'Work'"},
      {"View.MoveUp", "", "Move Up Notes"},
      {"View.MoveUp", "A", "Move Up 'A'"},
      {"Application.Exit", "anything", "Exit"},
      {"View.DeleteTag", "", "Delete Tags"},
      {"View.DeleteTag", "x", "Delete Tag 'x'"},
      {"View.ToggleLocked", "", "Toggle Lock Notes"},
      {"View.ToggleLocked", "N", "Toggle Note Lock For 'N'"},
      {"View.InsertReminder", "N", "Insert Reminder For 'N'"},
      {"Pseudo.EditAttributeValue", "Due", "Edit Note(s) Due"},
      {"Pseudo.EditAttributeValue", "Due\nTask", "Edit Note Due For 'Task'"},
      {"Misc.RemoveValue", "v", "Remove 'v' Value From Note(s)"},
      {"", "x", ""},
      {"NoDot", "", "No Dot"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRevisionCaption(QString::fromUtf8(c.name), QString::fromUtf8(c.info)),
              QString::fromUtf8(c.caption))
        << c.name;
  }
  // The "&" of the format stays single while the one in "R&D" is doubled, which a menu shows as
  // one plain ampersand.
  EXPECT_EQ(FormatUndoCaption(QStringLiteral("&Undo"), QStringLiteral("&Undo %s"),
                              QStringLiteral("View.RenameTag"), QStringLiteral("R&D")),
            QStringLiteral("&Undo Rename Tag 'R&&D'"));
  // The empty action name makes the caption empty, so the fallback comes back and the format is
  // not used.
  EXPECT_EQ(FormatUndoCaption(QStringLiteral("&Undo"), QStringLiteral("&Undo %s"), QString(),
                              QStringLiteral("x")),
            QStringLiteral("&Undo"));
}

TEST(FormattingTest, ShortFormsOfTexts) {
  // Six characters are cut at a limit of 5, while five still fit.
  EXPECT_EQ(TruncateText(QStringLiteral("abcdef"), 5), QStringLiteral("abcde.."));
  EXPECT_EQ(TruncateText(QStringLiteral("abcdef"), 0), QStringLiteral("abcdef"));
  EXPECT_EQ(TruncateText(QStringLiteral("abcde"), 5), QStringLiteral("abcde"));
  EXPECT_EQ(TruncateLines(QStringLiteral("abcdef\r\nxy"), 3), QStringLiteral("abc..\nxy"));
  // Both the empty first line and the indented header must be passed over.
  EXPECT_EQ(GetFirstNonBlankLine(QStringLiteral("\r\n [InternetShortcut]\r\nURL=http://x\r\n")),
            QStringLiteral("URL=http://x"));
  EXPECT_EQ(GetFirstNonBlankLine(QStringLiteral("\t\n ")), QString());
  // Exactly the limit: this cut adds no dots.
  EXPECT_EQ(GetFirstNonBlankLine(QString(200, u'x')).size(), 128);
  EXPECT_EQ(CapitalizeFirst(QStringLiteral("hELLO wORLD")), QStringLiteral("Hello world"));
  EXPECT_EQ(CapitalizeWords(QStringLiteral("times new roman x")),
            QStringLiteral("Times New Roman X"));
  EXPECT_EQ(CommandIdToWords(QStringLiteral("View.InsertReminder")),
            QStringLiteral("Insert Reminder"));
  EXPECT_EQ(FormatFileFilter(QStringLiteral("C++"), QStringLiteral("(*.cpp)")),
            QStringLiteral("C++ Files (*.cpp)"));
  EXPECT_EQ(MarkDefaultAttachmentCaption(QStringLiteral("a.pdf")), QStringLiteral("\u29C9 a.pdf"));
  EXPECT_EQ(LogLevelName(LogLevel::Information), QStringLiteral("INFO"));
  // The cast makes a value that no case handles, so the call reaches the throw.
  EXPECT_THROW(LogLevelName(static_cast<LogLevel>(7)), InvalidArgumentException);
}

// Run by CTest under LC_ALL=de_DE.UTF-8 and LC_ALL=en_US.UTF-8, with the separator expected.
TEST(SystemLocaleFormattingTest, DISABLED_FollowsTheEnvironmentsLocale) {
  // Holds the decimal separator to expect. If it is not set, the assertion ends the test before
  // anything is compared.
  const QByteArray expected = qgetenv("KESTRIN_EXPECTED_DECIMAL");
  ASSERT_FALSE(expected.isEmpty());
  const QString decimal = QString::fromUtf8(expected);
  // No locale is passed, so the default one is used. 1536 / 1024 is 1.5, written with the expected
  // separator.
  EXPECT_EQ(FormatFileSize(1536, 1, 0), QStringLiteral("1") + decimal + QStringLiteral("5 KB"));
  // The decimal separator also tells the grouping: a comma goes with dots between the thousands,
  // otherwise commas are expected.
  EXPECT_EQ(FormatInteger(1234567),
            decimal == u"," ? QStringLiteral("1.234.567") : QStringLiteral("1,234,567"));
}

}  // namespace
}  // namespace Kestrin
