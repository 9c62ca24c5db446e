/*
 * Answers the requests for the program's own pages. requestStarted checks origin, method, host and
 * path in turn, then either replies at once or queues a call that asks the rules. Both ways end in
 * Reply, where a null body means "not found" and an open but empty one is a valid page. The split
 * path decides the way, so the matching functions and the rules work on the same decoded parts. A
 * queued answer watches its job through a guard, because the engine may destroy the job in
 * between.
 */
#include "startup/app_scheme_handler.h"

#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <array>

#include "base/fixed_names.h"
#include "base/program_registry.h"
#include "base/program_resources.h"
#include "base/url_utils.h"
#include "interop/inert_html.h"
#include "logging/logger.h"
#include "startup/app.h"
#include "startup/engine_set_up.h"
#include "startup/stream_holder.h"
#include "widgets/browser_resources.h"

namespace Kestrin {
namespace {

// Compared exactly, so "note.js" is static while "note.JS" goes to the rules.
constexpr std::array<QStringView, 5> kStaticExtensions = {u"js", u"css", u"woff", u"ttf", u"map"};
constexpr std::array<QStringView, 3> kStaticNames = {u"anchor.gif", u"kx-todo.svg",
                                                     u"kx-todo-checked.svg"};
constexpr QStringView kEditorContentCssName = u"content.min.css";
constexpr QStringView kEditorContentCssFolder = u"/ui/oxide/";
constexpr QStringView kSkinCssName = u"skin.min.css";

// The caller passes its own line, because __LINE__ in here would name this function for each
// message.
void LogError(const QString& text, int line) {
  Logger* logger = GetLogger();
  if (logger && logger->IsErrorEnabled()) logger->Error(text, __FILE__, line);
}

uint32_t SessionIdOf(const QString& url) {
  bool ok = false;
  // Text that is no number, is negative or exceeds 32 bits fails to convert and gives 0, the value
  // for no session; 4294967296 is the first that is too large.
  const uint32_t id = GetUrlQueryParameter(url, kSessionIdParameter).toUInt(&ok);
  return ok ? id : 0;
}

// The Referer's when it has one, else the request's own.
uint32_t RequestSessionId(const QWebEngineUrlRequestJob& job) {
  const QByteArray referrer = job.requestHeaders().value(QByteArrayLiteral("Referer"));
  if (!referrer.isEmpty()) {
    const QString url = QString::fromUtf8(referrer);
    // A Referer that has the parameter decides even when its value is no number: the result is
    // then 0 and the request's own query is not consulted.
    if (!GetUrlQueryParameter(url, kSessionIdParameter).isEmpty()) return SessionIdOf(url);
  }
  return SessionIdOf(job.requestUrl().toString(QUrl::FullyEncoded));
}

MemoryStreamPtr EmptyPage() {
  auto page = std::make_unique<QBuffer>();
  // The buffer must be open although it holds nothing: a null body would make Reply fail the
  // request.
  page->open(QIODevice::ReadOnly);
  return page;
}

// The registered start page, the skin style sheet, a static file of the package, the empty page.
StreamPtr OpenAtOnceBody(const QUrl& url, const AppRequestPath& path) {
  // The name is empty for the bare origin and for a path that ends with a slash.
  if (path.fileName.isEmpty()) {
    const QString key =
        GetUrlQueryParameter(url.toString(QUrl::FullyEncoded), kInitialContentStreamIdParameter);
    StreamHolder* holder = theApp ? theApp->GetStreamHolder() : nullptr;
    // TryTake hands over the stream itself, so a second request with the same key finds nothing
    // and gets the empty page.
    StreamPtr registered = holder && !key.isEmpty() ? holder->TryTake(key) : nullptr;
    if (!registered) return EmptyPage();
    if (!registered->isOpen()) registered->open(QIODevice::ReadOnly);
    return registered;
  }
  // This must come before the package lookup: the name ends in "css" and would otherwise be read
  // as a plain file.
  if (path.fileName == kSkinCssName) return BuildEditorSkinCss(path.path);
  MemoryStreamPtr file = GetResourceStream(path.path);
  // An empty package file counts as not found, unlike the empty page above.
  if (!file || file->size() == 0) return nullptr;
  return file;
}

// Takes over the body and finishes the job exactly once, with fail or with reply. The type comes
// from the file name alone, never from the content.
void Reply(QWebEngineUrlRequestJob* job, const AppRequestPath& path, StreamPtr body) {
  if (!body) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  const QString type =
      path.extension.isEmpty()
          ? QStringLiteral("text/html;charset=utf-8")
          : QMimeDatabase().mimeTypeForFile(path.fileName, QMimeDatabase::MatchExtension).name();
  // A body may arrive with its position at the end after being filled; a sequential device cannot
  // seek and is sent from where it stands.
  if (!body->isSequential()) body->seek(0);
  // The job reads the body after this returns and frees it with itself.
  QIODevice* device = body.release();
  device->setParent(job);
  job->reply(type.toLatin1(), device);
}

// A notebook's HTML reaches a page only made inert: the note the editor page loads, and any
// other its rules answer.
MemoryStreamPtr MadeInert(const AppRequestPath& path, MemoryStreamPtr body) {
  // Null passes through, so a request without an answer still ends as "not found".
  if (!body || path.extension.compare(u"html", Qt::CaseInsensitive) != 0) return body;
  auto inert = std::make_unique<QBuffer>();
  inert->setData(MakeHtmlInert(body->data()));
  inert->open(QIODevice::ReadOnly);
  return inert;
}

}  // namespace

AppRequestPath SplitAppRequestPath(const QUrl& url) {
  AppRequestPath parts;
  // Decoding comes before splitting, so an encoded slash or backslash separates folders like a
  // plain one. mid(1) drops the leading slash: "/Editor/my%20file.woff" becomes "Editor/my
  // file.woff".
  parts.path = url.path(QUrl::FullyDecoded).mid(1);
  parts.path.replace(u'\\', u'/');
  // Without a slash the index is -1, which leaves the directory empty and makes the whole path the
  // file name.
  const qsizetype slash = parts.path.lastIndexOf(u'/');
  parts.directory = parts.path.left(slash + 1);
  parts.fileName = parts.path.mid(slash + 1);
  // The last dot counts: "content.min.css" has the extension "css".
  const qsizetype dot = parts.fileName.lastIndexOf(u'.');
  if (dot >= 0) parts.extension = parts.fileName.mid(dot + 1);
  return parts;
}

bool IsStaticAppResource(const AppRequestPath& path) {
  for (QStringView extension : kStaticExtensions) {
    if (path.extension == extension) return true;
  }
  for (QStringView name : kStaticNames) {
    if (path.fileName == name) return true;
  }
  return false;
}

bool IsEditorContentCss(const AppRequestPath& path) {
  // The added slash lets a directory "ui/oxide/" at the root match as well, while "ui/oxide-dark/"
  // does not.
  return path.fileName == kEditorContentCssName &&
         ("/" + path.directory).endsWith(kEditorContentCssFolder, Qt::CaseInsensitive);
}

bool CanAnswerAppRequestAtOnce(const AppRequestPath& path) {
  // The content style sheet has a static extension but depends on the notebook, so it is excluded
  // here and left to the rules.
  return path.fileName.isEmpty() || (IsStaticAppResource(path) && !IsEditorContentCss(path));
}

AppRequestRulesLookup AppRequestRulesOf(const ProgramRegistry& registry) {
  AppRequestRulesLookup rules;
  // When nothing was added, the lookup stays empty and the queued call finds no rules.
  for (const AppRequestRulesSource& added : registry.Items<AppRequestRulesSource>())
    TakeWhereSet(rules, added.rules);
  return rules;
}

AppSchemeHandler::AppSchemeHandler(AppRequestRulesLookup rules, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), rules_(std::move(rules)) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  if (!IsAppRequestInitiator(job->initiator())) {
    LogError(QStringLiteral("Refused a request for the program's pages from ") +
                 job->initiator().toString(),
             __LINE__);
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  if (job->requestMethod() != "GET" || url.host() != AppUrlHost) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const AppRequestPath path = SplitAppRequestPath(url);
  // The check sees the decoded path with slashes unified, the same text that the lookups use
  // later. An empty path is the start page and needs no check.
  if (!path.path.isEmpty() && !ResourcePath(path.path).IsContained()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  if (CanAnswerAppRequestAtOnce(path)) {
    Reply(job, path, OpenAtOnceBody(url, path));
    return;
  }
  // Copied now, Referer included, because the job may be gone when the queued call runs.
  const AppRequest request{url, path, RequestSessionId(*job)};
  // The engine destroys the job of a request it drops; such a job gets no answer.
  QMetaObject::invokeMethod(
      this,
      [this, guard = QPointer<QWebEngineUrlRequestJob>(job), request] {
        // The first of two tests: a dropped request does not reach the rules at all.
        if (!guard) return;
        MemoryStreamPtr body;
        try {
          // The handler is the call's context: the call never outlives it.
          if (AppRequestRules* rules = rules_ ? rules_() : nullptr)
            body = MadeInert(request.path, rules->OpenBody(request));
        } catch (...) {
          LogCurrentException("Answering an app scheme request failed", __FILE__, __LINE__);
          // An exception must not leave through the event loop; with the body cleared, Reply fails
          // the job.
          body.reset();
        }
        // Tested again, since the job can also be destroyed while the rules work.
        if (guard) Reply(guard, request.path, std::move(body));
      },
      Qt::QueuedConnection);
}

}  // namespace Kestrin
