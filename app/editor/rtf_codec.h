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
#include <QString>
#include <functional>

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

}  // namespace Kestrin
