/*
 * Turns the bytes of a text file into paragraphs at the caret, and a document's text back into
 * bytes, with LF as the line end in between.
 */
#include "editor/rich_text_io.h"

#include "base/file_utils.h"
#include "editor/rich_utils.h"

namespace Kestrin {

QString DecodePlainText(const QByteArray& bytes) {
  QString text = DecodeTextBytes(bytes);
  // CR LF goes first; otherwise its CR would become a second LF and add an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  return text;
}

void InsertTextStreamDirect(RichDoc& doc, const QByteArray& bytes) {
  QString text = DecodePlainText(bytes);
  if (text.isEmpty()) return;
  if (!text.endsWith(QChar('\n'))) text += QChar('\n');
  RichLayoutHold hold(doc);
  doc.BeginEdit(RichUndoKind::Paste);
  const QTextCharFormat plain = doc.CharFormat(0);
  const QTextBlockFormat paragraph = doc.BlockFormat(0);
  const QStringList lines = text.split(QChar('\n'));
  // The text ends with LF, so the last piece of the split is empty and is left out: "a\nb\n" gives
  // three pieces and two paragraphs.
  for (int i = 0; i + 1 < lines.size(); ++i) {
    doc.Caret().insertText(lines[i], plain);
    doc.Caret().insertBlock(paragraph, plain);
  }
  doc.EndEdit();
  ScanRichViewUrls(doc);
}

QByteArray SaveTextStream(const RichDoc& doc) {
  QString text = doc.PlainText();
  text.replace(QChar(0x2028), QChar('\n')).replace(QChar(0x2029), QChar('\n'));
  // U+FFFC is the character Qt puts in the text for an embedded object such as a picture.
  text.remove(QChar(0xFFFC));
  return text.toUtf8();
}

}  // namespace Kestrin
