/*
 * Prints and previews note text or the note list on a QPrinter. PrintView runs the dialog,
 * MakePrintSource turns the chosen kind into a document or a report, SetUpPrinter readies the
 * printer, and Paint hands both to the matching painter. ShowPrintPreview takes the same path but
 * paints from a callback, and the two commands start each other through ExecuteCommand. The
 * current printer's name and the dialog's last entries live in function-local statics, so they
 * outlast a single command. SetUpPrinter must run before painting, because PrintArea reads the
 * margins back from the printer.
 */
#include "export/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/progress_indicators.h"
#include "editor/rich_edit.h"
#include "editor/rich_styles.h"
#include "editor/rich_utils.h"
#include "export/print_dialogs.h"
#include "export/render/text_exporter.h"
#include "export/section_exporter.h"
#include "panes/note_list_columns.h"
#include "panes/tree_list_utilities.h"
#include "platform/tree_list.h"
#include "sessions/core_session.h"
#include "sessions/note_facade.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// Returned by reference: SetCurrentPrinterName writes through it and GetCurrentPrinterName reads
// it.
QString& CurrentPrinter() {
  static QString name;
  return name;
}

// What the print dialog remembers for the rest of the run.
struct RememberedPrintState {
  // An index into the dialog's printer list, not a name; -1 means nothing is remembered. PrintView
  // checks it against the list's current length before use.
  int printerIndex = -1;
  bool pagesMode = false;
  // -1 leaves the field in the dialog alone; the painters take the same value as "from the first"
  // or "to the last page".
  int firstPage = -1;
  int lastPage = -1;
  int copies = 1;
};
RememberedPrintState& Remembered() {
  static RememberedPrintState state;
  return state;
}

// Dots per inch of the units a document is laid out in; 96 stands in when there is no screen. The
// printer's resolution divided by this gives the painter's scale, e.g. 1200 / 96 = 12.5.
double SourceDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// Whole millimetres from the settings; QMarginsF takes them in the order left, top, right, bottom.
QMarginsF MarginsOf(const Options& options) {
  return QMarginsF(options.leftMargin, options.topMargin, options.rightMargin,
                   options.bottomMargin);
}

// The area inside the margins in the printer's full-page coordinates.
QRect PrintArea(QPrinter& printer) {
  // The margins come from the printer and not from Options, so whatever layout the printer holds
  // decides the area.
  const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
  // Printer pixels per millimetre: at 1200 dpi k is 47.24, so a 25 mm margin becomes 1181 pixels.
  const double k = printer.resolution() / 25.4;
  const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
  // QRect built from two points includes its bottom right corner, hence the - 1 on both axes;
  // without it the area would reach one pixel into the right and bottom margins.
  return QRect(
      QPoint(int(m.left() * k), int(m.top() * k)),
      QPoint(full.width() - int(m.right() * k) - 1, full.height() - int(m.bottom() * k) - 1));
}

// Drops the last suffix only: "a.b.knb" gives "a.b".
QString NotebookName(const QString& path) { return QFileInfo(path).completeBaseName(); }

}  // namespace

// Serves as a key as well as a caption: GetPaperWidthMm and SetUpPrinter compare names with it,
// because the system knows no printer of this name.
QString PdfPrinterName() { return QStringLiteral("Print to File (PDF)"); }

QStringList GetInstalledPrinters() {
  QStringList names = QPrinterInfo::availablePrinterNames();
  // Appended last, so that the fallback to the list's first entry prefers a real printer when
  // there is one.
  names << PdfPrinterName();
  return names;
}

QString GetCurrentPrinterName(const QStringList& printers) {
  // The stored name is checked at each call and not cleared when it is absent, so a printer that
  // leaves the list and returns is current again.
  if (printers.contains(CurrentPrinter())) return CurrentPrinter();
  const QString system = QPrinterInfo::defaultPrinterName();
  if (printers.contains(system)) return system;
  return printers.isEmpty() ? QString() : printers.first();
}

// Takes any name; whether the printer exists is judged when the name is read.
void SetCurrentPrinterName(const QString& name) { CurrentPrinter() = name; }

