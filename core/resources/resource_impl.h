// A resource held in memory: its values and a shared handle on its bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "api/mixins.h"
#include "api/resource.h"
#include "base/string_impl.h"
#include "storage/entity_identity.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {

// Every value a resource carries but its bytes, as a stored row or a copy gives them.
struct ResourceValues {
  std::string name;
  std::string extension;
  std::string sourceUrl;
  uint32_t fileSize = 0;
  int64_t created = 0;
  int64_t updated = 0;
  std::string sha1;
  bool isLink = false;
};

// Invariants: the file name is always "name.extension"; the SHA-1 is the digest of the data,
// except that a link carries the digest of no bytes over empty data.
class ResourceImpl : public Resource, public HashCodeProvider {
 public:
  ResourceImpl(const Uuid& id, const ResourceValues& values, std::unique_ptr<PocoLargeObject> data);
  ResourceImpl(const ResourceImpl&) = delete;
  ResourceImpl& operator=(const ResourceImpl&) = delete;
  ~ResourceImpl() override = default;

  // A resource over a share of the data's bytes, created and updated now.
  static std::unique_ptr<ResourceImpl> Create(const String& name, const String& extension,
                                              const String& sourceUrl, const LargeObject& data);
  // A link of the given file size, without bytes, created and updated now.
  static std::unique_ptr<ResourceImpl> CreateLink(const String& name, const String& extension,
                                                  const String& sourceUrl, uint32_t fileSize);

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Resource; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  ResourceEventListener* GetEventListener() const override { return listener_; }
  void SetEventListener(ResourceEventListener* listener) override;
  Resource* CloneWithNewId() const override;
  bool IsLink() const override { return isLink_; }
  const String& GetName() const override { return name_; }
  void SetName(const String& name) override;
  const String& GetExtension() const override { return extension_; }
  const String& GetFileName() const override { return fileName_; }
  uint32_t GetFileSize() const override { return fileSize_; }
  const String& GetSourceUrl() const override { return sourceUrl_; }
  void SetSourceUrl(const String& url) override;
  int64_t GetCreated() const override { return created_; }
  void SetCreated(int64_t seconds) override;
  int64_t GetUpdated() const override { return updated_; }
  void SetUpdated(int64_t seconds) override;
  uint32_t GetDataSize() const override { return static_cast<uint32_t>(data_->GetSize()); }
  const LargeObject& GetData() override { return *data_; }
  void SetData(const LargeObject& data) override;
  void ClearData() override;
  const String& GetSha1() const override { return sha1_; }
  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }

  // Every value but the id and the bytes.
  ResourceValues GetValues() const;
  // Takes the bytes read from the notebook without telling anyone: they are what was stored.
  void PutLoadedData(std::unique_ptr<PocoLargeObject> data);

 private:
  // Takes the bytes and sets the digest and the file size from them.
  void TakeData(std::unique_ptr<PocoLargeObject> data);

  EntityIdentity identity_;
  ResourceEventListener* listener_ = nullptr;
  StringImpl name_;
  StringImpl extension_;
  StringImpl fileName_;
  uint32_t fileSize_;
  StringImpl sourceUrl_;
  int64_t created_;
  int64_t updated_;
  StringImpl sha1_;
  bool isLink_;
  std::unique_ptr<PocoLargeObject> data_;
};

// Whole seconds since 1970-01-01 UTC.
int64_t ResourceClockNow();

}  // namespace KestrinCore
