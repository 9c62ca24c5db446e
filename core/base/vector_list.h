#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "api/collections.h"
#include "base/iterator_enumerator.h"

namespace KestrinCore {

// Walks [first, end) of a list, forwards or backwards, once.
// Forward or reverse over a list.
template <class T, class Iterator>
using VectorListEnumerator = IteratorEnumerator<T, Iterator>;

// An ordered list over a vector. Equality of elements is that of their values: for pointers the
// addresses, never the pointed-to contents.
template <class T, class Policy>
class VectorList : public DestroyableList<T>, public Policy {
 public:
  VectorList() = default;
  VectorList(const VectorList&) = delete;
  VectorList& operator=(const VectorList&) = delete;
  ~VectorList() override { ReleaseAll(); }

  void Destroy() override { delete this; }

  Enumerator<T>* GetEnumerator() const override {
    using It = typename std::vector<T>::const_iterator;
    return new VectorListEnumerator<T, It>(items_.cbegin(), items_.cend());
  }
  Enumerator<T>* GetReverseEnumerator() const override {
    using It = typename std::vector<T>::const_reverse_iterator;
    return new VectorListEnumerator<T, It>(items_.crbegin(), items_.crend());
  }

  void Add(T item) override { items_.push_back(item); }
  void Clear() override {
    ReleaseAll();
    items_.clear();
  }
  bool Contains(T item) const override { return IndexOf(item) >= 0; }
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const override { return items_.empty(); }
  void Remove(T item) override {
    const int32_t index = IndexOf(item);
    if (index >= 0) RemoveAt(index);
  }

  T& Get(int32_t index) override { return items_[static_cast<size_t>(index)]; }
  void Set(int32_t index, T item) override { items_[static_cast<size_t>(index)] = item; }
  int32_t IndexOf(const T& item) const override {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == item) return static_cast<int32_t>(i);
    }
    return -1;
  }
  void Insert(int32_t index, T item) override { items_.insert(items_.begin() + index, item); }
  void RemoveAt(int32_t index) override {
    Policy::Release(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
  }
  int32_t GetCapacity() const override { return static_cast<int32_t>(items_.capacity()); }
  void Reserve(uint32_t count) override {
    // Stored lists were sized for 32-bit builds, where a pointer takes four bytes; the limit
    // stays the same here so a list behaves alike on every platform.
    constexpr uint64_t kElementSize32 = [] {
      if constexpr (std::is_pointer_v<T>) {
        return uint64_t{4};
      } else {
        return uint64_t{sizeof(T) > 8 ? sizeof(T) : 8};
      }
    }();
    constexpr uint64_t kMaxElements = (uint64_t{1} << 32) / kElementSize32 - 1;
    if (count > kMaxElements) throw std::length_error("vector too long");
    if (count <= items_.capacity()) return;
    std::vector<T> moved;
    moved.reserve(count);
    moved.insert(moved.end(), items_.begin(), items_.end());
    items_.swap(moved);
  }

  // Read access for the library's own code.
  const std::vector<T>& Items() const { return items_; }

 private:
  void ReleaseAll() {
    if constexpr (Policy::ReleasesElements()) {
      for (T& item : items_) Policy::Release(item);
    }
  }

  std::vector<T> items_;
};

}  // namespace KestrinCore
