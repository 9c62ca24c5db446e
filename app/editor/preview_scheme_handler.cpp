/*
 * Answers "preview" URLs with program resources or with pages generated from files. A request is
 * checked on arrival, then a pool thread runs a PreviewRequestHandler, and the finished body is
 * posted back to the application's thread, where the engine's job replies. Within the handler,
 * Build picks the resource, Markdown, code-snippet or large-text route from the path, the render
 * mode and the file size. The page routes fill a template first and put the file's content in
 * last, so that nothing in the content is taken for a template marker. Whatever yields no body or
 * throws ends as status 404.
 */
#include "editor/preview_scheme_handler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QThreadPool>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>

#include "api/string.h"
#include "api/text_conversions.h"
#include "base/code_snippet_languages.h"
#include "base/file_utils.h"
#include "base/program_resources.h"
#include "base/ui_texts.h"
#include "editor/rich_text_io.h"
#include "interop/core_strings.h"
#include "interop/inert_html.h"
#include "logging/logger.h"
#include "widgets/browser_resources.h"

namespace Kestrin {
namespace {

const QString kScheme = QStringLiteral("preview");
const QString kMarkdownTemplate = QStringLiteral("Editor/preview-markdown.html");
const QString kCodeSnippetTemplate = QStringLiteral("Editor/preview-code-snippet.html");
const QString kLargeTextTemplate = QStringLiteral("Editor/preview-large-text.html");
// The page's script nonce stands here in the templates.
const QString kNonceToken = QStringLiteral("KestrinPreviewNonce");
// Written without the dot, as QFileInfo::suffix gives them, and compared without regard to case.
const QStringList kMarkdownExtensions{"md", "markdown", "mkd", "mkdn", "mdown"};
// The estimated height of one line of the large-text page, and the lines a block holds.
constexpr qint64 kLineHeight = 16;
// A full block is 2000 * 16 = 32,000 pixels high by the estimate.
constexpr qsizetype kLinesPerBlock = 2000;

void LogError(const QString& text, int line) {
  Logger* logger = GetLogger();
  if (logger && logger->IsErrorEnabled()) logger->Error(text, __FILE__, line);
}

// The limit counts bytes, not characters, and holds even when the file has grown since its size
// was taken.
QString ReadText(const QString& path, qint64 limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return DecodePlainText(file.read(limit));
}

QString Nonce() {
  // 16 bytes are exactly the four 32-bit values filled in below; change both numbers together.
  // Base64 without its padding makes 22 characters of them.
  QByteArray bytes(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
  return QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals));
}

// Cuts the page at the first placeholder and joins the content in between. The content itself is
// not searched or formatted, so a file that contains "%1" or the placeholder text is shown as it
// is. Returns null when the template has no placeholder.
std::unique_ptr<QIODevice> Page(const QString& formatted, const QString& content) {
  const qsizetype at = formatted.indexOf(QLatin1String(kPreviewContentPlaceholder));
  if (at < 0) return nullptr;
  auto buffer = std::make_unique<QBuffer>();
  QByteArray bytes = formatted.left(at).toUtf8();
  bytes += content.toUtf8();
  bytes += formatted.mid(at + qsizetype(std::strlen(kPreviewContentPlaceholder))).toUtf8();
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

QString Template(const QString& name) {
  // Nonce is evaluated once per call, so all places in one page get the same value, while the next
  // page gets a new one.
  return GetResourceText(name).replace(kNonceToken, Nonce());
}

}  // namespace

// Counts source lines, not wrapped ones. With "a<b\n" ten times and a budget of 64, four lines of
// 16 fit: one block comes out and covered is 16. The full budget of 8,000,000 holds 500,000 lines,
// in 250 blocks.
QString SplitIntoEscapedTextBlocks(const QString& text, qint64 heightBudget, qsizetype& covered) {
  QString out;
  covered = 0;
  qint64 height = 0;
  qsizetype at = 0;
  // The height is tested before a line is added, so the total stays within the budget; one below
  // 16 gives no block at all. Since the outer test matches the inner one, the inner loop takes at
  // least one line and the outer loop advances.
  while (at < text.size() && height + kLineHeight <= heightBudget) {
    qsizetype end = at;
    qsizetype lines = 0;
    while (end < text.size() && lines < kLinesPerBlock && height + kLineHeight <= heightBudget) {
      const qsizetype newline = text.indexOf(QLatin1Char('\n'), end);
      // The newline stays with its line, and a last line without one runs to the end of the text,
      // so the blocks together leave no character out.
      end = newline < 0 ? text.size() : newline + 1;
      ++lines;
      height += kLineHeight;
    }
    out += QStringLiteral("<pre><code>") + text.mid(at, end - at).toHtmlEscaped() +
           QStringLiteral("</code></pre>\n");
    at = end;
  }
  // Counts characters of the text before escaping, so that the caller can compare it with
  // text.size().
  covered = at;
  return out;
}

PreviewRequestHandler::PreviewRequestHandler(bool darkTheme) : dark_(darkTheme) {}
PreviewRequestHandler::~PreviewRequestHandler() = default;

bool PreviewRequestHandler::ProcessRequest(const QUrl& url) {
  // Set before Build, which reads it to choose the page.
  renderMode_ = QUrlQuery(url).queryItemValue(QStringLiteral("render"), QUrl::FullyDecoded);
  try {
    QString path = url.path(QUrl::FullyDecoded);
    stream_ = Build(path);
    if (stream_) {
      statusCode_ = 200;
      statusText_ = QStringLiteral("OK");
      // Build leaves the type empty for a resource whose extension says nothing definite.
      if (mimeType_.isEmpty()) mimeType_ = QStringLiteral("text/html");
      stream_->seek(0);
      return true;
    }
  } catch (...) {
    // The handler runs on a pool thread, which an exception must not leave. Dropping the stream
    // keeps a body from accompanying the 404 below.
    LogCurrentException("Answering a preview request failed", "PreviewSchemeHandler", __LINE__);
    stream_.reset();
  }
  // Reached after an exception and after a null result alike; a type that Build had already set is
  // overwritten.
  statusCode_ = 404;
  statusText_ = QString::fromLatin1(kPreviewNotFoundStatus);
  mimeType_ = QString::fromLatin1(kPreviewNotFoundMimeType);
  return true;
}

std::unique_ptr<QIODevice> PreviewRequestHandler::Build(const QString& path) {
  QString relative = path;
  while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
  // A path with one of these prefixes is answered from the resources or not at all; it does not
  // fall through to the file system. "/Editor/prism.css" becomes "Editor/prism.css" here.
  if (relative.startsWith(QLatin1String("Editor/"), Qt::CaseInsensitive) ||
      relative.startsWith(QLatin1String("Vendor/"), Qt::CaseInsensitive)) {
    const ResourcePath resource(relative);
    if (!resource.IsValid() || !resource.IsContained()) return nullptr;
    MemoryStreamPtr stream = GetResourceStream(relative);
    // An empty entry counts as missing.
    if (!stream || stream->size() == 0) return nullptr;
    mimeType_ = QMimeDatabase().mimeTypeForFile(relative, QMimeDatabase::MatchExtension).name();
    if (mimeType_ == QLatin1String("application/octet-stream")) mimeType_.clear();
    return stream;
  }
  // Uses the path as given, not the stripped one, since a file must be named absolutely.
  // Directories fail the second test.
  const QFileInfo info(path);
  if (!info.isAbsolute() || !info.isFile()) return nullptr;
  mimeType_ = QStringLiteral("text/html");
  if (renderMode_ == QLatin1String("markdown") &&
      kMarkdownExtensions.contains(info.suffix(), Qt::CaseInsensitive) &&
      info.size() <= kPreviewSmallFileLimit)
    return MarkdownPage(path);
  // A Markdown file above the limit arrives here too and is shown as large text. Exactly 1,048,576
  // bytes still counts as small.
  if (info.size() > kPreviewSmallFileLimit) return LargeTextPage(path, info.size());
  return CodeSnippetPage(path, nullptr);
}

std::unique_ptr<QIODevice> PreviewRequestHandler::MarkdownPage(const QString& path) {
  const QString markdown = ReadText(path, kPreviewSmallFileLimit);
  const CoreStringPtr html(ConvertMarkdownToHtml(*ToCoreString(markdown)));
  // The placeholder is passed through arg so that it lands in the page, where Page finds it; the
  // file's own text stays out of arg.
  const QString formatted =
      Template(kMarkdownTemplate)
          .arg(dark_ ? QStringLiteral("prism-dark.css") : QStringLiteral("prism.css"),
               QLatin1String(kPreviewContentPlaceholder));
  // Raw HTML in the file passes the Markdown converter: the page shows it inert.
  return Page(formatted, MakeHtmlInert(ToUnicodeString(html.get())));
}

// A given content replaces the file's text, which LargeTextPage uses to show its message. The
// language still follows the path.
std::unique_ptr<QIODevice> PreviewRequestHandler::CodeSnippetPage(const QString& path,
                                                                  const QString* content) {
  const QString language = CodeSnippetLanguageByName(QFileInfo(path).suffix());
  const QString text = content ? *content : ReadText(path, kPreviewSmallFileLimit);
  const QString formatted =
      Template(kCodeSnippetTemplate)
          .arg(dark_ ? QStringLiteral("prism-dark.css") : QStringLiteral("prism.css"), language,
               language, QLatin1String(kPreviewContentPlaceholder),
               CodeSnippetLanguageDisplayName(language).toHtmlEscaped());
  return Page(formatted, text.toHtmlEscaped());
}

std::unique_ptr<QIODevice> PreviewRequestHandler::LargeTextPage(const QString& path, qint64 size) {
  const bool cut = size > kPreviewLargeFileReadLimit;
  const qint64 read = std::min(size, kPreviewLargeFileReadLimit);
  const QString tooLarge = LoadResString(Reconst::PreviewFileTooLarge);
  // The text, its UTF-16 copy and the page: room for several times the bytes.
  if (!IsEnoughMemoryAvailable(uint64_t(read) * 4)) return CodeSnippetPage(path, &tooLarge);
  const QString text = ReadText(path, read);
  qsizetype covered = 0;
  const QString blocks = SplitIntoEscapedTextBlocks(text, kPreviewLargeTextHeightBudget, covered);
  const QString name =
      CodeSnippetLanguageDisplayName(CodeSnippetLanguageByName(QFileInfo(path).suffix()));
  QString title = name;
  // Two things can shorten the text: the read limit in bytes and the height budget in lines. A
  // file of 2,000,000 bytes with one character per line is read whole, yet only 500,000 of its
  // 1,000,000 lines are shown.
  if (cut || covered < text.size())
    title = LoadResString(Reconst::PreviewStartOfFileOnly).replace(QStringLiteral("%s"), name);
  const QString formatted =
      Template(kLargeTextTemplate)
          .arg(dark_ ? QStringLiteral("prism-dark.css") : QStringLiteral("prism.css"),
               QLatin1String(kPreviewContentPlaceholder), title.toHtmlEscaped());
  std::unique_ptr<QIODevice> page = Page(formatted, blocks);
  return page ? std::move(page) : CodeSnippetPage(path, &tooLarge);
}

qint64 PreviewRequestHandler::ResponseLength() const { return stream_ ? stream_->size() : 0; }

qint64 PreviewRequestHandler::Read(char* buffer, qint64 count) {
  if (!stream_) return -2;
  return stream_->read(buffer, count);
}

qint64 PreviewRequestHandler::Skip(qint64 count) {
  if (!stream_) return -2;
  stream_->seek(std::min(stream_->size(), stream_->pos() + count));
  return count;
}

// Leaves stream_ null, so ResponseLength gives 0 and Read gives -2 afterwards.
std::unique_ptr<QIODevice> PreviewRequestHandler::TakeStream() { return std::move(stream_); }

bool IsPreviewRequestInitiator(const QUrl& initiator) {
  if (initiator.isEmpty()) return true;
  return initiator.scheme() == kScheme;
}

void PreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  // Both checks come before any file is touched.
  if (!IsPreviewRequestInitiator(job->initiator()) || job->requestMethod() != "GET") {
    LogError(QStringLiteral("Refused a preview request from ") + job->initiator().toString(),
             __LINE__);
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // Files are read and pages built off the UI thread; the job answers back on it, unless the
  // engine dropped it meanwhile.
  QPointer<QWebEngineUrlRequestJob> guarded(job);
  // The URL and the theme are taken here, so that the pool thread has no need to touch the job.
  const QUrl url = job->requestUrl();
  const bool dark = GetNoteEditorCssFile() == QLatin1String("prism-dark.css");
  QObject* context = QCoreApplication::instance();
  QThreadPool::globalInstance()->start([guarded, url, dark, context] {
    // Shared ownership keeps the handler alive after this task ends, until the queued reply has
    // used it.
    auto handler = std::make_shared<PreviewRequestHandler>(dark);
    handler->ProcessRequest(url);
    QMetaObject::invokeMethod(
        context,
        [guarded, handler] {
          // Tested on the application's thread, right before use, since the job may have been
          // deleted while the page was built.
          if (!guarded) return;
          if (handler->StatusCode() != 200) {
            guarded->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
          }
          QIODevice* body = handler->TakeStream().release();
          // reply does not take ownership of the device, so the job becomes its parent: the body
          // lives as long as the job reads it and is deleted with it.
          body->setParent(guarded.data());
          guarded->reply(handler->MimeType().toUtf8(), body);
        },
        Qt::QueuedConnection);
  });
}

void InstallPreviewSchemeHandler(QWebEngineProfile* profile) {
  // A repeated call keeps the handler that is already installed.
  if (!profile || profile->urlSchemeHandler(kScheme.toLatin1())) return;
  profile->installUrlSchemeHandler(kScheme.toLatin1(), new PreviewSchemeHandler(profile));
}

}  // namespace Kestrin
