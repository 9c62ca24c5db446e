#include "mainwindow/editor_room.h"

#include <QChildEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "sessions/view.h"

namespace Kestrin {
namespace {

constexpr double kEditorShare = 0.4;
constexpr double kFirstLayoutEditorShare = 0.5;
constexpr int kEditorLeastWidth = 300;
// A few pixels short is the rounding of the panes' separators, not a squeezed editor.
constexpr int kSlack = 4;
// How long after the window shows its own layout passes run: the panes it opens with.
constexpr int kSettleMs = 1500;
constexpr int kMostPasses = 4;
// How often, and how far apart, a widened window tries to fit the screen again while the panes'
// layout settles.
constexpr int kMostFitTries = 10;
constexpr int kFitRetryMs = 100;

// A pane opened into a group of tabs asks for its own width beside them for a moment; the window
// grows to that and would stay wider than the screen once the tab has taken the pane in. False
// while the window's least width still keeps it too wide.
bool FitOnScreen(QMainWindow& form) {
  if (!form.isVisible() || form.isMaximized() || form.isFullScreen()) return true;
  const QScreen* screen = form.screen();
  if (screen == nullptr) return true;
  const QRect room = screen->availableGeometry();
  const QRect frame = form.frameGeometry();
  const int fitting = room.width() - (frame.width() - form.width());
  int frameWidth = frame.width();
  if (frameWidth > room.width()) {
    if (form.minimumSizeHint().width() > fitting) return false;
    form.resize(fitting, form.height());
    frameWidth = room.width();
  }
  // Grown to the right, it is moved back in.
  const int left =
      std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frameWidth));
  if (left != frame.left()) form.move(left, frame.top());
  return true;
}

// The least width of a pane; one folded into tabs shares its column with the others of its group,
// and the column is as narrow as the widest least among them: the room the keeper would count on
// below that is never given.
int PaneLeast(QMainWindow& form, QDockWidget& dock) {
  const auto own = [](const QWidget& pane) {
    return std::max(pane.minimumWidth(), pane.minimumSizeHint().width());
  };
  int least = own(dock);
  for (const QDockWidget* other : form.tabifiedDockWidgets(&dock))
    if (!other->isHidden()) least = std::max(least, own(*other));
  return least;
}

}  // namespace

RoomShare ShareRoom(int editor, int wanted, const std::vector<RoomDonor>& donors) {
  RoomShare share;
  share.editor = editor;
  for (const RoomDonor& donor : donors) {
    const int short_ = wanted - share.editor;
    const int given =
        std::clamp(std::min(short_, donor.width - donor.minimum), 0, std::max(0, donor.width));
    share.widths.push_back(donor.width - given);
    share.editor += given;
  }
  return share;
}

int EditorRoomWanted(int formWidth, double scale, bool firstLayout) {
  const int share =
      static_cast<int>(formWidth * (firstLayout ? kFirstLayoutEditorShare : kEditorShare));
  const int least = static_cast<int>(std::lround(kEditorLeastWidth * scale));
  return formWidth >= 2 * least ? std::max(share, least) : share;
}

EditorRoomKeeper::EditorRoomKeeper(Parts parts) : QObject(parts.form), parts_(std::move(parts)) {
  parts_.form->installEventFilter(this);
  if (QWidget* central = parts_.form->centralWidget()) central->installEventFilter(this);
  if (parts_.clientPanel != nullptr) parts_.clientPanel->installEventFilter(this);
  if (parts_.notebookPanel != nullptr) parts_.notebookPanel->installEventFilter(this);
  for (QDockWidget* dock : parts_.rightDocks) dock->installEventFilter(this);
}

void EditorRoomKeeper::Schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    Keep();
  });
}

bool EditorRoomKeeper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The header above the notebook list spans it, however the list came by its width.
  if (watched == parts_.notebookPanel) {
    if (type == QEvent::Resize && parts_.notebookHeader != nullptr)
      parts_.notebookHeader->setFixedWidth(parts_.notebookPanel->width());
    return false;
  }
  // The views' frames, as the client panel takes them in.
  if (watched == parts_.clientPanel) {
    if (type == QEvent::ChildAdded)
      if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
        child->installEventFilter(this);
    return false;
  }
  // Before the layout takes in panes that just showed, and so before it sets the window's least
  // width from them.
  if (watched == parts_.form && type == QEvent::LayoutRequest) FoldWhenTooWide();
  if (type == QEvent::Show && qobject_cast<QDockWidget*>(watched) != nullptr) {
    openedLast_ = static_cast<QDockWidget*>(watched);
    if (firstFrame_ != nullptr) personOpened_ = true;
  }
  if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::Hide) Schedule();
  return false;
}

