/*
 * Runs the browser side of a note editor pane and decides where its page may navigate. At most one
 * page is made ahead, kept in a file-wide slot and loading with no view. A new pane view takes it
 * if profile and origin match, or else makes its own, and holds back statements while a taken page
 * still loads. The view filters the events of the browser and its focus proxy: focus changes and
 * side buttons become listener calls, while key presses and button releases are recorded in the
 * page. The page spends that record to tell a user's link from a script's.
 */
#include "editor/note_editor_pane_view.h"

#include <QApplication>
#include <QChildEvent>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cmath>

#include "editor/browser_utils.h"
#include "editor/editor_bridge.h"
#include "editor/editor_page.h"
#include "logging/logger.h"

namespace Kestrin {
namespace {

// The logged position is this helper's, so the text alone has to tell what happened.
void WarnView(const QString& text) {
  Logger* logger = GetLogger();
  if (logger && logger->IsWarningEnabled()) logger->Warning(text, __FILE__, __LINE__);
}

// The key of the page started without a notebook; no key of start values is a single character.
constexpr char kWithoutSessionKey[] = "-";

// The page made ahead for the next pane view: frames other than the first take it, its render
// process and the editor engine's start already behind it.
struct NextPage {
  // Turns null by itself when the page is deleted, while the fields below keep their old values;
  // they mean something only after a test of this pointer.
  QPointer<NoteEditorPage> page;
  QWebEngineProfile* profile = nullptr;
  QString appOrigin;
  QString key;
  bool ready = false;
};
NextPage nextPage;

void DropNextPage() {
  delete nextPage.page.data();
  nextPage = NextPage();
}

// The page made ahead on the profile and origin, now the caller's; null when there is none.
NoteEditorPage* TakeNextPage(QWebEngineProfile* profile, const QString& appOrigin, QString& key,
                             bool& ready) {
  // A page that doesn't match stays in the slot, and key and ready are left as the caller set
  // them.
  if (!nextPage.page || nextPage.profile != profile || nextPage.appOrigin != appOrigin)
    return nullptr;
  NoteEditorPage* page = nextPage.page;
  key = nextPage.key;
  ready = nextPage.ready;
  // Emptying the slot is what hands the page over: the handlers set in StartNextPage compare
  // against it, and so no longer mark or delete a page that a view owns.
  nextPage = NextPage();
  return page;
}

// Makes the page ahead, in place of any other, and starts loading url into it. A failed load
// drops it unless keepWhenLoadFails.
void StartNextPage(QWebEngineProfile* profile, const QString& appOrigin, const QString& key,
                   const QUrl& url, bool keepWhenLoadFails) {
  DropNextPage();
  // Without a parent the page belongs to the slot, until a view takes it or DropNextPage deletes
  // it.
  nextPage.page = new NoteEditorPage(profile, appOrigin, nullptr);
  nextPage.profile = profile;
  nextPage.appOrigin = appOrigin;
  nextPage.key = key;
  NoteEditorPage* page = nextPage.page;
  // Both stop mattering once a view took the page.
  QObject::connect(page, &QWebEnginePage::loadFinished, page, [page, keepWhenLoadFails](bool ok) {
    if (nextPage.page != page) return;
    if (ok || keepWhenLoadFails)
      nextPage.ready = true;
    else
      page->deleteLater();
  });
  // The page is sending this signal, so it is deleted later and not here; the slot's pointer
  // clears itself then.
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page, [page] {
    if (nextPage.page == page) page->deleteLater();
  });
  // Without a view the engine would treat it as a page in the background and slow its timers.
  page->setVisible(true);
  page->load(url);
}

}  // namespace

bool HasNextEditorPage() { return !nextPage.page.isNull(); }
bool IsNextEditorPageReady() { return nextPage.page && nextPage.ready; }

void ReleaseNextEditorPage() { DropNextPage(); }

void StartFirstEditorPage(QWebEngineProfile* profile, const QString& appOrigin, const QUrl& url) {
  if (profile == nullptr || nextPage.page) return;
  if (url.isEmpty()) {
    // The empty key makes TakePreparedPage answer None, so the view that takes this page still
    // loads a start page. Even a failed load has started the render process, which is why the page
    // is kept then.
    StartNextPage(profile, appOrigin, QString(), QUrl(appOrigin), true);
    return;
  }
  StartNextPage(profile, appOrigin, QString::fromLatin1(kWithoutSessionKey), url, false);
}

