// The engine's Word (DOCX) reader: the package's document, styles (with their base styles and
// the document defaults), numbering, relationships, hyperlinks (external targets and internal
// anchors, also as HYPERLINK fields) and embedded pictures, tables with spanned cells and
// nested tables, line, page and tab breaks. Headers, footers, notes and comments are left out.
#pragma once

#include <QByteArray>

#include "editor/rich_doc.h"
#include "editor/rtf_codec.h"

namespace Kestrin {

// TooLarge: the package unpacks to more than a note can hold (its main part beyond 16 MB, or
// all parts read beyond 256 MB); what was read before is kept in the document, for the caller
// to throw away.
enum class DocxReadResult { Read, NotDocx, TooLarge };

// Appends the document's content, adding the styles it needs to the sheet. Parts are unpacked
// in blocks and counted as they come, never trusting the sizes the package declares.
DocxReadResult ReadDocx(const QByteArray& docx, RichDoc& doc,
                        const RichReadHandlers& handlers = {});

// The bytes all the package's parts unpack to, counted by unpacking them (nothing is kept);
// limit + 1 once beyond limit, -1 when the bytes are no zip.
qint64 MeasureDocxUnpackedBytes(const QByteArray& docx, qint64 limit);

}  // namespace Kestrin
