// The handler of the program's own origin, "kestrin://app/": the note editor page, its scripts,
// style sheets and fonts, the notebook's pictures and the page's small data requests.
//
// Only the program reads its origin: a request must come from a page of "kestrin://app" (or be a
// load the program starts), use GET, name the host "app" and keep its path inside the package;
// anything else is refused before any rule is asked.
//
// What needs no notebook and no settings is answered at once, inside requestStarted: the
// registered start page, the package's static files and the skin style sheet, the empty page.
// The rest (the editor content style sheet, link hints, title suggestions, resource bytes) goes
// to the request rules that the open notebooks give the handler, in a queued call on the UI
// thread; a request the engine dropped meanwhile gets no answer. Without rules those requests
// find nothing.
//
// The page address contract. The editor page is
//   kestrin://app/?session-id=<S>&note-id=<N>&initial-content-stream-id=<K>&random=<R>
// with the keys in that order: S the decimal id of the core session whose notebook the page
// shows, N the note's id, K the key under which the page's HTML was put into the application's
// stream holder before the load (taken out by the first request, so a reload gets an empty
// page), R a number from 0 to 63999 that makes each address new. A page made ahead has
// "made-ahead=1" in place of N; the one started with the program, before any notebook is open,
// has no S either, until its frame gives it its session. Every request of the page
// names its notebook by "session-id": the handler reads it from the request's Referer header
// when the engine sends one and the Referer's query has it, else from the request's own query.
// The engine sends no Referer to this scheme's handler, so the page adds "session-id=<S>" to
// the requests below and to the addresses of the note's pictures.
//   <resource id>.<extension>?session-id=<S>          the resource's bytes
//   Vendor/.../ui/oxide/content.min.css?session-id=<S> the editor content style sheet of the
//                                                      notebook (directory caseless, name exact)
//   autocomplete-links.json?session-id=<S>&pattern=<P> up to 10 titles starting with P, as
//                                                      [{"text":...,"value":<app link>},...]
//   html-link-hint?link=<L>                            the tooltip HTML of the link L (no POST
//                                                      body reaches a handler of this engine)
// A file name without extension is served as "text/html; charset=utf-8", any other with the type
// of its extension; a request no rule answers, or one whose rule raised, fails with "not found".
#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <cstdint>
#include <functional>

#include "base/resource_loader.h"

class QWebEngineUrlRequestJob;

namespace Kestrin {

class ProgramRegistry;

inline constexpr char kSessionIdParameter[] = "session-id";
inline constexpr char kNoteIdParameter[] = "note-id";
inline constexpr char kInitialContentStreamIdParameter[] = "initial-content-stream-id";
inline constexpr char kRandomParameter[] = "random";
inline constexpr char kPatternParameter[] = "pattern";
inline constexpr char kLinkParameter[] = "link";

// A request's path as the rules compare it: the decoded URL path, its directory (with its
// final "/", without the leading one), the file name after the last "/" and that name's
// extension without its dot.
struct AppRequestPath {
  QString path;
  QString directory;
  QString fileName;
  QString extension;
};
AppRequestPath SplitAppRequestPath(const QUrl& url);

// Extension exactly "js", "css", "woff", "ttf" or "map", or the name exactly "anchor.gif",
// "kx-todo.svg" or "kx-todo-checked.svg".
bool IsStaticAppResource(const AppRequestPath& path);
// The name exactly "content.min.css" in a directory ending with "/ui/oxide/" in any case.
bool IsEditorContentCss(const AppRequestPath& path);
bool CanAnswerAppRequestAtOnce(const AppRequestPath& path);

// What the rules see of a request.
struct AppRequest {
  QUrl url;
  AppRequestPath path;
  // See the contract above; 0 when there is none or it is no number.
  uint32_t sessionId = 0;
};

// The rules that need the open notebooks or the settings, answered on the UI thread.
class AppRequestRules {
 public:
  virtual ~AppRequestRules() = default;
  // The body; null when no rule gives one. May raise: the request then fails.
  virtual MemoryStreamPtr OpenBody(const AppRequest& request) = 0;
};

// The rules in force when a request is answered; null (or an empty lookup) answers no rule.
using AppRequestRulesLookup = std::function<AppRequestRules*()>;

// What the open notebooks' layer adds to the program's registry; the last one set is taken.
struct AppRequestRulesSource {
  AppRequestRulesLookup rules;
};
AppRequestRulesLookup AppRequestRulesOf(const ProgramRegistry& registry);

class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  explicit AppSchemeHandler(AppRequestRulesLookup rules = {}, QObject* parent = nullptr);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  AppRequestRulesLookup rules_;
};

}  // namespace Kestrin
