// The one reader of note markup: every pass that looks into a note's text parses it here.
//
// Notes hold Nodus markup as the library writes it (XML, void elements self-closed) and as the
// editor and the importers have written it: HTML, where "<br>", "<img ...>" and "<hr>" stand
// unclosed and attributes may have no value or an unquoted one. Both read as the same
// document. Markup is parsed with entity processing off and white space kept, so entity
// references stay in texts and attribute values exactly as written.
//
// Markup that is still not well-formed (a stray end tag, elements closed out of order) is read
// through the HTML cleaner instead, so that its text, its pictures and its links are seen; such
// a document is not the stored markup and must never be written back in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <tinyxml2.h>

#include "api/text_conversions.h"

namespace KestrinCore {

// A document as the reader fills it: entity references kept, white space kept.
inline constexpr bool kNodusProcessEntities = false;
inline constexpr tinyxml2::Whitespace kNodusWhitespace = tinyxml2::PRESERVE_WHITESPACE;

enum class NodusReading {
  // Nothing to read: no markup, blanks or comments only. The document holds no element.
  Empty,
  // The markup as stored, HTML's short forms read the XML way; a rewrite may replace it.
  AsWritten,
  // Broken markup, read through the HTML cleaner: what it shows is all there, but the
  // document differs from the stored markup.
  Repaired,
  // Not even the cleaner could read it; the document is empty.
  Failed,
};

// AsWritten or Repaired: the document holds what the markup shows.
inline bool IsRead(NodusReading reading) {
  return reading == NodusReading::AsWritten || reading == NodusReading::Repaired;
}

enum class NodusBlanks {
  // The parser drops white space between tags, as XML does.
  Dropped,
  // White space between tags is kept as protected text nodes (markup/nodus_whitespace.h),
  // for a document that is printed back or read as text: "<b>a</b> <i>b</i>" reads "a b".
  Kept,
};

// Reads the markup into the document, which should be made with kNodusProcessEntities and
// kNodusWhitespace. A document read AsWritten or Repaired has a root element.
NodusReading ReadNodus(tinyxml2::XMLDocument& document, std::string_view markup,
                       NodusBlanks blanks = NodusBlanks::Dropped);

// The markup as ReadNodus reads it with its blanks kept, printed back by Html5Printer: the
// library's own form, which parses as XML. Empty for markup with nothing to read; nullopt when
// it cannot be read, or when it needs the repair that repair refuses.
std::optional<std::string> PrintNodusAsRead(std::string_view markup, MarkupRepair repair);

// The markup with HTML's short forms written the XML way, everything else as it was: void
// elements self-closed (their end tags, which close nothing, dropped), attributes without a
// value given an empty one, unquoted values quoted. Comments, CDATA sections, declarations and
// the text of "script" and "style" are left alone.
std::string CloseHtmlShortForms(std::string_view markup);

}  // namespace KestrinCore
