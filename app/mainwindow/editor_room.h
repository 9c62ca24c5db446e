// The note editor is the pane of a main window that grows: whenever the window's layout changes
// (the window shows or is resized, a side pane opens, a stored layout comes back), the panes
// beside the editor give way in turn, down to the least each keeps, until the editor has the
// room it is owed; right-hand panes that still leave it short fold into tabs, showing their
// headers. UI thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QDockWidget;
class QMainWindow;
class QSplitter;
class QWidget;

namespace Kestrin {

class ViewFrameCore;

// A pane beside the editor: its width and the least it keeps, in pixels.
struct RoomDonor {
  int width = 0;
  int minimum = 0;
};

struct RoomShare {
  // The donors' new widths, in their order.
  std::vector<int> widths;
  // The editor's width once they gave way; under the wanted width when they could not give enough.
  int editor = 0;
};

// The donors give way in their order, each down to its minimum, until the editor has the wanted
// width; an editor that has it already changes nothing.
RoomShare ShareRoom(int editor, int wanted, const std::vector<RoomDonor>& donors);

// The editor's due in a window of that width (pixels): 40 % of it, half on a view's first layout,
// and never under 300 device-independent pixels while the window has twice that.
int EditorRoomWanted(int formWidth, double scale, bool firstLayout);

class EditorRoomKeeper final : public QObject {
 public:
  struct Parts {
    QMainWindow* form = nullptr;
    // The splitter of the notebook list panel (its first widget) and the client panel.
    QSplitter* clientSplitter = nullptr;
    // Where the views' frames are placed.
    QWidget* clientPanel = nullptr;
    QWidget* notebookPanel = nullptr;
    // Kept as wide as the notebook list panel.
    QWidget* notebookHeader = nullptr;
    std::vector<QDockWidget*> rightDocks;
    // Their default widths, in device-independent pixels.
    std::map<QDockWidget*, int> defaultWidths;
    std::function<ViewFrameCore*()> activeFrame;
    std::function<double()> scale;
  };

  explicit EditorRoomKeeper(Parts parts);

  // Gives the editor its room once the events of this turn of the event loop are handled.
  void Schedule();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Keep();
  // Brings a window the layout widened past its screen back within it, or maximized again.
  void KeepOnScreen();
  // Folds the shown right-hand panes into one column of tabs, the one opened last in front.
  void FoldRightPanes(const std::vector<QDockWidget*>& shown);
  // Folds them when side by side they would make a maximized window's least width wider than its
  // screen, which the window manager then lets go of the maximized state for (a window comes back
  // with its panes side by side).
  void FoldWhenTooWide();

  Parts parts_;
  bool scheduled_ = false;
  // The view whose first layout runs, and since when; a pane opened once a view showed ends it.
  ViewFrameCore* firstFrame_ = nullptr;
  bool firstLayout_ = false;
  QElapsedTimer firstLayoutClock_;
  bool personOpened_ = false;
  // Rounds in a row that changed widths.
  int passes_ = 0;
  QPointer<QDockWidget> openedLast_;
  // The window's width when last kept: only a window the layout widened is brought back within
  // the screen, trying again while its least width settles.
  int formWidth_ = 0;
  bool overgrown_ = false;
  bool wasMaximized_ = false;
  int fitTries_ = 0;
};

}  // namespace Kestrin
