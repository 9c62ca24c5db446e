/*
 * Turns the attributes and search criteria of a notebook into what the criteria view shows, and
 * turns the view's rows back into library criteria. The constructor loads the view in a fixed
 * order: attributes, condition sets, then the rows of the borrowed list. From then on the view
 * asks through the listener calls which editor, condition, default value or text fits a row, and
 * reports edits. Answers about an attribute come from a lookup by id made at each call, so an
 * attribute that is gone takes a fallback path. The last remembered row is the only state kept
 * between calls.
 */
#include "info/search/criteria_presenter.h"

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "base/fixed_captions.h"
#include "base/ui_texts.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "panes/attribute_ui_builders.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/tag_lineage.h"
#include "sessions/value_conversions.h"
#include "widgets/control_utils.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;
using KestrinCore::ValueType;

bool IsSystem(const KestrinCore::Uuid& id, int index) {
  return UuidEquals(id, GetSystemAttributeId(index));
}

bool IsVirtual(const KestrinCore::Uuid& id, int index) {
  return UuidEquals(id, GetVirtualAttributeId(index));
}

// True for a Boolean value type, and for a fixed select with exactly two items whose values are 0
// and 1 in either order. Items valued 1 and 2, or a third item, make it an ordinary select.
bool IsBooleanLike(KestrinCore::Attribute& attribute) {
  if (attribute.GetValueType() == ValueType::Boolean) return true;
  if (attribute.GetType() != AttributeType::FixedSelect) return false;
  auto& items = AsFixedSelectAttribute(&attribute)->GetItems();
  if (items.GetCount() != 2) return false;
  const int32_t a = items.Get(0)->GetValue();
  const int32_t b = items.Get(1)->GetValue();
  return (a == 0 && b == 1) || (a == 1 && b == 0);
}

}  // namespace

// The template category is recognised by its caption text, the system and virtual attributes by
// id. This only limits what the constructor offers for choice: a criterion already in the list
// over such an attribute still gets its row.
bool IsExcludedFromCriteria(const KestrinCore::Attribute& attribute) {
  const KestrinCore::Uuid& id = attribute.GetId();
  return ToUnicodeString(attribute.GetCategory()) == GetCategoryText(kTemplateCategory) ||
         IsSystem(id, SystemAttributeIndex::kNoteBackground) ||
         IsSystem(id, SystemAttributeIndex::kRecurring) ||
         IsVirtual(id, VirtualAttributeIndex::kNote) ||
         IsVirtual(id, VirtualAttributeIndex::kTreePosition);
}

CriteriaPresenter::CriteriaPresenter(CriteriaView& view, KestrinCore::CriteriaList& criteria,
                                     KestrinCore::EntityManager& manager)
    : view_(view),
      criteria_(criteria),
      manager_(manager),
      attributes_(*manager.GetAttributeRepository()) {
  view_.ClearAttributes();
  // The note text is added by hand under its own caption, ahead of the repository's attributes, so
  // it heads the list.
  view_.AddAttribute(GetSystemAttributeId(SystemAttributeIndex::kNoteContent),
                     QStringLiteral("(Note Text)"));
  {
    // The list belongs to this block and is destroyed at its end. A null list is caught by the
    // loop condition and adds nothing.
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> visible(
        attributes_.GetVisible());
    for (int32_t i = 0; visible && i < visible->GetCount(); ++i) {
      const KestrinCore::Attribute* attribute = visible->Get(i);
      if (IsExcludedFromCriteria(*attribute)) continue;
      view_.AddAttribute(attribute->GetId(), ToUnicodeString(attribute->GetTitle()));
    }
  }
  // The number a set is registered under is the one GetConditionSet later returns for an
  // attribute, so both must use the library's numbering. A set without an array is still
  // registered, with no items.
  for (int set = 0; set < kConditionSetCount; ++set) {
    const KestrinCore::ConditionSetArray* array = GetConditionSetArray(static_cast<uint32_t>(set));
    ConditionSetVector items;
    for (uint32_t i = 0; array != nullptr && i < array->count; ++i) {
      const auto condition = static_cast<int32_t>(array->items[i]);
      items.push_back({condition, GetConditionText(condition)});
    }
    view_.AddConditionSet(set, items);
  }
  // The view can call back from here on, when the attributes and sets are in place. The loop below
  // reads criteria_ while it adds rows, and CriteriaChanged empties that same list, so adding a
  // row must not be reported back during this loop.
  view_.SetListener(this);
  view_.ClearCriteria();
  view_.SetMatching(static_cast<int>(criteria_.GetMatching()));
  for (uint32_t i = 0; i < criteria_.GetCount(); ++i) {
    const KestrinCore::Criterion& criterion = criteria_.GetItem(i);
    const auto condition = static_cast<int32_t>(criterion.GetCondition());
    Variant value;
    // A valueless condition keeps the empty Variant, so the stored value is not even converted.
    // For the others the attribute, null when the notebook lacks it, goes along to the conversion.
    if (ConditionHasValue(condition))
      value = ValueToVariant(criterion.GetValue(), Find(criterion.GetAttributeId()));
    view_.AddCriterion(criterion.GetAttributeId(), condition, value);
  }
}