int GetPaperWidthMm(const QStringList& printers) {
  if (printers.isEmpty()) return 0;
  QPrinter printer(QPrinter::HighResolution);
  const QString name = GetCurrentPrinterName(printers);
  // The PDF entry keeps the default QPrinter, whose default page then gives the width.
  if (name != PdfPrinterName()) printer.setPrinterName(name);
  const int dpi = printer.resolution();
  const QRect page = printer.pageLayout().fullRectPixels(dpi);
  // Pixels to millimetres, cut off and not rounded: 9921 pixels at 1200 dpi are 209.99 mm and give
  // 209.
  return dpi > 0 ? int(page.width() * 25.4 / dpi) : 0;
}

PrintPageLayout GetPrintPageLayout(const Options& options) {
  PrintPageLayout layout;
  layout.paperWidth = GetPaperWidthMm();
  layout.topMargin = options.topMargin;
  layout.bottomMargin = options.bottomMargin;
  layout.leftMargin = options.leftMargin;
  layout.rightMargin = options.rightMargin;
  return layout;
}

void SetUpPrinter(QPrinter& printer, const Options& options) {
  const QString name = GetCurrentPrinterName();
  // An empty name, which an empty printer list yields, is treated like the PDF entry. PrintView's
  // ChooseOutput later asks for a file by looking at the format set here.
  if (name == PdfPrinterName() || name.isEmpty())
    printer.setOutputFormat(QPrinter::PdfFormat);
  else
    printer.setPrinterName(name);
  printer.setPageOrientation(options.orientation == 1 ? QPageLayout::Portrait
                                                      : QPageLayout::Landscape);
  printer.setPageMargins(MarginsOf(options), QPageLayout::Millimeter);
  // The header and footer stand in the margins: the painter covers the whole page.
  printer.setFullPage(true);
}

QString ExpandReportMacros(const QString& filePath, const QString& text, const QDate& date,
                           const QTime& time) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A lone "&" at the end of the text is kept; the test also guards the look at text[i + 1]
    // below.
    if (c != '&' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    switch (text[i + 1].unicode()) {
      case 'f':
        out += filePath;
        break;
      case 'n':
        out += QFileInfo(filePath).fileName();
        break;
      case 'o':
        out += NotebookName(filePath);
        break;
      case 'd':
        out += QLocale().toString(date, QLocale::ShortFormat);
        break;
      case 't':
        out += QLocale().toString(time, QLocale::ShortFormat);
        break;
      case 'p':
        // Page numbers are unknown here, so a placeholder goes in and DrawReportTexts fills it for
        // each page.
        out += QLatin1String(kReportPagePlaceholder);
        break;
      case 'P':
        out += QLatin1String(kReportPageCountPlaceholder);
        break;
      default:
        // An unknown letter keeps its "&", and continue skips the extra ++i below, so the letter
        // is read again as ordinary text. "&&" is therefore no escape: "&&p" yields "&" followed
        // by the page placeholder.
        out += c;
        continue;
    }
    ++i;
  }
  return out;
}

// The page size is set in document units, the printer area divided by the scale, so that
// PaintRichDocument's scaling makes a document page fill the area exactly. A width of 7500 pixels
// at scale 12.5 becomes 600 units. Calling it again for another printer lays the same document out
// anew.
int LayOutForPrinter(QPrinter& printer, QTextDocument& document) {
  const QRect area = PrintArea(printer);
  const double scale = printer.resolution() / SourceDpi();
  document.setPageSize(QSizeF(area.width() / scale, area.height() / scale));
  return document.pageCount();
}

int PaintRichDocument(QPrinter& printer, QTextDocument& document, const RichPrintJob& job,
                      const std::function<bool(int page)>& beforePage) {
  // Must come first: the page count bounds the range and document.pageSize() below places the
  // pages.
  const int count = LayOutForPrinter(printer, document);
  const QRect area = PrintArea(printer);
  const double scale = printer.resolution() / SourceDpi();
  // Values below 1 open the range at that end, and a last page past the end is cut to the count.
  // With 7 pages, -1 and -1 give 1 to 7, while 9 to 12 leaves nothing and returns 0 before the
  // printer is started.
  const int first = std::max(1, job.firstPage);
  const int last = job.lastPage < 1 ? count : std::min(job.lastPage, count);
  if (first > last) return 0;
  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  const QSizeF pageSize = document.pageSize();
  int printed = 0;
  for (int page = first; page <= last; ++page) {
    // Asked before newPage, so that a cancelled print does not end with a blank sheet.
    if (beforePage && !beforePage(page)) break;
    // begin() has already opened the first sheet. The test is on printed and not on page, since a
    // range may start at page 2 or later.
    if (printed > 0 && !printer.newPage()) break;
    // Drawn in printer pixels, before the scale and the clip are set, because headers and footers
    // lie outside the area. It gets the document's page number and full count, so a printed range
    // keeps its original numbering.
    PaintPageDecorations(painter, page, count, area, job.decorations, job.notebook);
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    // The document is one tall strip with its pages below each other. With a page height of 900,
    // page 3 starts at 1800, and the shift by -1800 brings it to the top of the area.
    const QRectF view(0, (page - 1) * pageSize.height(), pageSize.width(), pageSize.height());
    painter.translate(0, -view.top());
    // Keeps lines of the neighbouring pages out of the margins.
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    // The context starts with the application's palette, whose text colour may be a light one;
    // text without a colour of its own prints black.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    // Undoes the shift, scale and clip, which would otherwise add up from page to page and
    // misplace the next decorations.
    painter.restore();
    ++printed;
  }
  painter.end();
  return printed;
}

