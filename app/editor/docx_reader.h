// The engine's Word (DOCX) reader: the package's document, styles (with their base styles and
// the document defaults), numbering, relationships, hyperlinks (external targets and internal
// anchors, also as HYPERLINK fields) and embedded pictures, tables with spanned cells and
// nested tables, line, page and tab breaks. Headers, footers, notes and comments are left out.
#pragma once

#include <QByteArray>

#include "editor/rich_doc.h"
#include "editor/rtf_codec.h"

namespace Kestrin {

enum class DocxReadResult { Read, NotDocx };

// Appends the document's content, adding the styles it needs to the sheet.
DocxReadResult ReadDocx(const QByteArray& docx, RichDoc& doc,
                        const RichReadHandlers& handlers = {});

}  // namespace Kestrin
