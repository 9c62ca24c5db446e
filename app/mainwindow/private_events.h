// The program's private messages as Qt events: each keeps its message number as its event type
// (they lie in Qt's user range). A payload travels inside its event, so it is freed with the
// event on every path, also when the target has gone before delivery.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "interop/auto_uuid.h"
#include "mainwindow/tray.h"

namespace Kestrin {

enum PrivateMessage : int {
  // To the active main window: the bytes of a command text, or of a JSON clip.
  CommandTextEvent = 2044,
  CloseDropDownAndEnterEvent = 2045,
  CloseDropDownEvent = 2046,
  ExitRequestEvent = 2047,
  ToggleAutoPasteEvent = 2048,
  QuickPasteEvent = 2049,
  PressAtPointEvent = 2068,
  NotebookSessionEvent = 2074,
  ShowNotificationEvent = 2083,
  JsonClipEvent = 2084,
  ActivateWindowEvent = 2090,
  WorkspaceRestoredEvent = 2091,
  NewWindowEvent = 2095,
  RevisionGroupRedoneEvent = 2101,
  RevisionGroupUndoneEvent = 2102,
  // To a main window.
  HiddenToTrayEvent = 2051,
  ActivateSectionViewEvent = 2052,
  // A note list's columns were moved, hidden or resized: the shown list stores its layout.
  SaveColumnLayoutEvent = 2054,
  ReopenNotebookEvent = 2058,
  // A tab of the bar of views was double-clicked; the parameter is its id.
  TabDoubleClickedEvent = 2070,
  RefreshRevisionsEvent = 2075,
  FocusEditAfterPopupEvent = 2072,
  // The notebook list's context menu at a point of the list (a PointMessageEvent).
  NotebookListMenuEvent = 2077,
  // The attributes pane shows itself and takes the focus on the attribute of the UuidEvent.
  EditAttributeInPaneEvent = 2073,
  // To a criteria frame: open the drop-down of its active in-place editor.
  CriteriaDropDownEvent = 2086,
  UpdateViewTabsEvent = 2087,
  WindowDeactivatedEvent = 2092,
  CloseWindowEvent = 2094,
  ShowInstructionsEvent = 2100,
  // The action of a view's message strip; the parameter is the view's id.
  ViewMessageActionEvent = 2112,
  // To the attributes pane's own receiver: the refresh it deferred while a value was stored.
  AttributesPaneRefreshEvent = 2113,
  // To the hidden application object: a main window became active.
  MainWindowActivatedEvent = 2103,
};

inline QEvent::Type PrivateEventType(PrivateMessage message) {
  return static_cast<QEvent::Type>(message);
}

// A message with its one parameter.
class PrivateMessageEvent : public QEvent {
 public:
  PrivateMessageEvent(PrivateMessage message, uint32_t parameter)
      : QEvent(PrivateEventType(message)), parameter(parameter) {}
  const uint32_t parameter;
};

// Bytes handed over by another process, without a trailing NUL.
class CopyDataEvent : public QEvent {
 public:
  CopyDataEvent(PrivateMessage message, QByteArray bytes)
      : QEvent(PrivateEventType(message)), bytes(std::move(bytes)) {}
  const QByteArray bytes;
};

// A press at a screen point: a form closes its own drop-down part when the press lies outside.
class PointPressEvent : public QEvent {
 public:
  explicit PointPressEvent(QPoint globalPos)
      : QEvent(PrivateEventType(PressAtPointEvent)), globalPos(globalPos) {}
  const QPoint globalPos;
};

// A message with a point in the coordinates of the control it names.
class PointMessageEvent : public QEvent {
 public:
  PointMessageEvent(PrivateMessage message, QPoint point)
      : QEvent(PrivateEventType(message)), point(point) {}
  const QPoint point;
};

// A balloon for the tray icon.
class NotificationEvent : public QEvent {
 public:
  explicit NotificationEvent(TrayNotification notification)
      : QEvent(PrivateEventType(ShowNotificationEvent)),
        notification(std::make_unique<TrayNotification>(std::move(notification))) {}
  std::unique_ptr<TrayNotification> notification;
};

// A message that names one or two widgets; a widget gone before delivery is null.
class WidgetsEvent : public QEvent {
 public:
  WidgetsEvent(PrivateMessage message, QWidget* first, QWidget* second = nullptr)
      : QEvent(PrivateEventType(message)), first(first), second(second) {}
  const QPointer<QWidget> first;
  const QPointer<QWidget> second;
};

// A message that carries a text (a notebook's file name) or a section's id.
class TextEvent : public QEvent {
 public:
  TextEvent(PrivateMessage message, QString text)
      : QEvent(PrivateEventType(message)), text(std::move(text)) {}
  const QString text;
};

class UuidEvent : public QEvent {
 public:
  UuidEvent(PrivateMessage message, const KestrinCore::Uuid& id)
      : QEvent(PrivateEventType(message)), id(id) {}
  const AutoUuid id;
};

}  // namespace Kestrin
