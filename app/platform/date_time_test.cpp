/*
 * Checks the date-time value in both directions against known dates, on days when clocks change
 * and at the rounding limit. A last test covers the small colour, shortcut and string-list values
 * of the same folder.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include "platform/color.h"
#include "platform/shortcut.h"
#include "platform/string_list.h"

namespace Kestrin {
namespace {

TEST(DateTimeTest, CountsDaysFromTheLastDayOf1899) {
  struct Case {
    double value;
    QDateTime local;
  };
  const Case cases[] = {
      {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
      {2.75, QDateTime(QDate(1900, 1, 1), QTime(18, 0))},
      {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
      {45356.5, QDateTime(QDate(2024, 3, 5), QTime(12, 0))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime(c.value).ToQDateTime(), c.local) << c.value;
    // The way back must give the same number, including the negative one, where the fraction is
    // subtracted from the day.
    EXPECT_DOUBLE_EQ(DateTime::FromQDateTime(c.local).Value(), c.value);
  }
  EXPECT_TRUE(DateTime(-700000.0).IsEmpty());
  // Only the exact marker value counts as empty; half a day beside it does not.
  EXPECT_FALSE(DateTime(-699999.5).IsEmpty());
  EXPECT_TRUE(DateTime::FromQDateTime(QDateTime()).IsEmpty());
}

// The fields are wall-clock readings, whatever the zone does that day (the CTest entry runs this
// under a zone with daylight-saving time).
TEST(DateTimeTest, FieldsAreTheWallClockOnChangeDays) {
  // The times lie early, later and at the end of the day. On a day that skips an hour, adding four
  // elapsed hours to midnight would read 05:00 instead of 04:00.
  for (const QDate& day : {QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 10, 6)}) {
    for (const QTime& time : {QTime(1, 15), QTime(4, 0), QTime(23, 30)}) {
      const DateTime value = DateTime::FromDateAndTime(day, time);
      EXPECT_EQ(value.Date(), day);
      EXPECT_EQ(value.TimeOfDay(), time);
      EXPECT_EQ(value.ToQDateTime().time(), time) << day.toString(Qt::ISODate).toStdString();
    }
  }
  // A fraction that rounds to a whole day is the next midnight, not an invalid time.
  const DateTime almost(45356.0 + 0.9999999999);
  EXPECT_EQ(almost.Date(), QDate(2024, 3, 6));
  EXPECT_EQ(almost.TimeOfDay(), QTime(0, 0));
}

TEST(PlatformValuesTest, ColoursShortcutsAndTextLists) {
  const Color red = Color::FromRgb(0xFF, 0, 0);
  EXPECT_EQ(red.Value(), 0x000000FFu);
  EXPECT_EQ(red.ToQColor(), QColor(255, 0, 0));
  EXPECT_TRUE(Color(Color::kWindow).IsSystem());
  // None has no RGB value to show, yet it must survive ToRgb unchanged.
  EXPECT_FALSE(Color(Color::kNone).ToQColor().isValid());
  EXPECT_EQ(Color(Color::kNone).ToRgb(), Color(Color::kNone));

  const ShortCut ctrlShiftF = ShortCut::Make(0x46, true, true, false);
  // The key 0x46 stays in the low byte, and the two modifiers together add 0x6000.
  EXPECT_EQ(ctrlShiftF.Value(), 0x6046);
  EXPECT_TRUE(ctrlShiftF.HasCtrl());
  EXPECT_FALSE(ctrlShiftF.HasAlt());
  EXPECT_TRUE(ShortCut().IsNone());

  // CR LF, LF and CR each end one line, and the final CR adds no empty fourth entry. In the other
  // direction the last line gets its LF too.
  EXPECT_EQ(TextToStringList(QStringLiteral("a\r\nb\nc\r")),
            (StringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  EXPECT_EQ(StringListText({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\nb\n"));
}

}  // namespace
}  // namespace Kestrin
