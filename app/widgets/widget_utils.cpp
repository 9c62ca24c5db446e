/*
 * Gathers helpers for focus, window flags, placement, string lists and pictures that callers use
 * independently of each other. Two of them touch lasting state: ScreenCursorChanger works on the
 * application's stack of override cursors, and CommandFocusWidget() keeps one focus tracker alive
 * under the application object. The placement helpers calculate in parent coordinates, so two
 * widgets placed against each other should have the same parent.
 */
#include "widgets/widget_utils.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "base/exceptions.h"
#include "platform/string_list.h"
#include "widgets/launcher.h"

namespace Kestrin {

ScreenCursorChanger::ScreenCursorChanger(const QCursor& cursor) {
  QApplication::setOverrideCursor(cursor);
}

// Takes the top cursor off the stack, whichever it is, so nested changers have to end in the
// reverse order of their creation.
ScreenCursorChanger::~ScreenCursorChanger() { QApplication::restoreOverrideCursor(); }

namespace {

bool IsMenuWidget(const QWidget* widget) {
  return qobject_cast<const QMenuBar*>(widget) != nullptr ||
         qobject_cast<const QMenu*>(widget) != nullptr;
}

// Follows the focus from the first question on; the menus' own focus is not remembered.
class CommandFocusTracker : public QObject {
 public:
  // The application owns the tracker. When it is destroyed, the QPointer in CommandFocusWidget()
  // turns null and a later application gets a new tracker.
  CommandFocusTracker() : QObject(qApp) {
    remembered_ = QApplication::focusWidget();
    if (IsMenuWidget(remembered_)) remembered_ = nullptr;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      // The new focus is null when no widget has it, for instance after switching to another
      // program; the remembered widget is kept then.
      if (now != nullptr && !IsMenuWidget(now)) remembered_ = now;
    });
  }
  QWidget* Remembered() const { return remembered_; }

 private:
  // Turns null when the widget is deleted, so a menu that outlives it gets null and not a dangling
  // pointer.
  QPointer<QWidget> remembered_;
};

}  // namespace

// The tracker knows nothing from before the first call. If a menu already holds the focus at that
// moment, the answer is null.
QWidget* CommandFocusWidget() {
  static QPointer<CommandFocusTracker> tracker;
  if (tracker == nullptr && qApp != nullptr) tracker = new CommandFocusTracker;
  QWidget* focus = QApplication::focusWidget();
  if (!IsMenuWidget(focus)) return focus;
  return tracker != nullptr ? tracker->Remembered() : nullptr;
}

bool IsOwnProcessForeground() { return QApplication::activeWindow() != nullptr; }

void SetFormTopMost(QWidget* window, bool topMost) {
  if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost) return;
  // Has to be read before the flag changes, since the window is hidden afterwards either way.
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  // Changing the flags hides a window; only a visible one is shown again.
  if (visible) window->show();
}

bool IsAncestorControl(const QWidget* widget, const QWidget* ancestor) {
  for (const QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
       parent = parent->parentWidget()) {
    if (parent == ancestor) return true;
  }
  return false;
}

// Looks at the parents only; the widget's own hidden state does not count. A null widget gives
// false.
bool HasHiddenAncestor(const QWidget* widget) {
  for (const QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
       parent = parent->parentWidget()) {
    if (parent->isHidden()) return true;
  }
  return false;
}

// A widget larger than the area sticks out on both sides: a width of 50 in an area 30 wide gives
// an offset of (30 - 50) / 2 = -10.
void CenterControl(QWidget* widget, const QRect& area, CenterMode mode) {
  QPoint position = widget->pos();
  if (mode != CenterMode::Vertical)
    position.setX(area.left() + (area.width() - widget->width()) / 2);
  if (mode != CenterMode::Horizontal)
    position.setY(area.top() + (area.height() - widget->height()) / 2);
  widget->move(position);
}

int GetRightEdge(const QWidget* widget) { return widget->x() + widget->width(); }

void PlaceRightOf(QWidget* widget, const QWidget* other, int gap) {
  widget->move(GetRightEdge(other) + gap, widget->y());
}

void PlaceRightOfAndStretch(QWidget* widget, const QWidget* other, int gap, int minimumWidth) {
  // Must be taken before the move, which changes x and with it the right edge.
  const int rightEdge = GetRightEdge(widget);
  PlaceRightOf(widget, other, gap);
  widget->resize(std::max(rightEdge - widget->x(), minimumWidth), widget->height());
}

QStringList CreateStringList(const QString& text) { return TextToStringList(text); }

// Drops at most one empty line, and a list already longer than count is not shortened.
void PadStringsToCount(QStringList& list, int count, const QString& filler) {
  if (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
  while (list.size() < count) list.append(filler);
}

void RestartTimer(QTimer& timer) {
  timer.stop();
  timer.start();
}

bool IsShortCutModifierMatch(Qt::KeyboardModifiers modifiers, int modifier) {
  // Other modifiers are masked out, so Ctrl on the keypad still counts as Ctrl, while Shift and
  // Ctrl together match no case.
  const Qt::KeyboardModifiers held =
      modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  switch (modifier) {
    case 0:
      return held == Qt::ShiftModifier;
    case 1:
      return held == Qt::AltModifier;
    case 2:
      return held == Qt::ControlModifier;
    default:
      return false;
  }
}

bool TryLoadGraphicFromStream(QImage& image, QIODevice& stream) {
  // Loading into a separate image leaves the caller's picture unchanged when the data cannot be
  // read.
  QImage loaded;
  if (!loaded.loadFromData(stream.readAll())) return false;
  image = loaded;
  return true;
}

bool IsHiddenSearchEntry(const QFileInfo& entry) { return entry.fileName().startsWith(u'.'); }

std::vector<int> MakeIntRange(int first, int last) {
  std::vector<int> values;
  for (int value = first; value <= last; ++value) values.push_back(value);
  return values;
}

void SaveImageListToBitmap(const std::vector<QPixmap>& images, const QString& fileName) {
  // The first image sets the cell size for the whole strip; others are drawn unscaled at multiples
  // of its width. With no images the file holds a single white pixel.
  const QSize size = images.empty() ? QSize(0, 0) : images.front().size();
  QImage bitmap(std::max<int>(1, size.width() * static_cast<int>(images.size())),
                std::max(1, size.height()), QImage::Format_RGB16);
  bitmap.fill(Qt::white);
  {
    // The inner block ends the painter before the bitmap is saved.
    QPainter painter(&bitmap);
    for (size_t i = 0; i < images.size(); ++i)
      painter.drawPixmap(static_cast<int>(i) * size.width(), 0, images[i]);
  }
  QDir().mkpath(QFileInfo(fileName).path());
  if (!bitmap.save(fileName, "BMP")) throw InvalidOperationException();
}

void ShowHelpContents(DesktopLauncher& launcher) { OpenHelpTopic(QString(), launcher); }

void ShowHelpTopic(const QString& topic, DesktopLauncher& launcher) {
  OpenHelpTopic(topic, launcher);
}

}  // namespace Kestrin
