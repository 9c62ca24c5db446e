/*
 * Tests printing by writing real PDF files into a temporary folder and reading them back with
 * pdftotext and pdfinfo, and tests the dialogs by driving their widgets directly. The fixture
 * supplies page settings and a printer that writes to a named PDF. Tests that read a PDF check the
 * painters' return values first and skip the rest when the tools give no page count.
 */
#include "export/printing.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "commands/page_setup_dialogs.h"
#include "export/export_test_support.h"
#include "export/print_dialogs.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// The text of a single page, first and last page being the same; "-" sends it to standard output
// and -layout keeps the columns apart.
QString PdfPage(const QString& pdf, int page) {
  return RunTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

// -1 when the output has no page line, as when pdfinfo is not installed; the tests take that as
// the sign to skip.
int PdfPages(const QString& pdf) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fonts, printers and widgets need the application object, so it comes before anything else.
    EnsureTestApplication();
    // Fixed margins and portrait keep the page area independent of the defaults in Options.
    options_.topMargin = options_.bottomMargin = options_.leftMargin = options_.rightMargin = 25;
    options_.orientation = 1;
  }

  std::unique_ptr<QPrinter> PdfPrinter(const QString& name) {
    // The name is kept in a static and so stays set after the test; SetUpPrinter reads it to
    // select the PDF format.
    SetCurrentPrinterName(PdfPrinterName());
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetUpPrinter(*printer, options_);
    // The file name has to be set before painting starts, because the painter's begin opens the
    // output.
    printer->setOutputFileName(out_.filePath(name));
    return printer;
  }
  // Paragraphs "line N", each of the given pages starting with a page break.
  static void FillPages(QTextDocument& document, int pages) {
    QTextCursor cursor(&document);
    for (int page = 1; page <= pages; ++page) {
      QTextBlockFormat format;
      if (page > 1) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      // A new document already has one empty block, which takes page 1. Inserting a block there
      // too would put an empty paragraph above its text.
      if (page > 1) cursor.insertBlock(format);
      cursor.insertText(QStringLiteral("body of page %1").arg(page));
    }
  }

  Options options_;
  QTemporaryDir out_;
};

