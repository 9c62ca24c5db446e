// Remembered answers to "may this user edit this note?", one per note and user, for a short
// time: the question costs a query and the program asks it for every note it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "api/nullable.h"

namespace KestrinCore {

class Uuid;

class NoteLocksCache {
 public:
  virtual ~NoteLocksCache() = default;
  // Null when there is no entry or it has expired. A null id raises InvalidArgumentException,
  // as in every operation here.
  virtual Nullable<bool> Get(const Uuid& noteId, const Uuid& userId) = 0;
  // Replaces an entry of the same key and starts its time again.
  virtual void Put(const Uuid& noteId, const Uuid& userId, bool editable) = 0;
  virtual void Remove(const Uuid& noteId, const Uuid& userId) = 0;
  virtual void Clear() = 0;
};

// Microseconds since 1970-01-01 UTC; tests pass a clock of their own.
using CacheClock = std::function<int64_t()>;

// Over Poco's cache with its own lock, so any thread may use it.
class PocoNoteLocksCache : public NoteLocksCache {
 public:
  // Entries expire expiryMilliseconds after they were put.
  explicit PocoNoteLocksCache(int64_t expiryMilliseconds, CacheClock clock = {});
  ~PocoNoteLocksCache() override;

  Nullable<bool> Get(const Uuid& noteId, const Uuid& userId) override;
  void Put(const Uuid& noteId, const Uuid& userId, bool editable) override;
  void Remove(const Uuid& noteId, const Uuid& userId) override;
  void Clear() override;

 private:
  class Store;
  std::unique_ptr<Store> store_;
};

}  // namespace KestrinCore
