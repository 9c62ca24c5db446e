// Printing of views: the notes of a section through the section exporter's document, the note of
// the editor, or the note list as it looks on screen, each painted page by page on a QPrinter
// with the user's header and footer, margins and orientation; and the preview of the same.
#pragma once

#include <QDate>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>

#include "api/entity_manager.h"
#include "mainwindow/print_decorations.h"
#include "views/print_range.h"

class QPainter;
class QPrinter;
class QTextDocument;

namespace Kestrin {

class Options;
class TreeList;
class View;

// The result with which the print dialog and the preview ask for the other one.
inline constexpr int kPrintPreviewResult = 13;

// The entry for Qt's PDF file printer, which every system has.
QString PdfPrinterName();
// The installed printers and the PDF file.
QStringList GetInstalledPrinters();
// The chosen printer while the list holds it, else the system's default, else the list's first;
// empty for an empty list.
QString GetCurrentPrinterName(const QStringList& printers = GetInstalledPrinters());
void SetCurrentPrinterName(const QString& name);

// Paper width (whole millimetres) of the current printer and the settings' four margins.
struct PrintPageLayout {
  int paperWidth = 0;
  int topMargin = 25;
  int bottomMargin = 25;
  int leftMargin = 25;
  int rightMargin = 25;
};
// 0 for an empty list of printers.
int GetPaperWidthMm(const QStringList& printers = GetInstalledPrinters());
PrintPageLayout GetPrintPageLayout(const Options& options);
// The printer made the current printer with the settings' margins and orientation (1 portrait,
// any other landscape).
void SetUpPrinter(QPrinter& printer, const Options& options);

// "&f" path, "&n" file name, "&o" notebook name, "&d" date, "&t" time, "&p" "[Page #]", "&P"
// "[Total Pages]"; in one pass, so that an expanded text is never expanded again.
QString ExpandReportMacros(const QString& filePath, const QString& text,
                           const QDate& date = QDate::currentDate(),
                           const QTime& time = QTime::currentTime());
inline constexpr char kReportPagePlaceholder[] = "[Page #]";
inline constexpr char kReportPageCountPlaceholder[] = "[Total Pages]";

// One rich-text print: pages from 1, -1 for the first or the last.
struct RichPrintJob {
  int firstPage = -1;
  int lastPage = -1;
  PageDecorations decorations;
  PrintedNotebook notebook;
};
// The document laid out on the printer's pages; its page count.
int LayOutForPrinter(QPrinter& printer, QTextDocument& document);
// Paints the pages of the job (the document laid out first); before each page beforePage is
// asked with the page number and false stops. The number of pages painted.
int PaintRichDocument(QPrinter& printer, QTextDocument& document, const RichPrintJob& job,
                      const std::function<bool(int page)>& beforePage = {});

// The note list as shown: its visible columns (captions as the header row) and its rows whose
// ancestors are expanded, the header and footer texts (report macros already expanded) with the
// placeholders filled per page.
struct NoteListReport {
  TreeList* tree = nullptr;
  KestrinCore::EntityManager* manager = nullptr;
  QFont font;
  QString header[3];
  QString footer[3];
};
int CountNoteListReportPages(QPrinter& printer, const NoteListReport& report);
int PaintNoteListReport(QPrinter& printer, const NoteListReport& report, int firstPage = -1,
                        int lastPage = -1);
NoteListReport PrepareNoteListReport(View& view, const Options& options);

// The view's print command: the dialog, then printing; kind preselects "Print what".
void PrintView(View* view, PrintRange kind);
// The view's preview command.
void ShowPrintPreview(View* view, PrintRange kind);

}  // namespace Kestrin
