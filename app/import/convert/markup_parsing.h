// Markup parsed into a tinyxml2 document without entity processing and with its white space
// kept. tinyxml2 drops a text node that is only white space ("<b>a</b> <i>b</i>" would lose its
// space and run the words together), so such runs between two tags are written as character
// references first; the cleaner turns them back into the characters.
//
// A note's stored markup is read only through the library (ReadNoteMarkup in
// api/text_conversions.h), as every pass of the library reads it: what the editor wrote as
// HTML ("<br>", "<img ...>" unclosed) is seen, not dropped by a strict parse.
#pragma once

#include <tinyxml2.h>

#include <QByteArray>

#include "api/text_conversions.h"

namespace Kestrin {

// White space alone between a ">" and a "<", outside tags, as character references.
QByteArray ProtectWhitespaceBetweenTags(const QByteArray& markup);
// False when the text does not parse. For HTML the program made or cleaned; stored note
// markup goes through ReadNoteMarkupDocument.
bool ParseMarkupDocument(tinyxml2::XMLDocument& document, const QByteArray& markup);

// A note's markup as the library reads it, written back well-formed; empty when it holds
// nothing to read; null when it cannot be read, or needs repair that the caller refuses (a
// caller that stores its result refuses: a repaired text is not what the note holds).
QByteArray ReadNoteMarkupUtf8(const QByteArray& markup, KestrinCore::MarkupRepair repair);
// The same parsed into the document, which the reader made as ParseMarkupDocument's; false,
// and an empty document, when it holds nothing or cannot be read.
bool ReadNoteMarkupDocument(tinyxml2::XMLDocument& document, const QByteArray& markup,
                            KestrinCore::MarkupRepair repair);

}  // namespace Kestrin
