/*
 * Turns the user's six header and footer texts into drawn text around a page's print area, and
 * sets the looks of printed tree cells. FromOptions bundles texts, font and colour;
 * PaintPageDecorations takes that bundle for one page, expands the texts through
 * ExpandHeaderFooterMacros and draws them in three cells above the area and three below. The
 * report functions stand apart from this path and keep no state: they change the ReportCell handed
 * in.
 */
#include "mainwindow/print_decorations.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include "settings/options.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

constexpr int kDefaultHeaderFontSize = 10;
// The header line ends a line and a twentieth of an inch above the print area.
constexpr int kGapPerInch = 20;

}  // namespace

// Reads the text once from left to right and does not look again at what it has inserted, so a
// file path that contains "&p" prints as it is. In "&&p" the pair becomes one "&" and the "p"
// follows as plain text.
QString ExpandHeaderFooterMacros(const QString& text, int page, int pageCount,
                                 const QString& filePath, const QString& sectionName,
                                 const QString& notebookName, const QDate& date,
                                 const QTime& time) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // An "&" at the very end has no character after it and is copied like plain text; without the
    // length test the read below would run past the end.
    if (text[i] != u'&' || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    const QChar macro = text[++i];
    switch (macro.unicode()) {
      case u'f':
        result += filePath;
        break;
      case u'n':
        result += QFileInfo(filePath).fileName();
        break;
      case u's':
        result += sectionName;
        break;
      case u'o':
        result += notebookName;
        break;
      case u'd':
        result += QLocale().toString(date, QLocale::ShortFormat);
        break;
      case u't':
        result += QLocale().toString(time, QLocale::ShortFormat);
        break;
      case u'p':
        result += QString::number(page);
        break;
      case u'P':
        result += QString::number(pageCount);
        break;
      case u'&':
        result += u'&';
        break;
      default:
        result += u'&';
        result += macro;
    }
  }
  return result;
}

PageDecorations PageDecorations::FromOptions(const Options& options, const QFont& headerFont) {
  PageDecorations decorations;
  decorations.leftHeader = options.leftHeader;
  decorations.centerHeader = options.centerHeader;
  decorations.rightHeader = options.rightHeader;
  decorations.leftFooter = options.leftFooter;
  decorations.centerFooter = options.centerFooter;
  decorations.rightFooter = options.rightFooter;
  decorations.firstPageHeaderFooter = options.firstPageHeaderFooter;
  // The given font goes in first: the calls below replace its family and size, while its weight
  // and slant carry over.
  decorations.font = headerFont;
  const KestrinCore::CharacterFormatting& editor = options.GetNoteEditorFormatting();
  decorations.font.setFamily(GetNoteEditorFontName(editor));
  const int size = GetNoteEditorFontSize(editor);
  // QFont takes only point sizes above zero, so an editor size of 0 or less gives way to the
  // default.
  decorations.font.setPointSize(size > 0 ? size : kDefaultHeaderFontSize);
  decorations.color = GetNoteEditorTextColor(editor).ToQColor();
  if (!decorations.color.isValid()) decorations.color = Qt::black;
  return decorations;
}

void PaintPageDecorations(QPainter& painter, int pageNumber, int pageCount, const QRect& printArea,
                          const PageDecorations& decorations, const PrintedNotebook& notebook) {
  if (pageNumber == 1 && !decorations.firstPageHeaderFooter) return;
  painter.save();
  // The font's size is in points of the printer, whatever the painter's own font said.
  QFont font(decorations.font, painter.device());
  painter.setFont(font);
  painter.setPen(decorations.color);
  // With a line height of 50 and 600 dots per inch, d is 30: a print area whose top is at 400 has
  // its header between 270 and 320, and the footer starts 80 below the bottom edge.
  const int c = QFontMetrics(font, painter.device()).height();
  const int d = painter.device()->logicalDpiY() / kGapPerInch;
  const int left = printArea.left();
  const int top = printArea.top();
  // QRect's right() and bottom() name the last pixel inside, so one is added to reach the edge
  // itself.
  const int right = printArea.right() + 1;
  const int bottom = printArea.bottom() + 1;
  // Date and time are left to their defaults, so the clock is read anew for each text.
  auto expand = [&](const QString& text) {
    return ExpandHeaderFooterMacros(text, pageNumber, pageCount, notebook.filePath,
                                    notebook.sectionName, notebook.notebookName);
  };
  struct Cell {
    const QString& text;
    QRect rect;
    Qt::Alignment alignment;
  };
  // A third of the right edge's coordinate, not of the area's width. For an area from 100 to 900
  // it is 300: the cells run from 100 to 300, 400 to 600 and 700 to 900, and the middle one is
  // centred on 500, as the area is.
  const int third = right / 3;
  const Cell cells[] = {
      {decorations.leftHeader, QRect(QPoint(left, top - 2 * c - d), QPoint(third, top - c - d)),
       Qt::AlignLeft},
      {decorations.centerHeader,
       QRect(QPoint(left + third, top - 2 * c - d), QPoint(2 * third, top - c - d)),
       Qt::AlignHCenter},
      {decorations.rightHeader,
       QRect(QPoint(left + 2 * third, top - 2 * c - d), QPoint(right, top - c - d)),
       Qt::AlignRight},
      {decorations.leftFooter,
       QRect(QPoint(left, bottom + c + d), QPoint(third, bottom + 2 * c + d)), Qt::AlignLeft},
      {decorations.centerFooter,
       QRect(QPoint(left + third, bottom + c + d), QPoint(2 * third, bottom + 2 * c + d)),
       Qt::AlignHCenter},
      {decorations.rightFooter,
       QRect(QPoint(left + 2 * third, bottom + c + d), QPoint(right, bottom + 2 * c + d)),
       Qt::AlignRight},
  };
  for (const Cell& cell : cells) {
    const QString text = expand(cell.text);
    if (text.isEmpty()) continue;
    painter.drawText(
        cell.rect,
        static_cast<int>(cell.alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
        text);
  }
  painter.restore();
}

// The index counts from 0 while PaintPageDecorations counts from 1: index 0 here is page 1 there.
bool ReportPageHasHeaderFooter(int pageIndex, bool firstPageHeaderFooter) {
  return pageIndex != 0 || firstPageHeaderFooter;
}

void InitializeReportCell(ReportCell& cell, bool noteNode, bool hasFrame,
                          const QColor& treeTextColor) {
  if (hasFrame && noteNode) return;
  cell.textColor = treeTextColor;
}

void CustomDrawReportCell(ReportCell& cell, bool noteNode, bool hasFrame,
                          const QColor& treeTextColor, const QFont& noteListFont) {
  if (!hasFrame) return;
  if (!noteNode) {
    cell.textColor = treeTextColor;
    cell.font.setBold(true);
  }
  cell.opaque = true;
  // The note list's font at the cell's height.
  QFont font = noteListFont;
  // A QFont holds its size in pixels or in points and reports -1 for the other, so both are tried.
  // A "Sans" cell of 11 points with a "Serif" list font of 9 ends as "Serif" at 11.
  if (cell.font.pixelSize() > 0) {
    font.setPixelSize(cell.font.pixelSize());
  } else if (cell.font.pointSizeF() > 0) {
    font.setPointSizeF(cell.font.pointSizeF());
  }
  // Boldness comes from the cell, where a group row has just been made bold; this must happen
  // before the cell's font is replaced.
  font.setBold(cell.font.bold());
  cell.font = font;
}

}  // namespace Kestrin
