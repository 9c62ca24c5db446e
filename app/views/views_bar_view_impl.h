// The bar of views: the strip of tabs at the top of a main window, one tab per view (or per
// notebook with "DisableMultiSections"). The view half knows nothing of sections or notebooks:
// each tab carries an id, a colour index (0 to 15, 16 for none) and a bold style that the
// presenter gives. The strip never moves a tab by itself; it reports drags to the presenter,
// which rebuilds the bar. The main window owns one per window over its tab strip.
#pragma once

#include <QPoint>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace Kestrin {

class ViewsBarViewEventListener {
 public:
  virtual ~ViewsBarViewEventListener() = default;
  // The user activated a tab, or dragged notes rested over it for 750 ms.
  virtual void OnTabSelected(int /*id*/) {}
  // Delivered by the main window from message 2070.
  virtual void OnTabDoubleClicked(int /*id*/) {}
  // A tab dropped right of its place belongs after the target, one dropped left before it.
  virtual void OnTabMovedAfter(int /*movedId*/, int /*targetId*/) {}
  virtual void OnTabMovedBefore(int /*movedId*/, int /*targetId*/) {}
  virtual void OnPlusClicked() {}
};

class ViewsBarView {
 public:
  virtual ~ViewsBarView() = default;
  virtual ViewsBarViewEventListener* GetEventListener() = 0;
  virtual void SetEventListener(ViewsBarViewEventListener* listener) = 0;
  virtual void EnableTabDragging() = 0;
  virtual void DisableTabDragging() = 0;
  virtual void SetShowPlusTab(bool show) = 0;
  virtual void Clear() = 0;
  virtual void AddTab(int id, const QString& caption, int colorIndex, bool bold) = 0;
  // Nothing for an id no tab has; the style stays.
  virtual void UpdateTab(int id, const QString& caption, int colorIndex) = 0;
  virtual bool DeleteTab(int id) = 0;
  // 0 when no tab is active.
  virtual int GetActiveTabId() = 0;
  // Activates the tab and posts message 2087 to the bar's form; nothing for an unknown id.
  virtual void SelectTab(int id) = 0;
  virtual void ScrollToActiveTab() = 0;
  virtual void ApplyTheme() = 0;
  virtual std::optional<unsigned> GetTabIdAtCursor() = 0;
  virtual std::optional<unsigned> GetFirstTabId() = 0;
  // Empty at the ends and for an absent id.
  virtual std::optional<unsigned> GetPreviousTabId(int id) = 0;
  virtual std::optional<unsigned> GetNextTabId(int id) = 0;
  virtual std::optional<unsigned> GetLastTabId() = 0;
};

// The tab strip of the bar: tabs with an id (the tab data), a colour and a bold style, an
// optional plus tab at the end, tab drags reported and never carried out, and the drags of
// dragged notes followed over the tabs.
class ViewsTabStrip : public QTabBar {
 public:
  // What the strip reports; unset ones are not called.
  struct Callbacks {
    std::function<void()> plusClicked;
    std::function<void(int index)> tabDoubleClicked;
    // A tab was dragged from one index and dropped over another.
    std::function<void(int fromIndex, int toIndex)> tabDropQuery;
    // Dragged notes are over the strip at the point; dragEnded when they leave or drop.
    std::function<void(const QPoint& position)> notesDragOver;
    std::function<void()> dragEnded;
  };

  static constexpr int kNoColor = 16;

  explicit ViewsTabStrip(QWidget* parent = nullptr);

  // Tabs of ids; the plus tab is not one of them.
  int GetTabCount() const;
  int FindTab(int id) const;
  int GetTabId(int index) const;
  void AddTab(int id);
  void SetTabColors(int index, const QColor& passive, const QColor& active);
  void SetTabBold(int index, bool bold);
  bool IsTabBold(int index) const;
  QColor GetTabActiveColor(int index) const;
  void SetActiveTabColor(const QColor& color);
  void SetStripColors(const QColor& background, const QColor& font, const QColor& activeFont);
  void SetShowPlusTab(bool show);
  bool IsPlusTabShown() const { return plusIndex() >= 0; }
  void SetTabDragging(bool enabled) { tabDragging_ = enabled; }
  bool IsTabDragging() const { return tabDragging_; }
  // The tab of an id under the point, or -1.
  int TabIdIndexAt(const QPoint& position) const;

  void SetCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void tabInserted(int index) override;
  void tabRemoved(int index) override;

 private:
  struct TabLook {
    QColor passive;
    QColor active;
    bool bold = false;
  };
  int plusIndex() const;
  TabLook* Look(int index);
  const TabLook* Look(int index) const;

  Callbacks callbacks_;
  std::vector<TabLook> looks_;
  QColor activeColor_;
  QColor background_;
  QColor font_;
  QColor activeFont_;
  int pressedIndex_ = -1;
  QPoint pressPosition_;
  bool draggingTab_ = false;
  bool tabDragging_ = true;
};

class ViewsBarViewImpl final : public QObject, public ViewsBarView {
 public:
  static constexpr int kCaptionLength = 40;
  static constexpr int kDragHoverMilliseconds = 750;

  // The strip is borrowed; its window is the form the messages go to.
  explicit ViewsBarViewImpl(ViewsTabStrip* tabs);

  ViewsBarViewEventListener* GetEventListener() override { return listener_; }
  void SetEventListener(ViewsBarViewEventListener* listener) override { listener_ = listener; }
  void EnableTabDragging() override;
  void DisableTabDragging() override;
  void SetShowPlusTab(bool show) override;
  void Clear() override;
  void AddTab(int id, const QString& caption, int colorIndex, bool bold) override;
  void UpdateTab(int id, const QString& caption, int colorIndex) override;
  bool DeleteTab(int id) override;
  int GetActiveTabId() override;
  void SelectTab(int id) override;
  void ScrollToActiveTab() override;
  void ApplyTheme() override;
  std::optional<unsigned> GetTabIdAtCursor() override;
  std::optional<unsigned> GetFirstTabId() override;
  std::optional<unsigned> GetPreviousTabId(int id) override;
  std::optional<unsigned> GetNextTabId(int id) override;
  std::optional<unsigned> GetLastTabId() override;

  QTimer& GetDragHoverTimer() { return dragHover_; }

 private:
  void SetTabCaption(int index, const QString& text);
  void SetTabColors(int index, int colorIndex);
  void UpdateActiveColor();
  void OnCurrentChanged(int index);
  void OnTabDoubleClicked(int index);
  void OnTabDropQuery(int from, int to);
  void OnNotesDragOver(const QPoint& position);
  void OnDragHoverTimer();

  ViewsTabStrip* tabs_;
  ViewsBarViewEventListener* listener_ = nullptr;
  QTimer dragHover_;
  std::optional<unsigned> hovered_;
  QPoint hoverPosition_;
  bool selecting_ = false;
};

}  // namespace Kestrin
