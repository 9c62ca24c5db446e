// The message strip of a view frame: a one-line coloured band at the top of the frame that says
// the view shows something special (a backup copy, the trash, the templates, a hoisted note) and
// offers the matching action and, for the special sections, a way back. The view knows no
// notebook; its presenter decides what it shows. The frame owns the strip and its controls.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/color.h"

namespace Kestrin {

class ViewMessageViewEventListener {
 public:
  virtual ~ViewMessageViewEventListener() = default;
  virtual void OnActionButtonClicked() {}
  virtual void OnReturnButtonClicked() {}
};

class ViewMessageView {
 public:
  virtual ~ViewMessageView() = default;
  // Null detaches.
  virtual void SetEventListener(ViewMessageViewEventListener* listener) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // The label takes the skin's content text colour, the band the message colour made legible
  // against it.
  virtual void ApplyTheme() = 0;
  virtual void ShowMessage(const QString& text, Color color) = 0;
  // Sized to the caption plus a margin, enabled and shown.
  virtual void ShowActionButton(const QString& caption) = 0;
  virtual void DisableActionButton() = 0;
  virtual void HideActionButton() = 0;
  virtual void ShowReturnButton() = 0;
  virtual void HideReturnButton() = 0;
};

// Design pixels, scaled by the frame's factor.
inline constexpr int kViewMessageHeight = 20;
inline constexpr int kViewMessageLabelLeft = 8;
inline constexpr int kViewMessageButtonPadding = 12;
inline constexpr int kViewMessageReturnWidth = 20;

class ViewMessageViewImpl final : public ViewMessageView {
 public:
  // The band goes on top of parent's layout when it has a vertical one; hidden until shown.
  ViewMessageViewImpl(QWidget* parent, double scale);
  ~ViewMessageViewImpl() override;

  void SetEventListener(ViewMessageViewEventListener* listener) override { listener_ = listener; }
  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void ApplyTheme() override;
  void ShowMessage(const QString& text, Color color) override;
  void ShowActionButton(const QString& caption) override;
  void DisableActionButton() override;
  void HideActionButton() override;
  void ShowReturnButton() override;
  void HideReturnButton() override;

  QFrame* GetPanel() const { return panel_; }
  QLabel* GetLabel() const { return label_; }
  QPushButton* GetActionButton() const { return actionButton_; }

 private:
  int Scaled(int pixels) const;

  QPointer<QFrame> panel_;
  QLabel* label_ = nullptr;
  QPushButton* actionButton_ = nullptr;
  QPushButton* returnButton_ = nullptr;
  double scale_;
  Color messageColor_;
  ViewMessageViewEventListener* listener_ = nullptr;
};

}  // namespace Kestrin
