// One instance of the program runs per user. The first process takes the instance lock (a lock
// file of the instance folder) and keeps it for its whole run; a later process hands its command
// line to the running instance over the instance channel and ends: a jump-list switch as a
// posted message, a notebook file or app link as a command text, a bare start as the request to
// come to the front. While the running instance shuts down, its exiting marker tells newcomers to
// wait until the lock is free instead.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <memory>

namespace Kestrin {

class InstanceConnection;

inline constexpr int kActivateTimeoutMs = 1000;
inline constexpr int kAttemptPauseMs = 100;
inline constexpr int kGiveUpMs = 15000;
inline constexpr int kGiveUpWhileExitingMs = 60000;

// The single-instance lock of this process. It never waits for the lock: a later process only
// tests whether it is held.
class ScopedInstanceLock {
 public:
  ScopedInstanceLock();
  // Releases the lock when this process holds it.
  ~ScopedInstanceLock();
  ScopedInstanceLock(const ScopedInstanceLock&) = delete;
  ScopedInstanceLock& operator=(const ScopedInstanceLock&) = delete;

  // True when this process is now the running instance; false when it is to end with exit
  // code 0: the hand-over is done, the running instance answered, waiting gave up, or "/je"
  // found nothing to exit. A file or link that could not be handed over is reported first.
  bool Acquire();
  bool IsHeld() const;

 private:
  bool TryLock();
  void Release();

  std::unique_ptr<QLockFile> lock_;
};

// Posts the first of "/ja", "/jq", "/jw", "/je" on the command line; false when none is there.
bool PostJumpListSwitch(InstanceConnection& connection);
// "KestrinCommand", U+0001, "2", U+0001 and the first app-link argument, else a link naming the
// first file argument as typed, in UTF-8; empty when there is neither.
QByteArray BuildHandOverCommandText();
// Sends the switch or the command text. True when something went to the instance; a command
// text that the instance did not take counts too, after it has been reported.
bool HandOverToRunningInstance(InstanceConnection& connection);

// The exiting marker: a file of the instance folder naming this process and whether it is
// exiting. A newcomer believes it only while that process lives.
bool IsExitingEventSet();
// Marks an exit as pending (not yet exiting); once per process until closed.
void CreateExitingEvent();
void SignalExiting();
// Removes this process's marker; false when it had none.
bool CloseExitingEvent();

// Tells the user that the running instance did not take the file or link. The default shows a
// message box; tests replace it.
using HandOverFailureReporter = void (*)(const QString& what);
void SetHandOverFailureReporter(HandOverFailureReporter reporter);

}  // namespace Kestrin
