/*
 * HTML goes through the library's RemoveActiveHtml, with escaped text in a paragraph as the
 * fallback when no result comes back. The QString form converts and calls the UTF-8 form, so both
 * share that fallback.
 */
#include "interop/inert_html.h"

#include "api/text_conversions.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"

namespace Kestrin {

QByteArray MakeHtmlInert(const QByteArray& html) {
  if (html.isEmpty()) return {};
  const CoreStringPtr inert(RemoveActiveHtml(*ToCoreStringFromUtf8(html)));
  if (inert) return ToUtf8String(*inert);
  return QByteArrayLiteral("<p>") + QString::fromUtf8(html).toHtmlEscaped().toUtf8() +
         QByteArrayLiteral("</p>");
}

QString MakeHtmlInert(const QString& html) {
  return QString::fromUtf8(MakeHtmlInert(html.toUtf8()));
}

bool IsActiveHtmlAddress(const QString& address) { return IsActiveAddress(*ToCoreString(address)); }

}  // namespace Kestrin