namespace {

// Everything but the drawing: column widths and row height in printer pixels. The column and node
// pointers belong to the tree, so the tree must not change while a layout is in use.
struct ReportLayout {
  QRect area;
  std::vector<TreeListColumn*> columns;
  std::vector<int> widths;
  std::vector<TreeListNode*> rows;
  int rowHeight = 0;
  int rowsPerPage = 1;
  int pages = 1;
};

// Shared by the page count and the painter, so both agree on the pages as long as printer, font
// and tree stay the same.
ReportLayout LayOutReport(QPrinter& printer, const NoteListReport& report) {
  ReportLayout layout;
  layout.area = PrintArea(printer);
  for (TreeListColumn* column : report.tree->GetColumnsInPositionOrder())
    if (column->IsVisible()) layout.columns.push_back(column);
  int total = 0;
  // A column counts as at least 1 wide, so the total is 0 only when no column is visible.
  for (TreeListColumn* column : layout.columns) total += std::max(1, column->GetWidth());
  // Shares the area out in proportion to the screen widths: columns of 200 and 100 in 9000 pixels
  // get 6000 and 3000. The division rounds down, so the row never grows past the right margin.
  for (TreeListColumn* column : layout.columns)
    layout.widths.push_back(total ? layout.area.width() * std::max(1, column->GetWidth()) / total
                                  : 0);
  for (TreeListNode* node = report.tree->GetRoot()->GetFirstChild(); node; node = node->GetNext())
    if (node->AreAncestorsExpanded()) layout.rows.push_back(node);
  // Font and metrics are made for the printer, which gives heights in its pixels and not the
  // screen's.
  const QFontMetrics metrics(QFont(report.font, &printer), &printer);
  layout.rowHeight = metrics.height() * 4 / 3;
  // One row less, because the captions take the top row of every page; at least 1, which also
  // keeps the division below valid.
  layout.rowsPerPage = std::max(1, layout.area.height() / layout.rowHeight - 1);
  // Rounds up: 120 rows at 50 a page are (120 + 49) / 50 = 3 pages. An empty list still has one
  // page, with captions only.
  layout.pages =
      std::max<int>(1, int((layout.rows.size() + layout.rowsPerPage - 1) / layout.rowsPerPage));
  return layout;
}

// Places the three texts in the left, middle and right third of the area. They may run past their
// third, as TextDontClip is set.
void DrawReportTexts(QPainter& painter, const QString (&texts)[3], int y, const QRect& area,
                     int page, int pages) {
  const int third = area.width() / 3;
  const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  for (int i = 0; i < 3; ++i) {
    QString text = texts[i];
    // Works on a copy, so the placeholders are still there for the next page.
    text.replace(QLatin1String(kReportPagePlaceholder), QString::number(page));
    text.replace(QLatin1String(kReportPageCountPlaceholder), QString::number(pages));
    if (text.isEmpty()) continue;
    painter.drawText(QRect(area.left() + i * third, y, third, painter.fontMetrics().height()),
                     int(alignments[i]) | Qt::TextSingleLine | Qt::TextDontClip, text);
  }
}

}  // namespace

int CountNoteListReportPages(QPrinter& printer, const NoteListReport& report) {
  return report.tree ? LayOutReport(printer, report).pages : 0;
}

