/*
 * Keeps each answer in a Poco cache under a text key joined from the two ids, and lets it lapse a
 * fixed time after it was put. Get, Put and Remove build the key, then call the store. The store
 * reports adds, removals and clears to its strategy, which keeps the add times in step, and asks
 * it on a read whether the entry still holds.
 */
#include "notes/note_locks_cache.h"

#include <map>
#include <set>
#include <utility>

#include <Poco/AbstractCache.h>
#include <Poco/AbstractStrategy.h>
#include <Poco/Timestamp.h>

#include "api/uuid.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

using Key = std::string;

// Poco's time-based expiry, reading the time from a clock that tests can set.
class ClockedExpireStrategy : public Poco::AbstractStrategy<Key, bool> {
 public:
  ClockedExpireStrategy(int64_t expiryMicroseconds, CacheClock clock)
      : expiry_(expiryMicroseconds), clock_(std::move(clock)) {}

  void onAdd(const void*, const Poco::KeyValueArgs<Key, bool>& args) override {
    added_[args.key()] = clock_();
  }
  void onRemove(const void*, const Key& key) override { added_.erase(key); }
  // A read does not lengthen an entry's life.
  void onGet(const void*, const Key&) override {}
  void onClear(const void*, const Poco::EventArgs&) override { added_.clear(); }
  void onIsValid(const void*, Poco::ValidArgs<Key>& args) override {
    auto it = added_.find(args.key());
    if (it == added_.end() || Expired(it->second)) args.invalidate();
  }
  // Only names the lapsed keys; the cache then removes them, which calls onRemove for each.
  void onReplace(const void*, std::set<Key>& elementsToRemove) override {
    for (const auto& [key, addedAt] : added_) {
      if (Expired(addedAt)) elementsToRemove.insert(key);
    }
  }

 private:
  // The limit itself counts as expired: put at 1,000,000 with an expiry of 5,000,000, an entry
  // holds at 5,999,999 and is gone at 6,000,000.
  bool Expired(int64_t addedAt) const { return clock_() - addedAt >= expiry_; }

  int64_t expiry_;
  CacheClock clock_;
  std::map<Key, int64_t> added_;
};

// The note id's text, "#", the user id's text.
Key KeyOf(const Uuid& noteId, const Uuid& userId) {
  if (noteId.IsNull() || userId.IsNull()) throw InvalidArgumentException();
  return UuidToStdString(noteId) + "#" + UuidToStdString(userId);
}

int64_t SystemClock() { return Poco::Timestamp().epochMicroseconds(); }

}  // namespace

// FastMutex is not recursive, so a strategy callback or clock that calls back into the cache would
// deadlock.
class PocoNoteLocksCache::Store : public Poco::AbstractCache<Key, bool, ClockedExpireStrategy,
                                                             Poco::FastMutex, Poco::FastMutex> {
 public:
  explicit Store(const ClockedExpireStrategy& strategy) : AbstractCache(strategy) {}
};

PocoNoteLocksCache::PocoNoteLocksCache(int64_t expiryMilliseconds, CacheClock clock)
    : store_(std::make_unique<Store>(ClockedExpireStrategy(
          expiryMilliseconds * 1000, clock ? std::move(clock) : CacheClock(&SystemClock)))) {}

// Defined here because unique_ptr needs the complete Store to delete it.
PocoNoteLocksCache::~PocoNoteLocksCache() = default;

Nullable<bool> PocoNoteLocksCache::Get(const Uuid& noteId, const Uuid& userId) {
  Poco::SharedPtr<bool> value = store_->get(KeyOf(noteId, userId));
  // Null means missing or lapsed, which differs from a stored false.
  if (value.isNull()) return {};
  return *value;
}

void PocoNoteLocksCache::Put(const Uuid& noteId, const Uuid& userId, bool editable) {
  store_->add(KeyOf(noteId, userId), editable);
}

void PocoNoteLocksCache::Remove(const Uuid& noteId, const Uuid& userId) {
  store_->remove(KeyOf(noteId, userId));
}

void PocoNoteLocksCache::Clear() { store_->clear(); }

}  // namespace KestrinCore
