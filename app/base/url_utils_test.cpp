/*
 * Checks the URL helpers with fixed texts, mostly as tables or pairs of input and expected result,
 * and then the reading of linked files. The last test builds a small folder tree on disk, because
 * ReadLinkedFile is judged by the bytes it returns and by what it refuses. It also sets that
 * refusal against ResolveRelativeLink, which computes a target without confining it.
 */
#include "base/url_utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/linked_file.h"

namespace Kestrin {
namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// Resolution drops the last segment of the base path, "d;p", and then applies the dots. For "../g"
// the path "/b/c/" loses "c", which gives "/b/g".
TEST(UrlUtilsTest, CombinesLinksAsRfc3986Resolves) {
  // The examples of RFC 3986, section 5.4, against the base "http://a/b/c/d;p?q".
  const char* base = "http://a/b/c/d;p?q";
  // Each pair holds the link and the expected URL. Surplus ".." segments stop at the root, dots
  // behind "?" or "#" are no path segments, and "http:g" stays as it is because a link with a
  // scheme is not merged with the base.
  const std::pair<const char*, const char*> cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      // abnormal examples
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      {"http:g", "http:g"},
  };
  for (auto [link, expected] : cases) {
    // The link is printed on failure, since the loop would not show which pair went wrong.
    EXPECT_EQ(CombineUrl(S(link), S(base)), S(expected)) << link;
  }
  // "no base" has no scheme, so there is nothing to resolve against and the link comes back.
  EXPECT_EQ(CombineUrl(QStringLiteral("g"), QStringLiteral("no base")), QStringLiteral("g"));
}

TEST(UrlUtilsTest, Classification) {
  EXPECT_TRUE(IsHttpUrl(QStringLiteral("HTTPS://x")));
  // The test for "data:" minds the letter case, while those for http and file URLs do not.
  EXPECT_FALSE(IsDataUrl(QStringLiteral("DATA:x")));
  EXPECT_TRUE(HasUrlScheme(QStringLiteral("mailto:a@b")));
  // The "/" comes before the colon, so this is a path with a colon in a name.
  EXPECT_FALSE(HasUrlScheme(QStringLiteral("a/b:c")));
  EXPECT_TRUE(IsFileUrl(QStringLiteral("FILE:///tmp/x")));
}

TEST(UrlUtilsTest, DataUrlMediaTypes) {
  // Without a comma there is no header, hence "text/plain" for "data:image/png". The header
  // ";base64" is not empty, but nothing stands before its semicolon, so its type is the empty
  // text.
  const std::pair<const char*, const char*> cases[] = {
      {"data:image/png;base64,AAAA", "image/png"},
      {"data:,hello", "text/plain"},
      {"data:image/png", "text/plain"},
      {"data:;base64,AA", ""},
      {"data:text/html%3Bcharset=utf-8,x", "text/html"},
      {"http://x", "text/plain"},
  };
  for (auto [url, type] : cases) EXPECT_EQ(GetDataUrlMediaType(S(url)), S(type)) << url;
}

TEST(UrlUtilsTest, RootsFoldersAndParts) {
  EXPECT_EQ(GetUrlRoot(QStringLiteral("https://host.example:8443/a/b.html")),
            QStringLiteral("https://host.example:8443/"));
  // The brackets must survive, or the port could not be told from the address.
  EXPECT_EQ(GetUrlRoot(QStringLiteral("http://[::1]:8080/x")),
            QStringLiteral("http://[::1]:8080/"));
  EXPECT_EQ(GetUrlRoot(QStringLiteral("ftp://host/x")), QString());
  // The two calls differ in direction: from https to http the root is withheld, from http to https
  // it is given.
  EXPECT_EQ(GetLinkBaseUrl(QStringLiteral("https://a.example/p"), QStringLiteral("http://b/x.png")),
            QString());
  EXPECT_EQ(GetLinkBaseUrl(QStringLiteral("http://a.example/p"), QStringLiteral("https://b/x.png")),
            QStringLiteral("http://a.example/"));
  // The port belongs to the base location; the document name and the query do not.
  EXPECT_EQ(GetBaseLocation(QStringLiteral("http://a.example:8080/docs/page.html?x=1")),
            QStringLiteral("http://a.example:8080/docs/"));
  EXPECT_EQ(GetBaseLocation(QStringLiteral("file:///home/u/page.html")),
            QStringLiteral("/home/u/"));
  // A file URL and the plain path of the same document must lead to the same folder.
  EXPECT_EQ(GetBaseLocation(QStringLiteral("/home/u/page.html")), QStringLiteral("/home/u/"));
  EXPECT_EQ(GetBaseLocation(QStringLiteral("page.html")), QString());
  EXPECT_EQ(GetUrlDocument(QStringLiteral("http://a/b/pic.png?x=1#y")), QStringLiteral("pic.png"));
  EXPECT_EQ(GetUrlHostName(QStringLiteral("http://host.example:81/")),
            QStringLiteral("host.example"));
  EXPECT_EQ(GetUrlDocument(QString()), QString());
  EXPECT_EQ(EnsureTrailingSlash(QStringLiteral("http://a")), QStringLiteral("http://a/"));
  EXPECT_EQ(ReplaceUrlScheme(QStringLiteral("http://app/x"), QStringLiteral("preview")),
            QStringLiteral("preview://app/x"));
  EXPECT_EQ(ReplaceUrlScheme(QStringLiteral("app/x"), QStringLiteral("http")),
            QStringLiteral("http://app/x"));
}

