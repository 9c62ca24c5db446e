/*
 * Copies criteria while translating the ids inside them through an EntityResolver, so that the
 * copies name the resolver's attributes, notes and forms. A list is copied one criterion at a
 * time, in order, and its matching mode is carried over. Both copy methods hand ownership to the
 * caller.
 */
#include "api/criteria_copier.h"

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/entity_resolver.h"
#include "criteria/criteria_list_impl.h"
#include "values/value_impl.h"

namespace KestrinCore {

CriteriaCopier::CriteriaCopier(const AttributeRepository* attributes, EntityResolver& resolver)
    : attributes_(attributes), resolver_(resolver) {}

DestroyingPtr<CriteriaList> CriteriaCopier::CopyCriteriaList(const CriteriaList& source) const {
  auto copy = std::make_unique<CriteriaListImpl>();
  // The temporary copy lives until the end of this statement, long enough for Add to build its own
  // element.
  for (uint32_t i = 0; i < source.GetCount(); ++i) copy->Add(*CopyCriterion(source.GetItem(i)));
  copy->SetMatching(source.GetMatching());
  return DestroyingPtr<CriteriaList>(copy.release());
}

DestroyingPtr<Criterion> CriteriaCopier::CopyCriterion(const Criterion& source) const {
  // Find may load the attribute into the source notebook's cache; nothing else changes.
  Attribute* attribute =
      attributes_ ? const_cast<AttributeRepository*>(attributes_)->Find(source.GetAttributeId())
                  : nullptr;
  // Without an attribute there is nothing to resolve, so the id, condition and value are kept as
  // they are.
  if (attribute == nullptr) {
    return DestroyingPtr<Criterion>(
        new CriterionImpl(source.GetAttributeId(), source.GetCondition(), source.GetValue()));
  }
  const Value& value = source.GetValue();
  DestroyingPtr<Value> copied;
  // The null check must come first, because the note id is dereferenced below.
  if (!value.IsNull() && value.GetValueType() == ValueType::Note) {
    const Uuid* noteId = static_cast<const NoteValue&>(value).GetValue();
    copied.reset(new NoteValueImpl(resolver_.ResolveNoteId(*noteId)));
  } else if (!value.IsNull() && value.GetValueType() == ValueType::Uuid &&
             attribute->GetType() == AttributeType::Form) {
    copied.reset(new UuidValueImpl(
        resolver_.ResolveFormId(static_cast<const UuidValue&>(value).GetValue())));
  } else {
    // Other values are cloned unchanged, including uuids on attributes that are not forms.
    copied.reset(value.Clone());
  }
  return DestroyingPtr<Criterion>(new CriterionImpl(
      resolver_.ResolveAttributeId(source.GetAttributeId()), source.GetCondition(), *copied));
}

}  // namespace KestrinCore
