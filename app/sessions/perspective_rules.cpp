/*
 * Builds criteria and perspectives from plain program values and answers questions about existing
 * ones. The Make functions choose a typed value, or the typed null for an absent one, and pass it
 * through MakeCriterion, where Made turns a null result into an exception.
 * AddNewSectionPerspective uses the same helpers to give a list perspective its starting filter.
 * The predicates at the end recognise that filter again, so its attribute, condition and value
 * must stay in step with them.
 */
#include "sessions/perspective_rules.h"

#include <new>

#include "api/system_attributes.h"
#include "api/values.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "interop/core_times.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/value_conversions.h"

namespace Kestrin {
namespace {

using KestrinCore::Condition;
using KestrinCore::DestroyingPtr;
using KestrinCore::Value;
using KestrinCore::ValueType;

// Takes ownership of a newly created object. A null pointer is thrown as bad_alloc, so callers can
// dereference the result without a check of their own.
template <class T>
DestroyingPtr<T> Made(T* made) {
  if (made == nullptr) throw std::bad_alloc();
  return DestroyingPtr<T>(made);
}

// The criterion keeps its own copies of the id and the value.
CriterionPtr MakeCriterion(const KestrinCore::Uuid& attributeId, Condition condition, Value* made) {
  // Owned before the criterion is created, so the value is destroyed on return and also when that
  // creation throws.
  const DestroyingPtr<Value> value = Made(made);
  return Made(CreateCriterion(&attributeId, condition, value.get()));
}

const KestrinCore::Uuid& TitleId() { return GetSystemAttributeId(SystemAttributeIndex::kTitle); }

}  // namespace

CriterionPtr MakeBooleanCriterion(const KestrinCore::Uuid& attributeId, Condition condition,
                                  std::optional<bool> value) {
  return MakeCriterion(attributeId, condition,
                       value ? CreateBooleanValue(*value) : CreateNullValue(ValueType::Boolean));
}

// The time is converted from local to Unix time. An absent date becomes a null DateTime value, not
// a null pointer, which Made would report as failed allocation.
DestroyingPtr<Value> CreateDateTimeValueOrNull(std::optional<DateTime> value) {
  return Made(value ? static_cast<Value*>(CreateDateTimeValue(LocalDateTimeToUnixTime(*value)))
                    : CreateNullValue(ValueType::DateTime));
}

CriterionPtr MakeDateTimeCriterion(const KestrinCore::Uuid& attributeId, Condition condition,
                                   std::optional<DateTime> value) {
  // release() hands the value over, since MakeCriterion takes ownership of the raw pointer;
  // keeping it here as well would destroy it twice.
  return MakeCriterion(attributeId, condition, CreateDateTimeValueOrNull(value).release());
}

CriterionPtr MakeNoteCriterion(const KestrinCore::Uuid& attributeId, Condition condition,
                               const KestrinCore::Uuid* noteId) {
  // Note values are of type Note: a null Uuid value matches every note, linked or not, so an
  // absent note is the null Note value, which matches only the notes without a link.
  return MakeCriterion(attributeId, condition,
                       noteId ? CreateNoteValue(*noteId) : CreateNullValue(ValueType::Note));
}

CriterionPtr MakeNumberCriterion(const KestrinCore::Uuid& attributeId, Condition condition,
                                 std::optional<double> value) {
  return MakeCriterion(attributeId, condition,
                       value ? CreateNumberValue(*value) : CreateNullValue(ValueType::Number));
}

CriterionPtr MakeTextCriterion(const KestrinCore::Uuid& attributeId, Condition condition,
                               std::optional<QString> value) {
  // An absent text gives the null Text value, while an empty QString goes through CreateTextValue.
  // HasOnlyEmptyTitleCriterion accepts both forms.
  return MakeCriterion(
      attributeId, condition,
      value ? CreateTextValue(*ToCoreString(*value)) : CreateNullValue(ValueType::Text));
}

CriterionPtr MakeAttachmentCriterion(const KestrinCore::Uuid& attributeId, Condition condition) {
  return MakeCriterion(attributeId, condition, CreateNullValue(ValueType::ResourceCollection));
}

void SetTagCriteria(KestrinCore::CriteriaList& criteria, const std::set<QString>& tags) {
  // Cleared before the test for no tags, so an empty set also removes the earlier criteria. The
  // tags {"a", "b/c"} give one criterion with a collection of two texts, not two criteria.
  criteria.Clear();
  if (tags.empty()) return;
  const CriterionPtr criterion =
      MakeCriterion(GetSystemAttributeId(SystemAttributeIndex::kTags), Condition::HasAllOf,
                    StringSetToTextCollectionValue(tags).release());
  criteria.Add(*criterion);
}

KestrinCore::Perspective* AddNewSectionPerspective(KestrinCore::PerspectiveRepository& repository,
                                                   KestrinCore::PerspectiveType type,
                                                   const KestrinCore::Uuid& sectionId) {
  // Whatever is not Tree takes the list path below: title, icon, sorting and criterion.
  const bool tree = type == KestrinCore::PerspectiveType::Tree;
  const QString title =
      LoadResString(tree ? Reconst::UntitledOutlinePerspective : Reconst::UntitledListPerspective);
  const DestroyingPtr<KestrinCore::String> unique =
      Made(repository.MakeUniqueTitle(*ToCoreString(title), sectionId));
  // Held by the owning pointer while it is set up, so an exception in one of the steps destroys
  // the unfinished perspective and the repository never sees it.
  DestroyingPtr<KestrinCore::Perspective> perspective =
      Made(CreateSectionPerspective(type, sectionId));
  perspective->SetTitle(*unique);
  // Holds for a tree; the list branch replaces it, so the index ends as 1 or 7.
  perspective->SetIconIndex(kTreePerspectiveImage);
  CoreList<KestrinCore::Uuid> columns;
  columns.Add(CloneUuid(TitleId()));
  perspective->SetVisibleAttributes(columns);
  if (!tree) {
    perspective->SetIconIndex(kListPerspectiveImage);
    const DestroyingPtr<KestrinCore::OrderSpec> order =
        Made(CreateOrderSpec(TitleId(), ValueType::Text, 0));
    perspective->SetSortSpec(order.get());
    // IsUnfilteredCriteriaList looks for just this criterion. With another attribute or condition,
    // a new list perspective would count as filtered.
    perspective->GetCriteria().Add(*MakeTextCriterion(TitleId(), Condition::Contains, QString()));
  }
  // Ownership is given up before Add because the repository takes the perspective over; the raw
  // pointer is kept for the caller.
  KestrinCore::Perspective* added = perspective.release();
  repository.Add(added);
  return added;
}

// Goes by the perspective's type, not by its stored icon index.
int GetPerspectiveImageIndex(const KestrinCore::Perspective& perspective) {
  switch (perspective.GetType()) {
    case KestrinCore::PerspectiveType::Tree:
      return kTreePerspectiveImage;
    case KestrinCore::PerspectiveType::List:
      return kListPerspectiveImage;
  }
  return 0;
}

// The condition is not read: Title Is "" passes here but fails IsUnfilteredCriteriaList. Title
// Contains "x" fails both.
bool HasOnlyEmptyTitleCriterion(const KestrinCore::Perspective& perspective) {
  const KestrinCore::CriteriaList& criteria = perspective.GetEffectiveCriteria();
  if (criteria.GetCount() != 1) return false;
  const KestrinCore::Criterion& only = criteria.GetItem(0);
  if (!UuidEquals(only.GetAttributeId(), TitleId())) return false;
  const Value& value = only.GetValue();
  // The type test stands before GetTextValueText, so a value of another type is not read as text.
  return value.IsNull() ||
         (value.GetValueType() == ValueType::Text && GetTextValueText(value).isEmpty());
}

bool CanBeDefaultPerspective(const KestrinCore::Perspective& perspective) {
  // Grouping rules a perspective out whatever its criteria are. Without it, two criteria still
  // fail even if both are empty, because the title rule asks for a count of one.
  if (perspective.GetGroupSpec() != nullptr) return false;
  return perspective.GetEffectiveCriteria().IsEmpty() || HasOnlyEmptyTitleCriterion(perspective);
}

bool CanFilterByTags(const KestrinCore::Perspective& perspective) {
  return perspective.GetType() == KestrinCore::PerspectiveType::List &&
         perspective.GetEffectiveCriteria().GetMatching() == KestrinCore::CriteriaMatching::All;
}

// Judges a value of any type by its text form: null, no string or an empty string all count as
// empty, while the number 2.5 does not.
bool IsEmptyValue(const Value& value) {
  if (value.IsNull()) return true;
  const DestroyingPtr<KestrinCore::String> text(value.ToString());
  return !text || text->IsEmpty();
}

bool IsUnfilteredCriteriaList(const KestrinCore::CriteriaList& criteria) {
  if (criteria.IsEmpty()) return true;
  // With the empty list answered above, this leaves a count of one, so item 0 exists.
  if (criteria.GetCount() > 1) return false;
  const KestrinCore::Criterion& only = criteria.GetItem(0);
  return UuidEquals(only.GetAttributeId(), TitleId()) &&
         only.GetCondition() == Condition::Contains && IsEmptyValue(only.GetValue());
}

}  // namespace Kestrin
