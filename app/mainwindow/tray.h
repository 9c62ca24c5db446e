// The program's tray icon: the view over QSystemTrayIcon with its pictures, the presenter that
// shows it exactly while closing a window keeps the program in the tray, shows the auto-paste
// state and blinks after a clip was stored, and the balloon notifications. The icon's clicks
// are the hidden application object's (left toggles between the tray and the window, right
// opens the active window's tray menu). UI thread only.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

#include "commands/traybar_view.h"
#include "settings/options.h"
#include "startup/application_session.h"

namespace Kestrin {

inline constexpr int kTrayAnimationMs = 500;
inline constexpr int kTrayBlinkMs = 350;
inline constexpr int kBalloonMs = 5000;

// A notification for the balloon: kind 1 warning, 2 error, else information.
struct TrayNotification {
  QString title;
  QString text;
  int kind = 0;
};

QSystemTrayIcon::MessageIcon BalloonIcon(int kind);

class TraybarViewImpl : public QObject, public TraybarView {
 public:
  TraybarViewImpl();
  ~TraybarViewImpl() override;

  void SetListener(TraybarViewEventListener* listener) override { listener_ = listener; }
  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetHint(const QString& hint) override;
  QString GetHint() const override;
  void SetIconIndex(int index) override;
  void StartAnimation() override;
  void StopAnimation() override;

  int GetIconIndex() const { return iconIndex_; }
  void ShowBalloon(const TrayNotification& notification);
  QSystemTrayIcon& GetTrayIcon() { return icon_; }

 private:
  void ShowPicture(int index);

  QSystemTrayIcon icon_;
  // Each holds the 16 and the 32 pixel picture.
  QIcon pictures_[3];
  TraybarViewEventListener* listener_ = nullptr;
  int iconIndex_ = 0;
  int animationFrame_ = 0;
  QTimer animation_;
};

class TraybarPresenter : public TraybarViewEventListener,
                         public ApplicationSessionEventListener,
                         public OptionsEventListener {
 public:
  // The options may be null (no settings loaded): the icon then stays hidden.
  TraybarPresenter(TraybarView& view, ApplicationSession& session, Options* options);
  ~TraybarPresenter() override;
  TraybarPresenter(const TraybarPresenter&) = delete;
  TraybarPresenter& operator=(const TraybarPresenter&) = delete;

  void UpdateVisibility();
  void ShowAutoPasteState(bool on);
  // After a clip or a quick paste was stored: a short blink, then the state again.
  void StartNotification();

  void OnAutoPasteChanged(bool enabled) override;
  void OnOptionsChanged(const EventArgs& args) override;

  // Tests end the blink without waiting.
  void EndNotificationForTest() { EndNotification(); }
  bool IsNotifying() const { return timer_.isActive(); }

 private:
  void EndNotification();

  TraybarView& view_;
  ApplicationSession& session_;
  Options* options_;
  QTimer timer_;
};

}  // namespace Kestrin
