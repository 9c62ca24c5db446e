#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "api/collections.h"
#include "base/iterator_enumerator.h"

namespace KestrinCore {

// Ascending pointer order over a set.
template <class T, class Iterator>
using SetCollectionEnumerator = IteratorEnumerator<T, Iterator>;

// A set of distinct pointers, ordered by address. Two objects with equal contents are two
// elements; callers that want one element per id test before Add.
template <class T, class Policy>
class SetCollection : public DestroyableCollection<T>, public Policy {
 public:
  SetCollection() = default;
  SetCollection(const SetCollection&) = delete;
  SetCollection& operator=(const SetCollection&) = delete;
  ~SetCollection() override { ReleaseAll(); }

  void Destroy() override { delete this; }

  Enumerator<T>* GetEnumerator() const override {
    using It = typename std::set<T, std::less<T>>::const_iterator;
    return new SetCollectionEnumerator<T, It>(items_.cbegin(), items_.cend());
  }
  void Add(T item) override { items_.insert(item); }
  void Clear() override {
    ReleaseAll();
    items_.clear();
  }
  bool Contains(T item) const override { return Find(item) != items_.end(); }
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const override { return items_.empty(); }
  void Remove(T item) override {
    auto it = Find(item);
    if (it == items_.end()) return;
    T element = *it;
    items_.erase(it);
    Policy::Release(element);
  }

  const std::set<T, std::less<T>>& Items() const { return items_; }

 private:
  // Membership is a scan in order, as for lists.
  typename std::set<T, std::less<T>>::const_iterator Find(const T& item) const {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (*it == item) return it;
    }
    return items_.end();
  }
  void ReleaseAll() {
    if constexpr (Policy::ReleasesElements()) {
      for (T item : items_) Policy::Release(item);
    }
  }

  std::set<T, std::less<T>> items_;
};

}  // namespace KestrinCore