int PaintNoteListReport(QPrinter& printer, const NoteListReport& report, int firstPage,
                        int lastPage) {
  if (!report.tree) return 0;
  const ReportLayout layout = LayOutReport(printer, report);
  const int first = std::max(1, firstPage);
  const int last = lastPage < 1 ? layout.pages : std::min(lastPage, layout.pages);
  QPainter painter;
  if (first > last || !painter.begin(&printer)) return 0;
  painter.setFont(QFont(report.font, &printer));
  const int line = painter.fontMetrics().height();
  // A twentieth of an inch, 60 pixels at 1200 dpi: the space between the area and the header or
  // footer, and half of it between columns.
  const int gap = printer.resolution() / 20;
  const int indent = line;
  int printed = 0;
  for (int page = first; page <= last; ++page) {
    if (printed > 0 && !printer.newPage()) break;
    // The header sits above the area and the footer below it, both in the margins. The font is
    // regular here on later pages too, since the last row drawn on the page before was a note's
    // and not the captions'.
    DrawReportTexts(painter, report.header, layout.area.top() - 2 * line - gap, layout.area, page,
                    layout.pages);
    DrawReportTexts(painter, report.footer, layout.area.bottom() + line + gap, layout.area, page,
                    layout.pages);
    int y = layout.area.top();
    // Draws one row at y and moves y down. Only the first column is indented by level, and its
    // cell loses that width, so the other columns stay aligned; max keeps a deep level from making
    // the width negative.
    auto drawRow = [&](const std::function<QString(size_t column)>& text, int level, bool bold) {
      int x = layout.area.left();
      QFont font = painter.font();
      font.setBold(bold);
      painter.setFont(font);
      for (size_t c = 0; c < layout.columns.size(); ++c) {
        const int shift = c == 0 ? level * indent : 0;
        const QRect cell(x + shift, y, std::max(0, layout.widths[c] - shift - gap / 2),
                         layout.rowHeight);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text(c));
        x += layout.widths[c];
      }
      y += layout.rowHeight;
    };
    drawRow([&](size_t c) { return layout.columns[c]->GetCaption(); }, 0, true);
    painter.drawLine(layout.area.left(), y, layout.area.right(), y);
    // Rows are numbered from 0 and pages from 1: at 50 a page, page 3 of 120 rows covers 100 up
    // to, but not including, 120.
    const size_t from = size_t(page - 1) * layout.rowsPerPage;
    const size_t to = std::min(layout.rows.size(), from + layout.rowsPerPage);
    for (size_t r = from; r < to; ++r) {
      TreeListNode* node = layout.rows[r];
      drawRow(
          [&](size_t c) {
            QString text = report.manager
                               ? GetNodeColumnText(*report.manager, layout.columns[c], node)
                               : QString();
            // Falls back to the node's own text, in the first column only, so a row without column
            // data or without a manager still shows something.
            if (text.isEmpty() && c == 0) text = node->GetText();
            return text;
          },
          node->GetLevel(), false);
    }
    ++printed;
  }
  painter.end();
  return printed;
}

NoteListReport PrepareNoteListReport(View& view, const Options& options) {
  NoteListReport report;
  // Any of frame, tree and session may be missing. A null tree makes the painter print nothing;
  // without a session the macros see an empty path. The report borrows tree and manager and must
  // not outlive them.
  FrameLists* frame = view.GetFrameCore();
  report.tree = frame ? frame->GetCurrentNoteTree() : nullptr;
  CoreSession* session = view.GetCoreSession();
  report.manager = session ? session->GetEntityManager() : nullptr;
  report.font = QApplication::font();
  const QString file = session ? session->GetFileName() : QString();
  const QString headers[] = {options.leftHeader, options.centerHeader, options.rightHeader};
  const QString footers[] = {options.leftFooter, options.centerFooter, options.rightFooter};
  for (int i = 0; i < 3; ++i) {
    report.header[i] = ExpandReportMacros(file, headers[i]);
    report.footer[i] = ExpandReportMacros(file, footers[i]);
  }
  return report;
}

