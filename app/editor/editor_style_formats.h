// The notebook's text styles as the formats object the note editor page reads: one entry per
// style, and for every paragraph style but Normal an inline variant that puts its class on a span.
#pragma once

#include <QString>

namespace KestrinCore {
class TextStyleRepository;
}

namespace Kestrin {

// Text as the content of a script string between apostrophes inside an HTML page: backslash,
// apostrophe, line feed, carriage return and tab escaped, and "<" as "\x3C" so that no tag ends
// the script.
QString EscapeJsStringForHtml(const QString& text);

QString BuildEditorStyleFormats(KestrinCore::TextStyleRepository& repository);

}  // namespace Kestrin
