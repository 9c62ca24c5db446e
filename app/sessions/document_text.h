// The plain text of a Word or RTF document, as the attachment index needs it. The rich-text
// engine that reads them lives above this folder; the import folder adds its reader to the
// notebooks' service makers. Without one, documents give no text.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace Kestrin {

enum class DocumentTextKind { Rtf, Docx };

// Empty text for bytes that are not a document of the kind.
using DocumentTextReader = std::function<QString(const QByteArray& bytes, DocumentTextKind kind)>;

}  // namespace Kestrin
