/*
 * Puts a web page view inside a host panel and routes its navigation through a listener that can
 * cancel or rewrite an address. Program navigations go from Navigate through the listener to Load,
 * while those the page starts arrive in acceptNavigationRequest and reach the same listener
 * through AllowPageNavigation. The pages share one lazily made profile, and a file-level count of
 * live pages decides when a released profile is freed. The page belongs to the view, so either can
 * vanish before the browser object, and methods check their guarded pointers before use.
 */
#include "editor/chromium_web_browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "base/file_locations.h"
#include "editor/browser_utils.h"
#include "editor/preview_scheme_handler.h"
#include "logging/logger.h"
#include "startup/engine_set_up.h"

namespace Kestrin {
namespace {

constexpr char kWebPanelProfileName[] = "KestrinWebPanel";
constexpr char kWebPanelFolder[] = "WebPanel";

void WarnBrowser(const QString& text) {
  Logger* logger = GetLogger();
  if (logger && logger->IsWarningEnabled()) logger->Warning(text, __FILE__, __LINE__);
}

bool IsAppPageUrl(const QUrl& url) {
  return url.scheme().compare(AppPageScheme, Qt::CaseInsensitive) == 0;
}

// Whatever a web page asks of the program's own scheme goes nowhere.
class WebPanelRequestGuard : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (IsAppPageUrl(info.requestUrl())) info.block(true);
  }
};

QWebEngineProfile* webPanelProfile = nullptr;
// The pages on the profile; a profile must outlive its pages, and frames close after the
// release is asked for, so the last page to go frees a released profile.
int webPanelPages = 0;
bool webPanelReleased = false;

// Runs after a release request and after each counted page goes; whichever comes last frees the
// profile. With one page open, the release sees a count of 1 and leaves; the page's end brings it
// to 0 and deletes. Clearing both variables lets GetWebPanelProfile build a fresh profile later.
void FreeReleasedWebPanelProfile() {
  if (!webPanelReleased || webPanelPages > 0) return;
  delete webPanelProfile;
  webPanelProfile = nullptr;
  webPanelReleased = false;
}

}  // namespace

QWebEngineProfile* GetWebPanelProfile() {
  if (webPanelProfile || !QCoreApplication::instance() || !GetBrowserProfile())
    return webPanelProfile;
  if (GetBrowserProfile()->isOffTheRecord()) {
    // The engine's folders are unusable (said at the start): the panel keeps nothing either.
    webPanelProfile = new QWebEngineProfile();
  } else {
    // A named profile can keep data on disk, whereas the unnamed one above is off the record.
    // Storage and cache use the same subfolder name under different roots.
    webPanelProfile = new QWebEngineProfile(QString::fromLatin1(kWebPanelProfileName));
    webPanelProfile->setPersistentStoragePath(
        QDir(GetBrowserUserDataFolder()).filePath(QString::fromLatin1(kWebPanelFolder)));
    webPanelProfile->setCachePath(
        QDir(GetBrowserCacheFolder()).filePath(QString::fromLatin1(kWebPanelFolder)));
  }
  // The profile does not take ownership of an interceptor, so passing it as parent is what ties
  // their lifetimes.
  webPanelProfile->setUrlRequestInterceptor(new WebPanelRequestGuard(webPanelProfile));
  // Previews of notes' files show in the panel; the preview scheme checks who asks.
  InstallPreviewSchemeHandler(webPanelProfile);
  return webPanelProfile;
}

void ReleaseWebPanelProfile() {
  // With no profile the flag must stay false; otherwise a profile made later would be freed as
  // soon as its page count fell to zero.
  webPanelReleased = webPanelProfile != nullptr;
  FreeReleasedWebPanelProfile();
}

WebPanelPage::WebPanelPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
  // Pages on another profile are not counted, as they must not hold this one alive.
  if (profile != nullptr && profile == webPanelProfile) {
    ++webPanelPages;
    // Sent once the page itself is gone, so the profile may go then.
    QObject::connect(this, &QObject::destroyed, [] {
      --webPanelPages;
      FreeReleasedWebPanelProfile();
    });
  }
  QObject::connect(this, &QWebEnginePage::newWindowRequested, this,
                   [this](QWebEngineNewWindowRequest& request) { OnNewWindowRequested(request); });
}

