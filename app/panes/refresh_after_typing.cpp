#include "panes/refresh_after_typing.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <utility>

namespace Kestrin {

RefreshAfterTyping* RefreshAfterTyping::Start(QObject* owner, std::function<void()> refresh,
                                              std::chrono::milliseconds rest) {
  return new RefreshAfterTyping(owner, std::move(refresh), rest);
}

RefreshAfterTyping::RefreshAfterTyping(QObject* owner, std::function<void()> refresh,
                                       std::chrono::milliseconds rest)
    : QObject(owner), refresh_(std::move(refresh)), focus_(QApplication::focusWidget()) {
  rest_.setSingleShot(true);
  rest_.setInterval(rest);
  connect(&rest_, &QTimer::timeout, this, &RefreshAfterTyping::Run);
  rest_.start();
  qApp->installEventFilter(this);
}

bool RefreshAfterTyping::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      // The focused control is already current: its keys go first.
      if (focus_ != nullptr && QApplication::focusWidget() == focus_) {
        rest_.start();
      } else {
        Run();
      }
      break;
    case QEvent::FocusIn:
      // A control the keys opened (the title editor of a note made with Enter) is as current as
      // the one they were typed in; a control reached with Tab or a shortcut may not be.
      if (focus_ != nullptr && watched != focus_ && watched->isWidgetType() &&
          static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason)
        focus_ = static_cast<QWidget*>(watched);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Drop:
      Run();
      break;
    default:
      break;
  }
  return false;
}

void RefreshAfterTyping::Run() {
  if (!refresh_) return;
  qApp->removeEventFilter(this);
  rest_.stop();
  const std::function<void()> refresh = std::exchange(refresh_, nullptr);
  deleteLater();
  refresh();
}

}  // namespace Kestrin
