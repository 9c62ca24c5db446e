/*
 * Keeps copies of rule pointer lists in an expiring map, keyed by the text of the section id.
 * KeyOf rejects a null id before the mutex is taken, and the mutex then guards each access to the
 * map. The pointers are copied, the rules behind them are not.
 */
#include "criteria/section_formatting_rules_cache.h"

#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "criteria/formatting_rule_mapper.h"

namespace KestrinCore {
namespace {

std::string KeyOf(const Uuid& sectionId) {
  if (sectionId.IsNull()) throw InvalidArgumentException();
  return UuidToStdString(sectionId);
}

}  // namespace

PocoSectionFormattingRulesCache::PocoSectionFormattingRulesCache(int64_t expiryMilliseconds)
    : cache_(expiryMilliseconds) {}

DestroyableList<FormattingRule*>* PocoSectionFormattingRulesCache::Get(const Uuid& sectionId) {
  const std::string key = KeyOf(sectionId);
  Rules rules;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Poco::SharedPtr<Rules> found = cache_.get(key);
    if (found.isNull()) return nullptr;
    // Copied under the lock, so the list below is built from a vector that no other thread can
    // change.
    rules = *found;
  }
  auto* list = new FormattingRuleList();
  for (FormattingRule* rule : rules) list->Add(rule);
  return list;
}

void PocoSectionFormattingRulesCache::Put(const Uuid& sectionId, List<FormattingRule*>& rules) {
  const std::string key = KeyOf(sectionId);
  Rules copy;
  for (int32_t i = 0; i < rules.GetCount(); ++i) copy.push_back(rules.Get(i));
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces an earlier entry and restarts its expiry. An empty list is stored too, so Get then
  // returns an empty list, not null.
  cache_.update(key, copy);
}

void PocoSectionFormattingRulesCache::Remove(const Uuid& sectionId) {
  const std::string key = KeyOf(sectionId);
  std::lock_guard<std::mutex> lock(mutex_);
  cache_.remove(key);
}

void PocoSectionFormattingRulesCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  cache_.clear();
}

}  // namespace KestrinCore
