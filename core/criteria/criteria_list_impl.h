// The library's criteria lists, the condition texts and sets, and the text form of a list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/criteria.h"

namespace KestrinCore {

class CriteriaListImpl : public CriteriaList {
 public:
  CriteriaListImpl() = default;
  CriteriaListImpl(const CriteriaListImpl& other);
  CriteriaListImpl& operator=(const CriteriaListImpl&) = delete;
  ~CriteriaListImpl() override = default;

  void Destroy() override { delete this; }
  CriteriaMatching GetMatching() const override { return matching_; }
  void SetMatching(CriteriaMatching matching) override;
  void Add(const Criterion& criterion) override;
  void AddCriteria(const CriteriaList& other) override;
  void RemoveAt(uint32_t index) override;
  void Clear() override;
  uint32_t GetCount() const override { return static_cast<uint32_t>(criteria_.size()); }
  bool IsEmpty() const override { return criteria_.empty(); }
  Criterion& GetItem(uint32_t index) override;
  const Criterion& GetItem(uint32_t index) const override;
  void Assign(const CriteriaList& other) override;

  // The one listener, borrowed; null removes it.
  void SetEventListener(CriteriaListEventListener* listener) { listener_ = listener; }

 private:
  void Changed();

  CriteriaMatching matching_ = CriteriaMatching::All;
  std::vector<CriterionImpl> criteria_;
  CriteriaListEventListener* listener_ = nullptr;
};

// The fixed text of a condition ("is before"); "unknown condition" outside 0 to 39.
const char* ConditionText(Condition condition);
bool IsValueless(Condition condition);
uint32_t ConditionSetFor(const Uuid& attributeId, AttributeType attributeType, ValueType valueType);
const ConditionSetArray& ConditionSetAt(uint32_t set);
// Attributes are looked up in the repository; one it does not know shows as "Unknown".
std::string CriteriaListText(const CriteriaList& list, AttributeRepository* attributes);

}  // namespace KestrinCore
