#pragma once

#include "api/collections.h"

namespace KestrinCore {

class LargeObject;
class Resource;
class Uuid;

class ResourceService {
 public:
  // New sets that the caller destroys; the id set owns its ids, the resource sets do not own
  // their resources.
  virtual DestroyableCollection<Uuid*>* GetResourceIds(const Enumerable<Resource*>& resources) = 0;
  virtual DestroyableCollection<Resource*>* GetResources(const Enumerable<Uuid*>& ids) = 0;
  // A copy added to this notebook, or null when none was made.
  virtual Resource* CopyResource(const Resource& resource) = 0;
  virtual DestroyableCollection<Resource*>* CopyResources(
      const Enumerable<Resource*>& resources) = 0;
  virtual LargeObject* GetData(const Uuid& id) = 0;
  virtual ~ResourceService() = default;
};

}  // namespace KestrinCore
