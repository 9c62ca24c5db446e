/*
 * Translates source ids into target ids during an import or copy, and fills the map that the
 * translation of resource ids reads. The typed Resolve methods differ only in the map kind they
 * pass to one shared lookup; clone groups have no map and go their own way. On the resource side,
 * CopyResource records each new copy under its source id, so a resource must be copied before its
 * id can resolve to the copy.
 */
#include "storage/mapped_entity_resolver.h"

#include <memory>

#include "api/exceptions.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "base/boundary_guard.h"
#include "base/release_policy.h"
#include "base/set_collection.h"

namespace KestrinCore {

// With A mapped to B, A answers B. An unmapped C answers C when pass-through is 1 and the null id
// when it is 0; any value other than 1 counts as off.
const Uuid& MappedEntityResolver::Resolve(IdMapKind kind, const Uuid& id) const {
  const Uuid& mapped = maps_->MapId(kind, id);
  // This answers the caller's own reference, so the result lives no longer than the id that was
  // passed in.
  if (mapped.IsNull() && passThrough_ == kPassThrough) return id;
  return mapped;
}

const Uuid& MappedEntityResolver::ResolveAttributeId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::Attribute, id);
} catch (...) {
  // The handler returns no value, so GuardInterfaceFailure must not come back normally; the same
  // holds for the other handlers below.
  GuardInterfaceFailure("EntityResolver::ResolveAttributeId");
}

const Uuid& MappedEntityResolver::ResolveCloneGroupId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  // Thrown inside the try block, so this refusal takes the same way out through the handler as any
  // other failure.
  if (passThrough_ != kPassThrough) throw NotImplementedException();
  return id;
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveCloneGroupId");
}

const Uuid& MappedEntityResolver::ResolveFormId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::Form, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveFormId");
}

const Uuid& MappedEntityResolver::ResolveFormattingRuleId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::FormattingRule, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveFormattingRuleId");
}

const Uuid& MappedEntityResolver::ResolveNoteId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::Note, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveNoteId");
}

const Uuid& MappedEntityResolver::ResolvePerspectiveId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::Perspective, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolvePerspectiveId");
}

const Uuid& MappedEntityResolver::ResolveResourceId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::Resource, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveResourceId");
}

const Uuid& MappedEntityResolver::ResolveSectionGroupId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::SectionGroup, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveSectionGroupId");
}

const Uuid& MappedEntityResolver::ResolveSectionId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::Section, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveSectionId");
}

const Uuid& MappedEntityResolver::ResolveTagId(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return Resolve(IdMapKind::Tag, id);
} catch (...) {
  GuardInterfaceFailure("EntityResolver::ResolveTagId");
}

DestroyableCollection<Uuid*>* MappedResourceService::GetResourceIds(
    const Enumerable<Resource*>& resources) try {
  const InterfaceScope interfaceScope;
  return inner_->GetResourceIds(resources);
} catch (...) {
  GuardInterfaceFailure("ResourceService::GetResourceIds");
}

DestroyableCollection<Resource*>* MappedResourceService::GetResources(
    const Enumerable<Uuid*>& ids) try {
  // The ids go to the inner service as they are; no mapping is applied to them.
  const InterfaceScope interfaceScope;
  return inner_->GetResources(ids);
} catch (...) {
  GuardInterfaceFailure("ResourceService::GetResources");
}

Resource* MappedResourceService::CopyResource(const Resource& resource) try {
  const InterfaceScope interfaceScope;
  // A resource the run copied already (a note's picture that is also its attachment) keeps its
  // one copy, so that every reference to it meets the same copy.
  const std::string source = UuidToStdString(resource.GetId());
  // The key is the id's text, so two Resource objects with the same id count as one source. A
  // repeated source returns here without a second copy or mapping.
  const auto copied = copies_.find(source);
  if (copied != copies_.end()) return copied->second;
  Resource* copy = inner_->CopyResource(resource);
  // A null copy is neither mapped nor remembered, so a later call for the same source tries again.
  if (copy != nullptr) {
    maps_->AddIdMapping(IdMapKind::Resource, resource.GetId(), copy->GetId());
    copies_.emplace(source, copy);
  }
  return copy;
} catch (...) {
  GuardInterfaceFailure("ResourceService::CopyResource");
}

DestroyableCollection<Resource*>* MappedResourceService::CopyResources(
    const Enumerable<Resource*>& resources) try {
  const InterfaceScope interfaceScope;
  // The set only refers to the copies, so destroying it leaves them alone. Until the release at
  // the end the unique_ptr holds it, so a failure midway frees the set, while copies already made
  // stay recorded.
  auto copies = std::make_unique<SetCollection<Resource*, NoReleasePolicy>>();
  DestroyingPtr<Enumerator<Resource*>> each(resources.GetEnumerator());
  while (each->MoveNext()) {
    if (Resource* source = each->GetCurrent()) {
      // Goes through this class's CopyResource, not the inner service's, so that each copy is
      // mapped and reused. Null sources and null copies are left out: from A, null and B, where B
      // yields no copy, only A's copy is added.
      if (Resource* copy = CopyResource(*source)) copies->Add(copy);
    }
  }
  return copies.release();
} catch (...) {
  GuardInterfaceFailure("ResourceService::CopyResources");
}

LargeObject* MappedResourceService::GetData(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  return inner_->GetData(id);
} catch (...) {
  GuardInterfaceFailure("ResourceService::GetData");
}

}  // namespace KestrinCore