namespace {

// What one print or preview paints, by kind; null when there is nothing to print.
struct PrintSource {
  // Set for each kind but the note list, which fills report instead.
  std::unique_ptr<RichEdit> document;
  NoteListReport report;
  bool noteList = false;
  RichPrintJob job;
};

std::unique_ptr<PrintSource> MakePrintSource(View& view, PrintRange kind, Options& options) {
  auto source = std::make_unique<PrintSource>();
  CoreSession* session = view.GetCoreSession();
  if (!session) return nullptr;
  const PrintPageLayout page = GetPrintPageLayout(options);
  const QFont headerFont = QApplication::font();
  source->job.decorations = PageDecorations::FromOptions(options, headerFont);
  source->job.notebook = {session->GetFileName(), NotebookName(session->GetFileName()),
                          view.GetTitle()};
  // Leaves before any document is built, since the list is painted straight from the tree.
  if (kind == PrintRange::kNoteList) {
    source->noteList = true;
    source->report = PrepareNoteListReport(view, options);
    return source->report.tree ? std::move(source) : nullptr;
  }
  FrameLists* frame = view.GetFrameCore();
  if (!frame) return nullptr;
  if (kind == PrintRange::kNoteText) {
    const NoteFacade note =
        NoteFacade::FromNoteId(*session->GetEntityManager(), view.GetShownNoteId());
    // No note is shown, or its id is no longer found: nothing to print.
    if (!note.GetNote()) return nullptr;
    TextExporter exporter(note, session->GetFileName());
    source->document = exporter.CreateRichView();
  } else {
    const DocumentDimensions dims{page.paperWidth, page.topMargin, page.bottomMargin,
                                  page.leftMargin, page.rightMargin};
    // The note-walking ranges carry the walks' numbers.
    auto exporter =
        CreateSectionExporter(session, static_cast<NodeIteratorKind>(static_cast<int>(kind)),
                              frame->GetCurrentNoteTree(), StandardStyleSheet(),
                              page.paperWidth > 0 ? KestrinCore::Nullable<DocumentDimensions>(dims)
                                                  : KestrinCore::Nullable<DocumentDimensions>(),
                              SharedResources ? &SharedResources->TreeEditorImages : nullptr,
                              [] { return NewDefaultCancelableProgressIndicator(); });
    // A null document ends in a null source below, and both commands then stop without painting.
    source->document = exporter->GetDocument();
  }
  return source->document ? std::move(source) : nullptr;
}

int Paint(QPrinter& printer, PrintSource& source, int first, int last,
          const std::function<bool(int)>& beforePage = {}) {
  if (source.noteList) return PaintNoteListReport(printer, source.report, first, last);
  // A copy, so that source stays as it is when the preview paints it more than once. The note list
  // branch above takes no beforePage and so runs to its end.
  RichPrintJob job = source.job;
  job.firstPage = first;
  job.lastPage = last;
  return PaintRichDocument(printer, source.document->Doc().Document(), job, beforePage);
}

// The top-level window of the view's form, used as the dialogs' owner; without one, whichever
// window is active.
QWidget* ViewWindow(View& view) {
  FrameRole* frame = view.GetFrameCore();
  QWidget* form = frame ? frame->GetParentForm() : nullptr;
  return form ? form->window() : QApplication::activeWindow();
}

bool CheckPrinters() {
  if (!GetInstalledPrinters().isEmpty()) return true;
  if (theApp) theApp->ShowError(LoadResString(Reconst::ErrorInstallPrinterFirst));
  return false;
}

// The PDF printer writes where the user says; false when cancelled.
bool ChooseOutput(QPrinter& printer, const QString& notebookFile) {
  if (printer.outputFormat() != QPrinter::PdfFormat) return true;
  const QFileInfo notebook(notebookFile);
  // Suggests the notebook's folder and name: "/home/u/Book.knb" offers "/home/u/Book.pdf".
  const QString path = QFileDialog::getSaveFileName(
      QApplication::activeWindow(), QStringLiteral("Print"),
      notebook.absoluteDir().filePath(notebook.completeBaseName() + QStringLiteral(".pdf")),
      QStringLiteral("PDF (*.pdf)"));
  if (path.isEmpty()) return false;
  printer.setOutputFileName(path);
  return true;
}

}  // namespace

