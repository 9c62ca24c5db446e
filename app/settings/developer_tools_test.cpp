/*
 * Tests the diary calendar's HTML and the generated pictures. The calendar tests reduce a table to
 * rows of short cell texts, so that merged empty cells and row counts can be compared directly,
 * and check exact markup where it matters. The picture tests need a running application and the
 * shared resources, run the real generator into a temporary folder, and look at both the changed
 * lists and the saved files.
 */
#include "settings/developer_tools.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/exceptions.h"
#include "platform/test_application.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The body rows of a calendar, each as its cells' texts: a day number, "-" for one empty cell,
// "-n" for a run of n.
std::vector<QStringList> WeekRows(const QString& html) {
  std::vector<QStringList> rows;
  // Matches rows that begin with a td, which leaves out the title and weekday rows, since those
  // are made of th cells.
  static const QRegularExpression row(QStringLiteral("<tr>((?:<td.*?</td>)+)</tr>"));
  // Capture 2 is the colspan's number, empty for a single cell, and capture 3 is the cell's
  // content; other attributes are passed over.
  static const QRegularExpression cell(QStringLiteral("<td( colspan=\"(\\d+)\")?[^>]*>(.*?)</td>"));
  for (const auto& match : row.globalMatch(html)) {
    QStringList cells;
    for (const auto& c : cell.globalMatch(match.captured(1))) {
      if (c.captured(3) == QStringLiteral("&nbsp;"))
        cells << (c.captured(2).isEmpty() ? QStringLiteral("-") : u'-' + c.captured(2));
      else
        cells << QString(c.captured(3)).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(DiaryCalendarTest, EmptyCellsBeforeAndAfterTheDaysMergeIntoOneCell) {
  // February 2026 starts on a Sunday and has 28 days.
  ASSERT_EQ(GetFirstWeekdayOfMonth(2026, 2), 0);
  const auto sunday = WeekRows(BuildMonthCalendar(2026, 2, GetWeekdayLabels(false), {}, false));
  // 28 days from the first column fill four rows exactly, so no row may hold an empty cell.
  ASSERT_EQ(sunday.size(), 4u);
  for (const QStringList& row : sunday) EXPECT_FALSE(row.join(u',').contains(u'-'));
  EXPECT_EQ(sunday.front().front(), QStringLiteral("1"));

  const auto monday = WeekRows(BuildMonthCalendar(2026, 2, GetWeekdayLabels(true), {}, true));
  // With weeks from Monday, Sunday the 1st is in the last column: 6 empty cells and 28 days make
  // 34, so the fifth row has one cell left over.
  ASSERT_EQ(monday.size(), 5u);
  EXPECT_EQ(monday.front(), (QStringList{"-6", "1"}));
  EXPECT_EQ(monday.back(), (QStringList{"23", "24", "25", "26", "27", "28", "-"}));
  // September 2026 starts on a Tuesday: one empty cell, written without a colspan.
  const QString september = BuildMonthCalendar(2026, 9, GetWeekdayLabels(true), {}, true);
  EXPECT_EQ(WeekRows(september).front().front(), QStringLiteral("-"));
  // Checked in the raw HTML as well, to pin that a single empty cell has no attributes and stands
  // directly before the first day.
  EXPECT_TRUE(
      september.contains(QStringLiteral("<tr><td>&nbsp;</td><td style=\"text-align:center;\">")));
  EXPECT_TRUE(september.contains(
      QStringLiteral("<p class=\"month-title\" style=\"margin:0;\">September</p>")));
}

TEST(DiaryCalendarTest, DaysWithANoteLinkToIt) {
  // Day 2 has a link and day 3 has none, so one table shows both forms.
  const QString html =
      BuildMonthCalendar(2026, 3, GetWeekdayLabels(false), {{2, "kestrinapp://note/x"}}, false);
  EXPECT_TRUE(html.contains(
      QStringLiteral("<p class=\"day-title\" style=\"margin:0;\"><a href=\"kestrinapp://note/x\" "
                     "data-link-auto-title=\"1\">2</a></p>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"day-title\" style=\"margin:0;\">3</p>")));
  EXPECT_THROW(BuildMonthCalendar(2026, 3, {"M", "T"}, {}, true), RuntimeException);

  // The empty braces give twelve empty link maps. The page must still hold twelve tables, and it
  // ends with the empty paragraph that follows December's.
  const QString year = BuildYearPage(2026, {}, true);
  EXPECT_TRUE(
      year.startsWith(QStringLiteral("<p class=\"title\">Welcome to Kestrin Diary template for "
                                     "2026</p><p>&nbsp;</p><p>You can use")));
  EXPECT_EQ(year.count(QStringLiteral("<table")), 12);
  EXPECT_TRUE(year.endsWith(QStringLiteral("</table><p>&nbsp;</p>")));
}

// The application is set up for the whole suite, but the shared resources are made anew for each
// test, because generating the images replaces the pictures in their lists.
class GenerateImagesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override { CreateSharedResources(); }
  void TearDown() override { DestroySharedResources(); }
};

TEST_F(GenerateImagesTest, EachListBecomesItsSeventeenColourVariants) {
  ImageList& list = SharedResources->Notebook16ImageList;
  // Taken before GenerateImages runs, which replaces picture 0 of the list.
  const QImage templ = list.GetImage(0).toImage().convertToFormat(QImage::Format_RGB32);
  // Will hold one black and one white pixel of the template; -1 means none was found, and the
  // checks on the variants would then have nothing to look at.
  QPoint black(-1, -1), white(-1, -1);
  for (int y = 0; y < templ.height(); ++y)
    for (int x = 0; x < templ.width(); ++x) {
      if (templ.pixel(x, y) == 0xFF000000) black = {x, y};
      if (templ.pixel(x, y) == 0xFFFFFFFF) white = {x, y};
    }
  ASSERT_NE(black.x(), -1);
  ASSERT_NE(white.x(), -1);

  QTemporaryDir folder;
  GenerateImages(*SharedResources, folder.path());
  ASSERT_EQ(list.GetCount(), 17);
  // The first code, one from the middle, and 16, the code for no colour.
  for (int code : {0, 7, 16}) {
    const QImage variant = list.GetImage(code).toImage();
    // QColor made from a pixel value ignores its alpha, so this compares the colour alone;
    // transparency is checked separately on the white pixel.
    EXPECT_EQ(QColor(variant.pixel(black)).rgb(), GetDimmedPaletteColor(code).ToQColor().rgb())
        << code;
    EXPECT_EQ(qAlpha(variant.pixel(white)), 0) << code;
  }
  for (const char* file : {"Notebook32.bmp", "Notebook24.bmp", "Notebook20.bmp", "Notebook16.bmp",
                           "Section32.bmp", "Section20.bmp", "Section16.bmp"})
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromLatin1(file)))) << file;
  // The saved bitmap is a single row: 17 pictures, each 20 pixels wide and high, make 340 by 20.
  EXPECT_EQ(QImage(folder.filePath("Section20.bmp")).size(), QSize(20 * 17, 20));
}

TEST_F(GenerateImagesTest, OnlyADebugBuildHasTheDebugMenu) {
  QWidget window;
  QMenu* menu = CreateDebugMenu(&window);
  // Holds in both kinds of build: a menu where the tools are present, null where they are not.
  EXPECT_EQ(menu != nullptr, kDeveloperToolsPresent);
  if (menu != nullptr) {
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Generate Images"));
  }
}

}  // namespace
}  // namespace Kestrin