namespace {

// The widths the editor's room comes from: the panels beside the editor (perspectives, notebooks,
// note list), the right-hand panes, and the editor's own.
struct RoomWidths {
  std::vector<int> nearWidths;
  std::vector<int> dockWidths;
  int editor = 0;
};

// The right-hand panes that take room, the widest first and the one opened last at the end.
std::vector<QDockWidget*> RightDocksInTurn(const EditorRoomKeeper::Parts& parts,
                                           const QDockWidget* openedLast) {
  std::vector<QDockWidget*> docks;
  for (QDockWidget* dock : parts.rightDocks)
    // Of panes folded into tabs, only the one in front counts: they share its width.
    if (!dock->isHidden() && dock->isVisible() && !dock->visibleRegion().isEmpty() &&
        parts.form->dockWidgetArea(dock) == Qt::RightDockWidgetArea)
      docks.push_back(dock);
  std::stable_sort(docks.begin(), docks.end(), [openedLast](QDockWidget* a, QDockWidget* b) {
    const bool aLast = a == openedLast, bLast = b == openedLast;
    if (aLast != bLast) return bLast;
    return a->width() > b->width();
  });
  return docks;
}

// The editor short of its due takes from the others in the order Keep gives.
void SqueezeForEditor(RoomWidths& w, const std::vector<RoomDonor>& near,
                      const std::vector<int>& kept, const std::vector<int>& leasts,
                      const ViewFrameCore::Room& room, int due, int firstDue) {
  const RoomShare byNear = ShareRoom(w.editor, firstDue, near);
  w.nearWidths = byNear.widths;
  const size_t docks = w.dockWidths.size();
  std::vector<RoomDonor> right;
  for (size_t i = 0; i < docks; ++i)
    right.push_back({w.dockWidths[i], std::min(w.dockWidths[i], kept[i])});
  RoomShare byRight = ShareRoom(byNear.editor, due, right);
  // A list of the first layout down to its least before the panes go under their default
  // widths; a dragged one only at the very end, once the panes are folded into one column.
  const auto listGives = [&](bool may) {
    if (!may) return;
    const RoomShare byList = ShareRoom(
        byRight.editor, due, {{w.nearWidths[2], std::min(w.nearWidths[2], room.noteListMinimum)}});
    w.nearWidths[2] = byList.widths[0];
    byRight.editor = byList.editor;
  };
  listGives(room.fresh);
  for (size_t i = 0; i < docks; ++i)
    right[i] = {byRight.widths[i], std::min(byRight.widths[i], leasts[i])};
  byRight = ShareRoom(byRight.editor, due, right);
  listGives(!room.fresh && docks <= 1);
  w.dockWidths = byRight.widths;
  w.editor = byRight.editor;
}

// What the layout squeezed gets it back from what the editor has beyond its due: the note list
// up to what it asks for, then the right-hand panes up to their default widths, which may also
// take it from the panels beside the list.
void GiveBackSpare(RoomWidths& w, const std::vector<RoomDonor>& near, const std::vector<int>& kept,
                   const ViewFrameCore::Room& room, int due) {
  int spare = std::max(0, w.editor - due);
  const int listGrown = std::min(spare, std::max(0, room.noteListWanted - w.nearWidths[2]));
  w.nearWidths[2] += listGrown;
  spare -= listGrown;
  int wanted = 0;
  for (size_t i = 0; i < w.dockWidths.size(); ++i) wanted += std::max(0, kept[i] - w.dockWidths[i]);
  if (wanted <= 0) return;
  const int fromEditor = std::min(wanted, spare);
  const RoomShare byNear =
      ShareRoom(0, wanted - fromEditor, {near[0], {w.nearWidths[1], near[1].minimum}});
  w.nearWidths[0] = byNear.widths[0];
  w.nearWidths[1] = byNear.widths[1];
  int growth = fromEditor + byNear.editor;
  for (size_t i = 0; i < w.dockWidths.size() && growth > 0; ++i) {
    const int grown = std::min(growth, std::max(0, kept[i] - w.dockWidths[i]));
    w.dockWidths[i] += grown;
    growth -= grown;
  }
}

// Gives the frame, the notebook list and the right-hand panes their widths; whether any changed.
bool ApplyRoom(const EditorRoomKeeper::Parts& parts, ViewFrameCore& frame,
               const ViewFrameCore::Room& room, const RoomWidths& w,
               const std::vector<QDockWidget*>& docks, bool notebooks) {
  bool changed = false;
  if (w.nearWidths[0] != room.perspectives || w.nearWidths[2] != room.noteList) {
    frame.SetRoom(w.nearWidths[2], w.nearWidths[0]);
    changed = true;
  }
  if (notebooks && w.nearWidths[1] != parts.notebookPanel->width()) {
    QList<int> sizes = parts.clientSplitter->sizes();
    if (sizes.size() >= 2) {
      sizes[1] += sizes[0] - w.nearWidths[1];
      sizes[0] = w.nearWidths[1];
      parts.clientSplitter->setSizes(sizes);
    }
    changed = true;
  }
  QList<QDockWidget*> resized;
  QList<int> widths;
  for (size_t i = 0; i < docks.size(); ++i) {
    if (w.dockWidths[i] == docks[i]->width()) continue;
    resized << docks[i];
    widths << w.dockWidths[i];
  }
  if (!resized.isEmpty()) {
    parts.form->resizeDocks(resized, widths, Qt::Horizontal);
    changed = true;
  }
  return changed;
}

}  // namespace

