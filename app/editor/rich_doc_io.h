// The document operations the editor adaptor offers for streams and files: each reads into a
// scratch document over a copy of the editor's sheet and inserts it at the caret as one edit,
// or writes a copy of the whole document with the standard styles reset. App links come in as
// the setting "RelativeLinks" says and go out in their absolute form.
#pragma once

#include <QByteArray>
#include <QString>

#include "editor/rich_doc.h"

namespace Kestrin {

// False when the bytes are no RTF, or on a list-index error (the document read is still
// inserted). Bookmarks are removed and web addresses made links.
bool InsertRtfStreamDirect(RichDoc& doc, const QByteArray& rtf, const QString& notebookFile);
// The same for a Word file; false when it cannot be read.
bool InsertDocxFile(RichDoc& doc, const QString& fileName, const QString& notebookFile);
// The engine's own format; its app links converted for the notebook. False when the bytes are
// none.
bool InsertRvfStream(RichDoc& doc, const QByteArray& bytes, const QString& notebookFile);

QByteArray SaveRtfStream(const RichDoc& doc, const QString& notebookFile);
bool SaveHtmlFile(const RichDoc& doc, const QString& fileName, const QString& title,
                  const QString& imagesPrefix, const QString& notebookFile);

}  // namespace Kestrin
