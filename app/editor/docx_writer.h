// The engine's Word (DOCX) writer: a WordprocessingML package of the content types, the package
// and document relationships, the document, its styles (the sheet's paragraph and text styles
// the document uses), the numbering (bullets and decimal numbers, each decimal list counting from
// one) and the pictures as media files. Paragraphs keep alignment, indents, spacing and page
// breaks (a page-break run at their start), runs their style, links are hyperlink relationships
// (external targets), tables keep spanned cells and nest, and the section's page width and
// margins come from the document's page layout (millimetres to twips).
#pragma once

#include <QByteArray>

#include "editor/rich_doc.h"
#include "editor/rtf_codec.h"

namespace Kestrin {

// The package's bytes; empty only when the archive could not be made.
QByteArray WriteDocx(const RichDoc& doc, const RichWriteHandlers& handlers = {});

}  // namespace Kestrin
