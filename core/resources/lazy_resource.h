// A resource read from the notebook whose bytes are read only when first needed: listing,
// counting or renaming many resources reads no data.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/resource_data_loader.h"
#include "resources/resource_impl.h"

namespace KestrinCore {

// Not loaded until the first GetData or ClearData reads the bytes, or SetData replaces them;
// never unloaded. Every operation but those three and GetDataSize goes to the inner resource,
// so notifications name the inner resource.
class LazyResource : public Resource, public HashCodeProvider {
 public:
  // The loader is not owned and lives as long as the notebook's unit of work.
  LazyResource(const Uuid& id, const ResourceValues& values, uint32_t storedDataSize,
               ResourceDataLoader* loader);
  ~LazyResource() override = default;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return inner_->GetEntityType(); }
  const Uuid& GetId() const override { return inner_->GetId(); }
  ResourceEventListener* GetEventListener() const override { return inner_->GetEventListener(); }
  void SetEventListener(ResourceEventListener* listener) override {
    inner_->SetEventListener(listener);
  }
  // A new lazy resource over the same loader, not loaded: its bytes are read when needed.
  Resource* CloneWithNewId() const override;
  bool IsLink() const override { return inner_->IsLink(); }
  const String& GetName() const override { return inner_->GetName(); }
  void SetName(const String& name) override { inner_->SetName(name); }
  const String& GetExtension() const override { return inner_->GetExtension(); }
  const String& GetFileName() const override { return inner_->GetFileName(); }
  uint32_t GetFileSize() const override { return inner_->GetFileSize(); }
  const String& GetSourceUrl() const override { return inner_->GetSourceUrl(); }
  void SetSourceUrl(const String& url) override { inner_->SetSourceUrl(url); }
  int64_t GetCreated() const override { return inner_->GetCreated(); }
  void SetCreated(int64_t seconds) override { inner_->SetCreated(seconds); }
  int64_t GetUpdated() const override { return inner_->GetUpdated(); }
  void SetUpdated(int64_t seconds) override { inner_->SetUpdated(seconds); }
  uint32_t GetDataSize() const override;
  const LargeObject& GetData() override;
  void SetData(const LargeObject& data) override;
  void ClearData() override;
  const String& GetSha1() const override { return inner_->GetSha1(); }
  uint32_t GetHashCode() const override { return inner_->GetHashCode(); }

  bool IsLoaded() const { return loaded_; }

 private:
  // False when the loader could not read the bytes.
  bool EnsureLoaded();

  bool loaded_ = false;
  uint32_t storedDataSize_;
  std::unique_ptr<ResourceImpl> inner_;
  ResourceDataLoader* loader_;
  // What GetData answers while the bytes cannot be read.
  PocoLargeObject unreadable_;
};

}  // namespace KestrinCore
