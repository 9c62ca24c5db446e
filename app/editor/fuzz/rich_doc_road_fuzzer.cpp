// Feeds arbitrary bytes as HTML along the road a note takes to its RTF, Word and text files:
// into the engine's document, bookmarks put on its paragraphs and taken off again, then every
// writer. The first byte picks the road's variants: bit 0 the HTML is the cleaner's already (a
// rendered note), bit 1 it goes into a document that holds text (a paste). Stops when a frame
// has no block after it, which Qt's cursors cannot take.
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QTextBlock>
#include <QTextFrame>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/url_utils.h"
#include "editor/docx_writer.h"
#include "editor/rich_doc.h"
#include "editor/rich_html_import.h"
#include "editor/rich_text_io.h"
#include "editor/rtf_codec.h"
#include "net/http_utils.h"

using namespace Kestrin;

namespace {

constexpr int kMaxBookmarks = 64;

void CheckFrames(const QTextFrame& frame) {
  for (auto it = frame.begin(); !it.atEnd(); ++it) {
    const QTextFrame* child = it.currentFrame();
    if (!child) continue;
    if (child->lastPosition() >= frame.lastPosition()) {
      std::fprintf(stderr, "a frame at %d ends its parent, with no block after it\n",
                   child->firstPosition());
      std::abort();
    }
    CheckFrames(*child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts and pictures need the application object; no screen is needed. It is never
  // destroyed: its end at exit would come after the thread data Qt clears first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(*argc, *argv);
  (void)application;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t road = data[0];
  const QByteArray html(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  RichDoc doc;
  if (road & 2) doc.InsertText(QStringLiteral("before "));
  HtmlImporter importer(doc, QString(), nullptr);
  importer.SetCleaned(road & 1);
  // Pictures from data addresses only: nothing is fetched or read from disk.
  importer.SetPictureLoader([](const QString& location) {
    if (!IsDataUrl(location)) return QByteArray();
    const std::unique_ptr<QBuffer> bytes = DecodeDataUrl(location);
    return bytes ? bytes->data() : QByteArray();
  });
  importer.Import(html, QString());
  CheckFrames(*doc.Document().rootFrame());

  int marks = 0;
  for (QTextBlock block = doc.Document().begin(); block.isValid() && marks < kMaxBookmarks;
       block = block.next()) {
    if (block.length() <= 1) continue;
    doc.Caret().setPosition(block.position());
    doc.InsertBookmark(QStringLiteral("m%1").arg(++marks));
  }
  doc.RemoveBookmarks();
  if (!doc.Bookmarks().isEmpty()) {
    std::fprintf(stderr, "bookmarks left after their removal\n");
    std::abort();
  }
  (void)WriteRtf(doc);
  (void)WriteDocx(doc);
  (void)SaveTextStream(doc);
  return 0;
}
