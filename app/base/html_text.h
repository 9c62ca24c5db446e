// The HTML texts that the layers below the importers handle too: escaping for markup, and the
// header of the clipboard's HTML envelope.
#pragma once

#include <QString>
#include <QStringView>

namespace Kestrin {

// The header field that names the page the clipboard's HTML came from.
inline constexpr char kClipboardHtmlSourceUrlField[] = "SourceURL:";

// "&" first, then the double quote, the apostrophe, "<" and ">": nothing is escaped twice.
QString EscapeHtml(const QString& text);

// Begins with "version:" and holds "starthtml:" and "<html>", all in any letter case.
bool IsClipboardHtmlText(const QString& text);
// The header's SourceURL value; empty when the header ends ("<html>") without one.
QString GetClipboardHtmlSourceUrl(const QString& text);

}  // namespace Kestrin
