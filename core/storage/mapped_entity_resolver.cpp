#include "storage/mapped_entity_resolver.h"

#include <memory>

#include "api/exceptions.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "base/release_policy.h"
#include "base/set_collection.h"

namespace KestrinCore {

const Uuid& MappedEntityResolver::Resolve(IdMapKind kind, const Uuid& id) const {
  const Uuid& mapped = maps_->MapId(kind, id);
  if (mapped.IsNull() && passThrough_ == kPassThrough) return id;
  return mapped;
}

const Uuid& MappedEntityResolver::ResolveAttributeId(const Uuid& id) {
  return Resolve(IdMapKind::Attribute, id);
}

const Uuid& MappedEntityResolver::ResolveCloneGroupId(const Uuid& id) {
  if (passThrough_ != kPassThrough) throw NotImplementedException();
  return id;
}

const Uuid& MappedEntityResolver::ResolveFormId(const Uuid& id) {
  return Resolve(IdMapKind::Form, id);
}

const Uuid& MappedEntityResolver::ResolveFormattingRuleId(const Uuid& id) {
  return Resolve(IdMapKind::FormattingRule, id);
}

const Uuid& MappedEntityResolver::ResolveNoteId(const Uuid& id) {
  return Resolve(IdMapKind::Note, id);
}

const Uuid& MappedEntityResolver::ResolvePerspectiveId(const Uuid& id) {
  return Resolve(IdMapKind::Perspective, id);
}

const Uuid& MappedEntityResolver::ResolveResourceId(const Uuid& id) {
  return Resolve(IdMapKind::Resource, id);
}

const Uuid& MappedEntityResolver::ResolveSectionGroupId(const Uuid& id) {
  return Resolve(IdMapKind::SectionGroup, id);
}

const Uuid& MappedEntityResolver::ResolveSectionId(const Uuid& id) {
  return Resolve(IdMapKind::Section, id);
}

const Uuid& MappedEntityResolver::ResolveTagId(const Uuid& id) {
  return Resolve(IdMapKind::Tag, id);
}

DestroyableCollection<Uuid*>* MappedResourceService::GetResourceIds(
    const Enumerable<Resource*>& resources) {
  return inner_->GetResourceIds(resources);
}

DestroyableCollection<Resource*>* MappedResourceService::GetResources(
    const Enumerable<Uuid*>& ids) {
  return inner_->GetResources(ids);
}

Resource* MappedResourceService::CopyResource(const Resource& resource) {
  Resource* copy = inner_->CopyResource(resource);
  if (copy != nullptr) maps_->AddIdMapping(IdMapKind::Resource, resource.GetId(), copy->GetId());
  return copy;
}

DestroyableCollection<Resource*>* MappedResourceService::CopyResources(
    const Enumerable<Resource*>& resources) {
  auto copies = std::make_unique<SetCollection<Resource*, NoReleasePolicy>>();
  DestroyingPtr<Enumerator<Resource*>> each(resources.GetEnumerator());
  while (each->MoveNext()) {
    if (Resource* source = each->GetCurrent()) {
      if (Resource* copy = CopyResource(*source)) copies->Add(copy);
    }
  }
  return copies.release();
}

LargeObject* MappedResourceService::GetData(const Uuid& id) { return inner_->GetData(id); }

}  // namespace KestrinCore