CriteriaPresenter::~CriteriaPresenter() {
  // Another presenter may have registered itself with the view since, and its registration must
  // stay.
  if (view_.GetListener() == this) view_.SetListener(nullptr);
}

KestrinCore::Attribute* CriteriaPresenter::Find(const KestrinCore::Uuid& attributeId) const {
  return attributes_.Find(attributeId);
}

std::unique_ptr<AttributeUiBuilder> CriteriaPresenter::GetValueEditorBuilder(
    const KestrinCore::Uuid& attributeId, const ImageList* images) {
  KestrinCore::Attribute* attribute = Find(attributeId);
  if (attribute == nullptr) return nullptr;
  return CreateAttributeUiBuilder(*attribute, &manager_, images, AttributeUiMode::Standalone);
}

bool CriteriaPresenter::ConditionHasValue(int32_t condition) {
  return !IsValuelessCondition(static_cast<KestrinCore::Condition>(condition));
}

int CriteriaPresenter::GetConditionSet(const KestrinCore::Uuid& attributeId) {
  const KestrinCore::Attribute* attribute = Find(attributeId);
  if (attribute == nullptr) return 2;
  // The leading :: picks the library's global function. Without it the name would find this
  // method, which takes one argument.
  return static_cast<int>(
      ::GetConditionSet(&attributeId, attribute->GetType(), attribute->GetValueType()));
}

QString CriteriaPresenter::GetConditionText(int32_t condition) {
  return GetConditionCaption(condition);
}

// Goes through the rows in view order and stores the usable ones, so list positions and row
// numbers can differ: with rows Title, a missing attribute and Count, Count is row 2 but item 1.
void CriteriaPresenter::CriteriaChanged() {
  criteria_.Clear();
  for (int row = 0; row < view_.GetCriteriaCount(); ++row) {
    const AutoUuid id = view_.GetAttributeId(row);
    // The view answers with the null id for a row it does not have.
    if (id.Get().IsNull()) continue;
    const KestrinCore::Attribute* attribute = Find(id.Get());
    if (attribute == nullptr) continue;
    const auto condition = static_cast<KestrinCore::Condition>(view_.GetCondition(row));
    KestrinCore::DestroyingPtr<KestrinCore::Criterion> criterion;
    // A value still held by the row is dropped here: a Count row with 3.0 and the "is empty"
    // condition becomes a criterion without a value.
    if (IsValuelessCondition(condition)) {
      criterion.reset(CreateValuelessCriterion(&id.Get(), condition, attribute->GetValueType()));
    } else {
      const CoreValuePtr value = VariantToCriterionValue(view_.GetValue(row), *attribute);
      criterion.reset(CreateCriterion(&id.Get(), condition, value.get()));
    }
    // When no criterion could be made from the row, the row is left out and the rest still go in.
    if (criterion) criteria_.Add(*criterion);
  }
}

// Every index other than kCriteriaMatchAny, a negative one included, means that all criteria must
// match.
void CriteriaPresenter::MatchingChanged(int index) {
  criteria_.SetMatching(index == kCriteriaMatchAny ? KestrinCore::CriteriaMatching::Any
                                                   : KestrinCore::CriteriaMatching::All);
}

AutoUuid CriteriaPresenter::GetDefaultAttribute() {
  return AutoUuid(GetSystemAttributeId(SystemAttributeIndex::kTitle));
}

// The first entry of the attribute's set is the default, so the order inside the library's sets
// matters. 0 also stands in when the attribute is missing or the set is empty.
int32_t CriteriaPresenter::GetDefaultCondition(const KestrinCore::Uuid& attributeId) {
  const KestrinCore::Attribute* attribute = Find(attributeId);
  if (attribute == nullptr) return 0;
  const KestrinCore::ConditionSetArray* array =
      GetConditionSetArray(static_cast<uint32_t>(GetConditionSet(attributeId)));
  return array != nullptr && array->count > 0 ? static_cast<int32_t>(array->items[0]) : 0;
}

