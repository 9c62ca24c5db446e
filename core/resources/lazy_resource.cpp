#include "resources/lazy_resource.h"

#include "api/object_deleter.h"
#include "base/poco_uuid.h"

namespace KestrinCore {

LazyResource::LazyResource(const Uuid& id, const ResourceValues& values, uint32_t storedDataSize,
                           ResourceDataLoader* loader)
    : storedDataSize_(storedDataSize),
      inner_(std::make_unique<ResourceImpl>(id, values, nullptr)),
      loader_(loader) {}

Resource* LazyResource::CloneWithNewId() const {
  return new LazyResource(PocoUuid(), inner_->GetValues(), GetDataSize(), loader_);
}

uint32_t LazyResource::GetDataSize() const {
  return loaded_ ? inner_->GetDataSize() : storedDataSize_;
}

void LazyResource::EnsureLoaded() {
  if (loaded_) return;
  DestroyingPtr<LargeObject> bytes(loader_->LoadData(*inner_));
  inner_->PutLoadedData(bytes ? ShareLargeObject(*bytes) : nullptr);
  loaded_ = true;
}

const LargeObject& LazyResource::GetData() {
  EnsureLoaded();
  return inner_->GetData();
}

void LazyResource::SetData(const LargeObject& data) {
  loaded_ = true;
  inner_->SetData(data);
}

void LazyResource::ClearData() {
  EnsureLoaded();
  inner_->ClearData();
}

}  // namespace KestrinCore
