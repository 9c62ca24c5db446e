// The enabled rules of each section for a short while, so that formatting the notes of a
// section reads its rules from the file at most once per expiry period. Borrows the rules from
// the unit of work; the note service owns the cache and clears it whenever the unit of work
// writes or discards changes. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Poco/ExpireCache.h>

#include "api/collections.h"

namespace KestrinCore {

class FormattingRule;
class Uuid;

class SectionFormattingRulesCache {
 public:
  virtual ~SectionFormattingRulesCache() = default;
  // A new list, or null without a live entry. The null section id raises
  // InvalidArgumentException, here and in Put and Remove.
  virtual DestroyableList<FormattingRule*>* Get(const Uuid& sectionId) = 0;
  virtual void Put(const Uuid& sectionId, List<FormattingRule*>& rules) = 0;
  virtual void Remove(const Uuid& sectionId) = 0;
  virtual void Clear() = 0;
};

class PocoSectionFormattingRulesCache : public SectionFormattingRulesCache {
 public:
  explicit PocoSectionFormattingRulesCache(int64_t expiryMilliseconds);

  DestroyableList<FormattingRule*>* Get(const Uuid& sectionId) override;
  void Put(const Uuid& sectionId, List<FormattingRule*>& rules) override;
  void Remove(const Uuid& sectionId) override;
  void Clear() override;

 private:
  using Rules = std::vector<FormattingRule*>;
  std::mutex mutex_;
  Poco::ExpireCache<std::string, Rules> cache_;
};

}  // namespace KestrinCore