// The checks run from the most specific to the least: no value for a valueless condition, the
// remembered value for the same attribute, the remembered value for another attribute of the same
// value type, and last a start value by type.
Variant CriteriaPresenter::GetDefaultValue(const KestrinCore::Uuid& attributeId,
                                           int32_t condition) {
  if (!ConditionHasValue(condition)) return Variant();
  if (UuidEquals(attributeId, last_.attributeId.Get())) return last_.value;
  const KestrinCore::Attribute* attribute = Find(attributeId);
  if (attribute == nullptr) return Variant();
  // The remembered condition must have taken a value too, or there is nothing to carry over. A 5
  // typed for one number attribute is offered for the next, but not for a date attribute, which
  // starts at today.
  if (const KestrinCore::Attribute* remembered = Find(last_.attributeId.Get());
      remembered != nullptr && remembered->GetValueType() == attribute->GetValueType() &&
      ConditionHasValue(last_.condition))
    return last_.value;
  switch (attribute->GetValueType()) {
    case ValueType::Boolean:
      return Variant(false);
    case ValueType::DateTime:
      return Variant(DateTime::Today());
    case ValueType::Number: {
      // Level, tree position and priority start at 1, other numbers at 0.
      const bool fromOne = IsVirtual(attributeId, VirtualAttributeIndex::kLevel) ||
                           IsVirtual(attributeId, VirtualAttributeIndex::kTreePosition) ||
                           IsSystem(attributeId, SystemAttributeIndex::kPriority);
      return Variant(fromOne ? 1.0 : 0.0);
    }
    default:
      break;
  }
  // The id is handed out as text, the form that GetValueText reads back for a template attribute.
  if (attribute->GetType() == AttributeType::Template)
    return Variant(UuidToUnicodeString(GetSystemTemplateId(kDefaultNoteTemplateIndex)));
  return Variant();
}

QString CriteriaPresenter::GetValueText(const KestrinCore::Uuid& attributeId,
                                        const QString& valueText) {
  KestrinCore::Attribute* attribute = Find(attributeId);
  if (attribute == nullptr) return valueText;
  // Tested before the attribute type, so a fixed select with the values 0 and 1 shows the boolean
  // captions and not its item texts.
  if (IsBooleanLike(*attribute)) {
    const QString trueCaption = LoadResString(Reconst::BooleanEditorTrueCaption);
    // "1", "true" in any case and the editor's own caption count as true. Any other text, an empty
    // one included, shows as false.
    const bool isTrue = valueText == QLatin1String("1") ||
                        valueText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                        valueText.compare(trueCaption, Qt::CaseInsensitive) == 0;
    return isTrue ? trueCaption : LoadResString(Reconst::BooleanEditorFalseCaption);
  }
  switch (attribute->GetType()) {
    case AttributeType::FixedSelect: {
      bool ok = false;
      // The text is a position in the items, not an item's value. With three items "1" shows the
      // second item's text, while "5" or a word is shown unchanged.
      const int index = valueText.toInt(&ok);
      auto& items = AsFixedSelectAttribute(attribute)->GetItems();
      if (ok && index >= 0 && index < items.GetCount())
        return ToUnicodeString(items.Get(index)->GetText());
      return valueText;
    }
    case AttributeType::MultiSelectList:
      // Text that cannot be split into strings is shown as it is, so one bad value does not keep
      // the row from being shown.
      try {
        return SplitToStrings(valueText).join(QStringLiteral(", "));
      } catch (const std::exception&) {
        return valueText;
      }
    case AttributeType::Template: {
      const CoreUuidPtr id = ToCoreUuid(valueText);
      const KestrinCore::Note* note = manager_.GetNoteRepository()->Find(*id);
      // A template note that is no longer found leaves its id on show.
      return note != nullptr ? GetNoteDisplayTitle(*note) : valueText;
    }
    default:
      return valueText;
  }
}

bool CriteriaPresenter::IsTagsAttribute(const KestrinCore::Uuid& attributeId) {
  return IsSystem(attributeId, SystemAttributeIndex::kTags);
}

QStringList CriteriaPresenter::GetTagNames(const KestrinCore::Uuid& attributeId) {
  QStringList names;
  // Tag paths are collected for the tags attribute alone. Other attributes get an empty list, so
  // they offer no names.
  if (!IsTagsAttribute(attributeId)) return names;
  for (const QString& path : GetAllTagPaths(manager_)) names << path;
  return names;
}

void CriteriaPresenter::RememberValue(const KestrinCore::Uuid& attributeId, int32_t condition,
                                      const Variant& value) {
  last_.attributeId = AutoUuid(attributeId);
  last_.condition = condition;
  last_.value = value;
}

}  // namespace Kestrin
