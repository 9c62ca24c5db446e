// The engine's documents as the importers see them, and the reader that makes them from RTF,
// Word documents and the engine's scratch format through the engine's codecs.
#pragma once

#include <memory>

#include "editor/rich_doc.h"
#include "import/convert/rich_document.h"
#include "sessions/document_text.h"

namespace Kestrin {

class RichDocView : public RichDocumentView {
 public:
  explicit RichDocView(std::unique_ptr<RichDoc> doc) : doc_(std::move(doc)) {}
  RichDoc& Doc() { return *doc_; }

  RichParagraphStyle GetParagraphStyle(int index) const override;
  QByteArray SaveHtml(const RichDocumentHtmlCallbacks& callbacks) override;
  bool HasContent() const override { return doc_->HasContent(); }
  void Prepare() override;

 private:
  std::unique_ptr<RichDoc> doc_;
};

class RichDocReader : public RichDocumentReader {
 public:
  std::unique_ptr<RichDocumentView> Read(QIODevice& stream, Format format,
                                         const RichDocumentReadHandlers& handlers) override;
};

struct Graphic;

bool IsJpegExtension(const QString& ext);
bool IsPictureFileExtension(const QString& ext);
// An empty graphic of the extension's or MIME type's format; null for any other.
std::unique_ptr<Graphic> CreateGraphicForFileExt(const QString& ext);
std::unique_ptr<Graphic> CreateGraphicForMimeType(const QString& mime);

// The text of a Word or RTF document through the engine, lines ending with LF: what the
// attachment index reads of them; the import folder adds it to the notebooks' service makers.
QString ReadEngineDocumentText(const QByteArray& bytes, DocumentTextKind kind);

}  // namespace Kestrin
