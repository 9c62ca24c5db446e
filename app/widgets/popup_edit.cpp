#include "widgets/popup_edit.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace Kestrin {

PopupEdit::PopupEdit(QWidget* parent) : QLineEdit(parent), popup_(new QFrame(this, Qt::Popup)) {
  popup_->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(popup_);
  layout->setContentsMargins(0, 0, 0, 0);
  QAction* button =
      addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  // The arrow is all the button shows; the caption names it for a screen reader.
  button->setText(QStringLiteral("Open List"));
  QObject::connect(button, &QAction::triggered, this, [this] { DropDown(); });
  popup_->installEventFilter(this);
}

PopupEdit::~PopupEdit() {
  // The pop-up goes with its children after this: its hide calls back no more.
  popup_->removeEventFilter(this);
  closeUp_ = nullptr;
}

void PopupEdit::SetPopupControl(QWidget* control) {
  if (control_ == control) return;
  if (control_ != nullptr) popup_->layout()->removeWidget(control_);
  control_ = control;
  if (control_ != nullptr) {
    control_->setParent(popup_);
    popup_->layout()->addWidget(control_);
    control_->show();
  }
}

void PopupEdit::DropDown() {
  if (initPopup_) initPopup_();
  const int height = popupHeight_ > 0 ? popupHeight_ : popup_->sizeHint().height();
  popup_->setGeometry(QRect(mapToGlobal(QPoint(0, this->height())), QSize(width(), height)));
  popup_->show();
  if (control_ != nullptr) control_->setFocus();
}

void PopupEdit::ClosePopup() { popup_->hide(); }

bool PopupEdit::IsPopupOpen() const { return popup_->isVisible(); }

bool PopupEdit::eventFilter(QObject* watched, QEvent* event) {
  // A pop-up also closes on a press outside it; the control it shows is still in its hide.
  if (watched == popup_ && event->type() == QEvent::Hide && closeUp_)
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (closeUp_ && !popup_->isVisible()) closeUp_();
        },
        Qt::QueuedConnection);
  return QLineEdit::eventFilter(watched, event);
}

void PopupEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) {
    DropDown();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace Kestrin
