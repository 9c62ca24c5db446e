// Tests and parts of URLs and links, and the resolution of links found in documents (imported
// HTML, pasted content, saved pages) into absolute locations. Parsing never fails: a text that
// does not parse gives the empty text or comes back unchanged.
#pragma once

#include <QString>
#include <string>

namespace Kestrin {

// Starts with "http://" or "https://", in any letter case.
bool IsHttpUrl(const QString& text);
bool IsHttpsUrl(const QString& text);
// Starts with "data:" exactly.
bool IsDataUrl(const QString& text);
bool IsAnchorLink(const QString& text);
bool IsFileUrl(const QString& text);
// Starts with "www." or carries a URL scheme of two or more letters.
bool LooksLikeWebAddress(const QString& text);
// A ":" before the first "/", "?" or "#".
bool HasUrlScheme(const QString& text);
bool EndsWithPathDelimiter(const QString& text);
bool UrlHasProtocol(const QString& url, const QString& protocol);
// The text parses as a URI and its query splits into parameters.
bool IsParsableUri(const QString& text);

// The local path of a file URL; any other text unchanged.
QString FileUrlToPath(const QString& url);
QString UrlDecode(const QString& text);
// The media type of a data URL; "text/plain" for anything else or an empty header.
QString GetDataUrlMediaType(const QString& url);
// The link resolved against the base (RFC 3986); the link unchanged when the base is no URL.
QString CombineUrl(const QString& relativeLink, const QString& baseUrl);
QString GetUrlDocument(const QString& url);
QString GetUrlHostName(const QString& url);
QString EnsureTrailingSlash(const QString& url);
// Scheme, host, port and folder of the path: the URL without document, query and fragment.
QString GetUrlFolder(const QString& url);
// "scheme://host:port/" of an http or https URL; empty for anything else.
QString GetUrlRoot(const QString& url);
// The referrer for a download: empty when an https page links to a non-https file.
QString GetLinkBaseUrl(const QString& pageUrl, const QString& linkUrl);
// The folder against which the relative links of a document are resolved.
QString GetBaseLocation(const QString& documentLocation);
// The link made absolute against the base location. Links may climb out of the base folder
// ("../.."): code that reads the target checks it (see linked_file.h).
QString ResolveRelativeLink(const QString& link, const QString& baseLocation);
QString RemoveLeadingSlash(const QString& text);
// "\" becomes "/" and a space "%20".
QString FilePathToUrlPath(const QString& text);
// The reverse, to a native path: "%20" becomes a space and "/" the native separator.
QString UrlPathToFilePath(const QString& text);
QString ReplaceUrlScheme(const QString& url, const QString& scheme);
// The decoded value of the first query parameter of exactly that name; empty when there is none
// or the URL does not parse.
QString GetUrlQueryParameter(const QString& url, const std::string& name);
// The URL with the parameter added (name and value encoded); unchanged when it does not parse.
QString AddUrlQueryParameter(const QString& url, const QString& name, const QString& value);

}  // namespace Kestrin
