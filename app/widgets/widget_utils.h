// Small helpers for widgets, windows, lists of texts, timers and pictures, and the program's
// help, which is the online manual opened in the user's browser.
#pragma once

#include <QCursor>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "platform/desktop_launcher.h"

class QWidget;

namespace Kestrin {

// Shows the cursor (the hourglass around long operations) for its lifetime.
class ScreenCursorChanger {
 public:
  explicit ScreenCursorChanger(const QCursor& cursor);
  ~ScreenCursorChanger();
  ScreenCursorChanger(const ScreenCursorChanger&) = delete;
  ScreenCursorChanger& operator=(const ScreenCursorChanger&) = delete;
};

// The widget whose commands the keyboard reaches: the focus widget, or, while a menu bar or menu
// holds the keyboard (a menu opened by Alt and a letter), the widget that had the focus before.
// Command states ask this, so a menu opened from the keyboard shows the states of the control the
// person was in.
QWidget* CommandFocusWidget();
bool IsOwnProcessForeground();
// Keeps a hidden window hidden.
void SetFormTopMost(QWidget* window, bool topMost);
// Whether one of the widget's parents is the ancestor; the widget itself does not count.
bool IsAncestorControl(const QWidget* widget, const QWidget* ancestor);
bool HasHiddenAncestor(const QWidget* widget);

enum class CenterMode { Horizontal = 0, Vertical = 1, Both = 2 };
void CenterControl(QWidget* widget, const QRect& area, CenterMode mode);
int GetRightEdge(const QWidget* widget);
void PlaceRightOf(QWidget* widget, const QWidget* other, int gap);
// Moves the widget right of the other and keeps its right edge, but never below minimumWidth.
void PlaceRightOfAndStretch(QWidget* widget, const QWidget* other, int gap, int minimumWidth);

// The lines of the text.
QStringList CreateStringList(const QString& text);
// Drops a last empty line, then appends the filler until the list holds count lines.
void PadStringsToCount(QStringList& list, int count, const QString& filler);

// Starts the timer's full interval again now.
void RestartTimer(QTimer& timer);
// 0: exactly Shift of Shift, Alt and Ctrl is held; 1: exactly Alt; 2: exactly Ctrl.
bool IsShortCutModifierMatch(Qt::KeyboardModifiers modifiers, int modifier);
// False for data that is no picture.
bool TryLoadGraphicFromStream(QImage& image, QIODevice& stream);
// Entries whose name begins with "." are hidden.
bool IsHiddenSearchEntry(const QFileInfo& entry);
std::vector<int> MakeIntRange(int first, int last);
// The images side by side in one bitmap file; the folder is created. Raises
// InvalidOperationException when the file cannot be written.
void SaveImageListToBitmap(const std::vector<QPixmap>& images, const QString& fileName);

void ShowHelpContents(DesktopLauncher& launcher);
void ShowHelpTopic(const QString& topic, DesktopLauncher& launcher);

}  // namespace Kestrin
