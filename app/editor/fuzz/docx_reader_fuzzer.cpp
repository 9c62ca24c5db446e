// Feeds arbitrary bytes to the Word reader as the parts of a package: up to the first NUL byte
// the main document, up to the next the numbering, the rest the styles, zipped as a Word file
// names them. Broken packages themselves are the zip library's affair.
#include <zip.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QTextBlock>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "editor/docx_reader.h"
#include "editor/rich_doc.h"

using namespace Kestrin;

namespace {

QByteArray Zip(const QList<std::pair<const char*, QByteArray>>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : parts) {
    zip_source_t* part = zip_source_buffer(archive, bytes.constData(),
                                           static_cast<zip_uint64_t>(bytes.size()), 0);
    zip_file_add(archive, name, part, ZIP_FL_OVERWRITE);
  }
  zip_close(archive);
  QByteArray zipped;
  if (zip_source_open(buffer) == 0) {
    char chunk[4096];
    for (zip_int64_t read; (read = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
      zipped.append(chunk, static_cast<qsizetype>(read));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return zipped;
}

}  // namespace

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
  QList<std::pair<const char*, QByteArray>> parts = {{"_rels/.rels", relationships},
                                                     {"word/document.xml", pieces.value(0)}};
  if (pieces.size() > 1) parts.append({"word/numbering.xml", pieces.value(1)});
  if (pieces.size() > 2) parts.append({"word/styles.xml", pieces.mid(2).join('\0')});
  RichDoc doc;
  if (ReadDocx(Zip(parts), doc) == DocxReadResult::NotDocx) return 0;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    (void)block.text();
  return 0;
}
