// Tools that build test material during development. The main window's Debug menu offers them,
// and only a debug build has that menu. Here: the colour variants of the notebook and section
// pictures saved as bitmaps, and the calendar pages of the diary notebook.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <map>

class QMenu;
class QWidget;

namespace Kestrin {

class ImageList;
class TSharedResources;

#ifdef NDEBUG
inline constexpr bool kDeveloperToolsPresent = false;
#else
inline constexpr bool kDeveloperToolsPresent = true;
#endif

// The Debug menu of a main window; null in a release build.
QMenu* CreateDebugMenu(QWidget* parent);

// Where the generated pictures go: "Generated" beside the program, with a trailing "/".
QString GetGeneratedImagesFolder();
// Picture 0 is the template: seventeen copies, one per colour code (16 meaning none), its black
// in the dimmed palette colour and its white transparent, replace the list's pictures 0 and 1.
void MakeColorVariants(ImageList& list);
// The variants of the seven notebook and section lists, each list saved as one bitmap
// ("Notebook32.bmp" ...) in the folder, made when missing. Raises InvalidOperationException
// when a file cannot be written.
void GenerateImages(TSharedResources& resources, const QString& folder);

// "January" ... "December".
QString GetEnglishMonthName(int month);
// The day of the week of the month's first day: 0 Sunday to 6 Saturday.
int GetFirstWeekdayOfMonth(int year, int month);
QStringList GetWeekdayLabels(bool weekStartsOnMonday);
// Day number to the app link of that day's note.
using DayLinks = std::map<int, QString>;
// The month as an HTML table: its name, the weekday labels, then one row per week with each
// run of empty cells merged into one cell. Raises RuntimeException("weekdayLabels must contain
// exactly 7 entries") for a label list of another length.
QString BuildMonthCalendar(int year, int month, const QStringList& weekdayLabels,
                           const DayLinks& links, bool weekStartsOnMonday);
QString BuildMonthPage(int year, int month, const DayLinks& links, bool weekStartsOnMonday);
// The welcome text, then the twelve calendars; links[0] is January's.
QString BuildYearPage(int year, const std::array<DayLinks, 12>& links, bool weekStartsOnMonday);

}  // namespace Kestrin
