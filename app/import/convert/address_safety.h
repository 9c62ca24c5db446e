// Addresses that would run code where note markup is shown: "javascript:", "vbscript:" and
// "data:text/html", in any letter case, also behind character references, percent escapes,
// leading blanks and control characters, or with tabs and line breaks inside the scheme (all of
// which browsers skip). Imported markup loses such links and picture sources.
#pragma once

#include <tinyxml2.h>

#include <QString>
#include <string>

namespace Kestrin {

bool IsScriptAddress(const QString& address);
bool IsScriptAddress(const char* address);

// Over the element and its subtree: a script "href", "xlink:href", "action" or "formaction" is
// removed, a script "src" set to the empty text.
void RemoveScriptAddresses(tinyxml2::XMLElement& element);
void RemoveScriptAddresses(tinyxml2::XMLDocument& document);
// What a page shows of a note runs none of it: script elements and event handler attributes
// ("on..." in any letter case) go, and the script addresses as RemoveScriptAddresses drops them.
void RemoveActiveContent(tinyxml2::XMLDocument& document);

// A decoded text made safe to stand as an attribute value of a document that keeps its
// character references as they are: "&", "<", ">" and the double quote as references.
std::string EscapeAttributeValue(const std::string& text);

}  // namespace Kestrin
