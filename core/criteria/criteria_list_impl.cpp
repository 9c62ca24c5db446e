/*
 * Stores criteria lists and decides which conditions an attribute offers and how a list reads as
 * text. ConditionSetFor turns an attribute into a set number and ConditionSetAt turns that number
 * into a static array of conditions. The list methods finish their change before they call
 * Changed, so the listener sees the new state. CriteriaListText joins attribute titles, condition
 * texts and values. The texts, the valueless ranges and the set numbers all depend on fixed
 * numeric positions that must be kept in step.
 */
#include "criteria/criteria_list_impl.h"

#include <array>
#include <memory>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

constexpr size_t kConditionCount = 40;
constexpr uint32_t kOtherSet = 2;
constexpr const char* kUnknownAttribute = "Unknown";

// The numeric code of a condition is its index here: 14 is "is empty" and 39 is "has none of". A
// missing entry would still compile and leave a null pointer at the end, so the count and the
// texts must change together.
constexpr std::array<const char*, kConditionCount> kConditionTexts = {
    "contains",
    "does not contain",
    "starts with",
    "ends with",
    "matches",
    "does not match",
    "is",
    "is not",
    "equals",
    "differs from",
    "is less than",
    "is more than",
    "is less or equal to",
    "is more or equal to",
    "is empty",
    "is not empty",
    "is on",
    "is not on",
    "is before",
    "is after",
    "is on or before",
    "is on or after",
    "is yesterday",
    "is today",
    "is tomorrow",
    "is before today",
    "is after today",
    "is in last week",
    "is in last month",
    "is this week",
    "is this month",
    "is in next week",
    "is in next month",
    "is in last 7 days",
    "is in next 7 days",
    "is child of",
    "is parent of",
    "has all of",
    "has any of",
    "has none of",
};

using C = Condition;
constexpr Condition kIdentitySet[] = {C::Is, C::IsNot, C::IsEmpty, C::IsNotEmpty};
// The order is what callers receive, with the relative dates first. NotOn has a text but is not
// offered for dates.
constexpr Condition kDateSet[] = {C::Yesterday,  C::BeforeToday, C::Today,      C::Tomorrow,
                                  C::AfterToday, C::Last7Days,   C::Next7Days,  C::LastWeek,
                                  C::ThisWeek,   C::NextWeek,    C::LastMonth,  C::ThisMonth,
                                  C::NextMonth,  C::Before,      C::OnOrBefore, C::On,
                                  C::After,      C::OnOrAfter,   C::IsEmpty,    C::IsNotEmpty};
constexpr Condition kOtherSetItems[] = {C::IsEmpty, C::IsNotEmpty};
constexpr Condition kNoteSet[] = {C::Is, C::IsNot, C::IsEmpty, C::IsNotEmpty};
constexpr Condition kMultiSet[] = {C::HasAllOf, C::HasAnyOf, C::HasNoneOf, C::IsEmpty,
                                   C::IsNotEmpty};
constexpr Condition kNumberSet[] = {C::Equals,   C::Differs,     C::MoreThan, C::MoreOrEqual,
                                    C::LessThan, C::LessOrEqual, C::IsEmpty,  C::IsNotEmpty};
constexpr Condition kContentSet[] = {C::Contains, C::DoesNotContain, C::IsEmpty, C::IsNotEmpty};
constexpr Condition kTextSet[] = {C::Contains, C::DoesNotContain, C::StartsWith, C::EndsWith,
                                  C::Matches,  C::DoesNotMatch,   C::IsEmpty,    C::IsNotEmpty};

template <size_t N>
constexpr ConditionSetArray SetOf(const Condition (&items)[N]) {
  // The length comes from the array type, so it cannot drift from the items. Only a pointer is
  // stored, so the items must have static storage, as the arrays above do.
  return ConditionSetArray{items, static_cast<uint32_t>(N)};
}

