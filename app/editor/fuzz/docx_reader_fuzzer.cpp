// Feeds arbitrary bytes to the Word reader as the parts of a package: up to the first NUL byte
// the main document, up to the next the numbering, the rest the styles, zipped as a Word file
// names them. Broken packages themselves are the zip library's affair.
#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QTextBlock>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/zip_in_memory.h"
#include "editor/docx_reader.h"
#include "editor/rich_doc.h"

using namespace Kestrin;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts and pictures need the application object; no screen is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QList<QByteArray> pieces =
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
  const QByteArray relationships =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
      "2006/relationships\"><Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/"
      "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
      "</Relationships>";
  std::vector<std::pair<QByteArray, QByteArray>> parts = {{"_rels/.rels", relationships},
                                                          {"word/document.xml", pieces.value(0)}};
  if (pieces.size() > 1) parts.push_back({"word/numbering.xml", pieces.value(1)});
  if (pieces.size() > 2) parts.push_back({"word/styles.xml", pieces.mid(2).join('\0')});
  RichDoc doc;
  if (ReadDocx(ZipInMemory(parts), doc) == DocxReadResult::NotDocx) return 0;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    (void)block.text();
  return 0;
}
