// The keyed stores of interface state that outlive the views using them, and the functions that
// build their keys. A store owns what it holds: it deletes an object that is replaced and, when
// it goes, every object it holds. Keys are ordered by their bytes.
//
// Every caller passes the notebook id first and the section id second, so a section's view
// session, outline session and group-session store share one key; a perspective's group
// session and a notebook's session are keyed by the id alone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "api/uuid.h"

namespace Kestrin {

template <class T>
class SessionStore {
 public:
  SessionStore() = default;
  SessionStore(const SessionStore&) = delete;
  SessionStore& operator=(const SessionStore&) = delete;

  bool Contains(const std::string& key) const { return items_.count(key) != 0; }
  // Lent; null when nothing is stored under the key.
  T* Get(const std::string& key) const {
    const auto found = items_.find(key);
    return found == items_.end() ? nullptr : found->second.get();
  }
  // The stored object, made with its defaults when the key is free.
  T& GetOrCreate(const std::string& key) {
    std::unique_ptr<T>& item = items_[key];
    if (!item) item = std::make_unique<T>();
    return *item;
  }
  // Stores the object when the key is free and answers true; under a taken key the stored
  // object stays and the given one is deleted. Null stores nothing.
  bool Insert(const std::string& key, std::unique_ptr<T> object) {
    return object && items_.try_emplace(key, std::move(object)).second;
  }
  // Hands the stored object over and frees the key; null when the key is free.
  std::unique_ptr<T> Take(const std::string& key) {
    const auto found = items_.find(key);
    if (found == items_.end()) return nullptr;
    std::unique_ptr<T> object = std::move(found->second);
    items_.erase(found);
    return object;
  }
  // Deletes what the key held, then stores the object; null changes nothing.
  void Replace(const std::string& key, std::unique_ptr<T> object) {
    if (object) items_[key] = std::move(object);
  }
  // Visits every entry in key order with the key and the object; the store must not change
  // during the walk.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const auto& [key, object] : items_) visit(key, *object);
  }

 private:
  std::map<std::string, std::unique_ptr<T>> items_;
};

// "<first id>#<second id>" in the ids' canonical texts. The two builders give the same key.
std::string MakeSessionStoreKey(const KestrinCore::Uuid& notebookId,
                                const KestrinCore::Uuid& sectionId);
std::string MakeSessionStoreKey2(const KestrinCore::Uuid& notebookId,
                                 const KestrinCore::Uuid& sectionId);
// The id's canonical text. The two builders give the same key.
std::string UuidToSessionKey(const KestrinCore::Uuid& id);
std::string UuidToSessionKey2(const KestrinCore::Uuid& id);

}  // namespace Kestrin
