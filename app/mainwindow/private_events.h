// The program's private messages as Qt events: each keeps its message number as its event type
// (they lie in Qt's user range). A payload travels inside its event, so it is freed with the
// event on every path, also when the target has gone before delivery.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QPoint>
#include <memory>

#include "mainwindow/tray.h"
#include <cstdint>

namespace Kestrin {

enum PrivateMessage : int {
  // To the active main window: the bytes of a command text, or of a JSON clip.
  CommandTextEvent = 2044,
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

// A balloon for the tray icon.
class NotificationEvent : public QEvent {
 public:
  explicit NotificationEvent(TrayNotification notification)
      : QEvent(PrivateEventType(ShowNotificationEvent)),
        notification(std::make_unique<TrayNotification>(std::move(notification))) {}
  std::unique_ptr<TrayNotification> notification;
};

}  // namespace Kestrin
