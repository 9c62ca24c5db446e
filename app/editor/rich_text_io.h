// Plain text into the engine's documents and out of them.
#pragma once

#include <QByteArray>
#include <QString>

#include "editor/rich_doc.h"

namespace Kestrin {

// The text of the bytes as a text file's (DecodeTextBytes). Lines end with LF whatever ended
// them (CR LF, CR).
QString DecodePlainText(const QByteArray& bytes);

// The text's lines inserted at the caret as paragraphs (each line followed by a paragraph end,
// the last too), as one edit; then web and mail addresses made links.
void InsertTextStreamDirect(RichDoc& doc, const QByteArray& bytes);

// The document's text as UTF-8 without a byte-order mark, lines ending with LF.
QByteArray SaveTextStream(const RichDoc& doc);

}  // namespace Kestrin
