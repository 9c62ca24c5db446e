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
  QAction* button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  QObject::connect(button, &QAction::triggered, this, [this] { DropDown(); });
}

PopupEdit::~PopupEdit() = default;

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

void PopupEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) {
    DropDown();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace Kestrin
