/*
 * Keeps one RichDocumentReader for the whole process, null until one is installed.
 */
#include "import/convert/rich_document.h"

namespace Kestrin {
namespace {

std::unique_ptr<RichDocumentReader>& InstalledReader() {
  static std::unique_ptr<RichDocumentReader> reader;
  return reader;
}

}  // namespace

RichDocumentReader* GetRichDocumentReader() { return InstalledReader().get(); }

// Destroys the reader installed before, so a pointer from GetRichDocumentReader must not be kept
// across this call.
void InstallRichDocumentReader(std::unique_ptr<RichDocumentReader> reader) {
  InstalledReader() = std::move(reader);
}

}  // namespace Kestrin
