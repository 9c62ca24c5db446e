// The base of every form of the program, for plain windows and dialogs alike: lengths in
// device-independent pixels against the form's current screen, a text hint painter on each of
// its line edits, a field for each label with an "&" mnemonic, dialogs centred over their owner,
// help on F1 (at most once a second) that opens the form's topic of the online manual, and a
// hook that runs when the form shows and whenever its screen's density changes.
// GetFormPlacement keeps a form's normal bounds in device-independent pixels so they restore on
// any screen.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "base/dip.h"
#include "platform/desktop_launcher.h"
#include "widgets/form_placement.h"
#include "widgets/label_buddies.h"
#include "widgets/text_hint_painter.h"

namespace Kestrin {

// Forms are laid out for this density; the scale factor is the screen's over it.
inline constexpr double kDesignDpi = 96.0;

class ScaleFactor {
 public:
  explicit ScaleFactor(double ratio) : ratio_(ratio > 0 ? ratio : 1.0) {}
  double Ratio() const { return ratio_; }
  int Apply(int length) const;
  int Revert(int pixels) const;

 private:
  double ratio_;
};

// The logical density of the widget's screen over the design density.
ScaleFactor GetWidgetScaleFactor(const QWidget* widget);

// The milliseconds help requests are timed by; null is the wall clock.
using HelpClock = int64_t (*)();

// Accepts a help request unless one was accepted less than a second before.
class HelpRequestGate {
 public:
  static constexpr int64_t kIntervalMs = 1000;
  explicit HelpRequestGate(HelpClock clock = nullptr);
  bool Accept();

 private:
  HelpClock clock_;
  std::optional<int64_t> lastAccepted_;
};

template <class Base>
class BaseFormOf : public Base {
 public:
  // The help clock times the form's help requests (null, the wall clock).
  explicit BaseFormOf(QWidget* owner = nullptr, Qt::WindowFlags flags = {},
                      HelpClock helpClock = nullptr)
      : Base(owner, flags), helpGate_(helpClock) {
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, this, [this] { FormHelp(); });
  }

  virtual QString GetHelpTopic() const { return helpKeyword_; }
  virtual void UpdateDpiLayout() {}

  QString GetHelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const QString& keyword) { helpKeyword_ = keyword; }

  // The screen's logical density over the design density. Qt's own scaling already keeps
  // widget lengths device-independent; this covers a screen whose density Qt does not scale.
  ScaleFactor GetScaleFactor() const { return GetWidgetScaleFactor(this); }
  DIP SizeToDip(int pixels) const { return DIP(GetScaleFactor().Revert(pixels)); }
  int DipToSize(DIP length) const { return GetScaleFactor().Apply(length.Value()); }

  // Help requests within a second of the last accepted one are dropped. Always true.
  bool FormHelp() {
    if (helpGate_.Accept()) ShowHelp();
    return true;
  }
  void ShowHelp();
  // The launcher that opens the manual (borrowed); the desktop's until an owner hands its own.
  void SetHelpLauncher(DesktopLauncher& launcher) { helpLauncher_ = &launcher; }

 protected:
  void showEvent(QShowEvent* event) override {
    // Before the edits first draw; edits added since the last show get theirs too.
    AttachTextHintPainters(this);
    AttachLabelBuddies(this);
    if constexpr (std::is_base_of_v<QDialog, Base>) CentreDialogOverOwner(this);
    Base::showEvent(event);
    FollowScreen();
    UpdateDpiLayout();
  }

  bool event(QEvent* event) override {
    // The caption's help button asks for help at once instead of the what's-this mode.
    if (event->type() == QEvent::EnterWhatsThisMode) {
      FormHelp();
      return true;
    }
    return Base::event(event);
  }

 private:
  void FollowScreen() {
    QWindow* window = this->windowHandle();
    if (window == nullptr || followedWindow_ == window) return;
    followedWindow_ = window;
    QObject::connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) {
      FollowDensity(screen);
      UpdateDpiLayout();
    });
    FollowDensity(window->screen());
  }

  void FollowDensity(QScreen* screen) {
    QObject::disconnect(densityConnection_);
    if (screen != nullptr)
      densityConnection_ = QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                                            [this] { UpdateDpiLayout(); });
  }

  QString helpKeyword_;
  HelpRequestGate helpGate_;
  DesktopLauncher* helpLauncher_ = &SystemDesktopLauncher();
  QWindow* followedWindow_ = nullptr;
  QMetaObject::Connection densityConnection_;
};

void ShowHelpOfTopic(const QString& topic, DesktopLauncher& launcher);

template <class Base>
void BaseFormOf<Base>::ShowHelp() {
  ShowHelpOfTopic(GetHelpTopic(), *helpLauncher_);
}

using BaseForm = BaseFormOf<QWidget>;
using BaseDialog = BaseFormOf<QDialog>;

// The form's normal bounds in device-independent pixels; maximized is null unless the form has
// a maximize button, and true while it is maximized or minimized from the maximized state.
FormPlacement GetFormPlacement(const QWidget* form);

}  // namespace Kestrin
