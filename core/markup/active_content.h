// The one road by which markup that the program shows or publishes is made inert: what a note
// holds may run nowhere, neither in the editor, nor in an exported page, nor in a published web
// site. Elements that run or load active content go with everything inside them: scripts,
// frames (also "srcdoc" and remote ones), plug-in objects, the document's base address and its
// meta elements (a refresh takes the reader to another site), style sheet links and their kin.
// A form goes but its fields stay. Event handlers ("on..." in any letter case) and "srcdoc" go;
// an address that runs code is removed ("src" is kept empty); a style that runs script goes.
#pragma once

#include <tinyxml2.h>

#include <string>
#include <string_view>

namespace KestrinCore {

// "javascript:", "vbscript:", "livescript:" or "data:text/html", in any letter case, also
// behind character references, percent escapes, leading blanks and control characters or with
// blanks inside the scheme (all of which browsers skip).
bool IsActiveAddress(std::string_view address);

// Over the node and everything below it.
void RemoveActiveContent(tinyxml2::XMLNode& node);

// Markup text made inert: parsed as note markup is (references kept as written), cleaned and
// printed back; empty when the text is not well-formed.
std::string RemoveActiveMarkup(std::string_view markup);

// HTML made inert for a page that shows it, a whole note or a piece inserted at the caret: read
// as note markup is read (HTML's short forms, broken markup repaired as a browser would), a bare
// text staying bare, cleaned as above and printed back as HTML (only void elements self-closed,
// references as written); of a whole page only what its body holds. Blanks between two
// top-level blocks, which a page shows nothing of, are dropped: a page's engine pays for each.
// Markup that not even the repair reads comes back as its text, escaped. Empty only when
// nothing safe is left to show.
std::string RemoveActiveHtml(std::string_view html);

}  // namespace KestrinCore