// The position is the set number that ConditionSetFor returns: 0 identity, 1 dates, 2 emptiness
// only, 3 note, 4 multiple values, 5 numbers, 6 content, 7 text. Reordering would silently give
// attributes the wrong conditions.
const std::array<ConditionSetArray, 8> kConditionSets = {
    SetOf(kIdentitySet), SetOf(kDateSet),   SetOf(kOtherSetItems), SetOf(kNoteSet),
    SetOf(kMultiSet),    SetOf(kNumberSet), SetOf(kContentSet),    SetOf(kTextSet)};

bool IsSystem(const Uuid& id, int32_t index) {
  // A null id is refused before comparing, so a criterion without an attribute id never counts as
  // built in.
  return !id.IsNull() && PocoValueOf(id) == PocoValueOf(SystemAttributeIdAt(index));
}

bool IsVirtual(const Uuid& id, int32_t index) {
  return !id.IsNull() && PocoValueOf(id) == PocoValueOf(VirtualAttributeIdAt(index));
}

std::string ValueText(const Value& value) {
  DestroyingPtr<String> text(value.ToString());
  // A value without a text reads as an empty string, which is then shown as '' for text and as
  // false for a boolean.
  std::string result = text ? AsStdString(*text) : std::string();
  switch (value.GetValueType()) {
    case ValueType::Boolean:
      return result == "1" ? "true" : "false";
    case ValueType::Text:
    case ValueType::TextCollection:
      return "'" + result + "'";
    default:
      return result;
  }
}

}  // namespace

// The listener is left out on purpose of the copied members: it watches one list, and the copy
// starts with none.
CriteriaListImpl::CriteriaListImpl(const CriteriaListImpl& other)
    : matching_(other.matching_), criteria_(other.criteria_) {}

void CriteriaListImpl::Changed() {
  if (listener_ != nullptr) listener_->OnCriteriaListChanged();
}

void CriteriaListImpl::SetMatching(CriteriaMatching matching) {
  // Setting the current mode again is not a change and stays silent.
  if (matching_ == matching) return;
  matching_ = matching;
  Changed();
}

void CriteriaListImpl::Add(const Criterion& criterion) {
  criteria_.emplace_back(criterion.GetAttributeId(), criterion.GetCondition(),
                         criterion.GetValue());
  Changed();
}

void CriteriaListImpl::AddCriteria(const CriteriaList& other) {
  // Appending a list to itself would read the elements it is moving.
  if (&other == this) throw InvalidArgumentException("a criteria list cannot be added to itself");
  for (uint32_t i = 0; i < other.GetCount(); ++i) {
    const Criterion& criterion = other.GetItem(i);
    criteria_.emplace_back(criterion.GetAttributeId(), criterion.GetCondition(),
                           criterion.GetValue());
  }
  // One call covers the whole batch, and it is made even when the other list was empty.
  Changed();
}

void CriteriaListImpl::RemoveAt(uint32_t index) {
  // An index past the end is ignored without telling the listener, whereas GetItem throws for it.
  if (index >= criteria_.size()) return;
  criteria_.erase(criteria_.begin() + index);
  Changed();
}

void CriteriaListImpl::Clear() {
  criteria_.clear();
  Changed();
}

Criterion& CriteriaListImpl::GetItem(uint32_t index) {
  if (index >= criteria_.size()) throw InvalidArgumentException("criterion index out of range");
  // The reference points into the vector, so adding, removing, clearing or assigning can
  // invalidate it.
  return criteria_[index];
}

const Criterion& CriteriaListImpl::GetItem(uint32_t index) const {
  if (index >= criteria_.size()) throw InvalidArgumentException("criterion index out of range");
  return criteria_[index];
}

