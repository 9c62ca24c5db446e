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

#include "base/private_messages.h"
#include "interop/auto_uuid.h"
#include "mainwindow/tray.h"

namespace Kestrin {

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
