// Small helpers around the embedded browser: values written into script statements, the page's
// requests, URL parts, profile preferences, zoom and start-up. They hold no state and do not
// throw on bad input.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWebEngineUrlRequestInfo>
#include <memory>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace Kestrin {

QString BoolToScript(bool value);
// Only the exact text "true".
bool IsTrueText(const QByteArray& text);
// For a single-quoted script literal, in this order: backslash, apostrophe, line feed, carriage
// return, tab. Nothing else changes: the backslash goes first so the later steps' backslashes
// are not doubled.
QString EscapeForScript(const QString& text);
// EscapeForScript, then every "<" as "\x3C", so that the literal can stand in a script block.
QString EscapeForScriptHtml(const QString& text);
// The same five steps for a double-quoted literal.
QString EscapeJavaScriptString(const QString& text);

// The engine's developer tools for the page, in a window of their own that `window` keeps, made
// on first use and tied to the page again when it is another; shown and raised.
void ShowDevToolsWindow(QWebEnginePage& page, std::unique_ptr<QWebEngineView>& window);

// An XMLHttpRequest whose method is POST in any letter case.
bool IsXhrPostRequest(QWebEngineUrlRequestInfo::ResourceType type, const QByteArray& method);
bool IsXhrPostRequest(const QWebEngineUrlRequestInfo& info);
// The elements of a request's body joined in order as UTF-8 bytes; none gives the empty text.
QByteArray PostDataToString(const QList<QByteArray>& elements);

struct UrlParts {
  QString whole;
  QString scheme;
  QString userName;
  QString password;
  QString host;
  QString port;
  QString origin;
  QString path;
  QString query;
  QString fragment;
};
// Every part empty when the URL does not parse.
UrlParts ParseUrlParts(const QString& url);

// The engine's preferences that the profile offers: "spellcheck.forced_dictionaries" sets the
// spell-check languages (and checking on when there are any). Others are logged and ignored.
void SetChromiumStringListPreference(QWebEngineProfile* profile, const QString& name,
                                     const QStringList& values);

inline constexpr int kBrowserInitializeTimeoutMs = 30000;
// The view creates its page at once; this waits, handling events, until the view has a page,
// at most timeoutMs. False, logged, when it has none by then.
bool WaitForChromiumInitialized(QWebEngineView* view, int timeoutMs = kBrowserInitializeTimeoutMs);

inline constexpr int kZoomStepPercent = 10;
// The browser's zoom in whole percent, plus or minus one step.
void ZoomInBrowser(QWebEngineView* view);
void ZoomOutBrowser(QWebEngineView* view);

}  // namespace Kestrin
