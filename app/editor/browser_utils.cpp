/*
 * Prepares text for page scripts, tests and splits request data and URLs, and adjusts web engine
 * views and profiles. The three escape functions share EscapeLiteral, and both zoom functions go
 * through StepZoom, so a change there reaches all their callers. The functions that take a view or
 * profile pointer return early on null. An unsupported preference or a wait that runs out ends in
 * Warn.
 */
#include "editor/browser_utils.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cmath>

#include "base/held_input_wait.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

constexpr char kForcedDictionaries[] = "spellcheck.forced_dictionaries";

// With an apostrophe as `quote`, the two characters \' first become \\' and then \\\'. The other
// kind of quote stays as it is, so the result fits only a literal delimited by `quote`.
QString EscapeLiteral(const QString& text, QChar quote) {
  QString escaped = text;
  escaped.replace(u'\\', QStringLiteral("\\\\"));
  escaped.replace(quote, QString(u'\\') + quote);
  escaped.replace(u'\n', QStringLiteral("\\n"));
  escaped.replace(u'\r', QStringLiteral("\\r"));
  escaped.replace(u'\t', QStringLiteral("\\t"));
  return escaped;
}

// Without a logger the text is dropped. The logged position is this line, not the caller's.
void Warn(const QString& text) {
  if (Logger* logger = GetLogger()) logger->Warning(text, __FILE__, __LINE__);
}

// Rounding to whole percent first keeps floating-point error from building up over repeated steps:
// 1.15 * 100 can come out just below 115, and a plain cast would make it 114.
void StepZoom(QWebEngineView* view, int steps) {
  if (!view) return;
  const int percent = static_cast<int>(std::lround(view->zoomFactor() * 100.0));
  view->setZoomFactor((percent + steps * kZoomStepPercent) / 100.0);
}

}  // namespace

QString BoolToScript(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool IsTrueText(const QByteArray& text) { return text == "true"; }

QString EscapeForScript(const QString& text) { return EscapeLiteral(text, u'\''); }

// The replacement comes last so that the backslash of \x3C is not doubled; the script engine then
// reads it back as "<".
QString EscapeForScriptHtml(const QString& text) {
  return EscapeForScript(text).replace(u'<', QStringLiteral("\\x3C"));
}

QString EscapeJavaScriptString(const QString& text) { return EscapeLiteral(text, u'"'); }

void ShowDevToolsWindow(QWebEnginePage& page, std::unique_ptr<QWebEngineView>& window) {
  if (!window) {
    window = std::make_unique<QWebEngineView>();
    // `window` owns the view, so Qt must not delete it on close. Closing just hides it, and the
    // next call shows the same one.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QStringLiteral("Developer Tools"));
    window->resize(900, 600);
  }
  if (page.devToolsPage() != window->page()) page.setDevToolsPage(window->page());
  window->show();
  window->raise();
}

bool IsXhrPostRequest(QWebEngineUrlRequestInfo::ResourceType type, const QByteArray& method) {
  return type == QWebEngineUrlRequestInfo::ResourceTypeXhr &&
         method.compare("POST", Qt::CaseInsensitive) == 0;
}

bool IsXhrPostRequest(const QWebEngineUrlRequestInfo& info) {
  return IsXhrPostRequest(info.resourceType(), info.requestMethod());
}

QByteArray PostDataToString(const QList<QByteArray>& elements) {
  QByteArray joined;
  for (const QByteArray& element : elements) joined += element;
  return joined;
}

// Text without a scheme, such as "font/a", can be a valid relative URL for QUrl, yet it gives
// empty parts here too.
UrlParts ParseUrlParts(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) return {};
  UrlParts parts;
  parts.whole = url.toString(QUrl::FullyEncoded);
  parts.scheme = url.scheme();
  parts.userName = url.userName();
  parts.password = url.password();
  parts.host = url.host();
  parts.port = url.port() < 0 ? QString() : QString::number(url.port());
  if (!parts.host.isEmpty()) {
    parts.origin = parts.scheme + QStringLiteral("://") + parts.host;
    if (!parts.port.isEmpty()) parts.origin += u':' + parts.port;
    parts.origin += u'/';
  }
  parts.path = url.path();
  parts.query = url.query();
  parts.fragment = url.fragment();
  return parts;
}

void SetChromiumStringListPreference(QWebEngineProfile* profile, const QString& name,
                                     const QStringList& values) {
  if (!profile) return;
  if (name == QLatin1String(kForcedDictionaries)) {
    profile->setSpellCheckLanguages(values);
    profile->setSpellCheckEnabled(!values.isEmpty());
    return;
  }
  Warn(QStringLiteral("The browser preference \"%1\" is not supported").arg(name));
}

bool WaitForChromiumInitialized(QWebEngineView* view, int timeoutMs) {
  if (view == nullptr) return false;
  // Events run during the wait, so the view has to outlive it.
  if (WaitHoldingInput([view] { return view->page() != nullptr; }, timeoutMs)) return true;
  Warn(QStringLiteral("The browser did not start in time"));
  return false;
}

void ZoomInBrowser(QWebEngineView* view) { StepZoom(view, 1); }
void ZoomOutBrowser(QWebEngineView* view) { StepZoom(view, -1); }

}  // namespace Kestrin
