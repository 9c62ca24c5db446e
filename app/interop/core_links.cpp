/*
 * Classifies link texts by prefix after lowering ASCII letters, and leaves the definition of an
 * app link to the library, which gets the text in its original case.
 */
#include "interop/core_links.h"

#include "api/app_link.h"
#include "api/note.h"
#include "interop/auto_string.h"
#include "interop/core_strings.h"
#include "platform/command_line.h"

namespace Kestrin {

bool IsUrl(const QString& text, bool webOnly) {
  QString lowered = text;
  for (QChar& c : lowered) {
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  }
  if (lowered.isEmpty() || lowered.contains(u'\n') || lowered.contains(u'\r')) return false;
  const bool special = lowered.startsWith(u"mailto:") || LooksLikeAppLink(*ToCoreString(text)) ||
                       lowered.startsWith(u"file:") || lowered.startsWith(u"outlook:");
  bool web = false;
  for (QStringView prefix : {u"http://", u"https://", u"www.", u"gopher:", u"ftp:", u"telnet:"}) {
    web = web || lowered.startsWith(prefix);
  }
  const bool scheme = lowered.indexOf(u"://") > 0;
  // Special links are excluded from webOnly even when a web prefix matches.
  return webOnly ? web && !special : web || special || scheme;
}

QString FilePathToUri(const QString& filePath) {
  return AutoString(CreateUriFromPath(*ToCoreString(filePath))).ToString();
}

QString FindFirstAppLinkArgument() {
  for (const QString& argument : GetCommandLineArguments()) {
    if (LooksLikeAppLink(*ToCoreString(argument))) return argument;
  }
  return QString();
}

}  // namespace Kestrin
