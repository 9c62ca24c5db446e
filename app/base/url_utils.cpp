/*
 * Tells kinds of address apart by their first characters, takes URLs to pieces and turns a
 * document's links into absolute locations. The tests read the plain text; parts of a URL come
 * from QUrl, and query parameters from Poco::URI, whose SyntaxException is caught in the function
 * that parses. GetBaseLocation gives the folder of a document, which ResolveRelativeLink takes as
 * its base: a web base leads to CombineUrl, a local one to CombinePath.
 */
#include "base/url_utils.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include "base/file_utils.h"
#include "base/string_utils.h"

namespace Kestrin {
namespace {

bool StartsWithNoCase(const QString& text, QStringView prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

// QUrl gives an IPv6 host without its brackets, so they are put back: "[::1]:8080" would otherwise
// read "::1:8080". User name and password are left out.
QString HostAndPort(const QUrl& url) {
  QString host = url.host(QUrl::FullyEncoded);
  if (host.contains(u':')) host = u'[' + host + u']';  // IPv6
  // The port is -1 when the URL names none; the scheme's default is then not written out.
  if (url.port() >= 0) host += u':' + QString::number(url.port());
  return host;
}

// Everything up to and including the last "/" or "\"; empty without one.
QString FolderPart(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

// An empty folder stays empty, because EndsWithPathDelimiter accepts the empty text; it does not
// turn into the root "/".
QString WithTrailingDelimiter(const QString& folder) {
  return EndsWithPathDelimiter(folder) ? folder : folder + u'/';
}

}  // namespace

bool IsHttpUrl(const QString& text) {
  return StartsWithNoCase(text, u"http://") || StartsWithNoCase(text, u"https://");
}

bool IsHttpsUrl(const QString& text) { return StartsWithNoCase(text, u"https://"); }

bool IsDataUrl(const QString& text) { return text.startsWith(u"data:"); }

bool IsAnchorLink(const QString& text) { return text.startsWith(u'#'); }

bool IsFileUrl(const QString& text) { return StartsWithNoCase(text, u"file:"); }

bool LooksLikeWebAddress(const QString& text) {
  // The "+" asks for a second character before the colon, so the drive in "C:\site" is no scheme
  // while "mailto:" is one.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return StartsWithNoCase(text, u"www.") || scheme.match(text).hasMatch();
}

// Unlike LooksLikeWebAddress, this accepts a single letter: "C:\a.png" has its colon before any
// "/", so ResolveRelativeLink returns such a path unchanged.
bool HasUrlScheme(const QString& text) {
  for (QChar c : text) {
    if (c == u':') return true;
    if (c == u'/' || c == u'?' || c == u'#') return false;
  }
  return false;
}

bool EndsWithPathDelimiter(const QString& text) {
  return text.isEmpty() || text.endsWith(u'/') || text.endsWith(u'\\');
}

bool UrlHasProtocol(const QString& url, const QString& protocol) {
  return QUrl(url).scheme().compare(protocol, Qt::CaseInsensitive) == 0;
}

bool IsParsableUri(const QString& text) {
  try {
    Poco::URI uri(StringToUtf8(text));
    // Called for its exception alone: splitting the query decodes it, and a malformed percent
    // escape throws only here, not in the constructor.
    uri.getQueryParameters();
    return true;
  } catch (const Poco::SyntaxException&) {
    return false;
  }
}

QString FileUrlToPath(const QString& url) {
  if (!IsFileUrl(url)) return url;
  const QUrl parsed(url);
  const QString path = parsed.isValid() ? parsed.toLocalFile() : QString();
  // An invalid URL, or one without a local path, comes back as it was given.
  return path.isEmpty() ? url : path;
}

QString UrlDecode(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

QString GetDataUrlMediaType(const QString& url) {
  const QString plain = QStringLiteral("text/plain");
  // Decoding comes before the split, so an escaped separator counts too:
  // "data:text/html%3Bcharset=utf-8,x" gives "text/html".
  QString decoded = UrlDecode(url);
  if (!decoded.startsWith(u"data:")) return plain;
  decoded.remove(0, 5);
  const qsizetype comma = decoded.indexOf(u',');
  if (comma < 0) return plain;
  const QString header = decoded.left(comma);
  if (header.isEmpty()) return plain;
  // For "image/png;base64" the semicolon is at 9, which leaves "image/png". A header that starts
  // with the semicolon gives the empty text.
  const qsizetype semicolon = header.indexOf(u';');
  return semicolon < 0 ? header : header.left(semicolon);
}

QString CombineUrl(const QString& relativeLink, const QString& baseUrl) {
  const QUrl base(baseUrl, QUrl::StrictMode);
  const QUrl link(relativeLink, QUrl::StrictMode);
  if (!base.isValid() || base.isRelative()) return relativeLink;
  // An empty reference is the base itself, without its fragment.
  if (relativeLink.isEmpty())
    return base.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
  // An empty QUrl is invalid as well, so the empty link has to be dealt with before this test.
  if (!link.isValid()) return relativeLink;
  return base.resolved(link).toString(QUrl::FullyEncoded);
}

QString GetUrlDocument(const QString& url) {
  return url.isEmpty() ? QString() : QUrl(url).fileName(QUrl::FullyEncoded);
}

QString GetUrlHostName(const QString& url) { return url.isEmpty() ? QString() : QUrl(url).host(); }

QString EnsureTrailingSlash(const QString& url) {
  if (url.isEmpty() || url.endsWith(u'/')) return url;
  return url + u'/';
}

// Works on the path alone, so a "/" in the query does not shift the cut; a URL without a path gets
// "/".
QString GetUrlFolder(const QString& url) {
  if (url.isEmpty()) return QString();
  const QUrl parsed(url);
  QString folder = FolderPart(parsed.path(QUrl::FullyEncoded));
  if (folder.isEmpty()) folder = QStringLiteral("/");
  return parsed.scheme() + QStringLiteral("://") + HostAndPort(parsed) + folder;
}

QString GetUrlRoot(const QString& url) {
  if (!IsHttpUrl(url)) return QString();
  const QUrl parsed(url);
  return parsed.scheme() + QStringLiteral("://") + HostAndPort(parsed) + u'/';
}

QString GetLinkBaseUrl(const QString& pageUrl, const QString& linkUrl) {
  if (IsHttpsUrl(pageUrl) && !IsHttpsUrl(linkUrl)) return QString();
  return GetUrlRoot(pageUrl);
}

QString GetBaseLocation(const QString& documentLocation) {
  if (IsHttpUrl(documentLocation)) {
    return EndsWithPathDelimiter(documentLocation) ? documentLocation
                                                   : GetUrlFolder(documentLocation);
  }
  if (IsFileUrl(documentLocation)) return FolderPart(FileUrlToPath(documentLocation));
  if (EndsWithPathDelimiter(documentLocation)) return documentLocation;
  // A bare name such as "page.html" gives an empty base, with which ResolveRelativeLink leaves a
  // relative link alone.
  return FolderPart(documentLocation);
}

QString ResolveRelativeLink(const QString& link, const QString& baseLocation) {
  if (IsBlank(link)) return link;
  // Must precede the scheme test, which is true for "file:" too and would return the URL instead
  // of its path.
  if (IsFileUrl(link)) return FileUrlToPath(link);
  if (HasUrlScheme(link)) return link;
  if (!baseLocation.isEmpty() && LooksLikeWebAddress(baseLocation)) {
    return CombineUrl(FilePathToUrlPath(link), baseLocation);
  }
  if (!baseLocation.isEmpty() && IsOnFixedDrive(baseLocation)) {
    // The leading slash goes, so "/img/a.png" is looked up below the base folder and not at the
    // root of the file system.
    const QString combined = CombinePath(WithTrailingDelimiter(baseLocation),
                                         UrlPathToFilePath(RemoveLeadingSlash(link)));
    return combined.isEmpty() ? link : combined;
  }
  return link;
}

QString RemoveLeadingSlash(const QString& text) {
  return text.startsWith(u'/') ? text.mid(1) : text;
}

// Works on a copy, as replace changes its text in place. An existing "%20" stays, so nothing is
// encoded twice.
QString FilePathToUrlPath(const QString& text) {
  return QString(text).replace(u'\\', u'/').replace(QStringLiteral(" "), QStringLiteral("%20"));
}

QString UrlPathToFilePath(const QString& text) {
  return QDir::toNativeSeparators(text).replace(QStringLiteral("%20"), QStringLiteral(" "));
}

QString ReplaceUrlScheme(const QString& url, const QString& scheme) {
  const qsizetype separator = url.indexOf(QStringLiteral("://"));
  return scheme + QStringLiteral("://") + (separator < 0 ? url : url.mid(separator + 3));
}

QString GetUrlQueryParameter(const QString& url, const std::string& name) {
  try {
    const Poco::URI uri(StringToUtf8(url));
    // Names and values arrive decoded, and the comparison is case-sensitive. A syntax error here
    // or in the constructor ends in the empty result below.
    for (const auto& [key, value] : uri.getQueryParameters()) {
      if (key == name) return Utf8ToString(value);
    }
  } catch (const Poco::SyntaxException&) {
  }
  return QString();
}

QString AddUrlQueryParameter(const QString& url, const QString& name, const QString& value) {
  try {
    Poco::URI uri(StringToUtf8(url));
    uri.addQueryParameter(StringToUtf8(name), StringToUtf8(value));
    return Utf8ToString(uri.toString());
  } catch (const Poco::SyntaxException&) {
    return url;
  }
}

}  // namespace Kestrin
