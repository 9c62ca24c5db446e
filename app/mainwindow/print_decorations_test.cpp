/*
 * Checks the macro expansion directly, the header and footer by printing real PDF files, and the
 * report cells by their resulting fields. The fixture makes a main window, and PrintThreePages
 * lets that window decorate three pages from the shared options. WordsOfPage then reads the words
 * and their positions back with pdftotext, which must be installed, and Find picks one out. As the
 * options are shared by the whole program, the fixture saves them before a test and puts them back
 * after it.
 */
#include "mainwindow/print_decorations.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "commands/main_form_collection.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/test_views.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

TEST(HeaderFooterMacrosTest, EveryMacroExpandsAndOtherAmpersandsStay) {
  const QDate date(2026, 12, 16);
  const QTime time(9, 30);
  struct Case {
    const char* text;
    QString expected;
  };
  // The expected date and time are built with the same locale calls as the code under test, so the
  // case holds under any system locale. The last case covers the pair "&&", an unknown macro and a
  // lone "&" at the end.
  const Case cases[] = {
      {"&p of &P", QStringLiteral("2 of 7")},
      {"&f|&n|&s|&o", QStringLiteral("/home/u/Work.knb|Work.knb|Ideas|Work")},
      {"&d &t", QLocale().toString(date, QLocale::ShortFormat) + u' ' +
                    QLocale().toString(time, QLocale::ShortFormat)},
      {"A && B &x &", QStringLiteral("A & B &x &")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandHeaderFooterMacros(QString::fromUtf8(c.text), 2, 7,
                                       QStringLiteral("/home/u/Work.knb"), QStringLiteral("Ideas"),
                                       QStringLiteral("Work"), date, time),
              c.expected)
        << c.text;
}

// The texts of a PDF page and where pdftotext found their words.
struct PdfWord {
  // Positions are in points, with top measured downwards from the page's upper edge: a smaller top
  // lies higher on the page.
  QString text;
  double left;
  double right;
  double top;
};

// Passes the same number as first and last page, so the output holds the words of that page alone.
// The checks are EXPECT because ASSERT cannot be used in a function that returns a value; when the
// tool fails the test is marked as failed and the list comes back empty.
std::vector<PdfWord> WordsOfPage(const QString& file, int page) {
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
              QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
  EXPECT_TRUE(tool.waitForFinished(20000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const QString html = QString::fromUtf8(tool.readAllStandardOutput());
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                     "yMax=\"[0-9.]+\">([^<]*)</word>"));
  std::vector<PdfWord> words;
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto found = match.next();
    // The expression captures left, top, right and text in that order, while PdfWord wants text,
    // left, right and top, hence 4, 1, 3, 2.
    words.push_back({found.captured(4), found.captured(1).toDouble(), found.captured(3).toDouble(),
                     found.captured(2).toDouble()});
  }
  return words;
}

// Compares whole words, so looking for "1" does not hit "Body1". The result points into the given
// vector and is valid no longer than that vector; on a temporary one it may only be compared with
// null.
const PdfWord* Find(const std::vector<PdfWord>& words, const QString& text) {
  for (const PdfWord& word : words)
    if (word.text == text) return &word;
  return nullptr;
}

class PrintDecorationsTest : public ::testing::Test {
 protected:
  PrintDecorationsTest() {
    EnsureTestApplication();
    saved_ = Snapshot();
    window_ = CreateMainWindow();
  }
  // The core is taken out of the collection while the window still exists to name it, and the
  // window is deleted while application_, a member, is still alive.
  ~PrintDecorationsTest() override {
    Restore(saved_);
    collection_.Remove(&window_->Core());
    delete window_;
  }
  struct Texts {
    QString left, center, right, leftFooter, centerFooter, rightFooter;
    bool first;
  };
  static Texts Snapshot() {
    const Options& o = MainWindowOptions();
    return {o.leftHeader,   o.centerHeader, o.rightHeader,          o.leftFooter,
            o.centerFooter, o.rightFooter,  o.firstPageHeaderFooter};
  }
  // Also used by the tests to set all seven options at once, in the order of Texts: three header
  // texts, three footer texts, then the first-page choice.
  static void Restore(const Texts& t) {
    Options& o = MainWindowOptions();
    o.leftHeader = t.left;
    o.centerHeader = t.center;
    o.rightHeader = t.right;
    o.leftFooter = t.leftFooter;
    o.centerFooter = t.centerFooter;
    o.rightFooter = t.rightFooter;
    o.firstPageHeaderFooter = t.first;
  }

