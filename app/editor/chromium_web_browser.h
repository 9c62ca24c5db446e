// The web browser panel over the embedded browser: a view in the given panel, filling it, on the
// web panel's own profile. That profile has no channel to the program and may not load the
// program's own pages ("kestrin://app/"): a note's web page cannot reach the editor's bridge or
// read notebook content. Links that open in a new tab load in the same view; windows opened by
// script are dropped. Navigations the page starts itself (links, forms, scripts, redirects) ask
// the listener too, as the browser's own do. The developer tools open in a window of their own,
// never on a port.
//
// Pages follow the colour scheme the engine was started with; the engine offers no switch per
// page, so a change of theme reaches web pages after a restart.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "base/web_browser.h"

class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWidget;

namespace Kestrin {

// The web panel's profile, made on first use (null without a browser engine); released before
// the engine is, and freed once the last page on it is gone.
QWebEngineProfile* GetWebPanelProfile();
void ReleaseWebPanelProfile();

class WebPanelPage : public QWebEnginePage {
 public:
  WebPanelPage(QWebEngineProfile* profile, QObject* parent);
  // A new tab the user opened goes here; the browser shows it in its own view.
  std::function<void(const QUrl& url)> onNewTab;
  // Asked for each main-frame navigation the page starts; false stops it. Loads the program
  // starts (load, history, reload) have been decided already and are not asked.
  std::function<bool(const QUrl& url)> onPageNavigation;
  int DroppedCount() const { return dropped_; }
  // The last address the main frame was sent to: a load that ends in a download never
  // becomes the page's own address.
  QUrl LastNavigationUrl() const { return lastNavigation_; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  void OnNewWindowRequested(QWebEngineNewWindowRequest& request);
  void Drop(const QString& what, const QUrl& url);
  int dropped_ = 0;
  QUrl lastNavigation_;
};

class ChromiumWebBrowser : public WebBrowser {
 public:
  // The listener is borrowed and may be null; events raised while constructing reach nobody.
  ChromiumWebBrowser(QWidget* panel, WebBrowserEventListener* listener,
                     QWebEngineProfile* profile = GetWebPanelProfile());
  ~ChromiumWebBrowser() override;
  ChromiumWebBrowser(const ChromiumWebBrowser&) = delete;
  ChromiumWebBrowser& operator=(const ChromiumWebBrowser&) = delete;

  void Close() override;
  void Show() override;
  void Hide() override;
  bool IsVisible() override;
  void BringToFront() override;
  void SetFocus() override;
  bool IsFocused() override;
  QWidget* GetWindowHandle() override;
  void Navigate(const QString& url) override;
  void LoadHtml(const QString& html) override;
  void ReloadIgnoreCache() override;
  QString GetUrl() override;
  bool CanGoBack() override;
  void GoBack() override;
  bool CanGoForward() override;
  void GoForward() override;
  bool CanReload() override { return true; }
  void Reload() override;
  bool IsLoading() override { return loading_; }
  void StopLoad() override;
  bool CanUndo() override { return true; }
  void Undo() override;
  bool CanRedo() override { return true; }
  void Redo() override;
  bool CanCut() override { return true; }
  void Cut() override;
  bool CanCopy() override { return true; }
  void Copy() override;
  bool CanPaste() override { return true; }
  void Paste() override;
  bool CanDelete() override { return true; }
  void Delete() override;
  bool CanSelectAll() override { return true; }
  void SelectAll() override;
  void ShowDevTools() override;

  WebPanelPage* Page() const { return page_; }
  QWebEngineView* View() const { return view_; }
  QWidget* DevToolsWindow() const;

 private:
  void Trigger(QWebEnginePage::WebAction action);
  bool AllowPageNavigation(const QUrl& url);
  void Load(const QString& address);

  QPointer<QWidget> panel_;
  QPointer<QWebEngineView> view_;
  QPointer<WebPanelPage> page_;
  std::unique_ptr<QWebEngineView> devTools_;
  WebBrowserEventListener* listener_ = nullptr;
  bool loading_ = false;
  // The engine is deciding on a navigation of the page's own.
  bool decidingPageNavigation_ = false;
};

}  // namespace Kestrin
