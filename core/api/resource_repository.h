#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class Resource;
class Uuid;

class ResourceRepository : public Repository {
 public:
  virtual void Add(Resource* resource) = 0;
  virtual void Remove(Resource* resource) = 0;
  // Removes every resource that no attribute value refers to.
  virtual void RemoveUnused() = 0;
  virtual Resource* Find(const Uuid& id) = 0;
  virtual int32_t Count() = 0;
  virtual int32_t CountAttachmentValues() = 0;
  virtual bool IsReferenced(const Resource* resource) = 0;
  // A new enumerator over the ids of every stored resource; the caller destroys it.
  virtual Enumerator<const Uuid*>* GetResourceIds() = 0;
};

}  // namespace KestrinCore
