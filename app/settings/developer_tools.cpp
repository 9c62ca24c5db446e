/*
 * Builds the Debug menu, the colour variants of the notebook and section pictures, and the diary's
 * calendar pages. The menu's action runs the picture part: the lists are turned into variants in
 * place and then saved. The calendar part is plain text building, from a month's table to a month
 * page to the year page, and depends on nothing but its arguments.
 */
#include "settings/developer_tools.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QPixmap>

#include "base/exceptions.h"
#include "base/file_locations.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

constexpr int kVariantCount = kNoColorCode + 1;
constexpr int kDaysPerWeek = 7;
// Opaque values, alpha included, because whole pixels are compared. Pixels of a Format_RGB32 image
// read back with alpha 0xFF, so they can match.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kFuchsia = 0xFFFF00FF;

const QString kEmptyParagraph = QStringLiteral("<p>&nbsp;</p>");

// Every pixel of one colour in another; fuchsia stands for transparent.
void ReplaceColor(QImage& image, QRgb from, QRgb to) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == from) image.setPixel(x, y, to);
}

// Converts first because Format_RGB32 has no alpha channel to hold the transparent pixels.
QPixmap TransparentWhere(const QImage& image, QRgb transparent) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x)
      if (result.pixel(x, y) == transparent) result.setPixel(x, y, qRgba(0, 0, 0, 0));
  return QPixmap::fromImage(result);
}

// Writes nothing for a run of 0, so callers need no check of their own; a run of 3 becomes one
// cell with colspan 3.
void EmitEmptyRun(QString& html, int run) {
  if (run == 1) html += QStringLiteral("<td>&nbsp;</td>");
  if (run >= 2) html += QStringLiteral("<td colspan=\"%1\">&nbsp;</td>").arg(run);
}

}  // namespace

QMenu* CreateDebugMenu(QWidget* parent) {
  if (!kDeveloperToolsPresent) return nullptr;
  // The parent owns the menu and deletes it with itself.
  auto* menu = new QMenu(QStringLiteral("Debug"), parent);
  QAction* images = menu->addAction(QStringLiteral("Generate Images"));
  // The menu is also the connection's context object, so the handler cannot run after the menu is
  // gone. The shared resources are looked up at the click, not when the menu is made.
  QObject::connect(images, &QAction::triggered, menu, [] {
    if (SharedResources != nullptr) GenerateImages(*SharedResources, GetGeneratedImagesFolder());
  });
  return menu;
}

QString GetGeneratedImagesFolder() { return GetProgramFolder() + QStringLiteral("Generated/"); }

// The variants are added behind the pictures already there, and then the first two are deleted. In
// a list that starts with two pictures, the variant of colour code n therefore ends up at index n.
void MakeColorVariants(ImageList& list) {
  const QImage source = list.GetImage(0).toImage().convertToFormat(QImage::Format_RGB32);
  for (int code = 0; code < kVariantCount; ++code) {
    // QImage copies share their pixels until one is written to, so each variant starts from the
    // untouched template and not from the previous variant.
    QImage variant = source;
    ReplaceColor(variant, kBlack, GetDimmedPaletteColor(code).ToQColor().rgb());
    ReplaceColor(variant, kWhite, kFuchsia);
    list.Add(TransparentWhere(variant, kFuchsia));
  }
  // Picture 1 goes first, because deleting 0 would move it to index 0.
  list.Delete(1);
  list.Delete(0);
}

// Works on the lists passed in, so whoever draws from these resources gets the variants from then
// on. The lists are all converted before the first file is written.
void GenerateImages(TSharedResources& resources, const QString& folder) {
  const std::pair<ImageList*, const char*> lists[] = {
      {&resources.Notebook32ImageList, "Notebook32.bmp"},
      {&resources.Notebook24ImageList, "Notebook24.bmp"},
      {&resources.Notebook20ImageList, "Notebook20.bmp"},
      {&resources.Notebook16ImageList, "Notebook16.bmp"},
      {&resources.Section32ImageList, "Section32.bmp"},
      {&resources.Section20ImageList, "Section20.bmp"},
      {&resources.Section16ImageList, "Section16.bmp"},
  };
  for (const auto& [list, file] : lists) MakeColorVariants(*list);
  QDir().mkpath(folder);
  for (const auto& [list, file] : lists)
    SaveImageListToBitmap(list->GetImages(), QDir(folder).filePath(QString::fromLatin1(file)));
}

QString GetEnglishMonthName(int month) {
  // A fixed locale, so the names stay English whatever language the system uses.
  return QLocale(QLocale::English, QLocale::UnitedStates)
      .standaloneMonthName(month, QLocale::LongFormat);
}