NoteEditorPage::NoteEditorPage(QWebEngineProfile* profile, const QString& appOrigin,
                               QObject* parent)
    : QWebEnginePage(profile, parent), appOrigin_(appOrigin) {
  // A load must not pull the keyboard focus into the editor while the user works elsewhere.
  settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  bridge_ = AttachEditorBridge(this, appOrigin_);
  QObject::connect(this, &QWebEnginePage::newWindowRequested, this,
                   [this](QWebEngineNewWindowRequest& request) { OnNewWindowRequested(request); });
}

void NoteEditorPage::NoteUserInput() { lastUserInput_.start(); }

// The input is used up whether or not it was recent enough. After a click at 0 ms, a navigation at
// 400 ms passes and a second one at 500 ms finds the timer invalid; a first one at 1001 ms comes
// too late.
bool NoteEditorPage::TakeUserGesture() {
  const bool recent = lastUserInput_.isValid() && lastUserInput_.elapsed() <= kUserGestureMs;
  lastUserInput_.invalidate();
  return recent;
}

void NoteEditorPage::Drop(const QString& what, const QUrl& url) {
  ++droppedNavigations_;
  WarnView(
      QStringLiteral("The note editor dropped %1 nobody asked for: %2").arg(what, url.toString()));
}

bool NoteEditorPage::IsAppUrl(const QUrl& url) const {
  return url.toString().startsWith(appOrigin_, Qt::CaseInsensitive);
}

bool NoteEditorPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                             bool isMainFrame) {
  // Frames inside the page load freely; the checks below concern what would replace the editor
  // itself.
  if (!isMainFrame || IsAppUrl(url)) return true;
  // The program's own loads (LoadUrl, LoadHtml).
  if (type == NavigationTypeTyped) return true;
  // The engine names a script's navigation a link click too: only one that follows the user's
  // own input goes on, to the listener.
  if (type == NavigationTypeLinkClicked && TakeUserGesture()) {
    if (listener_) listener_->OpenLinkRequested(url.toString());
    return false;
  }
  Drop(QStringLiteral("a navigation"), url);
  return false;
}

// Never opened: a window the user asked for goes to the listener, others are dropped.
void NoteEditorPage::OnNewWindowRequested(QWebEngineNewWindowRequest& request) {
  // Both are needed: the engine's own flag and an input this view saw. A window without the flag
  // leaves the recorded input for a later link.
  if (request.isUserInitiated() && TakeUserGesture()) {
    if (listener_) listener_->OpenLinkRequested(request.requestedUrl().toString());
    return;
  }
  Drop(QStringLiteral("a window"), request.requestedUrl());
}

// Null supplies no page for a new window of any kind; the request is judged in
// OnNewWindowRequested.
QWebEnginePage* NoteEditorPage::createWindow(WebWindowType) { return nullptr; }

NoteEditorPaneViewImpl::NoteEditorPaneViewImpl(QWebEngineView* browser, QWidget* panel,
                                               const QString& appOrigin, QWebEngineProfile* profile)
    : browser_(browser), panel_(panel), appOrigin_(appOrigin) {
  bool ready = false;
  NoteEditorPage* page = TakeNextPage(profile, appOrigin_, preparedKey_, ready);
  if (page != nullptr) {
    // From here the browser owns the page, just as it owns one made in the other branch.
    page->setParent(browser);
    preparing_ = !ready;
    if (preparing_)
      QObject::connect(page, &QWebEnginePage::loadFinished, this,
                       [this] { RunPendingStatements(); });
  } else {
    page = new NoteEditorPage(profile, appOrigin_, browser);
  }
  browser->setPage(page);
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, this,
                   [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
                     // With ended_ set, a late SetLoaded(true) is ignored until the next load
                     // starts.
                     loaded_ = false;
                     ended_ = true;
                   });
  // The widget that takes the input appears with the first load and may be replaced later.
  QObject::connect(page, &QWebEnginePage::loadStarted, this, [this] {
    ended_ = false;
    WatchFocusProxy();
  });
  QObject::connect(page, &QWebEnginePage::loadFinished, this, [this](bool) { WatchFocusProxy(); });
  browser->installEventFilter(this);
  WatchFocusProxy();
}