void EditorRoomKeeper::KeepOnScreen() {
  QMainWindow& form = *parts_.form;
  // Panes that came back side by side made the window wider than its screen, and the window
  // manager let go of its maximized state: once they are folded it is maximized again. A person
  // who restores the window leaves it within the screen.
  const QScreen* screen = form.screen();
  if (wasMaximized_ && !form.isMaximized() && !form.isMinimized() && screen != nullptr &&
      form.frameGeometry().width() > screen->availableGeometry().width() &&
      form.minimumSizeHint().width() <= screen->availableGeometry().width()) {
    form.showMaximized();
  }
  if (form.isVisible()) wasMaximized_ = form.isMaximized();
  if (formWidth_ > 0 && form.width() > formWidth_) {
    overgrown_ = true;
    fitTries_ = 0;
  }
  // A window that comes back with its panes side by side, which make it wider than its screen
  // can hold: they fold and it is fitted to the screen.
  if (formWidth_ == 0 && form.isVisible() && !form.isMaximized() && screen != nullptr &&
      form.minimumSizeHint().width() > screen->availableGeometry().width()) {
    std::vector<QDockWidget*> shown;
    for (QDockWidget* dock : parts_.rightDocks)
      if (!dock->isHidden() && form.dockWidgetArea(dock) == Qt::RightDockWidgetArea)
        shown.push_back(dock);
    if (shown.size() >= 2) {
      FoldRightPanes(shown);
      overgrown_ = true;
      fitTries_ = 0;
    }
  }
  formWidth_ = form.width();
  if (overgrown_) {
    if (FitOnScreen(form) || ++fitTries_ > kMostFitTries) {
      overgrown_ = false;
    } else {
      QTimer::singleShot(kFitRetryMs, this, [this] { Schedule(); });
    }
  }
}

