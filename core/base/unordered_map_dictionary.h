#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include <Poco/Exception.h>

#include "api/collections.h"

namespace KestrinCore {

// What one step over a map's pairs yields: the value, or a copy of key and value.
struct MapPairValue {
  template <class T, class Pair>
  static T Get(const Pair& pair) {
    return pair.second;
  }
};
struct MapPairCopy {
  template <class T, class Pair>
  static T Get(const Pair& pair) {
    return T(pair.first, pair.second);
  }
};

// Walks a hash map's pairs once. GetCurrent before the first MoveNext raises.
template <class T, class Iterator, class Projection>
class MapPairEnumerator : public Enumerator<T> {
 public:
  MapPairEnumerator(Iterator first, Iterator end) : first_(first), end_(end) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (!current_) {
      current_ = first_;
    } else if (*current_ != end_) {
      ++*current_;
    }
    return *current_ != end_;
  }
  T GetCurrent() override {
    if (!current_) throw Poco::NullValueException();
    return Projection::template Get<T>(**current_);
  }

 private:
  std::optional<Iterator> current_;
  Iterator first_;
  Iterator end_;
};

template <class K, class V, class Iterator>
using UnorderedMapDictionaryValueEnumerator = MapPairEnumerator<V, Iterator, MapPairValue>;
template <class K, class V, class Iterator>
using UnorderedMapDictionaryKeyValueEnumerator =
    MapPairEnumerator<std::pair<K, V>, Iterator, MapPairCopy>;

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
  bool TryGetValue(K key, V& value) const override {
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    value = it->second;
    return true;
  }
  bool IsEmpty() const override { return map_.empty(); }
  void Remove(K key) override { map_.erase(key); }

 private:
  Map map_;
};

}  // namespace KestrinCore