NoteEditorPaneViewImpl::~NoteEditorPaneViewImpl() {
  // The page belongs to the browser and can outlive this object, so it must not keep the borrowed
  // listener.
  if (NoteEditorPage* page = Page()) page->SetListener(nullptr);
  if (watched_) watched_->removeEventFilter(this);
  if (browser_) browser_->removeEventFilter(this);
}

NoteEditorPage* NoteEditorPaneViewImpl::Page() const {
  // Null once the browser is destroyed, or when it shows a page of another class; callers test for
  // both this way.
  return browser_ ? dynamic_cast<NoteEditorPage*>(browser_->page()) : nullptr;
}

void NoteEditorPaneViewImpl::WatchFocusProxy() {
  if (!browser_) return;
  QWidget* proxy = browser_->focusProxy();
  // Called from several signals, so an unchanged proxy has to be a quiet no-op. One proxy is
  // watched at a time, the former one released first.
  if (!proxy || proxy == watched_) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = proxy;
  proxy->installEventFilter(this);
}

void NoteEditorPaneViewImpl::SetListener(NoteEditorPaneViewEventListener* listener) {
  listener_ = listener;
  // The page needs the listener for links; the view keeps it for focus and side buttons.
  if (NoteEditorPage* page = Page()) page->SetListener(listener);
}

void NoteEditorPaneViewImpl::LoadHtml(const QString& html) {
  NoteEditorPage* page = Page();
  if (!page) return;
  if (html.isEmpty()) {
    page->load(QUrl());
    return;
  }
  // Through the page's own loader, never a data address: no size limit, and the program's
  // origin as base.
  page->setHtml(html, QUrl(appOrigin_));
}

void NoteEditorPaneViewImpl::LoadUrl(const QString& url) {
  if (NoteEditorPage* page = Page()) page->load(QUrl(url));
}

void NoteEditorPaneViewImpl::ExecuteJavaScript(const QString& code) {
  if (preparing_) {
    pendingStatements_.append(code);
    return;
  }
  if (NoteEditorPage* page = Page()) page->runJavaScript(OnlyWithEditor(code));
}

void NoteEditorPaneViewImpl::RunPendingStatements() {
  if (!preparing_) return;
  // Cleared before the loop, or ExecuteJavaScript would put each statement back in the queue.
  // Later loads fire the same connection and stop at the test above.
  preparing_ = false;
  const QStringList statements = std::move(pendingStatements_);
  pendingStatements_.clear();
  for (const QString& statement : statements) ExecuteJavaScript(statement);
}

void NoteEditorPaneViewImpl::PrepareNextPage(const QString& key, const QString& url) {
  if (!nextPageTimer_) {
    nextPageTimer_ = std::make_unique<QTimer>();
    nextPageTimer_->setSingleShot(true);
    nextPageTimer_->setInterval(kNextPageDelayMs);
  }
  // Removes the earlier request's key and url. Two calls before the timer fires, with A and then
  // B, make a page for B alone.
  nextPageTimer_->disconnect();
  QObject::connect(nextPageTimer_.get(), &QTimer::timeout, this,
                   [this, key, url] { MakeNextPage(key, url); });
  nextPageTimer_->start();
}

void NoteEditorPaneViewImpl::MakeNextPage(const QString& key, const QString& url) {
  NoteEditorPage* own = Page();
  if (own == nullptr || key.isEmpty()) return;
  // The same conditions TakeNextPage sets, plus the key: a page that fits is kept even while
  // loading, and not started over.
  if (nextPage.page && nextPage.key == key && nextPage.profile == own->profile() &&
      nextPage.appOrigin == appOrigin_)
    return;
  StartNextPage(own->profile(), appOrigin_, key, QUrl(url), false);
}

