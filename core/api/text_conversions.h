// Exported text conversions: HTML clean-up, note markup read as the library reads it, plain
// text out of markup, plain text and Markdown into markup, and CSS class names. Every result is
// a new String that the caller destroys; null only when it could not be made, or where said.
#pragma once

#include <cstdint>

#include "api/export.h"

namespace KestrinCore {

class String;

// The line ending ExtractTextFromHtml writes.
enum class LineEnding : int32_t { Default = 0, CrLf = 1, Lf = 2, Cr = 3 };
// What CleanHtml answers: the whole document or the content of its body.
enum class HtmlOutputPart : int32_t { Document = 0, Body = 1 };
// Whether ReadNoteMarkup answers markup that is not well-formed as the HTML cleaner repairs it.
// A repaired text is not the stored markup: a caller that writes its result back refuses it.
enum class MarkupRepair : int32_t { Allowed = 0, Refused = 1 };

}  // namespace KestrinCore

extern "C" {

// Any HTML made well-formed XHTML (UTF-8); empty when the cleaner fails.
KESTRIN_CORE_API KestrinCore::String* CleanHtml(const KestrinCore::String& html,
                                                KestrinCore::HtmlOutputPart part);
// CleanHtml that keeps the caller's own elements besides HTML's, given as comma-separated names:
// empty ones (written self-closed), inline ones and block ones; any list may be empty.
KESTRIN_CORE_API KestrinCore::String* CleanHtmlKeepingTags(const KestrinCore::String& html,
                                                           KestrinCore::HtmlOutputPart part,
                                                           const KestrinCore::String& emptyTags,
                                                           const KestrinCore::String& inlineTags,
                                                           const KestrinCore::String& blockTags);
// Markup (UTF-8, well-formed) made inert, the one road for everything the program shows or
// publishes: scripts, frames, plug-in objects, base and meta elements, event handlers,
// "srcdoc" and addresses that run code removed, references kept as written; empty when the
// text is not well-formed.
KESTRIN_CORE_API KestrinCore::String* RemoveActiveMarkup(const KestrinCore::String& markup);
// HTML (UTF-8), a whole note or a piece for the caret, made inert by the same road for a page
// of the program to show: read as note markup is read (broken markup repaired, a bare text kept
// bare, of a whole page its body), printed back as HTML without the blanks between top-level
// blocks. Markup that not even the repair reads comes back as its escaped text; empty only when
// nothing safe is left.
KESTRIN_CORE_API KestrinCore::String* RemoveActiveHtml(const KestrinCore::String& html);
// Whether an address runs code where markup is shown ("javascript:", "data:text/html" and
// their kin, also escaped or with blanks inside).
KESTRIN_CORE_API bool IsActiveAddress(const KestrinCore::String& address);
// Note markup as every pass of the library reads it, written back well-formed (UTF-8): HTML's
// unclosed void elements self-closed, attributes given quoted values, entity references, white
// space between tags and comments as they stand. The program parses this, never the stored
// text. Broken markup comes back as the HTML cleaner repairs it, or null when repair is Refused;
// empty for markup with nothing to read; null when not even the cleaner reads it.
KESTRIN_CORE_API KestrinCore::String* ReadNoteMarkup(const KestrinCore::String& markup,
                                                     KestrinCore::MarkupRepair repair);
// The plain text of markup or HTML, read as ReadNoteMarkup reads it; empty for markup without
// text or that not even the HTML cleaner reads.
KESTRIN_CORE_API KestrinCore::String* ExtractTextFromHtml(const KestrinCore::String& html,
                                                          KestrinCore::LineEnding ending);
// The text as one markup paragraph: characters escaped, line breaks as "<br/>", runs of blanks
// kept, web and mail addresses linked; empty for empty text.
KESTRIN_CORE_API KestrinCore::String* ConvertTextToNodus(const KestrinCore::String& text);
// A CSS class name made of the text ("My Style 1" gives "my-style-1"); null when the text is
// empty or blank.
KESTRIN_CORE_API KestrinCore::String* CreateCssIdentifier(const KestrinCore::String& text);
// Markdown with tables, strike-through, wiki links and bare web addresses rendered to an HTML
// fragment. Raw HTML in the Markdown passes through: callers that show the result apply their
// own content policy.
KESTRIN_CORE_API KestrinCore::String* ConvertMarkdownToHtml(const KestrinCore::String& markdown);
}
