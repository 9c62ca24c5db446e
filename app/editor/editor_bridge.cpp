/*
 * Takes the page's calls in post, which checks the origin, parses the URL and posts an event to
 * one of two receivers picked by host, so a receiver handles it later, from the event loop.
 * Requests the page itself makes to the same hosts are blocked and recorded instead.
 * AttachEditorBridge ties both objects to a page and stores them as dynamic properties, from which
 * the Find functions get them back.
 */
#include "editor/editor_bridge.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>
#include <QCoreApplication>
#include <QWebChannel>
#include <QWebEnginePage>

#include "editor/browser_utils.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

constexpr char kBridgeProperty[] = "kestrinEditorBridge";
constexpr char kInterceptorProperty[] = "kestrinEditorInterceptor";

void WarnBridge(const QString& text) {
  Logger* logger = GetLogger();
  if (logger && logger->IsWarningEnabled()) logger->Warning(text, __FILE__, __LINE__);
}

bool IsBridgeHost(const QByteArray& host) {
  return host == kEditorHost || host == kNoteHost || host == kCommandHost;
}

}  // namespace

// The pointer leads into pairs, so it lasts only until that vector changes. A key with an empty
// value still gives a non-null pointer, so IsPresentFlag counts "bold=" and "bold=0" alike as set.
const QByteArray* FindQueryValue(const QueryPairs& pairs, const char* key) {
  for (const QueryPair& pair : pairs) {
    if (pair.key == key) return &pair.value;
  }
  return nullptr;
}

bool IsPresentFlag(const QueryPairs& pairs, const char* key) {
  return FindQueryValue(pairs, key) != nullptr;
}

bool IsEditorBridgeHost(const QString& host) { return IsBridgeHost(host.toUtf8()); }

// Poco throws on a malformed URL, and bad percent-encoding in the query shows only when the pairs
// are decoded, after host and path are set. The message therefore counts only when this returns
// true.
bool ParsePageMessage(const QString& url, PageMessage& message) {
  try {
    const Poco::URI uri(url.toStdString());
    message.host = QByteArray::fromStdString(uri.getHost());
    message.path = QByteArray::fromStdString(uri.getPath());
    message.pairs.clear();
    for (const auto& [key, value] : uri.getQueryParameters())
      message.pairs.push_back({QByteArray::fromStdString(key), QByteArray::fromStdString(value)});
    return true;
  } catch (const Poco::Exception&) {
    return false;
  }
}

EditorBridge::EditorBridge(QWebEnginePage* page, const QString& appOrigin, QObject* parent)
    : QObject(parent), page_(page), appOrigin_(appOrigin) {}

bool EditorBridge::PageShowsAppOrigin() const {
  return page_ && page_->url().toString().startsWith(appOrigin_, Qt::CaseInsensitive);
}

void EditorBridge::post(const QString& url, const QString& body) {
  if (!PageShowsAppOrigin()) {
    // Counts origin failures only; an unparsable URL or an unknown host returns below without a
    // count or a log line.
    ++dropped_;
    WarnBridge(QStringLiteral("A message of a page outside the program's origin was dropped: %1")
                   .arg(page_ ? page_->url().toString() : QString()));
    return;
  }
  PageMessage message;
  if (!ParsePageMessage(url, message) || !IsBridgeHost(message.host)) return;
  if (message.host == kEditorHost) {
    if (!reportReceiver_) return;
    auto report = std::make_unique<EditorReport>();
    report->path = message.path;
    report->pairs = std::move(message.pairs);
    // postEvent takes ownership of the event, so it must come from new.
    QCoreApplication::postEvent(reportReceiver_, new EditorReportEvent(std::move(report)));
    return;
  }
  if (!requestReceiver_) return;
  auto request = std::make_unique<NoteEditorRequest>();
  request->url = QUrl(url);
  request->host = message.host;
  request->path = message.path;
  request->pairs = std::move(message.pairs);
  request->body = body.toUtf8();
  QCoreApplication::postEvent(requestReceiver_, new NoteEditorRequestEvent(std::move(request)));
}

void EditorRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!IsEditorBridgeHost(info.requestUrl().host())) return;
  info.block(true);
  cancelled_.push_back({info.requestUrl(), info.requestMethod(), IsXhrPostRequest(info)});
}

EditorBridge* AttachEditorBridge(QWebEnginePage* page, const QString& appOrigin) {
  auto* bridge = new EditorBridge(page, appOrigin, page);
  auto* channel = new QWebChannel(page);
  channel->registerObject(QString::fromLatin1(kEditorBridgeObjectName), bridge);
  page->setWebChannel(channel);
  auto* interceptor = new EditorRequestInterceptor(page);
  page->setUrlRequestInterceptor(interceptor);
  page->setProperty(kBridgeProperty, QVariant::fromValue(static_cast<QObject*>(bridge)));
  page->setProperty(kInterceptorProperty, QVariant::fromValue(static_cast<QObject*>(interceptor)));
  return bridge;
}

EditorBridge* FindEditorBridge(QWebEnginePage* page) {
  return page ? qobject_cast<EditorBridge*>(page->property(kBridgeProperty).value<QObject*>())
              : nullptr;
}

EditorRequestInterceptor* FindEditorRequestInterceptor(QWebEnginePage* page) {
  // The interceptor class has no Q_OBJECT, so qobject_cast cannot be used on it. A page without
  // the property yields a null QObject, and the cast keeps it null.
  return page ? dynamic_cast<EditorRequestInterceptor*>(
                    page->property(kInterceptorProperty).value<QObject*>())
              : nullptr;
}

}  // namespace Kestrin
