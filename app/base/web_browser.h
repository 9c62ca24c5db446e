// A web browser panel of a view frame: the page a note points to, a stored web page or a
// preview. The frame drives it through WebBrowser and hears it through WebBrowserEventListener;
// the note editor's side implements it over the embedded browser.
#pragma once

#include <QString>

class QWidget;

namespace Kestrin {

class WebBrowserEventListener {
 public:
  virtual ~WebBrowserEventListener() = default;
  // The listener may change the address; setting cancel keeps the browser where it is.
  virtual void BeforeNavigate(QString& url, bool& cancel) = 0;
  virtual void AddressChanged() = 0;
  virtual void LoadFailed(const QString& url) = 0;
  // After Close, once the browser is gone.
  virtual void BrowserClosed() = 0;
};

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // Stops and hides the page and closes the browser; the listener hears BrowserClosed after.
  virtual void Close() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() = 0;
  virtual void BringToFront() = 0;
  virtual void SetFocus() = 0;
  virtual bool IsFocused() = 0;
  // The widget that shows the page.
  virtual QWidget* GetWindowHandle() = 0;
  // Asks the listener first; a cancelled navigation loads nothing.
  virtual void Navigate(const QString& url) = 0;
  virtual void LoadHtml(const QString& html) = 0;
  virtual void ReloadIgnoreCache() = 0;
  // Empty without a page.
  virtual QString GetUrl() = 0;
  virtual bool CanGoBack() = 0;
  // Nothing without history.
  virtual void GoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual void GoForward() = 0;
  virtual bool CanReload() = 0;
  virtual void Reload() = 0;
  virtual bool IsLoading() = 0;
  virtual void StopLoad() = 0;
  // The editing queries answer true; each action runs in the page.
  virtual bool CanUndo() = 0;
  virtual void Undo() = 0;
  virtual bool CanRedo() = 0;
  virtual void Redo() = 0;
  virtual bool CanCut() = 0;
  virtual void Cut() = 0;
  virtual bool CanCopy() = 0;
  virtual void Copy() = 0;
  virtual bool CanPaste() = 0;
  virtual void Paste() = 0;
  virtual bool CanDelete() = 0;
  virtual void Delete() = 0;
  virtual bool CanSelectAll() = 0;
  virtual void SelectAll() = 0;
  // The page's developer tools in a window of their own.
  virtual void ShowDevTools() = 0;
};

}  // namespace Kestrin
