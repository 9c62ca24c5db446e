// HTML that a page of the program shows, from a note or from outside, made inert on its way by
// the library's one road (RemoveActiveHtml): nothing it holds runs or loads active content.
#pragma once

#include <QByteArray>
#include <QString>

namespace Kestrin {

// UTF-8 in and out. When the library cannot answer, the text is shown escaped, never dropped.
QByteArray MakeHtmlInert(const QByteArray& html);
QString MakeHtmlInert(const QString& html);
// Whether the address runs code where HTML is shown ("javascript:" and its kin), as the library
// judges it.
bool IsActiveHtmlAddress(const QString& address);

}  // namespace Kestrin
