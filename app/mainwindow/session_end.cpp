/*
 * Turns SIGTERM, SIGHUP and the desktop session's commit request into calls of onEnd_. The signal
 * handler only writes a byte to a pipe, and a notifier reads it in the event loop, where ordinary
 * code may run. The pipe and the previous handlers are file-wide, so only one watcher may exist at
 * a time.
 */
#include "mainwindow/session_end.h"

#include <fcntl.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

namespace Kestrin {
namespace {

int signalPipe[2] = {-1, -1};
struct sigaction previousTerm;
struct sigaction previousHangUp;

void OnSignal(int) {
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe already holds a byte to read.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

SessionEndWatcher::SessionEndWatcher(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
  // Non-blocking at both ends: the handler can't hang on a full pipe, and the reading loop stops
  // once it is empty.
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
      char bytes[16];
      // Several signals that arrive before this runs end in one call.
      while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
      }
      onEnd_();
    });
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm);
    ::sigaction(SIGHUP, &action, &previousHangUp);
  } else {
    qWarning(
        "Kestrin: no pipe for the end of the session; a terminate signal ends the program unsaved");
  }
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QObject::connect(application, &QGuiApplication::commitDataRequest, this,
                     [this](QSessionManager&) { onEnd_(); });
}

SessionEndWatcher::~SessionEndWatcher() {
  // Without a notifier no handlers were installed. Otherwise the old ones return first, so no
  // signal writes to a closed pipe.
  if (!notifier_) return;
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  ::sigaction(SIGHUP, &previousHangUp, nullptr);
  notifier_.reset();
  ::close(signalPipe[0]);
  ::close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

}  // namespace Kestrin
