// The recent-command history that crash reports print: the last 10 identifiers that users ran,
// oldest first, a run of the same identifier kept as one entry with its count. Commands record
// on the UI thread; the crash report may read from any thread while the UI thread is stopped
// anywhere, so reading never waits for the history's lock.
#pragma once

#include <QString>
#include <string>

namespace Kestrin {

inline constexpr int kRecentCommandCount = 10;

void RecordRecentCommand(const std::string& id);
// "View.InsertNote; Common.Paste x3"; empty for an empty history; the busy text while another
// thread holds the lock.
QString GetRecentCommandsText();
// The program never clears the history; tests start from an empty one.
void ClearRecentCommands();

// Holds the history's lock while it lives.
class RecentCommandsLock {
 public:
  RecentCommandsLock();
  ~RecentCommandsLock();
  RecentCommandsLock(const RecentCommandsLock&) = delete;
  RecentCommandsLock& operator=(const RecentCommandsLock&) = delete;
};

}  // namespace Kestrin
