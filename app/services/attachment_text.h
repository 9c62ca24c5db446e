// The text of an attachment for the full-text index, by its extension (compared without case):
// Word 97 documents, spreadsheets, slides and PDF files through the converter scripts the program
// ships ("antiword.sh", "file2txt.sh", "pdftotext.sh"), RTF and Word documents through the
// document text reader given, mail and web archives (eml, mht, mhtml) through the MIME
// reader; anything else gives no text. A converter gets the attachment's bytes
// as "<id>.<extension>" and writes "<id>.txt" beside it, in the private temporary "Resources"
// folder (0700: the copies of a protected notebook are plaintext); both files are deleted on
// every path. It runs from an argument vector, never a shell, in a process group of its own that
// is killed at the time limit.
#pragma once

#include <QByteArray>
#include <QString>

#include "api/index_service.h"
#include "sessions/document_text.h"

namespace Kestrin {

inline constexpr int kAttachmentToolTimeoutMs = 120000;
// Longer converter output is cut to this for the index.
inline constexpr qsizetype kMaxAttachmentTextBytes = 16 * 1024 * 1024;

// Where the converter scripts are and how long they may run; an empty folder means the
// program's own helpers. Tests point it elsewhere.
struct AttachmentTools {
  QString folder;
  int timeoutMs = kAttachmentToolTimeoutMs;
};

// The index service's extractor: each call gives a new String, empty when there is no text.
KestrinCore::AttachmentTextExtractor MakeAttachmentTextExtractor(AttachmentTools tools,
                                                                 DocumentTextReader documents);

QString ExtractAttachmentText(const QString& id, const QString& extension, const QByteArray& data,
                              const AttachmentTools& tools = {},
                              const DocumentTextReader& documents = {});
QString ExtractTextWithTool(const QString& tool, const QString& id, const QString& extension,
                            const QByteArray& data, const AttachmentTools& tools = {});
// The first part of the message (the message itself when it has none): HTML as its text, other
// text as decoded; empty for anything else and for what does not parse.
QString ExtractMimeText(const QByteArray& data);
// UTF-16 with its byte-order mark, else UTF-8, else the legacy code page.
QString DecodeConverterOutput(const QByteArray& bytes);

}  // namespace Kestrin
