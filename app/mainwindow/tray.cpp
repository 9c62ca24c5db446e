#include "mainwindow/tray.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "commands/tip_dialog.h"

namespace Kestrin {
namespace {

// The program's pictures for the tray: 0 normal, 1 auto paste, 2 the blink's second frame.
QIcon DrawTrayPicture(int index) {
  static const QColor kFill[] = {QColor(0x2B, 0x57, 0x9A), QColor(0xD8, 0x3B, 0x01),
                                 QColor(0xFF, 0xFF, 0xFF)};
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFill[index]);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    painter.setPen(index == 2 ? kFill[0] : QColor(Qt::white));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 3 / 4);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("K"));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QSystemTrayIcon::MessageIcon BalloonIcon(int kind) {
  switch (kind) {
    case 1:
      return QSystemTrayIcon::Warning;
    case 2:
      return QSystemTrayIcon::Critical;
    default:
      return QSystemTrayIcon::Information;
  }
}

TraybarViewImpl::TraybarViewImpl() {
  for (int i = 0; i < 3; ++i) pictures_[i] = DrawTrayPicture(i);
  animation_.setInterval(kTrayAnimationMs);
  QObject::connect(&animation_, &QTimer::timeout, this, [this] {
    animationFrame_ = 1 - animationFrame_;
    icon_.setIcon(pictures_[animationFrame_ == 0 ? 0 : 2]);
  });
  ShowPicture(0);
}

TraybarViewImpl::~TraybarViewImpl() = default;

bool TraybarViewImpl::IsVisible() const { return icon_.isVisible(); }

void TraybarViewImpl::SetVisible(bool visible) { icon_.setVisible(visible); }

void TraybarViewImpl::SetHint(const QString& hint) { icon_.setToolTip(hint); }

QString TraybarViewImpl::GetHint() const { return icon_.toolTip(); }

void TraybarViewImpl::SetIconIndex(int index) {
  iconIndex_ = index;
  if (index >= 0) ShowPicture(index);
}

void TraybarViewImpl::ShowPicture(int index) { icon_.setIcon(pictures_[index == 1 ? 1 : 0]); }

void TraybarViewImpl::StartAnimation() {
  animationFrame_ = 0;
  animation_.start();
}

void TraybarViewImpl::StopAnimation() {
  animation_.stop();
  if (iconIndex_ >= 0) ShowPicture(iconIndex_);
}

void TraybarViewImpl::ShowBalloon(const TrayNotification& notification) {
  icon_.showMessage(notification.title, notification.text, BalloonIcon(notification.kind),
                    kBalloonMs);
}

TraybarPresenter::TraybarPresenter(TraybarView& view, ApplicationSession& session, Options* options)
    : view_(view), session_(session), options_(options) {
  timer_.setSingleShot(true);
  timer_.setInterval(kTrayBlinkMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { EndNotification(); });
  view_.SetListener(this);
  session_.AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  UpdateVisibility();
}

TraybarPresenter::~TraybarPresenter() {
  if (options_ != nullptr) options_->RemoveListener(this);
  session_.RemoveListener(this);
  view_.SetListener(nullptr);
}

void TraybarPresenter::UpdateVisibility() {
  const bool wanted = options_ != nullptr && options_->GetMinimizeOnClose();
  if (view_.IsVisible() != wanted) view_.SetVisible(wanted);
}

void TraybarPresenter::ShowAutoPasteState(bool on) { view_.SetIconIndex(on ? 1 : 0); }

void TraybarPresenter::OnAutoPasteChanged(bool enabled) {
  if (enabled) {
    // Auto paste takes what is copied from now on, not what already lies there.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    ShowAutoPasteState(true);
    ShowTip(kAutoPasteTip);
  } else {
    ShowAutoPasteState(false);
  }
}

void TraybarPresenter::OnOptionsChanged(const EventArgs&) { UpdateVisibility(); }

void TraybarPresenter::StartNotification() {
  view_.SetIconIndex(-1);
  timer_.start();
  view_.StartAnimation();
}

void TraybarPresenter::EndNotification() {
  timer_.stop();
  view_.StopAnimation();
  ShowAutoPasteState(session_.IsAutoPasteEnabled());
}

}  // namespace Kestrin
