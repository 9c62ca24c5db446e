// A line edit with a drop-down: its button (or Alt+Down) opens a pop-up window below the edit
// that shows one control the owner puts in. Just before each opening the owner hears the
// init-popup callback, where it may put a fresh control in; after the pop-up closed, however
// it closed, the close-up callback.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <functional>

class QAction;

namespace Kestrin {

class PopupEdit : public QLineEdit {
 public:
  explicit PopupEdit(QWidget* parent = nullptr);
  ~PopupEdit() override;

  void SetInitPopup(std::function<void()> initPopup) { initPopup_ = std::move(initPopup); }
  // Heard once the closing is over, so the callback may free the pop-up's control.
  void SetCloseUp(std::function<void()> closeUp) { closeUp_ = std::move(closeUp); }
  // The control shown in the pop-up (the pop-up window becomes its parent); null shows nothing.
  void SetPopupControl(QWidget* control);
  QWidget* GetPopupControl() const { return control_; }
  // The pop-up window, parent of whatever the owner builds for it.
  QFrame* GetPopupWindow() const { return popup_; }
  void SetPopupHeight(int height) { popupHeight_ = height; }

  void DropDown();
  void ClosePopup();
  bool IsPopupOpen() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> initPopup_;
  std::function<void()> closeUp_;
  QFrame* popup_;
  QWidget* control_ = nullptr;
  int popupHeight_ = 0;
};

}  // namespace Kestrin
