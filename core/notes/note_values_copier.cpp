#include "notes/note_values_copier.h"

#include <memory>
#include <utility>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_type.h"
#include "api/attribute_value_map.h"
#include "api/entity_resolver.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/resource_service.h"
#include "api/string.h"
#include "api/value.h"
#include "api/values.h"
#include "attributes/attribute_tables.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

using IdSet = SetCollection<Uuid*, DestroyReleasePolicy>;
using Resolve = const Uuid& (EntityResolver::*)(const Uuid&);

// The resolved ids of the collection; null results are left out.
std::unique_ptr<IdSet> ResolveAll(const Collection<Uuid*>& ids, EntityResolver& resolver,
                                  Resolve resolve) {
  auto resolved = std::make_unique<IdSet>();
  DestroyingPtr<Enumerator<Uuid*>> each(ids.GetEnumerator());
  while (each->MoveNext()) {
    const Uuid* id = each->GetCurrent();
    if (id == nullptr) continue;
    const Uuid& mapped = (resolver.*resolve)(*id);
    if (!mapped.IsNull()) resolved->Add(new PocoUuid(mapped));
  }
  return resolved;
}

std::string CategoryName(AttributeCategory category) { return GetCategoryString(category).c_str(); }

}  // namespace

void NoteValuesCopier::IgnoreValuesFromSystemCategory(AttributeCategory category) {
  ignoredCategories_.insert(CategoryName(category));
}

void NoteValuesCopier::ForceCopyValuesFromSystemCategory(AttributeCategory category) {
  forcedCategories_.insert(CategoryName(category));
}

bool NoteValuesCopier::LetsThrough(const Attribute& attribute, const Value& value,
                                   const Note& target) const {
  const std::string category = attribute.GetCategory().c_str();
  if (!value.IsNull() && !copyNonNull_ && forcedCategories_.count(category) == 0) return false;
  if (value.IsNull() && !copyNull_) return false;
  if (!overwriteExisting_ && target.GetAttributeValueMap().HasValue(attribute.GetId())) {
    return false;
  }
  return ignoredCategories_.count(category) == 0;
}

void NoteValuesCopier::CopyValues(const Note& source, Note& target) const {
  const Uuid& cloneGroupId = GetSystemAttributeId(SystemAttribute::CloneGroup);
  DestroyingPtr<Enumerator<AttributeValue*>> each(source.GetAttributeValueMap().GetEnumerator());
  while (each->MoveNext()) {
    const AttributeValue* element = each->GetCurrent();
    const Uuid& attributeId = element->GetAttributeId();
    const Value& value = element->GetValue();
    const Attribute* attribute = attributes_->Find(attributeId);
    if (attribute == nullptr || !LetsThrough(*attribute, value, target)) continue;
    const Uuid& targetId = resolver_.ResolveAttributeId(attributeId);
    AttributeValueMap& values = target.GetAttributeValueMap();
    DestroyingPtr<Value> copy;
    switch (value.GetValueType()) {
      case ValueType::Resource: {
        Resource* resource = value.IsNull() || !CanCopyResources()
                                 ? nullptr
                                 : notes_->GetResource(&source, attributeId);
        Resource* duplicate = resource ? resources_->CopyResource(*resource) : nullptr;
        if (duplicate != nullptr) copy.reset(CreateResourceValue(duplicate->GetId()));
        break;
      }
      case ValueType::ResourceCollection: {
        if (value.IsNull() || !CanCopyResources()) break;
        DestroyingPtr<DestroyableCollection<Resource*>> resources(
            notes_->GetResources(&source, attributeId));
        if (!resources) break;
        DestroyingPtr<DestroyableCollection<Resource*>> duplicates(
            resources_->CopyResources(*resources));
        if (!duplicates || duplicates->IsEmpty()) break;
        IdSet ids;
        DestroyingPtr<Enumerator<Resource*>> duplicate(duplicates->GetEnumerator());
        while (duplicate->MoveNext()) ids.Add(new PocoUuid(duplicate->GetCurrent()->GetId()));
        copy.reset(CreateResourceCollectionValue(ids));
        break;
      }
      case ValueType::TagCollection: {
        const auto& tags = dynamic_cast<const TagCollectionValue&>(value).GetValue();
        copy.reset(
            CreateTagCollectionValue(*ResolveAll(tags, resolver_, &EntityResolver::ResolveTagId)));
        break;
      }
      case ValueType::Note: {
        const Uuid* noteId = dynamic_cast<const NoteValue&>(value).GetValue();
        if (noteId == nullptr) break;
        const Uuid& mapped = resolver_.ResolveNoteId(*noteId);
        if (!mapped.IsNull()) copy.reset(CreateNoteValue(mapped));
        break;
      }
      case ValueType::NoteCollection: {
        const auto& notes = dynamic_cast<const NoteCollectionValue&>(value).GetValue();
        copy.reset(CreateNoteCollectionValue(
            *ResolveAll(notes, resolver_, &EntityResolver::ResolveNoteId)));
        break;
      }
      case ValueType::Uuid: {
        const Uuid& id = dynamic_cast<const UuidValue&>(value).GetValue();
        if (PocoValueOf(attributeId) == PocoValueOf(cloneGroupId)) {
          copy.reset(CreateUuidValue(resolver_.ResolveCloneGroupId(id)));
        } else if (attribute->GetType() == AttributeType::Form) {
          copy.reset(CreateUuidValue(resolver_.ResolveFormId(id)));
        } else {
          values.SetValue(value, targetId);
        }
        break;
      }
      default:
        values.SetValue(value, targetId);
        break;
    }
    if (copy) values.SetValue(*copy, targetId);
  }
}

NoteUpdateBatch::NoteUpdateBatch(Note& note) : note_(note) { note_.BeginUpdate(); }

NoteUpdateBatch::~NoteUpdateBatch() { note_.EndUpdate(); }

void NoteValuesReplacer::ReplaceValues(const Note& source, Note& target) const {
  AttributeValueMap& values = target.GetAttributeValueMap();
  std::vector<std::pair<const PocoUuid*, DestroyingPtr<Value>>> remembered;
  for (const PocoUuid& id : kept_) {
    if (const Value* value = values.GetValue(id)) remembered.emplace_back(&id, value->Clone());
  }
  values.Clear();
  const DestroyingPtr<Enumerator<AttributeValue*>> items(
      source.GetAttributeValueMap().GetEnumerator());
  while (items->MoveNext()) {
    const AttributeValue* item = items->GetCurrent();
    values.SetValue(item->GetValue(), item->GetAttributeId());
  }
  for (const auto& [id, value] : remembered) values.SetValue(*value, *id);
}

}  // namespace KestrinCore
