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
// The exit code of a later start that could not pass on its file or link, or could not start at
// all for want of a private folder; the user has been told why.
inline constexpr int kLostHandOverExitCode = 2;

// The single-instance lock of this process. It never waits for the lock: a later process only
// tests whether it is held.
// Shows the user why a start ended without doing what it was asked, after the text has gone to
// the standard error. The program's shows a message box where there is a screen; tests hand in
// their own.
using HandOverFailureReporter = void (*)(const QString& message);
void ShowHandOverFailure(const QString& message);

class ScopedInstanceLock {
 public:
  explicit ScopedInstanceLock(HandOverFailureReporter report = &ShowHandOverFailure);
  // Releases the lock when this process holds it.
  ~ScopedInstanceLock();
  ScopedInstanceLock(const ScopedInstanceLock&) = delete;
  ScopedInstanceLock& operator=(const ScopedInstanceLock&) = delete;

  // True when this process is now the running instance; false when it is to end with
  // ExitCode: 0 when the hand-over is done, the running instance answered, waiting gave up, or
  // "/je" found nothing to exit; kLostHandOverExitCode, after telling the user, when a file or
  // link could not be handed over or no private folder for the instance can be had.
  bool Acquire();
  int ExitCode() const;

 private:
  bool TryLock();
  void Release();
  // Acquire's false, with the exit code it stands for.
  bool End(bool lost);

  HandOverFailureReporter report_;
  std::unique_ptr<QLockFile> lock_;
  int exitCode_ = 0;
};

// Posts the first of "/ja", "/jq", "/jw", "/je" on the command line; false when none is there.
bool PostJumpListSwitch(InstanceConnection& connection);
// "KestrinCommand", U+0001, "2", U+0001 and the first app-link argument, else a link naming the
// first file argument made absolute against this process's working folder, in UTF-8; empty
// when there is neither.
QByteArray BuildHandOverCommandText();
enum class HandOver { Nothing, Done, Lost };
// Sends the switch or the command text: Nothing when there is neither; Lost, after telling the
// user, when the instance did not take the command text or did not answer within kGiveUpMs.
HandOver HandOverToRunningInstance(InstanceConnection& connection,
                                   HandOverFailureReporter report = &ShowHandOverFailure);

// The exiting marker: a file of the instance folder naming this process and whether it is
// exiting. A newcomer believes it only while that process lives.
bool IsExitingEventSet();
// Marks an exit as pending (not yet exiting); once per process until closed.
void CreateExitingEvent();
void SignalExiting();
// Removes this process's marker; false when it had none.
bool CloseExitingEvent();

}  // namespace Kestrin
