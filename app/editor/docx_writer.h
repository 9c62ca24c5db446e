// The engine's Word (DOCX) writer: a WordprocessingML package of the content types, the package
// and document relationships, the document, its styles (the sheet's paragraph and text styles
// the document uses), the numbering (bullets and decimal numbers, each decimal list counting from
// one) and the pictures as media files. Paragraphs keep alignment, indents, spacing and page
// breaks (a page-break run at their start), runs their style, links are hyperlink relationships
// (external targets), tables keep spanned cells and nest, and the section's page width and
// margins come from the document's page layout (millimetres to twips).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "editor/rich_doc.h"
#include "editor/rtf_codec.h"

namespace Kestrin {

// The package's bytes; empty only when the archive could not be made.
QByteArray WriteDocx(const RichDoc& doc, const RichWriteHandlers& handlers = {});

// One package written from documents one after the other, as WriteDocx writes one: each
// document's paragraphs go to a temporary file as it is appended, its pictures to files beside
// it, and Finish packs them with the parts that name what they use. The documents share one
// sheet's numbering (a style index is the same style in each; later sheets only add styles),
// and the section's page is the first document's.
class DocxStreamWriter {
 public:
  explicit DocxStreamWriter(RichWriteHandlers handlers = {});
  ~DocxStreamWriter();
  DocxStreamWriter(const DocxStreamWriter&) = delete;
  DocxStreamWriter& operator=(const DocxStreamWriter&) = delete;

  // False when the temporary files could not be written.
  bool Append(const RichDoc& doc);
  // After one document or more: the package written to the path, replacing a file there only
  // once complete; false when it could not be (an earlier file is left as it was).
  bool Finish(const QString& path);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
  bool valid_ = false;
};

}  // namespace Kestrin
