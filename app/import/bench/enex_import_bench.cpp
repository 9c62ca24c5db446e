// kestrin-bench-enex-import N [N ...] NOTEBOOK: writes an ENEX export of N notes (tags, dates,
// paragraphs, a bulleted and a numbered list, a table, a to-do, a link to the note before, every
// tenth with a picture of about 20 KB), imports it into a new section of the notebook through
// the ENEX importer's transaction, and prints the time, notes per second and the peak resident
// memory. With several counts each goes into a notebook of its own (NOTEBOOK-N) and a last line
// compares the seconds per note, so growth beyond linear shows. Every progress text is printed
// as it comes.
#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "import/bench/import_bench_support.h"
#include "import/importers/enex_import.h"
#include "settings/options.h"

namespace {

// Noise does not compress: 82 × 82 pixels make a PNG of about 20 KB. The note's number sits in
// the first pixel, so every picture has its own hash.
QByteArray Picture(int note) {
  QImage image(82, 82, QImage::Format_RGB888);
  QRandomGenerator random(static_cast<quint32>(note));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate() & 0xFFFFFF);
  image.setPixel(0, 0, static_cast<uint>(note) & 0xFFFFFF);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

bool WriteEnex(const QString& path, int count) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE en-export SYSTEM \"http://xml.evernote.com/pub/evernote-export3.dtd\">\n"
      "<en-export export-date=\"20240102T030405Z\" application=\"Bench\">\n");
  for (int i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(i);
    QByteArray body;
    for (int p = 0; p < 4; ++p)
      body += "<div>Paragraph " + QByteArray::number(p) + " of note " + n +
              " with <b>bold</b> words and <a href=\"https://example.com/" + n +
              "\">a link</a>.</div>";
    body +=
        "<ul><li>First point</li><li>Second point with <i>emphasis</i></li></ul>"
        "<ol><li>One</li><li>Two</li><li>Three</li></ol>"
        "<table><tr><th>Item</th><th>Amount</th></tr><tr><td>Tea</td><td>" +
        n +
        "</td></tr><tr><td>Milk &amp; sugar</td><td>2</td></tr></table>"
        "<div><en-todo checked=\"" +
        QByteArray(i % 2 ? "true" : "false") + "\"/>Reply to note " + n + "</div>";
    // The export links by its own note addresses; only the link text names the note.
    if (i > 0)
      body += "<div>See <a href=\"evernote:///view/1/s1/" + QByteArray::number(i - 1) + "/" +
              QByteArray::number(i - 1) + "/\">Note " + QByteArray::number(i - 1) + "</a></div>";
    QByteArray resource;
    if (i % 10 == 0) {
      const QByteArray png = Picture(i);
      const QByteArray hash = QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex();
      body += "<en-media type=\"image/png\" hash=\"" + hash + "\"/>";
      resource = "<resource><data encoding=\"base64\">\n" + png.toBase64() +
                 "\n</data><mime>image/png</mime><resource-attributes><file-name>picture" + n +
                 ".png</file-name></resource-attributes></resource>";
    }
    const QByteArray note =
        "<note><title>Note " + n +
        "</title><content><![CDATA[<?xml version=\"1.0\" "
        "encoding=\"UTF-8\"?><!DOCTYPE en-note SYSTEM \"http://xml.evernote.com/pub/enml2.dtd\">"
        "<en-note>" +
        body +
        "</en-note>]]></content><created>20240102T030405Z</created>"
        "<updated>20240203T040506Z</updated><tag>bench</tag><tag>group " +
        QByteArray::number(i % 20) + "</tag>" + resource + "</note>\n";
    if (file.write(note) != note.size()) return false;
  }
  file.write("</en-export>\n");
  return file.flush();
}

// One import of count notes into its own notebook; the seconds it took, or a negative number.
double ImportInto(const QString& file, int count) {
  using namespace Kestrin;
  BenchNotebook notebook;
  if (!notebook.Open(file, QStringLiteral("ENEX"))) {
    std::printf("cannot open the notebook %s\n", file.toLocal8Bit().constData());
    return -1;
  }
  const QString enex = file + QStringLiteral(".enex");
  if (!WriteEnex(enex, count)) {
    std::printf("cannot write %s\n", enex.toLocal8Bit().constData());
    return -1;
  }
  std::printf("notes before the import: %u\n", notebook.CountNotes());
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  const ImportResult result = ImportEnexFile(notebook.Frame(), enex);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  QFile::remove(enex);
  if (result != ImportResult::kCommitted) {
    std::printf("import failed: %d\n", static_cast<int>(result));
    return -1;
  }
  PrintImportFigures("notes", count, seconds);
  std::fflush(stdout);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  std::vector<int> counts;
  for (int i = 1; i + 1 < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty() || std::any_of(counts.begin(), counts.end(), [](int n) { return n <= 0; })) {
    std::printf("usage: kestrin-bench-enex-import N [N ...] NOTEBOOK\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[argc - 1]);
  CreateOptions();
  std::vector<double> perNote;
  for (const int count : counts) {
    const QString notebook =
        counts.size() == 1 ? file : file + QStringLiteral("-%1.knb").arg(count);
    const double seconds = ImportInto(notebook, count);
    if (seconds < 0) {
      DestroyOptions();
      return 1;
    }
    perNote.push_back(seconds / count);
  }
  DestroyOptions();
  if (counts.size() > 1) {
    std::printf("milliseconds per note:");
    for (size_t i = 0; i < counts.size(); ++i)
      std::printf(" %d: %.2f", counts[i], perNote[i] * 1000);
    std::printf("\nper-note time of the largest over the smallest: %.2f\n",
                perNote.back() / perNote.front());
  }
  return 0;
}
