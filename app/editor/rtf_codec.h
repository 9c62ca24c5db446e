// The engine's RTF reader and writer.
//
// Read: groups, fonts and their character sets, the code page, Unicode characters, colours,
// character and paragraph properties, lists (list table and overrides, level formats 0 decimal,
// 23 bullet), tables (\trowd, \cellx, \intbl, \cell, \row, nested cells), pictures (\pict with
// png, jpeg, emf and wmetafile8 blips kept as bytes), HYPERLINK fields, line, tab and page breaks.
// Destinations the engine has no place for (headers, footnotes, document information,
// unknown \* groups) are skipped.
//
// Written: RTF 1 with \ansicpg1252, a font and a colour table, a two-entry list table (bullets
// and decimal numbers) with \listtext for readers without lists, tables as rows of cells, links
// as HYPERLINK fields, pictures as hex \pict groups of their kept bytes (PNG for any other).
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

#include "editor/rich_doc.h"

namespace Kestrin {

struct RichReadHandlers {
  // The tag a link target gets; empty leaves the text unlinked. Unset: the target itself.
  std::function<QString(const QString& target)> readHyperlink;
};

struct RichWriteHandlers {
  // The target written for a tag. Unset: the tag itself.
  std::function<QString(const QString& tag)> writeHyperlink;
};

enum class RtfReadResult { Read, NotRtf, ListIndexError };

// Appends the RTF's content to the document, adding the styles it needs to the sheet. A list
// override number the list tables do not hold is a list-index error: the paragraph is read off
// the list, reading goes on, and the document is normalised as usual.
RtfReadResult ReadRtf(const QByteArray& rtf, RichDoc& doc, const RichReadHandlers& handlers = {});

QByteArray WriteRtf(const RichDoc& doc, const RichWriteHandlers& handlers = {});

// One RTF file written from documents one after the other, as WriteRtf writes one: each
// document's paragraphs go to the body device as it is appended (runs carry their own
// properties, so every document keeps its own sheet), and the fonts and colours they use are
// gathered for the header. The file is Header(), the body, Trailer(); its default font and its
// page are the first document's.
class RtfStreamWriter {
 public:
  explicit RtfStreamWriter(QIODevice& body, RichWriteHandlers handlers = {});
  ~RtfStreamWriter();
  RtfStreamWriter(const RtfStreamWriter&) = delete;
  RtfStreamWriter& operator=(const RtfStreamWriter&) = delete;

  // False when the body device took less than was written.
  bool Append(const RichDoc& doc);
  // The tables for everything appended so far.
  QByteArray Header() const;
  static QByteArray Trailer();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Kestrin
