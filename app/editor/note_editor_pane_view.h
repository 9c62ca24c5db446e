// The note editor pane: the browser view that shows the editor page, for the pane presenter.
//
// It loads the page, runs statements in the page's main frame (dropped when there is no page),
// keeps the page-loaded flag, zoom and spell-check languages, and turns the browser's events into
// the listener's calls. Navigation stays inside the program's origin: a link the user clicked
// to anywhere else goes to the listener, navigations no user asked for (scripts, refreshes,
// form posts) and popups opened by script are dropped and logged. The mouse's side buttons
// navigate back and forward, once per release.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>
#include <memory>

class QTimer;
class QWebEngineView;
class QWidget;

namespace Kestrin {

class EditorBridge;

class NoteEditorPaneViewEventListener {
 public:
  virtual ~NoteEditorPaneViewEventListener() = default;
  virtual void EditorFocused() {}
  virtual void EditorLeft() {}
  virtual void OpenLinkRequested(const QString& url) { (void)url; }
  virtual void BackButtonPressed() {}
  virtual void ForwardButtonPressed() {}
};

class NoteEditorPaneView {
 public:
  virtual ~NoteEditorPaneView() = default;
  // Borrowed; null detaches.
  virtual void SetListener(NoteEditorPaneViewEventListener* listener) = 0;
  // The text as a page whose base is the program's origin; an empty text loads an empty page.
  virtual void LoadHtml(const QString& html) = 0;
  virtual void LoadUrl(const QString& url) = 0;
  // Runs in the main frame; nothing when there is no page. No result.
  virtual void ExecuteJavaScript(const QString& code) = 0;
  virtual bool IsLoaded() = 0;
  virtual void SetLoaded(bool loaded) = 0;
  virtual void SetSpellCheckDictionaries(const QStringList& names) = 0;
  // Whole percent, the fraction dropped.
  virtual int GetZoom() = 0;
  virtual void SetZoom(int percent) = 0;
  // The first request wins while one is pending.
  virtual void SetZoomDelayed(int percent, int delayMs) = 0;
  virtual QStringList GetDraggedFileNames() = 0;
  // Starts loading a page for the next pane view, from the address, once the waiting events
  // are handled; the key names the start values it was made with. One such page is kept: a new
  // key replaces it, the same key keeps it.
  virtual void PrepareNextPage(const QString& key, const QString& url) {
    (void)key;
    (void)url;
  }
  // Once, for the view's first note: whether this view took a page made ahead with the key, or
  // the page started without a notebook. Either way the first note then goes through the loader
  // script, the page without a notebook given its session first. Any other page made ahead is
  // simply the view's page.
  enum class PreparedPage { None, SameStartValues, WithoutSession };
  virtual PreparedPage TakePreparedPage(const QString& key) {
    (void)key;
    return PreparedPage::None;
  }
};

// The editor page itself: where navigation and new windows are decided.
class NoteEditorPage : public QWebEnginePage {
 public:
  NoteEditorPage(QWebEngineProfile* profile, const QString& appOrigin, QObject* parent);
  void SetListener(NoteEditorPaneViewEventListener* listener) { listener_ = listener; }
  bool IsAppUrl(const QUrl& url) const;
  EditorBridge* Bridge() const { return bridge_; }
  int DroppedNavigations() const { return droppedNavigations_; }
  // A click or key press of the user: the next navigation out of the origin may follow it.
  void NoteUserInput();

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  // Takes the user's last input if it is recent: one input, one navigation.
  bool TakeUserGesture();
  void OnNewWindowRequested(QWebEngineNewWindowRequest& request);
  void Drop(const QString& what, const QUrl& url);

  QString appOrigin_;
  QElapsedTimer lastUserInput_;
  NoteEditorPaneViewEventListener* listener_ = nullptr;
  EditorBridge* bridge_ = nullptr;
  int droppedNavigations_ = 0;
};

inline constexpr int kEditorZoomDelayMs = 1500;
// A page made ahead starts once the events already waiting are handled: a frame opened right
// after the one before then takes it while it loads. In the render process the editor pages
// share, that load is short.
inline constexpr int kNextPageDelayMs = 0;
// How long after a click or key press a navigation counts as the user's.
inline constexpr int kUserGestureMs = 1000;

class NoteEditorPaneViewImpl : public QObject, public NoteEditorPaneView {
 public:
  // The view is the frame's; the page is made here, on the profile, and belongs to the view.
  NoteEditorPaneViewImpl(QWebEngineView* browser, QWidget* panel, const QString& appOrigin,
                         QWebEngineProfile* profile);
  ~NoteEditorPaneViewImpl() override;

  void SetListener(NoteEditorPaneViewEventListener* listener) override;
  void LoadHtml(const QString& html) override;
  void LoadUrl(const QString& url) override;
  void ExecuteJavaScript(const QString& code) override;
  bool IsLoaded() override { return loaded_; }
  // A page whose render process ended stays not loaded until it loads again.
  void SetLoaded(bool loaded) override { loaded_ = loaded && !ended_; }
  void SetSpellCheckDictionaries(const QStringList& names) override;
  int GetZoom() override;
  void SetZoom(int percent) override;
  void SetZoomDelayed(int percent, int delayMs) override;
  QStringList GetDraggedFileNames() override { return draggedFileNames_; }
  void PrepareNextPage(const QString& key, const QString& url) override;
  PreparedPage TakePreparedPage(const QString& key) override;

  NoteEditorPage* Page() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WatchFocusProxy();
  void RunPendingStatements();
  void MakeNextPage(const QString& key, const QString& url);

  QPointer<QWebEngineView> browser_;
  QPointer<QWidget> panel_;
  bool loaded_ = false;
  bool ended_ = false;
  QString appOrigin_;
  QStringList draggedFileNames_;
  NoteEditorPaneViewEventListener* listener_ = nullptr;
  std::unique_ptr<QTimer> zoomTimer_;
  int pendingZoom_ = 0;
  QPointer<QWidget> watched_;
  std::unique_ptr<QTimer> nextPageTimer_;
  // The key of the page made ahead that this view took, until TakePreparedPage.
  QString preparedKey_;
  // Statements for a page made ahead whose own scripts are still loading.
  bool preparing_ = false;
  QStringList pendingStatements_;
};

// Whether a page made ahead exists (loading or loaded), and whether it has finished loading.
bool HasNextEditorPage();
bool IsNextEditorPageReady();
// Frees the page made ahead; the engine's profile must outlive it.
void ReleaseNextEditorPage();
// At start, while the main window is built: the editor page without a notebook, loaded from
// url, for the first frame to take as it is; its render process, scripts and editing engine are
// behind the frame then. Without a url, the origin's empty page, only to start the render
// process; the first frame then loads its own start page into it.
void StartFirstEditorPage(QWebEngineProfile* profile, const QString& appOrigin,
                          const QUrl& url = QUrl());

// The pane view of a frame's editor browser, owned by the caller.
std::unique_ptr<NoteEditorPaneView> CreateNoteEditorPaneView(QWebEngineView* browser,
                                                             QWidget* panel,
                                                             const QString& appOrigin,
                                                             QWebEngineProfile* profile);

}  // namespace Kestrin
