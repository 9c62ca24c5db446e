#include "mainwindow/application_hook.h"

#include <algorithm>
#include <iterator>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

#include "base/command_ids.h"
#include "base/modal_level.h"
#include "commands/command_routing.h"
#include "commands/window_popups.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/private_events.h"
#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"
#include "widgets/auto_complete.h"

namespace Kestrin {
namespace {

// The web view the widget belongs to: the view itself or the engine's widget inside it. A web
// view is known by its zoom factor.
QWidget* FindWebView(QWidget* widget) {
  for (int depth = 0; widget != nullptr && depth < 4; ++depth, widget = widget->parentWidget())
    if (widget->property("zoomFactor").isValid()) return widget;
  return nullptr;
}

// Inside the note editor's page every key the program binds runs its command, as its menu item
// does: the engine reads many of them as its own editing keys (Ctrl+D deletes, Ctrl+E moves to
// the line's end, Ctrl+Shift+A drops the selection, Ctrl+Shift+V pastes). These few stay the
// engine's, whose own editing does what the command would.
const std::string* const kEngineCommandsInTheNoteEditor[] = {
    &CommandIds::Common::Undo,
    &CommandIds::Common::Redo,
    &CommandIds::Common::Cut,
    &CommandIds::Common::Copy,
    &CommandIds::Common::SelectAll,
    &CommandIds::Formatting::ToggleBold,
    &CommandIds::Formatting::ToggleItalic,
    &CommandIds::Formatting::ToggleUnderline};

// Typing keys never name a command: only keys with Ctrl, Alt or Meta, and Shift+Insert.
bool IsCommandKey(const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers();
  return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0 ||
         (key->key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier);
}

bool IsInNoteEditor(QWidget* widget) {
  QWidget* webView = FindWebView(widget);
  return webView != nullptr && webView->objectName() == QLatin1String("NoteEditor");
}

ShortCut ShortcutOfKey(const QKeyEvent* key) {
  const int virtualKey = QtKeyToVirtualKey(key->key());
  if (virtualKey == 0) return ShortCut();
  const Qt::KeyboardModifiers modifiers = key->modifiers();
  return ShortCut::Make(static_cast<uint8_t>(virtualKey), modifiers & Qt::ShiftModifier,
                        modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier);
}

// The window's action the key runs in the note editor, or none.
QAction* NoteEditorActionOfKey(const QWidget* form, const QKeyEvent* key) {
  const ShortCut shortcut = ShortcutOfKey(key);
  if (form == nullptr || shortcut.IsNone()) return nullptr;
  for (QAction* action : form->actions()) {
    if (!ActionHasShortcut(action, shortcut)) continue;
    const QString id = GetActionCommandId(action);
    const bool engines =
        std::any_of(std::begin(kEngineCommandsInTheNoteEditor),
                    std::end(kEngineCommandsInTheNoteEditor), [&](const std::string* command) {
                      return id.compare(QString::fromStdString(*command), Qt::CaseInsensitive) == 0;
                    });
    return engines ? nullptr : action;
  }
  return nullptr;
}

// Spin boxes and one-line edits take the wheel only while focused.
QWidget* WheelKeepingField(QWidget* widget) {
  if (qobject_cast<QAbstractSpinBox*>(widget) != nullptr) return widget;
  if (qobject_cast<QLineEdit*>(widget) != nullptr) {
    QWidget* parent = widget->parentWidget();
    return qobject_cast<QAbstractSpinBox*>(parent) != nullptr ? parent : widget;
  }
  return nullptr;
}

bool IsTabKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// What a person does, the program's own messages and its deferred calls (queued slots, single-shot
// timers of no delay, accessibility requests) are what change a command's state; timers and
// paints at rest are not.
bool MayChangeCommandStates(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::MetaCall:
      return true;
    default:
      return type >= QEvent::User && type < kPrivateEventTypesEnd;
  }
}

}  // namespace

ApplicationEventHook::ApplicationEventHook(Hooks hooks) : hooks_(std::move(hooks)) {}

