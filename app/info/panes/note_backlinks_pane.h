// The two hosts of a main window's backlinks lists. The docked pane ("Note Backlinks", window
// pane 1) follows the window session through NoteBacklinksPanePresenter; its close button runs
// "Window.ToggleBacklinksPane", which hides it through the session. The popup opens below the
// view's backlinks button without taking the focus; its pin button shows the docked pane, and
// the session change that follows closes the popup. UI thread only.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QToolButton>
#include <QWidget>

#include "commands/window.h"
#include "commands/window_session.h"
#include "mainwindow/main_window_views.h"
#include "startup/application_events.h"

namespace Kestrin {

class TBacklinksFrame;

class NoteBacklinksPanePresenter final : public NoteBacklinksPaneViewEventListener,
                                         public WindowSessionEventListener,
                                         public ApplicationEventListener {
 public:
  // application may be null (no look changes then). Everything is borrowed.
  NoteBacklinksPanePresenter(NoteBacklinksPaneView& view, Window& window, WindowSession& session,
                             ApplicationEventDispatcherImpl* application);
  ~NoteBacklinksPanePresenter() override;
  NoteBacklinksPanePresenter(const NoteBacklinksPanePresenter&) = delete;
  NoteBacklinksPanePresenter& operator=(const NoteBacklinksPanePresenter&) = delete;

  // Runs the toggle command; the pane follows the session change it makes.
  void OnCloseRequested();

  // NoteBacklinksPaneViewEventListener.
  void OnShown() override {}
  // WindowSessionEventListener.
  void OnWindowSessionChanged(WindowSession& session) override { SyncWithWindowSession(session); }
  // ApplicationEventListener.
  void OnThemeChanged(const ApplicationThemeChangedEventArgs&) override { view_.UpdateColors(); }

 private:
  void SyncWithWindowSession(WindowSession& session);

  NoteBacklinksPaneView& view_;
  Window& window_;
  WindowSession& session_;
  ApplicationEventDispatcherImpl* application_;
};

class NoteBacklinksPopupViewEventListener {
 public:
  virtual void OnPinClicked() = 0;

 protected:
  ~NoteBacklinksPopupViewEventListener() = default;
};

class NoteBacklinksPopupView {
 public:
  virtual ~NoteBacklinksPopupView() = default;
  virtual void SetListener(NoteBacklinksPopupViewEventListener* listener) = 0;
  virtual bool IsVisible() const = 0;
  // Screen coordinates of the top-left corner.
  virtual void ShowAt(int x, int y) = 0;
  virtual void Hide() = 0;
};

// Where a popup of the size goes when asked for at the point: moved left or up only as far as
// it takes to stay inside the work area's right and bottom edges; never moved right or down.
QPoint PlaceBacklinksPopup(const QPoint& requested, const QSize& size, const QRect& workArea);

inline constexpr int kBacklinksPopupWidth = 250;
inline constexpr int kBacklinksPopupHeight = 331;

class TNoteBacklinksPopup final : public QWidget, public NoteBacklinksPopupView {
 public:
  explicit TNoteBacklinksPopup(QWidget* owner = nullptr);

  void SetListener(NoteBacklinksPopupViewEventListener* listener) override { listener_ = listener; }
  bool IsVisible() const override { return isVisible(); }
  // Activates the frame (which fills it), then shows the popup on top without activating it.
  void ShowAt(int x, int y) override;
  void Hide() override;

  TBacklinksFrame& GetFrame() { return *frame_; }
  QToolButton* GetPinButton() const { return pinButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  NoteBacklinksPopupViewEventListener* listener_ = nullptr;
  TBacklinksFrame* frame_ = nullptr;
  QToolButton* pinButton_ = nullptr;
};

class NoteBacklinksPopupPresenter final : public NoteBacklinksPopupViewEventListener,
                                          public WindowSessionEventListener {
 public:
  NoteBacklinksPopupPresenter(NoteBacklinksPopupView& view, WindowSession& session);
  ~NoteBacklinksPopupPresenter() override;
  NoteBacklinksPopupPresenter(const NoteBacklinksPopupPresenter&) = delete;
  NoteBacklinksPopupPresenter& operator=(const NoteBacklinksPopupPresenter&) = delete;

  void OnPinClicked() override;
  void OnWindowSessionChanged(WindowSession& session) override;

 private:
  NoteBacklinksPopupView& view_;
  WindowSession& session_;
};

}  // namespace Kestrin