void EditorRoomKeeper::Keep() {
  KeepOnScreen();
  QMainWindow& form = *parts_.form;
  ViewFrameCore* frame = parts_.activeFrame ? parts_.activeFrame() : nullptr;
  if (!form.isVisible() || frame == nullptr) return;
  const ViewFrameCore::Room room = frame->GetRoom();
  if (room.editor < 0) return;
  // A view that opens with the layout it was given, not the person's, gives the editor half the
  // window for a moment after it first shows, with the panes of the window as they are.
  if (frame != firstFrame_) {
    firstFrame_ = frame;
    firstLayout_ = room.fresh;
    firstLayoutClock_.start();
  }
  const bool first = firstLayout_ && !personOpened_ && firstLayoutClock_.elapsed() < kSettleMs;
  const double scale = parts_.scale ? parts_.scale() : 1.0;
  const int due = EditorRoomWanted(form.width(), scale, false);
  const int firstDue = first ? EditorRoomWanted(form.width(), scale, true) : due;

  // The perspectives panel and the notebook list first, then a note list of the first layout
  // down to what shows a long title whole, then the right-hand panes down to their default widths
  // (the widest first, the one opened last at the very end), then that list down to its least,
  // then the panes down to theirs. A width the person dragged the list to is kept: the right-hand
  // panes fold into tabs first.
  const bool notebooks = parts_.notebookPanel != nullptr && parts_.clientSplitter != nullptr &&
                         !parts_.notebookPanel->isHidden() &&
                         parts_.clientSplitter->indexOf(parts_.notebookPanel) == 0;
  const int notebooksLeast = notebooks ? std::max(parts_.notebookPanel->minimumWidth(),
                                                  parts_.notebookPanel->minimumSizeHint().width())
                                       : 0;
  // A list the person dragged is as wide as they left it, however the window came back: wider, it
  // hands the rest to the editor.
  int list = room.noteList;
  RoomWidths widths;
  widths.editor = room.editor;
  if (!room.fresh && list > room.noteListWanted) {
    widths.editor += list - room.noteListWanted;
    list = room.noteListWanted;
  }
  const std::vector<RoomDonor> near{
      {room.perspectives, room.perspectivesMinimum},
      notebooks ? RoomDonor{parts_.notebookPanel->width(),
                            std::min(parts_.notebookPanel->width(), notebooksLeast)}
                : RoomDonor{},
      {list, room.fresh ? std::min(list, room.noteListWanted) : list}};
  const std::vector<QDockWidget*> docks = RightDocksInTurn(parts_, openedLast_.data());
  // The right-hand panes keep their default widths while the others can give, then their minimums.
  std::vector<int> kept, leasts;
  for (QDockWidget* dock : docks) {
    const int least = PaneLeast(form, *dock);
    const auto preset = parts_.defaultWidths.find(dock);
    kept.push_back(preset != parts_.defaultWidths.end()
                       ? std::max(least, static_cast<int>(std::lround(preset->second * scale)))
                       : least);
    leasts.push_back(least);
  }

  for (const RoomDonor& donor : near) widths.nearWidths.push_back(donor.width);
  for (QDockWidget* dock : docks) widths.dockWidths.push_back(dock->width());
  if (widths.editor + kSlack < firstDue) {
    SqueezeForEditor(widths, near, kept, leasts, room, due, firstDue);
  } else if (!first) {
    GiveBackSpare(widths, near, kept, room, due);
  }

  bool changed = ApplyRoom(parts_, *frame, room, widths, docks, notebooks);
  if (widths.editor + kSlack < due && docks.size() >= 2) {
    FoldRightPanes(docks);
    changed = true;
  }
  // The layout applies some widths only on its next pass, and may put back others; a few more
  // rounds see what it made of them.
  if (changed && ++passes_ < kMostPasses) {
    Schedule();
  } else {
    passes_ = 0;
  }
}

void EditorRoomKeeper::FoldWhenTooWide() {
  QMainWindow& form = *parts_.form;
  const QScreen* screen = form.screen();
  std::vector<QDockWidget*> shown;
  for (QDockWidget* dock : parts_.rightDocks)
    if (!dock->isHidden() && form.dockWidgetArea(dock) == Qt::RightDockWidgetArea)
      shown.push_back(dock);
  if (screen == nullptr || shown.size() < 2) return;
  if ((form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) return;
  if (form.minimumSizeHint().width() <= screen->availableGeometry().width()) return;
  FoldRightPanes(shown);
}

void EditorRoomKeeper::FoldRightPanes(const std::vector<QDockWidget*>& shown) {
  QDockWidget* front = shown.back();
  for (QDockWidget* dock : shown)
    if (dock != front) parts_.form->tabifyDockWidget(front, dock);
  front->raise();
}

}  // namespace Kestrin
