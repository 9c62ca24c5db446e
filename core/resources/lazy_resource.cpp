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

bool LazyResource::EnsureLoaded() {
  if (loaded_) return true;
  DestroyingPtr<LargeObject> bytes(loader_->LoadData(*this));
  // Bytes that could not be read leave the stored size and digest in place, so that writing
  // the resource back keeps its bytes; the next use tries again.
  if (!bytes) return false;
  inner_->PutLoadedData(ShareLargeObject(*bytes));
  loaded_ = true;
  return true;
}

const LargeObject& LazyResource::GetData() {
  if (!EnsureLoaded()) return unreadable_;
  return inner_->GetData();
}

void LazyResource::SetData(const LargeObject& data) {
  loaded_ = true;
  inner_->SetData(data);
}

void LazyResource::ClearData() {
  if (EnsureLoaded()) {
    inner_->ClearData();
    return;
  }
  // Clearing wants no bytes, so unreadable ones are cleared as well.
  inner_->PutLoadedData(nullptr);
  loaded_ = true;
  inner_->SetUpdated(ResourceClockNow());
}

}  // namespace KestrinCore
