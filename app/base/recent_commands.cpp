/*
 * Keeps a short queue of command identifiers under one mutex and formats it as text. Writers wait
 * for the mutex, while the reader only tries it and otherwise returns a fixed text.
 */
#include "base/recent_commands.h"

#include <deque>
#include <mutex>

namespace Kestrin {
namespace {

constexpr char16_t kBusyText[] = u"Unavailable (command history busy)";

struct RecentCommand {
  std::string id;
  unsigned count;
};

// Made on first use and kept to the end of the process: a crash report may read it while the
// program shuts down.
std::mutex& HistoryMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::deque<RecentCommand>& History() {
  static auto* history = new std::deque<RecentCommand>;
  return *history;
}

}  // namespace

void RecordRecentCommand(const std::string& id) {
  const std::lock_guard<std::mutex> lock(HistoryMutex());
  std::deque<RecentCommand>& history = History();
  // Only the newest entry is compared: A, A, B, A gives "A x2; B; A".
  if (!history.empty() && history.back().id == id) {
    ++history.back().count;
    return;
  }
  history.push_back({id, 1});
  // One entry is added per call, so dropping one is enough to restore the limit.
  if (history.size() > static_cast<size_t>(kRecentCommandCount)) history.pop_front();
}

QString GetRecentCommandsText() {
  std::unique_lock<std::mutex> lock(HistoryMutex(), std::try_to_lock);
  if (!lock.owns_lock()) return QString::fromUtf16(kBusyText);
  QString text;
  for (const RecentCommand& entry : History()) {
    if (!text.isEmpty()) text += QStringLiteral("; ");
    text += QString::fromStdString(entry.id);
    if (entry.count > 1) text += QStringLiteral(" x") + QString::number(entry.count);
  }
  return text;
}

void ClearRecentCommands() {
  const std::lock_guard<std::mutex> lock(HistoryMutex());
  History().clear();
}

// The mutex is not recursive: the thread holding this lock must not call the history functions
// until it is released, and must release it itself.
RecentCommandsLock::RecentCommandsLock() { HistoryMutex().lock(); }
RecentCommandsLock::~RecentCommandsLock() { HistoryMutex().unlock(); }

}  // namespace Kestrin
