#pragma once

namespace KestrinCore {

class LargeObject;
class Resource;

// Reads the stored bytes of a resource (the resource mapper).
class ResourceDataLoader {
 public:
  // A new object that the caller destroys; empty for a resource without bytes, null when the
  // bytes could not be read.
  virtual LargeObject* LoadData(const Resource& resource) = 0;

 protected:
  ~ResourceDataLoader() = default;
};

}  // namespace KestrinCore
