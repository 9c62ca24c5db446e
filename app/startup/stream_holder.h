// A hand-over point for prepared content: the note editor puts the start content of its page
// under a key, and the browser's request handling takes it out once. Every operation holds one
// lock; no stream is read or written under it.
#pragma once

#include <QIODevice>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

namespace Kestrin {

using StreamPtr = std::unique_ptr<QIODevice>;

class StreamHolder {
 public:
  virtual ~StreamHolder() = default;
  virtual bool Contains(const QString& key) = 0;
  // Takes the stream over; a stream already held under the key is destroyed.
  virtual void Put(const QString& key, StreamPtr stream) = 0;
  // Removes and returns the stream of the key; empty when none is held. Lookup and removal are
  // one step, so two consumers of one key cannot both get it.
  virtual StreamPtr TryTake(const QString& key) = 0;
};

class GuardedStreamHolder : public StreamHolder {
 public:
  GuardedStreamHolder() = default;
  // Warns about streams nobody took, then destroys them.
  ~GuardedStreamHolder() override;

  bool Contains(const QString& key) override;
  // Warns when the key already holds a stream, which is replaced.
  void Put(const QString& key, StreamPtr stream) override;
  StreamPtr TryTake(const QString& key) override;

 private:
  std::mutex lock_;
  std::map<QString, StreamPtr> streams_;
};

}  // namespace Kestrin
