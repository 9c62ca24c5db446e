// The exported criteria, criteria lists and condition sets.
#include "api/criteria.h"

#include <memory>

#include "api/attribute_repository.h"
#include "api/object_deleter.h"
#include "api/values.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "criteria/criteria_list_impl.h"
#include "values/value_impl.h"

using namespace KestrinCore;

namespace KestrinCore {
namespace {

// Builds the criterion over a value made for it; the value is freed either way.
Criterion* WithValue(const char* operation, const Uuid& attributeId, Condition condition,
                     Value* value) {
  // The owner is declared outside the guarded body, so it lives until after CriterionImpl has read
  // the value and frees it on return, on the null path and when the constructor throws.
  DestroyingPtr<Value> owned(value);
  return Guard(operation, nullptr, [&]() -> Criterion* {
    // A creator that returned no value gives no criterion; dereferencing the empty owner below
    // would be undefined.
    if (!owned) return nullptr;
    return new CriterionImpl(attributeId, condition, *owned);
  });
}

}  // namespace

Criterion* CreateBooleanCriterion(const Uuid& attributeId, Condition condition, bool value) {
  return WithValue("CreateBooleanCriterion", attributeId, condition, CreateBooleanValue(value));
}

Criterion* CreateDateTimeCriterion(const Uuid& attributeId, Condition condition, int64_t seconds) {
  return WithValue("CreateDateTimeCriterion", attributeId, condition, CreateDateTimeValue(seconds));
}

// The null value still carries its type, so a Today criterion on a date attribute is made with
// ValueType::DateTime although it compares with no stored value. There is no value object to own
// here, which is why WithValue is not used.
Criterion* CreateEmptyCriterion(const Uuid& attributeId, Condition condition, ValueType type) {
  return Guard("CreateEmptyCriterion", nullptr, [&]() -> Criterion* {
    return new CriterionImpl(attributeId, condition, NullValue(type));
  });
}

Criterion* CreateNoteCriterion(const Uuid& attributeId, Condition condition, const Uuid& noteId) {
  return WithValue("CreateNoteCriterion", attributeId, condition, CreateNoteValue(noteId));
}

Criterion* CreateNumberCriterion(const Uuid& attributeId, Condition condition, double value) {
  return WithValue("CreateNumberCriterion", attributeId, condition, CreateNumberValue(value));
}

Criterion* CreateTextCriterion(const Uuid& attributeId, Condition condition,
                               const std::string& text) {
  return Guard("CreateTextCriterion", nullptr, [&]() -> Criterion* {
    // The string object is built inside this function's own guard, before WithValue enters its
    // guard. It stays alive until CreateTextValue has read it and WithValue has returned.
    const StringImpl value(text);
    return WithValue("CreateTextCriterion", attributeId, condition, CreateTextValue(value));
  });
}

Criterion* CreateUuidCriterion(const Uuid& attributeId, Condition condition, const Uuid& value) {
  return WithValue("CreateUuidCriterion", attributeId, condition, CreateUuidValue(value));
}

}  // namespace KestrinCore

extern "C" {

CriteriaList* CreateCriteriaList() {
  return Guard("CreateCriteriaList", nullptr,
               []() -> CriteriaList* { return new CriteriaListImpl(); });
}

Criterion* CreateCriterion(const Uuid* attributeId, Condition condition, const Value* value) {
  return Guard("CreateCriterion", nullptr, [&]() -> Criterion* {
    // Both pointers are dereferenced below, so either one being null ends in a null result. Unlike
    // WithValue, this function does not free the value it was given.
    if (attributeId == nullptr || value == nullptr) return nullptr;
    return new CriterionImpl(*attributeId, condition, *value);
  });
}

Criterion* CreateValuelessCriterion(const Uuid* attributeId, Condition condition, ValueType type) {
  return Guard("CreateValuelessCriterion", nullptr, [&]() -> Criterion* {
    if (attributeId == nullptr) return nullptr;
    return new CriterionImpl(*attributeId, condition, NullValue(type));
  });
}

// Codes outside the table count as taking a value: 40 and -1 both give false.
bool IsValuelessCondition(Condition condition) {
  return Guard("IsValuelessCondition", false, [&] { return IsValueless(condition); });
}

uint32_t GetConditionSet(const Uuid* attributeId, AttributeType attributeType,
                         ValueType valueType) {
  // The fallback 2 is the set that offers only the two emptiness conditions, the same one
  // ConditionSetFor picks for value types it has no rule for.
  return Guard("GetConditionSet", 2u, [&]() -> uint32_t {
    // A missing id becomes the null id, which matches no built-in attribute, so the two types
    // alone decide the set.
    return ConditionSetFor(attributeId ? *attributeId : NullUuid(), attributeType, valueType);
  });
}

// The result points into a table that lives as long as the library, so callers must not free it.
// Equal set numbers give equal pointers, and 8 or more gives the array of set 2.
const ConditionSetArray* GetConditionSetArray(uint32_t set) {
  return Guard("GetConditionSetArray", nullptr,
               [&]() -> const ConditionSetArray* { return &ConditionSetAt(set); });
}

const ConditionSetArray* GetConditionsArray(const Uuid* attributeId, AttributeType attributeType,
                                            ValueType valueType) {
  // Same choice as GetConditionSet followed by GetConditionSetArray. With a null id,
  // AttributeType::DateTime and ValueType::DateTime it picks set 1, the twenty date conditions.
  return Guard("GetConditionsArray", nullptr, [&]() -> const ConditionSetArray* {
    return &ConditionSetAt(
        ConditionSetFor(attributeId ? *attributeId : NullUuid(), attributeType, valueType));
  });
}

String* CriteriaListToString(const CriteriaList* list, const AttributeRepository* attributes) {
  return Guard("CriteriaListToString", nullptr, [&]() -> String* {
    // A null list gives an empty string object rather than null. A null repository is passed on
    // and makes each attribute show as "Unknown". The caller owns the returned string.
    if (list == nullptr) return new StringImpl();
    // Finding an attribute may load it into the cache; the repository's content stays the same.
    return new StringImpl(CriteriaListText(*list, const_cast<AttributeRepository*>(attributes)));
  });
}
}