int GetFirstWeekdayOfMonth(int year, int month) {
  // Qt counts Monday as 1 to Sunday as 7; the remainder turns 7 into 0 and leaves the other days
  // as they are.
  return QDate(year, month, 1).dayOfWeek() % kDaysPerWeek;
}

// The order must match the weekStartsOnMonday given to BuildMonthCalendar, which writes the labels
// as they come and cannot tell a wrong order.
QStringList GetWeekdayLabels(bool weekStartsOnMonday) {
  if (weekStartsOnMonday) return {"M", "T", "W", "T", "F", "S", "S"};
  return {"S", "M", "T", "W", "T", "F", "S"};
}

QString BuildMonthCalendar(int year, int month, const QStringList& weekdayLabels,
                           const DayLinks& links, bool weekStartsOnMonday) {
  if (weekdayLabels.size() != kDaysPerWeek)
    throw RuntimeException(QStringLiteral("weekdayLabels must contain exactly 7 entries"));
  const int first = GetFirstWeekdayOfMonth(year, month);
  const int start = weekStartsOnMonday ? 1 : 0;
  // Empty cells before day 1. February 2026 starts on a Sunday (0): with weeks from Monday, (0 - 1
  // + 7) % 7 = 6. Adding 7 keeps the value from going negative.
  const int offset = (first - start + kDaysPerWeek) % kDaysPerWeek;
  const int days = QDate(year, month, 1).daysInMonth();
  // Rounds up to whole weeks: with offset 6 and 28 days, 40 / 7 gives 5 rows; with offset 0, 34 /
  // 7 gives 4.
  const int rows = (offset + days + kDaysPerWeek - 1) / kDaysPerWeek;

  QString html = QStringLiteral(
      "<table border=\"1\" style=\"border-collapse:collapse;width:350px;margin:0 auto;\">");
  html += QStringLiteral(
              "<tr><th colspan=\"7\" style=\"text-align:center;background:#0080c0;\">"
              "<p class=\"month-title\" style=\"margin:0;\">") +
          GetEnglishMonthName(month) + QStringLiteral("</p></th></tr>");
  html += QStringLiteral("<tr>");
  for (const QString& label : weekdayLabels)
    html += QStringLiteral(
                "<th style=\"text-align:center;background:#009be6;\"><p class=\"week-title\" "
                "style=\"margin:0;\">") +
            label + QStringLiteral("</p></th>");
  html += QStringLiteral("</tr>");
  int day = 1;
  for (int row = 0; row < rows; ++row) {
    html += QStringLiteral("<tr>");
    // Starts again in each row, so a merged cell never reaches across two weeks. A run is written
    // when a day follows it, or at the end of the row.
    int emptyRun = 0;
    for (int column = 0; column < kDaysPerWeek; ++column) {
      const int cell = row * kDaysPerWeek + column;
      // Cells before the first day and after the last one are only counted here; day moves on only
      // when a day is written.
      if (cell < offset || day > days) {
        ++emptyRun;
        continue;
      }
      EmitEmptyRun(html, emptyRun);
      emptyRun = 0;
      html += QStringLiteral("<td style=\"text-align:center;\">");
      // Days missing from the map get their bare number.
      const auto link = links.find(day);
      if (link != links.end())
        html += QStringLiteral(
                    "<p class=\"day-title\" style=\"margin:0;\"><a href=\"%1\" "
                    "data-link-auto-title=\"1\">%2</a></p>")
                    .arg(link->second)
                    .arg(day);
      else
        html += QStringLiteral("<p class=\"day-title\" style=\"margin:0;\">%1</p>").arg(day);
      html += QStringLiteral("</td>");
      ++day;
    }
    EmitEmptyRun(html, emptyRun);
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

// One flag sets both the label order and the table's offset, so the two cannot disagree. The empty
// paragraph keeps consecutive tables apart on the year page.
QString BuildMonthPage(int year, int month, const DayLinks& links, bool weekStartsOnMonday) {
  return BuildMonthCalendar(year, month, GetWeekdayLabels(weekStartsOnMonday), links,
                            weekStartsOnMonday) +
         kEmptyParagraph;
}

QString BuildYearPage(int year, const std::array<DayLinks, 12>& links, bool weekStartsOnMonday) {
  QString html =
      QStringLiteral("<p class=\"title\">%1</p>")
          .arg(QStringLiteral("Welcome to Kestrin Diary template for ") + QString::number(year));
  html += kEmptyParagraph;
  html +=
      QStringLiteral("<p>%1</p>")
          .arg(QStringLiteral("You can use the links on this page and on each month page for quick "
                              "access to this year day's entries."));
  html += kEmptyParagraph;
  for (int month = 1; month <= 12; ++month)
    html += BuildMonthPage(year, month, links[static_cast<size_t>(month - 1)], weekStartsOnMonday);
  return html;
}

}  // namespace Kestrin
