// rich_codecs_bench: RTF export of a note of about 1 MB, loading a Word document of 100 pages
// and importing 1 MB of HTML, each timed over a few runs; prints the best and the mean.
#include <zip.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "editor/docx_reader.h"
#include "editor/rich_doc_builder.h"
#include "editor/rich_html_import.h"
#include "editor/rtf_codec.h"

using namespace Kestrin;

namespace {

// Divisor of the mean as well as the number of passes, so the two can't drift apart.
constexpr int kRuns = 5;
const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog, ");

// Counts every pass, the first included: a slow cold start raises the mean, while the best hides
// it.
void Report(const char* name, const std::function<void()>& run) {
  // Above any real run, since 1e9 ms is over eleven days, so the first pass replaces it.
  double best = 1e9;
  double total = 0;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    const double ms = timer.nsecsElapsed() / 1e6;
    best = std::min(best, ms);
    total += ms;
  }
  std::printf("%-28s best %8.1f ms   mean %8.1f ms\n", name, best, total / kRuns);
}

// Each page gives 14 paragraphs: a heading, 12 of text and one holding the page break. With 100
// pages that makes 1,400. The archive's one entry is word/document.xml.
QByteArray Docx(int pages) {
  QByteArray body;
  for (int page = 0; page < pages; ++page) {
    body += "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Page " +
            QByteArray::number(page) + "</w:t></w:r></w:p>";
    for (int p = 0; p < 12; ++p)
      body += "<w:p><w:r><w:t xml:space=\"preserve\">" + kSentence.repeated(6).toUtf8() +
              "</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold end.</w:t></w:r></w:p>";
    body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
  }
  const QByteArray document =
      "<w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
      body + "</w:body></w:document>";
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath("bench.docx"));
  int error = 0;
  zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The last argument of zip_source_buffer, 0, leaves the bytes with `document`. libzip reads them
  // during zip_close, so `document` has to live until then.
  zip_file_add(archive, "word/document.xml",
               zip_source_buffer(archive, document.constData(), document.size(), 0), 0);
  // Writes the archive to disk; reading the file before this would not find the finished archive.
  zip_close(archive);
  QFile file(QString::fromUtf8(path));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, whose constructor picks the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  RichDoc note;
  {
    RichDocBuilder build(note);
    RichTextStyle bold;
    bold.bold = true;
    // A pass adds 194 characters of text (4 x 45, 9 and 5), so the note takes roughly 5,100
    // paragraphs.
    while (note.Document().characterCount() < 1000000) {
      build.Text(kSentence.repeated(4), RichTextStyle());
      build.Text(QStringLiteral("bold part"), bold);
      build.Text(QStringLiteral(" link"), RichTextStyle(), QStringLiteral("https://example.com/"));
      build.EndParagraph({});
    }
    build.Finish({});
  }
  QByteArray rtf;
  Report("RTF export of 1 MB", [&] { rtf = WriteRtf(note); });
  std::printf("  %lld bytes of RTF from %d characters\n", static_cast<long long>(rtf.size()),
              note.Document().characterCount());

  const QByteArray docx = Docx(100);
  // A new document for each run keeps earlier content out of the load; making and destroying it is
  // part of the measured time.
  Report("DOCX load of 100 pages", [&] {
    RichDoc doc;
    ReadDocx(docx, doc);
  });

  QByteArray html = "<html><body>";
  while (html.size() < 1000000)
    html += "<p>" + kSentence.repeated(4).toUtf8() +
            "<b>bold</b> <a href=\"https://example.com/\">link</a></p>\n";
  html += "</body></html>";
  Report("HTML import of 1 MB", [&] {
    RichDoc doc;
    HtmlImporter(doc, QString(), nullptr).Import(html, QString());
  });
  return 0;
}