void CriteriaListImpl::Assign(const CriteriaList& other) {
  // Destroying our criteria first would empty a list assigned to itself.
  if (&other == this) return;
  // The copies are completed before the members are touched, so an exception while copying leaves
  // the old criteria and matching in place.
  std::vector<CriterionImpl> copies;
  copies.reserve(other.GetCount());
  for (uint32_t i = 0; i < other.GetCount(); ++i) {
    const Criterion& criterion = other.GetItem(i);
    copies.emplace_back(criterion.GetAttributeId(), criterion.GetCondition(), criterion.GetValue());
  }
  criteria_ = std::move(copies);
  matching_ = other.GetMatching();
  Changed();
}

const char* ConditionText(Condition condition) {
  const auto code = static_cast<uint32_t>(condition);
  // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and fails just as
  // 40 does.
  return code < kConditionCount ? kConditionTexts[code] : "unknown condition";
}

bool IsValueless(Condition condition) {
  const auto code = static_cast<int32_t>(condition);
  // 14 and 15 are the emptiness conditions, and 22 to 34 the dates relative to today, from "is
  // yesterday" to "is in next 7 days". Their neighbours 21, "is on or after", and 35, "is child
  // of", need a value.
  return code == 14 || code == 15 || (code >= 22 && code <= 34);
}

uint32_t ConditionSetFor(const Uuid& attributeId, AttributeType attributeType,
                         ValueType valueType) {
  namespace V = VirtualAttribute;
  // Built-in attributes are tested before the types because the types would choose differently:
  // note content is text and would get 7 instead of 6, and the virtual Note attribute would get 0
  // instead of 3.
  if (IsSystem(attributeId, SystemAttribute::NoteContent)) return 6;
  if (IsSystem(attributeId, SystemAttribute::Tags)) return 4;
  if (IsVirtual(attributeId, V::HasComment) || IsVirtual(attributeId, V::HasFormatting) ||
      IsVirtual(attributeId, V::HasTags) || IsVirtual(attributeId, V::IsTask)) {
    return 0;
  }
  if (IsVirtual(attributeId, V::Level)) return 5;
  if (IsVirtual(attributeId, V::Note)) return 3;
  if (IsVirtual(attributeId, V::ParentTitle)) return 7;
  if (IsVirtual(attributeId, V::Size) || IsVirtual(attributeId, V::TreePosition)) return 5;
  // The select types go before the value type: a fixed select holding text is offered the identity
  // conditions of set 0, not the text search of set 7.
  if (attributeType == AttributeType::FixedSelect) return 0;
  if (attributeType == AttributeType::MultiSelectList) return 4;
  switch (valueType) {
    case ValueType::Boolean:
    case ValueType::Note:
    case ValueType::Uuid:
      return 0;
    case ValueType::DateTime:
      return 1;
    case ValueType::Number:
    case ValueType::Duration:
      return 5;
    case ValueType::Text:
      return 7;
    default:
      return kOtherSet;
  }
}

const ConditionSetArray& ConditionSetAt(uint32_t set) {
  // Numbers from 8 up fall back to the emptiness set, so a caller's number cannot index past the
  // table.
  return set < kConditionSets.size() ? kConditionSets[set] : kConditionSets[kOtherSet];
}

std::string CriteriaListText(const CriteriaList& list, AttributeRepository* attributes) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    const Criterion& criterion = list.GetItem(i);
    Attribute* attribute = attributes ? attributes->Find(criterion.GetAttributeId()) : nullptr;
    const std::string title = attribute ? AsStdString(attribute->GetTitle()) : kUnknownAttribute;
    std::string condition = ConditionText(criterion.GetCondition());
    // Two separate reasons drop the value: the condition takes none, or the value is null. A
    // Contains criterion with a null value therefore ends at "Title contains".
    if (!IsValueless(criterion.GetCondition()) && !criterion.GetValue().IsNull()) {
      condition += " " + ValueText(criterion.GetValue());
    }
    texts.push_back(title + " " + condition);
  }
  // One mode holds for the whole list, so a single separator is enough and no brackets are needed.
  // An empty list gives an empty string.
  return ImplodeStdStrings(texts, list.GetMatching() == CriteriaMatching::All ? " and " : " or ");
}

}  // namespace KestrinCore