  // A three-page note printed the way the printing routines do: each page's decorations first,
  // then its text, with unequal margins.
  QString PrintThreePages() {
    // The counter gives every print its own file, so a test can print twice.
    const QString file = folder_.filePath(QStringLiteral("note%1.pdf").arg(++printed_));
    QPdfWriter writer(file);
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRect page(QPoint(0, 0), QSize(writer.width(), writer.height()));
    // Unequal side margins tell the area's centre from the page's. On a page 2400 wide the area
    // runs from 600 to 2250, so its centre is 1425 and the page's 1200.
    printArea_ =
        page.adjusted(page.width() / 4, page.height() / 8, -page.width() / 16, -page.height() / 8);
    for (int number = 1; number <= 3; ++number) {
      // The painter opens the first page by itself, so a new one is asked for from the second on.
      if (number > 1) writer.newPage();
      window_->PrintPagePrepaint(painter, number, 3, page, printArea_);
      painter.drawText(printArea_, Qt::AlignTop | Qt::AlignLeft,
                       QStringLiteral("Body%1").arg(number));
    }
    pageWidthPixels_ = page.width();
    pageWidthPoints_ = writer.pageLayout().fullRectPoints().width();
    // The painter is destroyed before the writer on return, which ends the painting and completes
    // the PDF for the caller to read.
    return file;
  }

  QTemporaryDir folder_;
  TestSharedMainCore application_;
  MainFormCollection& collection_ = application_.GetMainForms();
  TMain* window_ = nullptr;
  Texts saved_;
  QRect printArea_;
  int printed_ = 0;
  int pageWidthPixels_ = 0;
  double pageWidthPoints_ = 0;
};

TEST_F(PrintDecorationsTest, ThePageNumberShowsFromPageTwoUnlessTheFirstPageWantsItToo) {
  Options& options = MainWindowOptions();
  Restore({"", "", "&p", "", "", "", false});
  QString file = PrintThreePages();
  EXPECT_EQ(Find(WordsOfPage(file, 1), QStringLiteral("1")), nullptr);
  for (int page : {2, 3}) {
    const std::vector<PdfWord> words = WordsOfPage(file, page);
    const PdfWord* number = Find(words, QString::number(page));
    const PdfWord* body = Find(words, QStringLiteral("Body%1").arg(page));
    ASSERT_NE(number, nullptr) << page;
    ASSERT_NE(body, nullptr);
    // At the right of the header: ends at the print area's right edge, above the text.
    const double scale = pageWidthPoints_ / pageWidthPixels_;
    EXPECT_NEAR(number->right, (printArea_.right() + 1) * scale, 2.0);
    EXPECT_LT(number->top, body->top);
  }
  // The same window prints again, so the changed option has to take effect without making a new
  // one.
  options.firstPageHeaderFooter = true;
  file = PrintThreePages();
  EXPECT_NE(Find(WordsOfPage(file, 1), QStringLiteral("1")), nullptr);
}

TEST_F(PrintDecorationsTest, ACentreTextIsCentredOnThePrintAreaNotThePage) {
  Restore({"", "Middle", "", "", "Bottom", "", true});
  const QString file = PrintThreePages();
  const std::vector<PdfWord> words = WordsOfPage(file, 1);
  const double scale = pageWidthPoints_ / pageWidthPixels_;
  const double areaCentre = (printArea_.left() + printArea_.right() + 1) / 2.0 * scale;
  for (const char* text : {"Middle", "Bottom"}) {
    const PdfWord* word = Find(words, QString::fromLatin1(text));
    ASSERT_NE(word, nullptr) << text;
    EXPECT_NEAR((word->left + word->right) / 2, areaCentre, 2.0) << text;
    // Guards the check above against passing by chance: on a page 595 points wide the two centres
    // lie about 56 points apart, well over 20.
    EXPECT_GT(std::abs((word->left + word->right) / 2 - pageWidthPoints_ / 2), 20.0);
  }
}

TEST_F(PrintDecorationsTest, AReportHasNoHeaderOnItsFirstPageAndBoldGroupRows) {
  Options& options = MainWindowOptions();
  options.firstPageHeaderFooter = false;
  EXPECT_FALSE(window_->ReportPageHasHeaderFooter(0));
  EXPECT_TRUE(window_->ReportPageHasHeaderFooter(1));
  options.firstPageHeaderFooter = true;
  EXPECT_TRUE(window_->ReportPageHasHeaderFooter(0));

  const QColor tree(Qt::darkBlue);
  const QFont list(QStringLiteral("Serif"), 9);
  ReportCell group;
  group.font = QFont(QStringLiteral("Sans"), 11);
  // The copy starts with no valid text colour, so a colour still invalid at the end shows that the
  // note row's was left alone.
  ReportCell note = group;
  InitializeReportCell(group, false, true, tree);
  CustomDrawReportCell(group, false, true, tree, list);
  InitializeReportCell(note, true, true, tree);
  CustomDrawReportCell(note, true, true, tree, list);
  EXPECT_TRUE(group.font.bold());
  EXPECT_EQ(group.textColor, tree);
  EXPECT_EQ(group.font.family(), QStringLiteral("Serif"));
  EXPECT_EQ(group.font.pointSize(), 11);
  EXPECT_FALSE(note.font.bold());
  EXPECT_FALSE(note.textColor.isValid());
  // Without a frame nothing but the colour changes.
  ReportCell plain;
  InitializeReportCell(plain, true, false, tree);
  CustomDrawReportCell(plain, false, false, tree, list);
  EXPECT_EQ(plain.textColor, tree);
  EXPECT_FALSE(plain.font.bold());
}

}  // namespace
}  // namespace Kestrin