bool ApplicationEventHook::eventFilter(QObject* watched, QEvent* event) {
  if (MayChangeCommandStates(event->type())) InvalidateActionStates();
  switch (event->type()) {
    case QEvent::Wheel:
      return OnWheel(watched, static_cast<QWheelEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
      OnPress(watched, event);
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return OnKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
      return OnShortcutOverride(static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}

bool ApplicationEventHook::OnWheel(QObject* watched, QWheelEvent* wheel) {
  if (!watched->isWidgetType()) return false;
  // Qt hands an unaccepted wheel to each parent in turn, as a new event with the same time and
  // place.
  const bool repeated = wheel->timestamp() != 0 && wheel->timestamp() == lastWheelTimestamp_ &&
                        wheel->globalPosition() == lastWheelPosition_;
  if (repeated) return wheelActedOn_;
  lastWheelTimestamp_ = wheel->timestamp();
  lastWheelPosition_ = wheel->globalPosition();
  wheelActedOn_ = false;
  if (hooks_.userInput) hooks_.userInput();

  auto* widget = static_cast<QWidget*>(watched);
  const int delta = wheel->angleDelta().y();
  if ((wheel->modifiers() & Qt::ControlModifier) != 0) {
    if (QWidget* webView = FindWebView(widget)) {
      if (webView->objectName() == QLatin1String("NoteEditor")) {
        ExecuteAndTrackCommand(delta > 0 ? CommandIds::View::ZoomIn : CommandIds::View::ZoomOut,
                               nullptr);
        wheelActedOn_ = true;
        return true;
      }
      const double zoom = webView->property("zoomFactor").toDouble();
      webView->setProperty("zoomFactor", delta > 0 ? zoom + kWebZoomStep : zoom - kWebZoomStep);
      return false;
    }
  }
  if (QWidget* field = WheelKeepingField(widget); field != nullptr && !field->hasFocus()) {
    wheelActedOn_ = true;
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != field && !field->isAncestorOf(focus)) {
      QWheelEvent forwarded(focus->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                            wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                            wheel->modifiers(), wheel->phase(), wheel->inverted());
      QCoreApplication::sendEvent(focus, &forwarded);
    }
    return true;
  }
  return false;
}

void ApplicationEventHook::OnPress(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // An unaccepted press climbs to the parents as a new event with the same time and place.
  if (mouse->timestamp() != 0 && mouse->timestamp() == lastPressTimestamp_ &&
      mouse->globalPosition() == lastPressPosition_)
    return;
  lastPressTimestamp_ = mouse->timestamp();
  lastPressPosition_ = mouse->globalPosition();
  if (hooks_.userInput) hooks_.userInput();
  // The browser keys of mice and keyboards step through the window's history.
  if (mouse->button() == Qt::BackButton)
    ExecuteAndTrackCommand(CommandIds::Window::GoBack, nullptr);
  if (mouse->button() == Qt::ForwardButton)
    ExecuteAndTrackCommand(CommandIds::Window::GoForward, nullptr);
  const QPoint global = mouse->globalPosition().toPoint();
  const bool left = mouse->button() == Qt::LeftButton;
  if (WindowPopups* window = hooks_.activeMainWindow ? hooks_.activeMainWindow() : nullptr)
    window->ClosePopupsOutside(global, left && event->type() == QEvent::MouseButtonPress);
  // A form's own drop-down part closes on a press outside it.
  if (event->type() != QEvent::NonClientAreaMouseButtonDblClick &&
      mouse->button() != Qt::MiddleButton) {
    if (QWidget* active = QApplication::activeWindow())
      QCoreApplication::postEvent(active, new PointPressEvent(global));
  }
}

bool ApplicationEventHook::OnKey(QObject* watched, QKeyEvent* key) {
  if (key->type() == QEvent::KeyPress) {
    if (hooks_.userInput) hooks_.userInput();
    if (key->key() == Qt::Key_Back && !key->isAutoRepeat())
      ExecuteAndTrackCommand(CommandIds::Window::GoBack, nullptr);
    if (key->key() == Qt::Key_Forward && !key->isAutoRepeat())
      ExecuteAndTrackCommand(CommandIds::Window::GoForward, nullptr);
    if (swallowed_ && *swallowed_ == key->keyCombination()) {
      swallowed_.reset();
      return true;
    }
    // The open completion popup chooses with Tab, which would else move the focus out of the
    // box being completed. Only the widget receiver, not the window on its way there.
    if (IsTabKey(key) && watched->isWidgetType() &&
        ForwardKeyToAutoCompletePopup(key->key(), key->modifiers())) {
      return true;
    }
  }
  WindowPopups* window = hooks_.activeMainWindow ? hooks_.activeMainWindow() : nullptr;
  if (window == nullptr) return false;
  QWidget* popup = window->GetVisibleNotebooksPopup();
  if (popup == nullptr || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  if (target == popup || popup->isAncestorOf(target)) return false;
  // Only the window's receiver, not its way down to the focus widget.
  if (!target->isWindow() && target != QApplication::focusWidget()) return false;
  QWidget* list = popup->focusProxy() != nullptr ? popup->focusProxy() : popup;
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                 static_cast<ushort>(key->count()));
  QCoreApplication::sendEvent(list, &copy);
  return true;
}

bool ApplicationEventHook::OnShortcutOverride(QKeyEvent* key) {
  // Ctrl+Tab closes the completion popup rather than running a shortcut.
  if (IsTabKey(key) && IsAutoCompletePopupShown()) {
    key->accept();
    return true;
  }
  if (GetModalLevel() > 0) return false;
  // Asked again for the key whose shortcut already ran.
  if (swallowed_ && *swallowed_ == key->keyCombination()) {
    key->accept();
    return true;
  }
  ShortcutManager* manager = hooks_.shortcutManager ? hooks_.shortcutManager() : nullptr;
  if (IsCommandKey(key) && IsInNoteEditor(QApplication::focusWidget())) {
    WindowPopups* window = hooks_.activeMainWindow ? hooks_.activeMainWindow() : nullptr;
    if (QAction* action =
            NoteEditorActionOfKey(window != nullptr ? window->GetForm() : nullptr, key)) {
      // The manager brings the action's state up to date; a disabled command still keeps its
      // key from the engine, as its menu item would do nothing.
      if (manager != nullptr) manager->HandleShortcut(ShortcutOfKey(key));
      // Set before the command runs: its dialogs and waits run their loops, and its press must
      // not reach the engine after them, which would do its own paste.
      key->accept();
      swallowed_ = key->keyCombination();
      if (action->isEnabled()) action->trigger();
      return true;
    }
  }
  if (manager == nullptr) return false;
  const ShortCut shortcut = ShortcutOfKey(key);
  if (shortcut.IsNone() || !manager->HandleShortcut(shortcut)) return false;
  // Accepted, the key comes as a key press, which is then dropped: the shortcut ran.
  key->accept();
  swallowed_ = key->keyCombination();
  return true;
}

}  // namespace Kestrin
