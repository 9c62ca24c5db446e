// Feeds arbitrary bytes to the RTF reader and walks the document it filled.
#include <QByteArray>
#include <QGuiApplication>
#include <QTextBlock>
#include <cstddef>
#include <cstdint>

#include "editor/rich_doc.h"
#include "editor/rtf_codec.h"

using namespace Kestrin;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Fonts and pictures need the application object; no screen is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray rtf(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  RichDoc doc;
  if (ReadRtf(rtf, doc) == RtfReadResult::NotRtf) return 0;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next())
    (void)block.text();
  return 0;
}