TEST_F(PrintingTest, ReportMacrosExpandOnceAndLeaveUnknownLettersAlone) {
  // The path itself holds "&p", so expanding an inserted text a second time would show up in the
  // "&o", "&n" and "&f" cases.
  const QString path = QStringLiteral("/home/u/&p notes.knb");
  struct Case {
    const char* text;
    QString expected;
  } cases[] = {
      {"&p of &P", QStringLiteral("[Page #] of [Total Pages]")},
      {"&F &x &", QStringLiteral("&F &x &")},
      {"&o|&n", QStringLiteral("&p notes|&p notes.knb")},
      {"&f", path},
  };
  // Covers both page placeholders, unknown letters with a lone "&" at the end, and the file name
  // with and without its suffix.
  for (const Case& c : cases)
    EXPECT_EQ(ExpandReportMacros(path, QString::fromLatin1(c.text)), c.expected) << c.text;
  // The date is passed in, so the result does not hang on today; the expected text uses the same
  // locale call, as the short format differs between systems.
  EXPECT_EQ(ExpandReportMacros(path, QStringLiteral("&d"), QDate(2024, 3, 5)),
            QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
}

TEST_F(PrintingTest, RichDocumentPagesCarryHeadersWithPageNumbersExceptTheFirst) {
  QTextDocument document;
  FillPages(document, 7);
  RichPrintJob job;
  job.decorations.rightHeader = QStringLiteral("page &p of &P");
  job.decorations.leftFooter = QStringLiteral("foot &o");
  job.decorations.font = QFont(QStringLiteral("Arial"), 10);
  job.notebook = {QStringLiteral("/tmp/Book.knb"), QStringLiteral("Book"), QStringLiteral("Sec")};
  {
    // The inner block destroys the printer before the PDF is read, so nothing still holds the
    // file.
    auto printer = PdfPrinter(QStringLiteral("all.pdf"));
    EXPECT_EQ(PaintRichDocument(*printer, document, job), 7);
  }
  const QString pdf = out_.filePath(QStringLiteral("all.pdf"));
  if (PdfPages(pdf) < 0) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_EQ(PdfPages(pdf), 7);
  const QString first = PdfPage(pdf, 1);
  EXPECT_TRUE(first.contains(QLatin1String("body of page 1")));
  // Header and footer are missing on page 1 although the job sets both; page 3 below shows that
  // they do print later.
  EXPECT_FALSE(first.contains(QLatin1String("page 1 of 7")));
  EXPECT_FALSE(first.contains(QLatin1String("foot Book")));
  const QString third = PdfPage(pdf, 3);
  EXPECT_TRUE(third.contains(QLatin1String("page 3 of 7"))) << third.toStdString();
  EXPECT_TRUE(third.contains(QLatin1String("foot Book")));
  EXPECT_TRUE(third.contains(QLatin1String("body of page 3")));

  // Pages 2 and 3 make a PDF of two sheets, whose first sheet still says "page 2 of 7": numbers
  // and total come from the document, not from the printed range.
  job.firstPage = 2;
  job.lastPage = 3;
  {
    auto printer = PdfPrinter(QStringLiteral("range.pdf"));
    EXPECT_EQ(PaintRichDocument(*printer, document, job), 2);
  }
  const QString range = out_.filePath(QStringLiteral("range.pdf"));
  EXPECT_EQ(PdfPages(range), 2);
  EXPECT_TRUE(PdfPage(range, 1).contains(QLatin1String("page 2 of 7")));

  // Cancelling before page 2 leaves the first page only.
  job.firstPage = job.lastPage = -1;
  auto printer = PdfPrinter(QStringLiteral("cancelled.pdf"));
  // The callback allows page 1 and refuses page 2, so the count is 1.
  EXPECT_EQ(PaintRichDocument(*printer, document, job, [](int page) { return page < 2; }), 1);
}

TEST_F(PrintingTest, TheNoteListReportPrintsItsRowsWithThePagePlaceholdersFilled) {
  TreeList tree;
  tree.CreateColumn(QStringLiteral("Title"))->SetWidth(200);
  // An invisible column must lose both its caption and its share of the width.
  tree.CreateColumn(QStringLiteral("Hidden"))->SetVisible(false);
  for (int i = 0; i < 120; ++i)
    tree.GetRoot()->AddChild()->SetText(QStringLiteral("row %1").arg(i));
  // "row 0" gets a child and is collapsed: the row itself must print, its child must not.
  TreeListNode* collapsed = tree.GetRoot()->GetFirstChild();
  collapsed->AddChild()->SetText(QStringLiteral("inside"));
  collapsed->Collapse(false);
  NoteListReport report;
  report.tree = &tree;
  report.font = QFont(QStringLiteral("Arial"), 10);
  // Index 2 is the right third. The macros become placeholders here, and the painter turns them
  // into numbers.
  report.header[2] = ExpandReportMacros(QString(), QStringLiteral("Page &p/&P"));
  const QString pdf = out_.filePath(QStringLiteral("list.pdf"));
  int pages = 0;
  {
    auto printer = PdfPrinter(QStringLiteral("list.pdf"));
    // Counting does not start the printer, so the same one can paint afterwards, and both must
    // agree. No manager is set, so the row texts come from the nodes.
    pages = CountNoteListReportPages(*printer, report);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(PaintNoteListReport(*printer, report), pages);
  }
  if (PdfPages(pdf) < 0) GTEST_SKIP() << "poppler-utils missing";
  const QString first = PdfPage(pdf, 1);
  EXPECT_TRUE(first.contains(QStringLiteral("Page 1/%1").arg(pages))) << first.toStdString();
  EXPECT_TRUE(first.contains(QLatin1String("Title")));
  EXPECT_FALSE(first.contains(QLatin1String("Hidden")));
  EXPECT_TRUE(first.contains(QLatin1String("row 0")));
  EXPECT_FALSE(first.contains(QLatin1String("inside")));
  // The last row on the last page shows that the rows are split over the pages without losing the
  // rest.
  EXPECT_TRUE(PdfPage(pdf, pages).contains(QLatin1String("row 119")));
}

TEST_F(PrintingTest, ThePreviewClampsPagesAndBoundsItsZoom) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QWidget window;
  window.resize(500, 400);
  // Paints four pages; newPage is skipped for the first, which the painter has already opened.
  TPrintPreview preview(nullptr, &window, &printer, [](QPrinter* target) {
    QPainter painter(target);
    for (int i = 0; i < 4; ++i) {
      if (i) target->newPage();
      painter.drawText(100, 100, QString::number(i));
    }
  });
  // Shown before the page count is read, as the preview widget renders its pages through the
  // callback.
  preview.show();
  EXPECT_EQ(preview.GetPageCount(), 4);
  // Index 7 of kZooms, the initial entry, is 75.
  EXPECT_EQ(preview.ZoomCombo->currentText(), QStringLiteral("75%"));
  EXPECT_FALSE(preview.FirstPageAction->isEnabled());
  // Page 0 is raised to 1 and page 9 lowered to 4; the page field must show the page reached, not
  // the one asked for.
  for (const auto& [wanted, shown] : {std::pair{0, 1}, {9, 4}, {2, 2}}) {
    preview.GoToPage(wanted);
    EXPECT_EQ(preview.GetCurrentPage(), shown);
    EXPECT_EQ(preview.PageEdit->text(), QString::number(shown));
  }
  EXPECT_EQ(preview.PageLabel->text(), QStringLiteral(" of 4 "));
  preview.GoToPage(4);
  EXPECT_FALSE(preview.NextPageAction->isEnabled());
  EXPECT_TRUE(preview.PrevPageAction->isEnabled());

  // Seven steps lead from 75 to 200, so twelve also try to go past the end of the list. From 200
  // down to 25 it takes nine.
  for (int i = 0; i < 12; ++i) preview.ZoomInAction->trigger();
  EXPECT_EQ(preview.GetZoom(), 200);
  EXPECT_FALSE(preview.ZoomInAction->isEnabled());
  for (int i = 0; i < 12; ++i) preview.ZoomOutAction->trigger();
  EXPECT_EQ(preview.GetZoom(), 25);
  EXPECT_FALSE(preview.ZoomOutAction->isEnabled());
  // 25 is below 100 and toggles to 100; from 100 it goes to 75, not back to 25.
  preview.ToggleZoom();
  EXPECT_EQ(preview.GetZoom(), 100);
  preview.ToggleZoom();
  EXPECT_EQ(preview.GetZoom(), 75);
  preview.SetZoom(120);  // no entry matches
  EXPECT_EQ(preview.ZoomCombo->currentIndex(), -1);
  preview.PageEdit->setText(QStringLiteral("x"));
  // Text that is no number is replaced by the current page, still 4 from the GoToPage above.
  Q_EMIT preview.PageEdit->returnPressed();
  EXPECT_EQ(preview.PageEdit->text(), QStringLiteral("4"));
}

