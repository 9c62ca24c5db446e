/*
 * Streams wait in one map under one mutex: Put moves a stream in, TryTake moves it out and erases
 * its entry, and the destructor reports and destroys what is left.
 */
#include "startup/stream_holder.h"

#include "logging/logger.h"

namespace Kestrin {

GuardedStreamHolder::~GuardedStreamHolder() {
  std::lock_guard<std::mutex> guard(lock_);
  Logger* logger = GetLogger();
  if (!streams_.empty() && logger && logger->IsWarningEnabled()) {
    logger->Warning(QStringLiteral("GuardedStreamHolder has unused streams on destruction!"),
                    {{QStringLiteral("count"), QString::number(streams_.size())}}, __FILE__,
                    __LINE__);
  }
  streams_.clear();
}

bool GuardedStreamHolder::Contains(const QString& key) {
  std::lock_guard<std::mutex> guard(lock_);
  return streams_.count(key) != 0;
}

void GuardedStreamHolder::Put(const QString& key, StreamPtr stream) {
  // Declared outside the locked block, so a displaced stream is destroyed on return, after the
  // mutex is released and the warning is logged.
  StreamPtr replaced;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // operator[] makes an empty slot for a new key; `replaced` then stays null and nothing is
    // logged.
    StreamPtr& slot = streams_[key];
    replaced = std::move(slot);
    slot = std::move(stream);
  }
  Logger* logger = GetLogger();
  if (replaced && logger && logger->IsWarningEnabled()) {
    logger->Warning(QStringLiteral("GuardedStreamHolder already has value!"), __FILE__, __LINE__);
  }
}

StreamPtr GuardedStreamHolder::TryTake(const QString& key) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = streams_.find(key);
  if (found == streams_.end()) return nullptr;
  StreamPtr stream = std::move(found->second);
  streams_.erase(found);
  return stream;
}

}  // namespace Kestrin
