// Criteria and criteria lists: the filter language of formatting rules, perspectives and note
// queries. A criterion holds an attribute id, a condition and a value, each its own copy; a
// list holds copies of its criteria in order with one matching mode. Objects from the C
// functions belong to the caller (Destroy); the condition-set records belong to the library.
#pragma once

#include <cstdint>
#include <string>

#include "api/attribute_type.h"
#include "api/destroyable.h"
#include "api/export.h"
#include "api/value.h"

namespace KestrinCore {

class AttributeRepository;
class String;
class Uuid;

// Stored in notebooks: the codes never change.
enum class Condition : int32_t {
  Contains = 0,
  DoesNotContain = 1,
  StartsWith = 2,
  EndsWith = 3,
  Matches = 4,
  DoesNotMatch = 5,
  Is = 6,
  IsNot = 7,
  Equals = 8,
  Differs = 9,
  LessThan = 10,
  MoreThan = 11,
  LessOrEqual = 12,
  MoreOrEqual = 13,
  IsEmpty = 14,
  IsNotEmpty = 15,
  On = 16,
  NotOn = 17,
  Before = 18,
  After = 19,
  OnOrBefore = 20,
  OnOrAfter = 21,
  Yesterday = 22,
  Today = 23,
  Tomorrow = 24,
  BeforeToday = 25,
  AfterToday = 26,
  LastWeek = 27,
  LastMonth = 28,
  ThisWeek = 29,
  ThisMonth = 30,
  NextWeek = 31,
  NextMonth = 32,
  Last7Days = 33,
  Next7Days = 34,
  ChildOf = 35,
  ParentOf = 36,
  HasAllOf = 37,
  HasAnyOf = 38,
  HasNoneOf = 39,
};

enum class CriteriaMatching : int32_t { All = 0, Any = 1 };

// The conditions an attribute offers, in the order the program shows them.
struct ConditionSetArray {
  const Condition* items;
  uint32_t count;
};

class Criterion : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Criterion() override = default;
  virtual const Uuid& GetAttributeId() const = 0;
  virtual Condition GetCondition() const = 0;
  // Null (of the attribute's value type) under a valueless condition.
  virtual const Value& GetValue() const = 0;
};

// The perspective's hook to recompute what it combines from its lists.
class CriteriaListEventListener {
 public:
  virtual void OnCriteriaListChanged() = 0;

 protected:
  ~CriteriaListEventListener() = default;
};

class CriteriaList : public Destroyable {
 public:
  void Destroy() override = 0;
  ~CriteriaList() override = default;
  virtual CriteriaMatching GetMatching() const = 0;
  virtual void SetMatching(CriteriaMatching matching) = 0;
  // Appends a copy.
  virtual void Add(const Criterion& criterion) = 0;
  // Appends copies of the other list's criteria; the list itself is refused
  // (InvalidArgumentException).
  virtual void AddCriteria(const CriteriaList& other) = 0;
  // An index at or beyond the count is ignored.
  virtual void RemoveAt(uint32_t index) = 0;
  virtual void Clear() = 0;
  virtual uint32_t GetCount() const = 0;
  virtual bool IsEmpty() const = 0;
  // The index must be below GetCount (else InvalidArgumentException); the reference lasts until
  // the list next changes.
  virtual Criterion& GetItem(uint32_t index) = 0;
  virtual const Criterion& GetItem(uint32_t index) const = 0;
  // Copies of the other list's criteria and its matching mode; assigning a list to itself
  // changes nothing.
  virtual void Assign(const CriteriaList& other) = 0;
};

// The criterion the library builds; a program may copy, assign and compare them.
class KESTRIN_CORE_API CriterionImpl : public Criterion {
 public:
  CriterionImpl(const Uuid& attributeId, Condition condition, const Value& value);
  CriterionImpl(const CriterionImpl& other);
  CriterionImpl& operator=(const CriterionImpl& other);
  ~CriterionImpl() override;
  bool operator==(const CriterionImpl& other) const;

  void Destroy() override;
  const Uuid& GetAttributeId() const override { return *attributeId_; }
  Condition GetCondition() const override { return condition_; }
  const Value& GetValue() const override { return *value_; }

 private:
  Uuid* attributeId_;
  Condition condition_;
  Value* value_;
};

// Each builds the value, then the criterion; the caller destroys the result.
KESTRIN_CORE_API Criterion* CreateBooleanCriterion(const Uuid& attributeId, Condition condition,
                                                   bool value);
KESTRIN_CORE_API Criterion* CreateDateTimeCriterion(const Uuid& attributeId, Condition condition,
                                                    int64_t seconds);
KESTRIN_CORE_API Criterion* CreateEmptyCriterion(const Uuid& attributeId, Condition condition,
                                                 ValueType type);
KESTRIN_CORE_API Criterion* CreateNoteCriterion(const Uuid& attributeId, Condition condition,
                                                const Uuid& noteId);
KESTRIN_CORE_API Criterion* CreateNumberCriterion(const Uuid& attributeId, Condition condition,
                                                  double value);
KESTRIN_CORE_API Criterion* CreateTextCriterion(const Uuid& attributeId, Condition condition,
                                                const std::string& text);
KESTRIN_CORE_API Criterion* CreateUuidCriterion(const Uuid& attributeId, Condition condition,
                                                const Uuid& value);

}  // namespace KestrinCore

extern "C" {

// Empty, matching all, without a listener.
KESTRIN_CORE_API KestrinCore::CriteriaList* CreateCriteriaList();
KESTRIN_CORE_API KestrinCore::Criterion* CreateCriterion(const KestrinCore::Uuid* attributeId,
                                                         KestrinCore::Condition condition,
                                                         const KestrinCore::Value* value);
// The value is the shared null value of the type.
KESTRIN_CORE_API KestrinCore::Criterion* CreateValuelessCriterion(
    const KestrinCore::Uuid* attributeId, KestrinCore::Condition condition,
    KestrinCore::ValueType type);
// True for 14, 15 and 22 to 34.
KESTRIN_CORE_API bool IsValuelessCondition(KestrinCore::Condition condition);
// The set number 0 to 7 for an attribute.
KESTRIN_CORE_API uint32_t GetConditionSet(const KestrinCore::Uuid* attributeId,
                                          KestrinCore::AttributeType attributeType,
                                          KestrinCore::ValueType valueType);
// Set 2 for any number outside 0 to 7.
KESTRIN_CORE_API const KestrinCore::ConditionSetArray* GetConditionSetArray(uint32_t set);
KESTRIN_CORE_API const KestrinCore::ConditionSetArray* GetConditionsArray(
    const KestrinCore::Uuid* attributeId, KestrinCore::AttributeType attributeType,
    KestrinCore::ValueType valueType);
// "Title contains 'abc' or Due Date is today"; "Unknown" for an attribute the repository lacks.
KESTRIN_CORE_API KestrinCore::String* CriteriaListToString(
    const KestrinCore::CriteriaList* list, const KestrinCore::AttributeRepository* attributes);
}