// The answer is given once, as the key is cleared. Having taken a page made with key "a", asking
// for "a" gives SameStartValues and asking again gives None, which also discards statements still
// queued.
NoteEditorPaneView::PreparedPage NoteEditorPaneViewImpl::TakePreparedPage(const QString& key) {
  PreparedPage taken = PreparedPage::None;
  if (preparedKey_ == QLatin1String(kWithoutSessionKey))
    taken = PreparedPage::WithoutSession;
  else if (!preparedKey_.isEmpty() && preparedKey_ == key)
    taken = PreparedPage::SameStartValues;
  preparedKey_.clear();
  if (taken == PreparedPage::None) {
    // The page is navigated to a start page of its own; nothing waits for the old one.
    preparing_ = false;
    pendingStatements_.clear();
  }
  return taken;
}

void NoteEditorPaneViewImpl::SetSpellCheckDictionaries(const QStringList& names) {
  if (NoteEditorPage* page = Page())
    SetChromiumStringListPreference(page->profile(),
                                    QStringLiteral("spellcheck.forced_dictionaries"), names);
}

int NoteEditorPaneViewImpl::GetZoom() {
  // The small addition keeps truncation from losing a percent: 1.15 * 100.0 comes out just below
  // 115 and would give 114. Without a browser the result is 0.
  return browser_ ? static_cast<int>(std::trunc(browser_->zoomFactor() * 100.0 + 1e-9)) : 0;
}

void NoteEditorPaneViewImpl::SetZoom(int percent) {
  if (browser_) browser_->setZoomFactor(percent / 100.0);
}

void NoteEditorPaneViewImpl::SetZoomDelayed(int percent, int delayMs) {
  // An existing timer means a request is pending. With 120 waiting, a call with 90 changes neither
  // the percent nor the delay.
  if (zoomTimer_) return;
  pendingZoom_ = percent;
  zoomTimer_ = std::make_unique<QTimer>();
  zoomTimer_->setSingleShot(true);
  zoomTimer_->setInterval(delayMs);
  QObject::connect(zoomTimer_.get(), &QTimer::timeout, this, [this] {
    SetZoom(pendingZoom_);
    // Not inside its own signal.
    QTimer* done = zoomTimer_.release();
    done->deleteLater();
  });
  zoomTimer_->start();
}

bool NoteEditorPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
      // The child is still being set up during this event, so the focus proxy is looked up on the
      // next turn of the event loop.
      if (watched == browser_) QTimer::singleShot(0, this, [this] { WatchFocusProxy(); });
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Swallowed so that the page doesn't act on the side buttons too; the release does the work.
      // A quick second press arrives as a double click and needs the same.
      if (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton) return true;
      break;
    }
    case QEvent::KeyPress:
      if (NoteEditorPage* page = Page()) page->NoteUserInput();
      break;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (NoteEditorPage* page = Page()) page->NoteUserInput();
      if (mouse->button() == Qt::BackButton) {
        if (listener_) listener_->BackButtonPressed();
        return true;
      }
      if (mouse->button() == Qt::ForwardButton) {
        if (listener_) listener_->ForwardButtonPressed();
        return true;
      }
      break;
    }
    case QEvent::DragEnter: {
      const auto* drag = static_cast<QDragEnterEvent*>(event);
      // The names last until the next drag enters, so they can still be read after the drop.
      draggedFileNames_.clear();
      if (drag->mimeData()) {
        for (const QUrl& url : drag->mimeData()->urls()) {
          if (url.isLocalFile()) draggedFileNames_.append(url.toLocalFile());
        }
      }
      break;
    }
    case QEvent::FocusIn:
      if (watched == watched_ && listener_) listener_->EditorFocused();
      break;
    case QEvent::FocusOut:
      if (watched == watched_ && listener_) {
        QWidget* next = QApplication::focusWidget();
        // Focus moving to another widget of the panel doesn't count as leaving; focus going to no
        // widget at all does.
        if (!next || !panel_ || !panel_->isAncestorOf(next)) listener_->EditorLeft();
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

std::unique_ptr<NoteEditorPaneView> CreateNoteEditorPaneView(QWebEngineView* browser,
                                                             QWidget* panel,
                                                             const QString& appOrigin,
                                                             QWebEngineProfile* profile) {
  return std::make_unique<NoteEditorPaneViewImpl>(browser, panel, appOrigin, profile);
}

}  // namespace Kestrin