void PrintView(View* view, PrintRange kind) {
  Options* options = GetOptions();
  if (!view || !options || !CheckPrinters()) return;
  QWidget* owner = ViewWindow(*view);
  TPrintForm form(owner, [](const std::string& id) { ExecuteCommand(id, nullptr); });
  form.AddKind(LoadResString(Reconst::PrintAllNotesCaption), PrintRange::kAllNotes);
  form.AddKind(LoadResString(Reconst::PrintSelectedBranchesCaption), PrintRange::kSelectedBranches);
  form.AddKind(LoadResString(Reconst::PrintSelectedNotesCaption), PrintRange::kSelectedNotes);
  FrameLists* frame = view->GetFrameCore();
  TreeList* tree = frame ? frame->GetCurrentNoteTree() : nullptr;
  // The note's own text is offered only while one note is selected and focused, as just one note
  // can be shown in the editor.
  if (tree && IsSingleFocusedSelection(*tree))
    form.AddKind(LoadResString(Reconst::PrintTextEditorCaption), PrintRange::kNoteText);
  form.AddKind(LoadResString(Reconst::PrintNoteListWysiwygCaption), PrintRange::kNoteList);
  RememberedPrintState& state = Remembered();
  if (state.printerIndex >= 0 && state.printerIndex < form.PrinterEdit->count())
    form.PrinterEdit->setCurrentIndex(state.printerIndex);
  form.PagesEdit->setChecked(state.pagesMode);
  if (state.firstPage >= 0) form.FromEdit->setText(QString::number(state.firstPage));
  if (state.lastPage >= 0) form.ToEdit->setText(QString::number(state.lastPage));
  form.CopiesEdit->setValue(state.copies);
  // Comes after the AddKind calls, because a kind not yet offered would select the first entry.
  form.SelectKind(kind);
  // The stored number is forced into 0 to 2 before it becomes an index.
  form.SectionsEdit->setCurrentIndex(std::clamp(options->section, 0, 2));
  form.CollateEdit->setChecked(options->collate);
  const int result = form.exec();
  // On cancel neither the options nor the remembered state change.
  if (result != kModalOk && result != kPrintPreviewResult) return;
  const PrintRange chosen = form.GetKind();
  options->rangeNew = static_cast<int>(chosen);
  options->section = form.SectionsEdit->currentIndex();
  options->collate = form.CollateEdit->isChecked();
  const auto pages = form.GetPageRange();
  // Without a valid page range both ends are -1, which prints all pages.
  const int first = pages ? pages->first : -1;
  const int last = pages ? pages->second : -1;
  if (result == kPrintPreviewResult) {
    // Stored before the preview command runs, since the preview can open this dialog again, which
    // then finds the same printer, pages and copies.
    state = {form.PrinterEdit->currentIndex(), form.PagesEdit->isChecked(), first, last,
             form.CopiesEdit->value()};
    IntegerCommandArgs args(static_cast<int>(chosen));
    ExecuteCommand(CommandIds::View::PrintPreview, &args);
    return;
  }
  std::unique_ptr<PrintSource> source = MakePrintSource(*view, chosen, *options);
  if (!source) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, *options);
  printer.setCopyCount(form.CopiesEdit->value());
  printer.setCollateCopies(form.CollateEdit->isChecked());
  printer.setDocName(source->job.notebook.notebookName);
  if (!ChooseOutput(printer, source->job.notebook.filePath)) return;
  if (source->noteList) {
    Paint(printer, *source, first, last);
  } else {
    // The lambda holds printer and source by reference; both outlive the dialog, which exec() runs
    // to its end here.
    TPrintCancelDialog printing(owner, source->job.notebook.notebookName, GetCurrentPrinterName(),
                                [&](const std::function<bool(int)>& beforePage) {
                                  Paint(printer, *source, first, last, beforePage);
                                });
    printing.exec();
    // The document goes either way.
    source->document.reset();
    state.printerIndex = form.PrinterEdit->currentIndex();
    // The next dialog starts with all pages and one copy. Page numbers remembered from a preview
    // are kept and fill the fields again.
    state.pagesMode = false;
    state.copies = 1;
  }
}

void ShowPrintPreview(View* view, PrintRange kind) {
  Options* options = GetOptions();
  if (!view || !options || !CheckPrinters()) return;
  std::unique_ptr<PrintSource> source = MakePrintSource(*view, kind, *options);
  if (!source) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, *options);
  QWidget* window = ViewWindow(*view);
  // The callback may run repeatedly and paints all pages, whatever range the print dialog held.
  // source and printer are declared before the preview and so are destroyed after it.
  TPrintPreview preview(window, window, &printer,
                        [&source](QPrinter* target) { Paint(*target, *source, -1, -1); });
  preview.setWindowTitle(QApplication::applicationDisplayName());
  // The preview's Print ends it with this result; the print dialog then opens with the same kind
  // preselected.
  if (preview.exec() == kPrintPreviewResult) {
    IntegerCommandArgs args(static_cast<int>(kind));
    ExecuteCommand(CommandIds::View::Print, &args);
  }
}

}  // namespace Kestrin
