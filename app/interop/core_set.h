// A core set that the program fills and hands to the library: it holds its elements by pointer
// (two objects with equal content are two elements), owns them and destroys them with itself,
// when they are removed, and when it is cleared.
#pragma once

#include <cstdint>
#include <iterator>
#include <set>

#include "api/collections.h"
#include "api/object_deleter.h"

namespace Kestrin {

template <class T>
class CoreSet : public KestrinCore::DestroyableCollection<T*> {
 public:
  CoreSet() = default;
  ~CoreSet() override { Clear(); }
  CoreSet(const CoreSet&) = delete;
  CoreSet& operator=(const CoreSet&) = delete;

  void Destroy() override { delete this; }

  KestrinCore::Enumerator<T*>* GetEnumerator() const override { return new SetEnumerator(items_); }
  // The same pointer twice is kept once.
  void Add(T* item) override { items_.insert(item); }
  void Clear() override {
    for (T* item : items_) KestrinCore::ObjectDeleter()(item);
    items_.clear();
  }
  bool Contains(T* item) const override { return items_.count(item) != 0; }
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const override { return items_.empty(); }
  void Remove(T* item) override {
    if (items_.erase(item) != 0) KestrinCore::ObjectDeleter()(item);
  }

 private:
  class SetEnumerator : public KestrinCore::Enumerator<T*> {
   public:
    explicit SetEnumerator(const std::set<T*>& items) : items_(items), cursor_(items.end()) {}
    void Destroy() override { delete this; }
    bool MoveNext() override {
      if (started_ && cursor_ == items_.end()) return false;
      cursor_ = started_ ? std::next(cursor_) : items_.begin();
      started_ = true;
      return cursor_ != items_.end();
    }
    T* GetCurrent() override { return *cursor_; }

   private:
    const std::set<T*>& items_;
    typename std::set<T*>::const_iterator cursor_;
    bool started_ = false;
  };

  std::set<T*> items_;
};

}  // namespace Kestrin
