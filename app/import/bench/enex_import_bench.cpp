// kestrin-bench-enex-import N NOTEBOOK: writes an ENEX export of N notes (tags, dates, a few
// paragraphs, every tenth with a picture of about 20 KB), imports it into a new section of the
// notebook through the ENEX importer's transaction, and prints the time, notes per second and
// the peak resident memory. Every progress text is printed as it comes.
#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <chrono>
#include <cstdio>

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
  file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE en-export SYSTEM \"http://xml.evernote.com/pub/evernote-export3.dtd\">\n"
             "<en-export export-date=\"20240102T030405Z\" application=\"Bench\">\n");
  for (int i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(i);
    QByteArray body;
    for (int p = 0; p < 4; ++p)
      body += "<div>Paragraph " + QByteArray::number(p) + " of note " + n +
              " with <b>bold</b> words and <a href=\"https://example.com/" + n +
              "\">a link</a>.</div>";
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
        "<note><title>Note " + n + "</title><content><![CDATA[<?xml version=\"1.0\" "
        "encoding=\"UTF-8\"?><!DOCTYPE en-note SYSTEM \"http://xml.evernote.com/pub/enml2.dtd\">"
        "<en-note>" + body + "</en-note>]]></content><created>20240102T030405Z</created>"
        "<updated>20240203T040506Z</updated><tag>bench</tag><tag>group " +
        QByteArray::number(i % 20) + "</tag>" + resource + "</note>\n";
    if (file.write(note) != note.size()) return false;
  }
  file.write("</en-export>\n");
  return file.flush();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 3 || std::atoi(argv[1]) <= 0) {
    std::printf("usage: kestrin-bench-enex-import N NOTEBOOK\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const QString file = QString::fromLocal8Bit(argv[2]);
  CreateOptions();
  BenchNotebook notebook;
  if (!notebook.Open(file, QStringLiteral("ENEX"))) {
    std::printf("cannot open the notebook %s\n", argv[2]);
    return 1;
  }
  const QString enex = file + QStringLiteral(".enex");
  if (!WriteEnex(enex, count)) {
    std::printf("cannot write %s\n", enex.toLocal8Bit().constData());
    return 1;
  }
  std::printf("notes before the import: %u\n", notebook.CountNotes());
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  const int result = ImportEnexFile(notebook.Frame(), enex);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  QFile::remove(enex);
  DestroyOptions();
  if (result != ImportResult::kCommitted) {
    std::printf("import failed: %d\n", result);
    return 1;
  }
  PrintImportFigures("notes", count, seconds);
  return 0;
}
