// The link tests that ask the library what an app link is, and the file URIs the library makes.
#pragma once

#include <QString>

namespace Kestrin {

// A web or mail address, an app link, a file URL or any "x://" text; with webOnly only web
// addresses (http, https, www., gopher, ftp, telnet) count.
bool IsUrl(const QString& text, bool webOnly);

QString FilePathToUri(const QString& filePath);

// The first command-line argument that looks like an app link; empty when none.
QString FindFirstAppLinkArgument();

}  // namespace Kestrin
