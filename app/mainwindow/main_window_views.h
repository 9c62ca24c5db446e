// The views through which the presenters of a main window's notebook button, backlinks pane and
// status bar reach the window's controls. The window makes each over its controls and owns it;
// a presenter sets itself as the listener after it is made and clears that before it goes.
#pragma once

#include <QDockWidget>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <functional>
#include <vector>

#include "base/fragment.h"

namespace Kestrin {

class ActiveNotebookViewEventListener {
 public:
  virtual void OnClick() = 0;
  virtual void OnDoubleClick() = 0;

 protected:
  ~ActiveNotebookViewEventListener() = default;
};

class ActiveNotebookView {
 public:
  virtual ~ActiveNotebookView() = default;
  virtual void SetListener(ActiveNotebookViewEventListener* listener) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetImageIndex(int index) = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void SetHint(const QString& hint) = 0;
};

class NoteBacklinksPaneViewEventListener {
 public:
  // The pane's dock became visible.
  virtual void OnShown() = 0;

 protected:
  ~NoteBacklinksPaneViewEventListener() = default;
};

class NoteBacklinksPaneView : public ResizableFragment {
 public:
  virtual void SetListener(NoteBacklinksPaneViewEventListener* listener) = 0;
  virtual void UpdateColors() = 0;
};

class StatusBarEventListener {
 public:
  virtual QString GetBackupHint() = 0;
  virtual void OnLogPanelClicked() = 0;
  virtual QString GetLogHint() = 0;

 protected:
  ~StatusBarEventListener() = default;
};

class StatusBarView : public Fragment {
 public:
  virtual void SetListener(StatusBarEventListener* listener) = 0;
  // Hides the bar for good and drops its pictures.
  virtual void Detach() = 0;
  virtual void HideProgressPanel() = 0;
  virtual void ClearNotePosition() = 0;
  virtual void SetNoteCount(int count) = 0;
  virtual void ClearNoteCount() = 0;
  virtual void SetNotePosition(const QString& text) = 0;
  virtual void ClearNotePositionText() = 0;
  virtual void SetPerspective(const QString& text, int imageIndex) = 0;
  virtual void SetReminderCount(int count) = 0;
  virtual void SetBackupRunning(bool running) = 0;
  virtual void SetLogCount(unsigned count) = 0;
};

// The widest caption of the notebook button, at design density.
inline constexpr int kNotebookCaptionWidth = 200;
// The tab strip's space before its first tab besides the button.
inline constexpr int kTabsLeadingSpace = 3;
// What the button needs besides its caption's text.
inline constexpr int kButtonCaptionPadding = 22;

// Milliseconds of a steady clock; tests pass their own.
using TickSource = std::function<qint64()>;

// The notebook button left of the tab strip. A click drops the notebook list down; two
// drop-downs within the double-click time with no press between them (the second press went to
// closing the list) are a double click, unless the mouse moved in between.
class ActiveNotebookViewImpl final : public QObject, public ActiveNotebookView {
 public:
  // tabsPanel holds the tab strip and, over its start, the button; its left margin is the
  // strip's leading space.
  ActiveNotebookViewImpl(QToolButton* button, QWidget* tabsPanel, double scale,
                         TickSource ticks = {});

  void SetListener(ActiveNotebookViewEventListener* listener) override { listener_ = listener; }
  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetImageIndex(int index) override;
  void SetCaption(const QString& caption) override;
  void SetHint(const QString& hint) override;

  void OnMousePress();
  void OnMouseMove(QPoint position);
  void OnDropDown();
  // In pixels at 96 DPI.
  int GetLeadingSpace() const { return leadingSpace_; }
  int GetImageIndex() const { return imageIndex_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateLeadingSpace();

  QPointer<QToolButton> button_;
  QPointer<QWidget> tabsPanel_;
  double scale_;
  TickSource ticks_;
  ActiveNotebookViewEventListener* listener_ = nullptr;
  qint64 lastPress_ = 0;
  qint64 lastDropDown_ = 0;
  QPoint lastPosition_{-1, -1};
  int leadingSpace_ = kTabsLeadingSpace;
  int imageIndex_ = -1;
  bool visible_ = true;
};

class NoteBacklinksPaneViewImpl final : public QObject, public NoteBacklinksPaneView {
 public:
  // relayout runs after the pane was shown or hidden; frameVisible tells the backlinks frame.
  NoteBacklinksPaneViewImpl(QDockWidget* dock, QWidget* panel, double scale,
                            std::function<void()> relayout,
                            std::function<void(bool)> frameVisible = {});

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  std::optional<int> GetSize() const override;
  void SetSize(int size) override;
  void SetListener(NoteBacklinksPaneViewEventListener* listener) override { listener_ = listener; }
  void UpdateColors() override;
  // The panel whose caption shows while the frame lists nothing; the frame goes inside it.
  QWidget* GetPanel() const { return panel_; }
  // Told first whenever the pane is shown or hidden: the docked frame is active while shown.
  void SetFrameVisibleCallback(std::function<void(bool)> frameVisible) {
    frameVisible_ = std::move(frameVisible);
  }

 private:
  QPointer<QDockWidget> dock_;
  QPointer<QWidget> panel_;
  double scale_;
  std::function<void()> relayout_;
  std::function<void(bool)> frameVisible_;
  NoteBacklinksPaneViewEventListener* listener_ = nullptr;
};

// Panels by index: 0 progress, 1 note count, 2 note position, 3 perspective, 4 reminders, 5 new
// log messages, 6 backup, 7 space, 8 layout buttons.
class StatusBarViewImpl final : public QObject, public StatusBarView {
 public:
  StatusBarViewImpl(QStatusBar* bar, std::vector<QWidget*> panels);

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetListener(StatusBarEventListener* listener) override { listener_ = listener; }
  void Detach() override;
  void HideProgressPanel() override;
  void ClearNotePosition() override;
  void SetNoteCount(int count) override;
  void ClearNoteCount() override;
  void SetNotePosition(const QString& text) override;
  void ClearNotePositionText() override;
  void SetPerspective(const QString& text, int imageIndex) override;
  void SetReminderCount(int count) override;
  void SetBackupRunning(bool running) override;
  void SetLogCount(unsigned count) override;

  QString GetPanelText(int index) const;
  bool IsPanelShown(int index) const;
  int GetPerspectiveImage() const { return perspectiveImage_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* Label(int index) const;
  void ShowPanel(int index, bool shown);

  QPointer<QStatusBar> bar_;
  std::vector<QWidget*> panels_;
  StatusBarEventListener* listener_ = nullptr;
  int perspectiveImage_ = -1;
  bool detached_ = false;
};

}  // namespace Kestrin
