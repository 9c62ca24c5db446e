/*
 * Keeps one reader function for the whole process and passes document bytes to it; until one is
 * set, reading gives an empty string.
 */
#include "sessions/document_text.h"

namespace Kestrin {
namespace {

DocumentTextReader& InstalledReader() {
  static DocumentTextReader reader;
  return reader;
}

}  // namespace

void SetDocumentTextReader(DocumentTextReader reader) { InstalledReader() = std::move(reader); }

QString ReadDocumentText(const QByteArray& bytes, DocumentTextKind kind) {
  const DocumentTextReader& reader = InstalledReader();
  return reader ? reader(bytes, kind) : QString();
}

}  // namespace Kestrin
