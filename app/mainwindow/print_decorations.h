// What a main window draws on printed pages besides the content: the header and footer of
// printed note text from the user's six texts, none on the first page unless the user wants
// them there, and the looks of printed tree cells (group rows bold in the tree pane's text
// colour). The printing routines run the page loop and call these before each page.
#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QRect>
#include <QString>
#include <QTime>

class QPainter;

namespace Kestrin {

class Options;

// "&f" the notebook's path, "&n" its file name, "&s" the section, "&o" the notebook's name,
// "&d" the date, "&t" the time, "&p" the page, "&P" the page count; "&&" is one "&". Any other
// "&" and the character after it stay as they are.
QString ExpandHeaderFooterMacros(const QString& text, int page, int pageCount,
                                 const QString& filePath, const QString& sectionName,
                                 const QString& notebookName,
                                 const QDate& date = QDate::currentDate(),
                                 const QTime& time = QTime::currentTime());

struct PageDecorations {
  QString leftHeader;
  QString centerHeader;
  QString rightHeader = QStringLiteral("&p");
  QString leftFooter;
  QString centerFooter;
  QString rightFooter;
  bool firstPageHeaderFooter = false;
  QFont font;
  QColor color = Qt::black;

  // The six texts and the first-page choice from the settings; the font takes the note
  // editor's name, size (10 where none is set) and colour over the given print header font.
  static PageDecorations FromOptions(const Options& options, const QFont& headerFont);
};

// What the macros name, from the frame that prints.
struct PrintedNotebook {
  QString filePath;
  QString notebookName;
  QString sectionName;
};

// Draws page pageNumber's header and footer (from 1) around the print area, in the painter's
// coordinates; on page 1 only with firstPageHeaderFooter. The texts are not clipped.
void PaintPageDecorations(QPainter& painter, int pageNumber, int pageCount, const QRect& printArea,
                          const PageDecorations& decorations, const PrintedNotebook& notebook);

// Whether a report page (index from 0) gets its header and footer texts.
bool ReportPageHasHeaderFooter(int pageIndex, bool firstPageHeaderFooter);

// One printed cell of a tree report.
struct ReportCell {
  QFont font;
  QColor textColor;
  int height = 0;
  bool opaque = false;
};
// A group row (no note) prints bold in the tree pane's text colour; a note row keeps its own
// formatting in the note list's font. Without a frame that prints the tree every cell just takes
// the tree pane's text colour.
void InitializeReportCell(ReportCell& cell, bool noteNode, bool hasFrame,
                          const QColor& treeTextColor);
void CustomDrawReportCell(ReportCell& cell, bool noteNode, bool hasFrame,
                          const QColor& treeTextColor, const QFont& noteListFont);

}  // namespace Kestrin