void WebPanelPage::Drop(const QString& what, const QUrl& url) {
  ++dropped_;
  WarnBrowser(QStringLiteral("The web panel dropped %1: %2").arg(what, url.toString()));
}

// Program pages are refused in every frame before the listener is consulted. Other subframe loads
// pass unasked, so embedded frames neither reach the listener nor alter the last address.
bool WebPanelPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (IsAppPageUrl(url)) {
    Drop(QStringLiteral("a program page"), url);
    return false;
  }
  if (!isMainFrame) return true;
  const bool startedByPage = type == NavigationTypeLinkClicked ||
                             type == NavigationTypeFormSubmitted ||
                             type == NavigationTypeRedirect || type == NavigationTypeOther;
  if (startedByPage && onPageNavigation && !onPageNavigation(url)) return false;
  // Recorded only once accepted, so a refused navigation cannot be reported later as the address
  // that failed.
  lastNavigation_ = url;
  return true;
}

void WebPanelPage::OnNewWindowRequested(QWebEngineNewWindowRequest& request) {
  const bool tab = request.destination() == QWebEngineNewWindowRequest::InNewTab ||
                   request.destination() == QWebEngineNewWindowRequest::InNewBackgroundTab;
  // All three conditions must hold: a script's window.open without a user gesture is dropped even
  // if it asks for a tab. Leaving the request unanswered opens no window.
  if (tab && request.isUserInitiated() && onNewTab) {
    onNewTab(request.requestedUrl());
    return;
  }
  Drop(QStringLiteral("a window"), request.requestedUrl());
}

QWebEnginePage* WebPanelPage::createWindow(WebWindowType) { return nullptr; }

ChromiumWebBrowser::ChromiumWebBrowser(QWidget* panel, WebBrowserEventListener* listener,
                                       QWebEngineProfile* profile)
    : panel_(panel) {
  view_ = new QWebEngineView(panel);
  if (panel) {
    auto* layout = panel->layout() ? panel->layout() : new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
  }
  // Parented to the view, so deleting the view, directly or through the panel, deletes the page
  // too and clears page_.
  page_ = new WebPanelPage(profile, view_);
  view_->setPage(page_);
  page_->onNewTab = [this](const QUrl& url) { Navigate(url.toString()); };
  page_->onPageNavigation = [this](const QUrl& url) { return AllowPageNavigation(url); };
  QObject::connect(page_, &QWebEnginePage::urlChanged, view_, [this](const QUrl&) {
    if (listener_) listener_->AddressChanged();
  });
  QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] { loading_ = true; });
  QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool ok) {
    loading_ = false;
    if (!ok && listener_ && page_) {
      // Falls back to the requested address when no main-frame navigation has been accepted yet.
      const QUrl failed = page_->LastNavigationUrl();
      listener_->LoadFailed((failed.isEmpty() ? page_->requestedUrl() : failed).toString());
    }
  });
  listener_ = listener;
}

ChromiumWebBrowser::~ChromiumWebBrowser() {
  // Cleared first because deleting the view destroys the page, which can fire the handler set in
  // Close; that handler then finds no listener and stays silent.
  listener_ = nullptr;
  devTools_.reset();
  if (view_) {
    view_->setParent(nullptr);
    delete view_;
  }
}

void ChromiumWebBrowser::Close() {
  if (!page_) return;
  StopLoad();
  Hide();
  // The page goes with the view's next turn of the event loop; then the listener hears it.
  WebBrowserEventListener* listener = listener_;
  QObject::connect(page_, &QObject::destroyed, [this, listener] {
    if (listener && listener == listener_) listener->BrowserClosed();
  });
  devTools_.reset();
  // Deferred deletion lets Close be called from within one of the page's own signals. Afterwards
  // page_ is null and the page commands do nothing.
  page_->deleteLater();
}

void ChromiumWebBrowser::Show() {
  if (panel_) panel_->show();
  if (view_) view_->show();
}

void ChromiumWebBrowser::Hide() {
  if (view_) view_->hide();
  if (panel_) panel_->hide();
}

bool ChromiumWebBrowser::IsVisible() { return panel_ && panel_->isVisible(); }
void ChromiumWebBrowser::BringToFront() {
  if (view_) view_->raise();
}
void ChromiumWebBrowser::SetFocus() {
  if (view_) view_->setFocus();
}

