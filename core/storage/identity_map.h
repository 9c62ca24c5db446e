// A hash map from key to entity. Under DestroyReleasePolicy the map owns its entities and
// destroys those it clears; under NoReleasePolicy it only refers to entities owned elsewhere.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <Poco/UUID.h>

#include "api/collections.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/unordered_map_dictionary.h"

namespace KestrinCore {

// Steps through its entries exactly as the dictionary's value enumerator does.
template <class V, class Iterator>
using IdentityMapEnumerator = MapPairEnumerator<V, Iterator, MapPairValue>;

template <class K, class V, class Policy, class Hash = std::hash<K>>
class IdentityMap {
  using Map = std::unordered_map<K, V, Hash>;

 public:
  IdentityMap() = default;
  IdentityMap(const IdentityMap&) = delete;
  IdentityMap& operator=(const IdentityMap&) = delete;
  ~IdentityMap() { Clear(); }

  // Keeps the value already stored under the key; false then.
  bool Add(const K& key, V value) { return map_.emplace(key, value).second; }
  bool Contains(const K& key) const { return map_.find(key) != map_.end(); }
  V Find(const K& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? V{} : it->second;
  }
  // Removes the entry without releasing its value, which goes to the caller.
  V Take(const K& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return V{};
    V value = it->second;
    map_.erase(it);
    return value;
  }
  // Every value, the map left empty and nothing released.
  std::vector<V> TakeAll() {
    std::vector<V> values = Values();
    map_.clear();
    return values;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(map_.size());
    for (const auto& entry : map_) values.push_back(entry.second);
    return values;
  }
  void Clear() {
    if constexpr (Policy::ReleasesElements()) {
      for (auto& entry : map_) Policy::Release(entry.second);
    }
    map_.clear();
  }
  int32_t GetCount() const { return static_cast<int32_t>(map_.size()); }
  bool IsEmpty() const { return map_.empty(); }
  // A new enumerator that the caller destroys; the map must not change while it is used.
  Enumerator<V>* GetEnumerator() const {
    return new IdentityMapEnumerator<V, typename Map::const_iterator>(map_.cbegin(), map_.cend());
  }

 private:
  Map map_;
};

}  // namespace KestrinCore
