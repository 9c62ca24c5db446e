// The one event filter on the application object: it sees every event of the process before its
// receiver. It keeps the wheel from unfocused spin boxes and one-line edits, zooms the note
// editor and web views with Ctrl+wheel, closes the active window's popups on a press elsewhere,
// sends keys to an open notebooks popup, tells idle detection about user input, offers key
// combinations to the program's shortcut manager and tells the action updaters when command
// states may have changed. Every other event leaves after one switch.
// UI thread only.
#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

class QKeyEvent;
class QWheelEvent;

namespace Kestrin {

class WindowPopups;
class ShortcutManager;

inline constexpr double kWebZoomStep = 0.1;

class ApplicationEventHook : public QObject {
 public:
  struct Hooks {
    std::function<WindowPopups*()> activeMainWindow;
    std::function<ShortcutManager*()> shortcutManager;
    // A key press, mouse press or wheel.
    std::function<void()> userInput;
  };
  explicit ApplicationEventHook(Hooks hooks);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnWheel(QObject* watched, QWheelEvent* wheel);
  void OnPress(QObject* watched, QEvent* event);
  bool OnKey(QObject* watched, QKeyEvent* key);
  bool OnShortcutOverride(QKeyEvent* key);

  Hooks hooks_;
  // A wheel event climbs from the child to its parents; it is acted on once.
  quint64 lastWheelTimestamp_ = 0;
  QPointF lastWheelPosition_;
  bool wheelActedOn_ = false;
  quint64 lastPressTimestamp_ = 0;
  QPointF lastPressPosition_;
  // The key, with its modifiers, whose shortcut ran: its key press is not delivered. Other keys
  // the command's dialogs and waits let through before it leave it waiting.
  std::optional<QKeyCombination> swallowed_;
};

}  // namespace Kestrin