bool ChromiumWebBrowser::IsFocused() {
  QWidget* focus = QApplication::focusWidget();
  // Keyboard focus usually sits on a child widget the engine places inside the view, so comparing
  // with the view alone would miss it.
  return view_ && focus && (focus == view_ || view_->isAncestorOf(focus));
}

QWidget* ChromiumWebBrowser::GetWindowHandle() { return view_; }

void ChromiumWebBrowser::Navigate(const QString& url) {
  bool cancel = false;
  QString address = url;
  // The listener may change the address in place. The page is checked after this call, since the
  // listener could have closed it.
  if (listener_) listener_->BeforeNavigate(address, cancel);
  if (cancel || !page_) return;
  Load(address);
}

// Returns whether the engine may go on with its own navigation. If a click asks for next.html and
// the listener changes it to rewritten.html, the strings differ, so the new address is queued and
// false stops the original.
bool ChromiumWebBrowser::AllowPageNavigation(const QUrl& url) {
  if (!listener_) return true;
  const QString asked = url.toString();
  QString address = asked;
  bool cancel = false;
  // Set before the listener is called, so a Navigate made from inside BeforeNavigate is queued as
  // well. The earlier value returns on every exit path.
  const QScopedValueRollback<bool> deciding(decidingPageNavigation_, true);
  listener_->BeforeNavigate(address, cancel);
  if (cancel) return false;
  if (address == asked) return true;
  // The listener has decided on the new address: it loads as the program's own navigation,
  // which is not asked again.
  Load(address);
  return false;
}

void ChromiumWebBrowser::Load(const QString& address) {
  if (!page_) return;
  const QUrl url = QUrl::fromUserInput(address);
  if (!decidingPageNavigation_) {
    page_->load(url);
    return;
  }
  // A load started while the engine decides on another navigation waits for the next turn.
  WebPanelPage* page = page_.data();
  // The page is the receiver, so the queued load is discarded if the page is deleted before its
  // turn.
  QMetaObject::invokeMethod(
      page, [page, url] { page->load(url); }, Qt::QueuedConnection);
}

// Unlike Navigate, this does not put the content to BeforeNavigate first.
void ChromiumWebBrowser::LoadHtml(const QString& html) {
  if (page_) page_->setHtml(html);
}

void ChromiumWebBrowser::ReloadIgnoreCache() { Trigger(QWebEnginePage::ReloadAndBypassCache); }

QString ChromiumWebBrowser::GetUrl() { return page_ ? page_->url().toString() : QString(); }

bool ChromiumWebBrowser::CanGoBack() { return page_ && page_->history()->canGoBack(); }
// History steps are not among the page-started types, so the listener is not asked again, though
// AddressChanged still follows.
void ChromiumWebBrowser::GoBack() {
  if (CanGoBack()) page_->history()->back();
}
bool ChromiumWebBrowser::CanGoForward() { return page_ && page_->history()->canGoForward(); }
void ChromiumWebBrowser::GoForward() {
  if (CanGoForward()) page_->history()->forward();
}

void ChromiumWebBrowser::Reload() { Trigger(QWebEnginePage::Reload); }
void ChromiumWebBrowser::StopLoad() { Trigger(QWebEnginePage::Stop); }
void ChromiumWebBrowser::Undo() { Trigger(QWebEnginePage::Undo); }
void ChromiumWebBrowser::Redo() { Trigger(QWebEnginePage::Redo); }
void ChromiumWebBrowser::Cut() { Trigger(QWebEnginePage::Cut); }
void ChromiumWebBrowser::Copy() { Trigger(QWebEnginePage::Copy); }
void ChromiumWebBrowser::Paste() { Trigger(QWebEnginePage::Paste); }
void ChromiumWebBrowser::SelectAll() { Trigger(QWebEnginePage::SelectAll); }

void ChromiumWebBrowser::Delete() {
  // The engine has no delete action; the page's editing command does it.
  if (page_) page_->runJavaScript(QStringLiteral("document.execCommand('delete');"));
}

void ChromiumWebBrowser::Trigger(QWebEnginePage::WebAction action) {
  if (page_) page_->triggerAction(action);
}

void ChromiumWebBrowser::ShowDevTools() {
  if (page_) ShowDevToolsWindow(*page_, devTools_);
}

// Null until the tools are first opened, and again after Close.
QWidget* ChromiumWebBrowser::DevToolsWindow() const { return devTools_.get(); }

}  // namespace Kestrin
