// Addresses that would run code where note markup is shown, as the library judges them
// ("javascript:", "vbscript:", "data:text/html" and their kin, also escaped or with blanks
// inside the scheme). Imported markup loses such links and picture sources.
#pragma once

#include <tinyxml2.h>

#include <QString>

namespace Kestrin {

bool IsScriptAddress(const QString& address);
bool IsScriptAddress(const char* address);

// Over the element and its subtree: a script "href", "xlink:href", "action" or "formaction" is
// removed, a script "src" set to the empty text.
void RemoveScriptAddresses(tinyxml2::XMLElement& element);
void RemoveScriptAddresses(tinyxml2::XMLDocument& document);
// What a page shows of a note runs none of it: the library's one sanitiser over the document
// (scripts, frames, objects, base and meta elements, handlers, "srcdoc", script addresses).
void RemoveActiveContent(tinyxml2::XMLDocument& document);

}  // namespace Kestrin
