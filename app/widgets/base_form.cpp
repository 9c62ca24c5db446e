/*
 * Holds the parts of the forms that need no template: pixel conversion, the limit on help requests
 * and the reading of a form's bounds. GetFormPlacement runs each edge through the form's scale
 * factor.
 */
#include "widgets/base_form.h"

#include <QDateTime>
#include <cmath>

#include "widgets/launcher.h"

namespace Kestrin {
namespace {

int64_t WallClock() { return QDateTime::currentMSecsSinceEpoch(); }

// Halves round away from zero: at a ratio of 1.25, Apply turns 10 into 13, and Revert brings 13
// back to 10.
int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

int ScaleFactor::Apply(int length) const { return Round(length * ratio_); }

int ScaleFactor::Revert(int pixels) const { return Round(pixels / ratio_); }

ScaleFactor GetWidgetScaleFactor(const QWidget* widget) {
  return ScaleFactor(widget->logicalDpiX() / kDesignDpi);
}

HelpRequestGate::HelpRequestGate(HelpClock clock) : clock_(clock != nullptr ? clock : &WallClock) {}

bool HelpRequestGate::Accept() {
  const int64_t now = clock_();
  // The first request is never dropped, however soon after the form opened it comes.
  if (lastAccepted_ && now <= *lastAccepted_ + kIntervalMs) return false;
  // Only an accepted request moves the time, so repeated presses cannot hold help off. A gap of
  // exactly 1000 ms is still dropped; 1001 passes.
  lastAccepted_ = now;
  return true;
}

void ShowHelpOfTopic(const QString& topic, DesktopLauncher& launcher) {
  OpenHelpTopic(topic, launcher);
}

FormPlacement GetFormPlacement(const QWidget* form) {
  const ScaleFactor scale = GetWidgetScaleFactor(form);
  const Qt::WindowStates states = form->windowState();
  const bool restoresMaximized = states.testFlag(Qt::WindowMaximized);
  QRect bounds = form->geometry();
  if ((restoresMaximized || states.testFlag(Qt::WindowMinimized)) &&
      !form->normalGeometry().isEmpty())
    bounds = form->normalGeometry();
  FormPlacement placement;
  placement.left = DIP(scale.Revert(bounds.x()));
  placement.top = DIP(scale.Revert(bounds.y()));
  // Uses x plus width, one past QRect::right(), so right minus left is the width before rounding.
  placement.right = DIP(scale.Revert(bounds.x() + bounds.width()));
  placement.bottom = DIP(scale.Revert(bounds.y() + bounds.height()));
  if (form->isWindow() && form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
    placement.maximized = restoresMaximized;
  return placement;
}

}  // namespace Kestrin