TEST(UrlUtilsTest, FileUrlsAndQueryParameters) {
  EXPECT_EQ(FileUrlToPath(QStringLiteral("not a file url")), QStringLiteral("not a file url"));
  const QString longPath = QStringLiteral("/tmp/") + QString(300, u'x');
  EXPECT_EQ(FileUrlToPath(QStringLiteral("file://") + longPath), longPath);
  EXPECT_EQ(FileUrlToPath(QStringLiteral("file:///tmp/a%20b.txt")), QStringLiteral("/tmp/a b.txt"));

  const QString url = QStringLiteral("http://app/editor?key=a%20b&render=markdown&key=2");
  // "key" occurs twice in the URL; the first value counts, and it arrives decoded.
  EXPECT_EQ(GetUrlQueryParameter(url, "key"), QStringLiteral("a b"));
  EXPECT_EQ(GetUrlQueryParameter(url, "missing"), QString());
  const QString added = AddUrlQueryParameter(QStringLiteral("http://app/x"), QStringLiteral("k"),
                                             QStringLiteral("a&b"));
  // Reading the value back proves that it was encoded: a bare "&" would end it after "a".
  EXPECT_EQ(GetUrlQueryParameter(added, "k"), QStringLiteral("a&b"));
  EXPECT_TRUE(IsParsableUri(url));
  // The bracket of the IPv6 host is never closed, which Poco reports as a syntax error.
  EXPECT_FALSE(IsParsableUri(QStringLiteral("http://[bad")));
}

// The same kind of link is encoded for a web base and decoded for a local one: the space becomes
// "%20" in the first case, and "%20" a space in the second.
TEST(UrlUtilsTest, ResolvesRelativeLinksAgainstWebAndLocalFolders) {
  EXPECT_EQ(ResolveRelativeLink(QStringLiteral("images/a b.png"),
                                QStringLiteral("http://w.example/docs/")),
            QStringLiteral("http://w.example/docs/images/a%20b.png"));
  EXPECT_EQ(ResolveRelativeLink(QStringLiteral("images/a%20b.png"), QStringLiteral("/home/u/site")),
            QStringLiteral("/home/u/site/images/a b.png"));
  EXPECT_EQ(ResolveRelativeLink(QStringLiteral("https://x.example/"), QStringLiteral("/home/u")),
            QStringLiteral("https://x.example/"));
  // This base is neither a web address nor an absolute local folder, so the link stays relative.
  EXPECT_EQ(ResolveRelativeLink(QStringLiteral("a.png"), QStringLiteral("relative/base")),
            QStringLiteral("a.png"));
  EXPECT_EQ(ResolveRelativeLink(QStringLiteral("  "), QStringLiteral("/home/u")),
            QStringLiteral("  "));
}

// The tree has a "site" folder as the base and a ".ssh" folder beside it. Links that end inside
// the base are read; the others must give no value, whichever way they lead out.
TEST(LinkedFileTest, ReadersRefuseTargetsOutsideTheBaseFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("site/images")));
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral(".ssh")));
  for (const char* name : {"site/images/a.png", ".ssh/id_rsa"}) {
    QFile file(root.filePath(S(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each file holds its own relative name, so the bytes read tell which file was opened.
    file.write(name);
  }
  // A link inside the site that leads out of it through a symbolic link is refused as well.
  ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral(".ssh")),
                          root.filePath(QStringLiteral("site/keys"))));
  const QString site = root.filePath(QStringLiteral("site"));

  EXPECT_EQ(ReadLinkedFile(QStringLiteral("images/a.png"), site), QByteArray("site/images/a.png"));
  // A ".." is allowed as long as the target stays within the base.
  EXPECT_EQ(ReadLinkedFile(QStringLiteral("images/../images/a.png"), site),
            QByteArray("site/images/a.png"));
  // Resolving alone does climb out of the base; the refusal is the work of ReadLinkedFile.
  EXPECT_EQ(ResolveRelativeLink(QStringLiteral("../.ssh/id_rsa"), site),
            root.filePath(QStringLiteral(".ssh/id_rsa")));
  // In turn: a direct climb, a climb from a subfolder, the symbolic link "keys", and a web
  // address, which is no local file.
  for (const char* link :
       {"../.ssh/id_rsa", "images/../../.ssh/id_rsa", "keys/id_rsa", "http://example.com/a.png"}) {
    EXPECT_FALSE(ReadLinkedFile(S(link), site).has_value()) << link;
  }
  // A file URL names an absolute path and does not depend on the base, yet the base still limits
  // what is read.
  EXPECT_FALSE(
      ReadLinkedFile(QStringLiteral("file://") + root.filePath(QStringLiteral(".ssh/id_rsa")), site)
          .has_value());
}

}  // namespace
}  // namespace Kestrin
