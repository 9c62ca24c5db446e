// Resolvers over the id maps of a running import or copy. Neither owns the maps, and neither
// may outlive them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "api/entity_resolver.h"
#include "api/resource_service.h"
#include "storage/entity_id_maps.h"

namespace KestrinCore {

// Answers the mapped id. With pass-through on (1), an id without mapping answers itself, as
// copies within one notebook need; off, it answers the null id (no counterpart). Clone groups
// pass through only: without pass-through ResolveCloneGroupId raises NotImplementedException.
class MappedEntityResolver : public EntityResolver {
 public:
  static constexpr int32_t kPassThrough = 1;

  MappedEntityResolver(EntityIdMaps* maps, int32_t passThrough)
      : maps_(maps), passThrough_(passThrough) {}

  const Uuid& ResolveAttributeId(const Uuid& id) override;
  const Uuid& ResolveCloneGroupId(const Uuid& id) override;
  const Uuid& ResolveFormId(const Uuid& id) override;
  const Uuid& ResolveFormattingRuleId(const Uuid& id) override;
  const Uuid& ResolveNoteId(const Uuid& id) override;
  const Uuid& ResolvePerspectiveId(const Uuid& id) override;
  const Uuid& ResolveResourceId(const Uuid& id) override;
  const Uuid& ResolveSectionGroupId(const Uuid& id) override;
  const Uuid& ResolveSectionId(const Uuid& id) override;
  const Uuid& ResolveTagId(const Uuid& id) override;

 private:
  const Uuid& Resolve(IdMapKind kind, const Uuid& id) const;

  EntityIdMaps* maps_;
  int32_t passThrough_;
};

// Copies resources through the inner service and records every copy in the Resource map, so
// that references to a copied resource can be pointed at its copy afterwards. A resource it
// copied already answers that copy again. Everything else is the inner service's.
class MappedResourceService : public ResourceService {
 public:
  MappedResourceService(ResourceService* inner, EntityIdMaps* maps) : inner_(inner), maps_(maps) {}

  DestroyableCollection<Uuid*>* GetResourceIds(const Enumerable<Resource*>& resources) override;
  DestroyableCollection<Resource*>* GetResources(const Enumerable<Uuid*>& ids) override;
  Resource* CopyResource(const Resource& resource) override;
  // A new set of the copies that were made; it does not own them.
  DestroyableCollection<Resource*>* CopyResources(const Enumerable<Resource*>& resources) override;
  LargeObject* GetData(const Uuid& id) override;

 private:
  ResourceService* inner_;
  EntityIdMaps* maps_;
  // Source id to the copy made of it; the copies are the target notebook's.
  std::map<std::string, Resource*> copies_;
};

}  // namespace KestrinCore
