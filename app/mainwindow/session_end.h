// The end of the user's session, or a request from the system to terminate: SIGTERM and SIGHUP
// (through a pipe the handler writes one byte to, read on the UI thread) and the session
// manager's request to save. Each runs the given step on the UI thread. The watcher restores
// the signals' former handling when it goes.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace Kestrin {

class SessionEndWatcher : public QObject {
 public:
  explicit SessionEndWatcher(std::function<void()> onEnd);
  ~SessionEndWatcher() override;
  SessionEndWatcher(const SessionEndWatcher&) = delete;
  SessionEndWatcher& operator=(const SessionEndWatcher&) = delete;

 private:
  std::function<void()> onEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace Kestrin
