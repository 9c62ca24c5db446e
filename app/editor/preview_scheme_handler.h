// The "preview" scheme: file previews for the program's web views, and the program resources
// the preview pages load.
//
// preview:///Editor/... and preview:///Vendor/... answer the resource package's entry with the
// MIME type of its extension ("..". steps refused). Any other path is a file of this system,
// percent-decoded as UTF-8 ("/home/u/My%20Files/a.txt"), answered with a generated page:
// - "render=markdown", a Markdown extension and at most 1,048,576 bytes: the rendered page;
// - above 1,048,576 bytes: the large-text page, at most 67,108,864 bytes read and split into
//   blocks within an estimated height of 8,000,000 pixels, titled as the start of the file only
//   when not all of it is shown; "This file is too large to preview." when memory is short;
// - otherwise the code-snippet page, highlighted by the page's script for the extension's
//   language.
// Every page shows the file's text as escaped text, never as markup, and carries a content
// policy that runs no script but the page's own. A missing file or anything failing is "not
// found" (status 404 in the record below; the engine's job fails with UrlNotFound).
//
// Only the program's own loads (no initiator) and the preview pages themselves may ask: a page
// of any other origin is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <memory>

class QIODevice;
class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace Kestrin {

inline constexpr qint64 kPreviewSmallFileLimit = 1048576;
inline constexpr qint64 kPreviewLargeFileReadLimit = 67108864;
inline constexpr qint64 kPreviewLargeTextHeightBudget = 8000000;
inline constexpr char kPreviewContentPlaceholder[] = "KestrinPreviewFileTextPlaceholder";
inline constexpr char kPreviewNotFoundStatus[] = "Kestrin CEF loading error";
inline constexpr char kPreviewNotFoundMimeType[] = "application/cef-loading-error";

// One request's answer, prepared off the UI thread.
class PreviewRequestHandler {
 public:
  explicit PreviewRequestHandler(bool darkTheme = false);
  ~PreviewRequestHandler();

  // Prepares the response for the URL; always true.
  bool ProcessRequest(const QUrl& url);

  int StatusCode() const { return statusCode_; }
  const QString& StatusText() const { return statusText_; }
  const QString& MimeType() const { return mimeType_; }
  // The body's length; 0 without one.
  qint64 ResponseLength() const;
  // The bytes read or skipped; -2 without a body.
  qint64 Read(char* buffer, qint64 count);
  qint64 Skip(qint64 count);
  // The body, taken by the caller; null without one.
  std::unique_ptr<QIODevice> TakeStream();

 private:
  std::unique_ptr<QIODevice> Build(const QString& path);
  std::unique_ptr<QIODevice> MarkdownPage(const QString& path);
  std::unique_ptr<QIODevice> CodeSnippetPage(const QString& path, const QString* content);
  std::unique_ptr<QIODevice> LargeTextPage(const QString& path, qint64 size);

  bool dark_;
  std::unique_ptr<QIODevice> stream_;
  int statusCode_ = 0;
  QString statusText_;
  QString mimeType_;
  QString renderMode_;
};

// The page's text escaped as HTML and split into display blocks ("pre"/"code" elements) that
// fit the height budget; covered is how many characters of the text they hold.
QString SplitIntoEscapedTextBlocks(const QString& text, qint64 heightBudget, qsizetype& covered);

bool IsPreviewRequestInitiator(const QUrl& initiator);

class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

// The handler for "preview" on the profile (the program's one made at start); owned by the
// profile.
void InstallPreviewSchemeHandler(QWebEngineProfile* profile);

}  // namespace Kestrin
