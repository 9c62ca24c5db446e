// Markup parsed into a tinyxml2 document without entity processing and with its white space
// kept. tinyxml2 drops a text node that is only white space ("<b>a</b> <i>b</i>" would lose its
// space and run the words together), so such runs between two tags are written as character
// references first; the cleaner turns them back into the characters.
#pragma once

#include <tinyxml2.h>

#include <QByteArray>

namespace Kestrin {

// White space alone between a ">" and a "<", outside tags, as character references.
QByteArray ProtectWhitespaceBetweenTags(const QByteArray& markup);
// False when the text does not parse.
bool ParseMarkupDocument(tinyxml2::XMLDocument& document, const QByteArray& markup);

}  // namespace Kestrin
