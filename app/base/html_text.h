// The HTML texts that the layers below the importers handle too: escaping for markup, and the
// header of the clipboard's HTML envelope.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "platform/color.h"

namespace Kestrin {

// The header field that names the page the clipboard's HTML came from.
inline constexpr char kClipboardHtmlSourceUrlField[] = "SourceURL:";

// "&", the double quote, the apostrophe, "<" and ">" as references, each character once.
QString EscapeHtml(const QString& text);
// The reference EscapeHtml writes for one of those five characters; none for any other.
std::optional<QStringView> HtmlEntityFor(char16_t character);
// A run of n spaces (n >= 2) becomes n - 1 "&nbsp;" and one space; single spaces stay.
QString PreserveSpaceRuns(const QString& text);
// Escaped, tabs as four spaces, space runs kept. One line stands alone; more lines become
// paragraphs, an empty or blank one holding "&nbsp;".
QString PlainTextToCodeHtml(const QString& text);
// "#RRGGBB" of the value's bytes as stored (system colours are not resolved); empty for none.
QString ColorToHtmlHex(Color color);

// Begins with "version:" and holds "starthtml:" and "<html>", all in any letter case.
bool IsClipboardHtmlText(const QString& text);
// The header's SourceURL value; empty when the header ends ("<html>") without one.
QString GetClipboardHtmlSourceUrl(const QString& text);

}  // namespace Kestrin
