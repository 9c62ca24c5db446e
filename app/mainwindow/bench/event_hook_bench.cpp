// Prints what the application-wide event hook adds to each event of the process: 1,000,000
// ordinary events (timer, paint and move events to a widget) sent once without and once with the
// hidden application object's filters on the application. Goal: under 1 microsecond an event.
#include <QApplication>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "mainwindow/application_exit.h"
#include "mainwindow/global_hot_keys.h"
#include "mainwindow/shared_main.h"

namespace {

using namespace Kestrin;

constexpr int kEvents = 1000000;

class NoHotKeys : public HotKeyRegistrar {
 public:
  bool Register(int, ShortCut, bool) override { return false; }
  void Unregister(int) override {}
};

class Sink : public QWidget {
 protected:
  bool event(QEvent*) override { return true; }
};

double NanosecondsPerEvent(QWidget& target) {
  QTimerEvent timer(1);
  QPaintEvent paint(QRect(0, 0, 1, 1));
  QMoveEvent move(QPoint(1, 1), QPoint(0, 0));
  QEvent* events[] = {&timer, &paint, &move};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kEvents; ++i) QCoreApplication::sendEvent(&target, events[i % 3]);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::nano>(elapsed).count() / kEvents;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Sink target;
  NanosecondsPerEvent(target);  // warm up
  const double without = NanosecondsPerEvent(target);
  double with = 0;
  {
    NoHotKeys hotKeys;
    TSharedMain shared(TSharedMain::Parts{{}, {}, &hotKeys, {}});
    with = NanosecondsPerEvent(target);
  }
  const double added = with - without;
  std::printf("events: %d\n", kEvents);
  std::printf("without the hook: %.1f ns per event\n", without);
  std::printf("with the hook: %.1f ns per event\n", with);
  std::printf("added: %.1f ns per event (goal: under 1000 ns) %s\n", added,
              added < 1000 ? "met" : "NOT MET");
  return 0;
}
