/*
 * Puts a std::unordered_map behind the Dictionary interface and walks it with two forward
 * enumerators, one for values and one for key and value pairs. The dictionary creates them with
 * new and the caller ends them with Destroy. They hold iterators into the map, so they must not
 * outlive the dictionary, and an Add that rehashes or a Clear makes them invalid. The order of the
 * walk is that of the hash map, so nothing may depend on it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include <Poco/Exception.h>

#include "api/collections.h"

namespace KestrinCore {

template <class K, class V, class Iterator>
class UnorderedMapDictionaryValueEnumerator : public Enumerator<V> {
 public:
  UnorderedMapDictionaryValueEnumerator(Iterator first, Iterator end) : first_(first), end_(end) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    // An empty current_ means that the walk has not begun. The first call goes to the first entry,
    // later ones step on, and at the end it stays put. With two entries the calls give true, true,
    // false and then false again.
    if (!current_) {
      current_ = first_;
    } else if (*current_ != end_) {
      ++*current_;
    }
    return *current_ != end_;
  }
  V GetCurrent() override {
    // Covers a read before the first MoveNext. After MoveNext has returned false there is no entry
    // to read, so callers stop there.
    if (!current_) throw Poco::NullValueException();
    return (*current_)->second;
  }

 private:
  std::optional<Iterator> current_;
  Iterator first_;
  Iterator end_;
};

template <class K, class V, class Iterator>
class UnorderedMapDictionaryKeyValueEnumerator : public Enumerator<std::pair<K, V>> {
 public:
  UnorderedMapDictionaryKeyValueEnumerator(Iterator first, Iterator end)
      : first_(first), end_(end) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (!current_) {
      current_ = first_;
    } else if (*current_ != end_) {
      ++*current_;
    }
    return *current_ != end_;
  }
  std::pair<K, V> GetCurrent() override {
    if (!current_) throw Poco::NullValueException();
    // The pair holds copies of the key and the value, so changing it leaves the map as it was.
    return std::pair<K, V>((*current_)->first, (*current_)->second);
  }

 private:
  std::optional<Iterator> current_;
  Iterator first_;
  Iterator end_;
};

// A hash map that never destroys what its values point to. Add keeps the first value stored
// for a key; replacing one takes Remove and then Add.
template <class K, class V>
class UnorderedMapDictionary : public Dictionary<K, V> {
  using Map = std::unordered_map<K, V>;

 public:
  Enumerator<V>* GetEnumerator() const override {
    return new UnorderedMapDictionaryValueEnumerator<K, V, typename Map::const_iterator>(
        map_.cbegin(), map_.cend());
  }
  Enumerator<std::pair<K, V>>* GetKeyValueEnumerator() const {
    return new UnorderedMapDictionaryKeyValueEnumerator<K, V, typename Map::const_iterator>(
        map_.cbegin(), map_.cend());
  }
  void Add(K key, V value) override { map_.emplace(std::move(key), std::move(value)); }
  void Clear() override { map_.clear(); }
  bool ContainsKey(K key) const override { return map_.find(key) != map_.end(); }
  int32_t GetCount() const override { return static_cast<int32_t>(map_.size()); }
  // When the key is absent, value keeps what the caller had in it.
  bool TryGetValue(K key, V& value) const override {
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    value = it->second;
    return true;
  }
  bool IsEmpty() const override { return map_.empty(); }
  // An absent key is no error: nothing is erased.
  void Remove(K key) override { map_.erase(key); }

 private:
  Map map_;
};

}  // namespace KestrinCore