TEST_F(PrintingTest, ThePrintDialogKeepsItsFieldsConsistent) {
  std::vector<std::string> executed;
  // Naming the printers keeps the test independent of those installed on the machine.
  TPrintForm form(nullptr, [&](const std::string& id) { executed.push_back(id); },
                  {QStringLiteral("Office"), PdfPrinterName()});
  EXPECT_EQ(form.PrinterEdit->count(), 2);
  form.AddKind(QStringLiteral("All notes"), PrintRange::kAllNotes);
  form.AddKind(QStringLiteral("Note list (WYSIWYG)"), PrintRange::kNoteList);
  form.SelectKind(PrintRange::kNoteText);  // not offered
  EXPECT_EQ(form.GetKind(), PrintRange::kAllNotes);
  EXPECT_TRUE(form.SectionsEdit->isEnabled());
  // The note list is printed as shown on screen, so neither the sections nor the options apply to
  // it.
  form.SelectKind(PrintRange::kNoteList);
  EXPECT_FALSE(form.SectionsEdit->isEnabled());
  EXPECT_FALSE(form.OptionsButton->isEnabled());

  EXPECT_TRUE(form.AllPagesEdit->isChecked());
  form.FromEdit->setFocus();
  form.FromEdit->setText(QString());
  // Emitted by hand, because setText does not send textEdited; that signal stands for typing and
  // must switch the choice to "Pages".
  Q_EMIT form.FromEdit->textEdited(QStringLiteral("2"));
  EXPECT_TRUE(form.PagesEdit->isChecked());
  form.FromEdit->setText(QStringLiteral("2"));
  form.ToEdit->setText(QStringLiteral("x"));
  // One field without a whole number is enough to leave no range at all.
  EXPECT_FALSE(form.GetPageRange());
  form.ToEdit->setText(QStringLiteral("3"));
  EXPECT_EQ(form.GetPageRange(), std::make_pair(2, 3));
  form.ToEdit->setText(QStringLiteral("x"));
  // Closing clears a page field that holds no number, even on cancel.
  form.done(kModalCancel);
  EXPECT_TRUE(form.ToEdit->text().isEmpty());
  EXPECT_EQ(form.CopiesEdit->maximum(), 9999);

  form.PageSetupButton->click();
  ASSERT_EQ(executed.size(), 1u);
  EXPECT_EQ(executed[0], "Application.PageSetup");
  // Preview closes the dialog with its own result, from which PrintView tells it apart from OK.
  form.PreviewButton->click();
  EXPECT_EQ(form.result(), kPrintPreviewResult);

  // A null callback leaves nobody to run commands, so the parts that depend on them are hidden.
  TPrintForm plain(nullptr, nullptr);
  EXPECT_TRUE(plain.ItemsGroup->isHidden());
  EXPECT_TRUE(plain.PreviewButton->isHidden());
}

TEST_F(PrintingTest, APageSetupMarginThatIsNoNumberBecomesTheDefault) {
  TPageSetup setup;
  setup.TopMarginEdit->setText(QStringLiteral("ab"));
  // setText does not send editingFinished, the signal on which the field is checked.
  Q_EMIT setup.TopMarginEdit->editingFinished();
  EXPECT_EQ(setup.TopMarginEdit->text(), QStringLiteral("25"));
  EXPECT_EQ(setup.TopMarginEdit->maxLength(), 3);
}

TEST_F(PrintingTest, ThePrinterListAlwaysOffersThePdfFile) {
  EXPECT_TRUE(GetInstalledPrinters().contains(PdfPrinterName()));
  // An explicit empty list replaces the default argument, the only way to reach the empty case,
  // since GetInstalledPrinters adds the PDF entry on every call.
  EXPECT_TRUE(GetCurrentPrinterName({}).isEmpty());
  EXPECT_EQ(GetPaperWidthMm({}), 0);
}

}  // namespace
}  // namespace Kestrin
