// A core list that the program fills and hands to the library: it owns its elements and
// destroys them with itself, or when they are removed or replaced.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "api/collections.h"
#include "api/object_deleter.h"

namespace Kestrin {

// Keeps raw pointers in a vector and releases them through ObjectDeleter. Index arguments are not
// checked: the caller must keep them from 0 to GetCount() - 1, for Insert up to GetCount().
template <class T>
class CoreList : public KestrinCore::DestroyableList<T*> {
 public:
  CoreList() = default;
  ~CoreList() override { Clear(); }
  CoreList(const CoreList&) = delete;
  CoreList& operator=(const CoreList&) = delete;

  void Destroy() override { delete this; }

  KestrinCore::Enumerator<T*>* GetEnumerator() const override {
    return new VectorEnumerator(items_, false);
  }
  KestrinCore::Enumerator<T*>* GetReverseEnumerator() const override {
    return new VectorEnumerator(items_, true);
  }
  // Ownership passes once push_back has succeeded; the same pointer must not be added twice, or it
  // would be destroyed twice.
  void Add(T* item) override { items_.push_back(item); }
  void Clear() override {
    for (T* item : items_) KestrinCore::ObjectDeleter()(item);
    items_.clear();
  }
  bool Contains(T* item) const override {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
  }
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const override { return items_.empty(); }
  // Looks for the same pointer, not for equal content; an item that is not in the list is left
  // alone and not destroyed.
  void Remove(T* item) override {
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) return;
    KestrinCore::ObjectDeleter()(*found);
    items_.erase(found);
  }
  // The reference gives access to the slot itself: assigning to it replaces the pointer without
  // destroying the old element, unlike Set.
  T*& Get(int32_t index) override { return items_[index]; }
  void Set(int32_t index, T* item) override {
    // Setting the pointer already stored there must not destroy it, as it stays in use.
    if (items_[index] != item) KestrinCore::ObjectDeleter()(items_[index]);
    items_[index] = item;
  }
  int32_t IndexOf(T* const& item) const override {
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int32_t>(found - items_.begin());
  }
  void Insert(int32_t index, T* item) override { items_.insert(items_.begin() + index, item); }
  void RemoveAt(int32_t index) override {
    KestrinCore::ObjectDeleter()(items_[index]);
    items_.erase(items_.begin() + index);
  }
  int32_t GetCapacity() const override { return static_cast<int32_t>(items_.capacity()); }
  void Reserve(uint32_t count) override { items_.reserve(count); }

 private:
  // Refers to the list's own vector, so the list must outlive it.
  class VectorEnumerator : public KestrinCore::Enumerator<T*> {
   public:
    VectorEnumerator(const std::vector<T*>& items, bool reverse)
        : items_(items), reverse_(reverse) {}
    void Destroy() override { delete this; }
    // The start value is the largest size_t, so the first increment wraps to 0; in reverse over
    // three items, position 0 then reads index 2.
    bool MoveNext() override { return ++position_ < items_.size(); }
    T* GetCurrent() override {
      return items_[reverse_ ? items_.size() - 1 - position_ : position_];
    }

   private:
    const std::vector<T*>& items_;
    bool reverse_;
    size_t position_ = static_cast<size_t>(-1);
  };

  std::vector<T*> items_;
};

// An element of a list the library lends read-only: its readers take no const list.
template <class T>
T* GetConstListItem(const KestrinCore::List<T*>& list, int32_t index) {
  return const_cast<KestrinCore::List<T*>&>(list).Get(index);
}

}  // namespace Kestrin
