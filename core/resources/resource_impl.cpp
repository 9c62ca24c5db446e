/*
 * Holds a resource's values beside a shared handle on its bytes and keeps the derived ones in
 * step. New bytes pass through TakeData, which sets digest, file size and handle together;
 * SetData, ClearData and PutLoadedData differ in what they do around it, such as stamping the
 * update time or telling the listener. The value setters compare first, so an equal value neither
 * stamps nor notifies.
 */
#include "resources/resource_impl.h"

#include <Poco/Format.h>

#include "base/text_utilities.h"
#include "cipher/hashes.h"

namespace KestrinCore {
namespace {

std::string FileNameOf(const std::string& name, const std::string& extension) {
  // The dot stands also for an empty extension, as stored file names have it.
  return Poco::format("%s.%s", name, extension);
}

// A null data pointer gives the digest of no bytes, the same one a link carries.
std::string Sha1Of(const LargeObject& data) {
  return data.GetData() == nullptr ? Sha1Hex(nullptr, 0) : Sha1Hex(data.GetData(), data.GetSize());
}

}  // namespace

int64_t ResourceClockNow() { return ToEpochDateTime(Now()); }

// The values are taken as given: digest and file size are not computed from the data, so a stored
// row can become a resource before its bytes are read. Null data becomes an empty object, because
// the methods use data_ without a null check.
ResourceImpl::ResourceImpl(const Uuid& id, const ResourceValues& values,
                           std::unique_ptr<PocoLargeObject> data)
    : identity_(this, id),
      name_(values.name),
      extension_(values.extension),
      fileName_(FileNameOf(values.name, values.extension)),
      fileSize_(values.fileSize),
      sourceUrl_(values.sourceUrl),
      created_(values.created),
      updated_(values.updated),
      sha1_(values.sha1),
      isLink_(values.isLink),
      data_(data ? std::move(data) : std::make_unique<PocoLargeObject>()) {}

std::unique_ptr<ResourceImpl> ResourceImpl::Create(const String& name, const String& extension,
                                                   const String& sourceUrl,
                                                   const LargeObject& data) {
  std::unique_ptr<PocoLargeObject> bytes = ShareLargeObject(data);
  // One clock reading serves both times, so a new resource has equal created and updated times.
  const int64_t now = ResourceClockNow();
  ResourceValues values{AsStdString(name),
                        AsStdString(extension),
                        AsStdString(sourceUrl),
                        static_cast<uint32_t>(bytes->GetSize()),
                        now,
                        now,
                        Sha1Of(*bytes),
                        false};
  // The bytes move only now, after their size and digest have been read into the values.
  return std::make_unique<ResourceImpl>(PocoUuid(), values, std::move(bytes));
}

std::unique_ptr<ResourceImpl> ResourceImpl::CreateLink(const String& name, const String& extension,
                                                       const String& sourceUrl, uint32_t fileSize) {
  const int64_t now = ResourceClockNow();
  ResourceValues values{AsStdString(name),
                        AsStdString(extension),
                        AsStdString(sourceUrl),
                        fileSize,
                        now,
                        now,
                        Sha1Hex(nullptr, 0),
                        true};
  return std::make_unique<ResourceImpl>(PocoUuid(), values, nullptr);
}

void ResourceImpl::SetEventListener(ResourceEventListener* listener) {
  // The identity reports property changes and listener_ reports data changes, so both need the
  // same pointer.
  identity_.SetListener(listener);
  listener_ = listener;
}

Resource* ResourceImpl::CloneWithNewId() const {
  // The clone keeps the times and the digest, shares the bytes and starts without a listener. The
  // caller owns it.
  return new ResourceImpl(PocoUuid(), GetValues(), std::make_unique<PocoLargeObject>(*data_));
}

ResourceValues ResourceImpl::GetValues() const {
  return ResourceValues{name_.Text(), extension_.Text(), sourceUrl_.Text(), fileSize_,
                        created_,     updated_,          sha1_.Text(),      isLink_};
}

void ResourceImpl::SetName(const String& name) {
  if (name_.Equals(name)) return;
  name_ = StringImpl(AsStdString(name));
  // Built from the new name, so it must follow the assignment: "report.pdf" renamed to "summary"
  // becomes "summary.pdf".
  fileName_ = StringImpl(FileNameOf(name_.Text(), extension_.Text()));
  updated_ = ResourceClockNow();
  identity_.NotifyPropertyChanged();
}

void ResourceImpl::SetSourceUrl(const String& url) {
  if (sourceUrl_.Equals(url)) return;
  sourceUrl_ = StringImpl(AsStdString(url));
  updated_ = ResourceClockNow();
  identity_.NotifyPropertyChanged();
}

void ResourceImpl::SetCreated(int64_t seconds) {
  if (created_ == seconds) return;
  created_ = seconds;
  updated_ = ResourceClockNow();
  identity_.NotifyPropertyChanged();
}

// The other value setters stamp the current time, so a caller restoring a stored update time must
// set it after them.
void ResourceImpl::SetUpdated(int64_t seconds) {
  if (updated_ == seconds) return;
  updated_ = seconds;
  identity_.NotifyPropertyChanged();
}

void ResourceImpl::TakeData(std::unique_ptr<PocoLargeObject> data) {
  // Digest and size are read before the move leaves the pointer null. The pointer must not be null
  // on entry.
  sha1_ = StringImpl(Sha1Of(*data));
  fileSize_ = static_cast<uint32_t>(data->GetSize());
  data_ = std::move(data);
}

// Does not compare: equal bytes notify as well. The update time stays as it was, and the listener
// hears of the property change before the data change.
void ResourceImpl::SetData(const LargeObject& data) {
  TakeData(ShareLargeObject(data));
  identity_.NotifyPropertyChanged();
  if (listener_ != nullptr) listener_->OnResourceDataChanged(this);
}

void ResourceImpl::ClearData() {
  // Looks at the held bytes, not at the file size, so a link of file size 5000 stays untouched.
  if (data_->GetSize() == 0) return;
  TakeData(std::make_unique<PocoLargeObject>());
  updated_ = ResourceClockNow();
  identity_.NotifyPropertyChanged();
}

void ResourceImpl::PutLoadedData(std::unique_ptr<PocoLargeObject> data) {
  // A link's file size is the outside file's, not that of its (empty) stored bytes.
  const uint32_t fileSize = fileSize_;
  // Null becomes empty data, and digest and size then describe that instead of the stored row.
  TakeData(data ? std::move(data) : std::make_unique<PocoLargeObject>());
  if (isLink_) fileSize_ = fileSize;
}

}  // namespace KestrinCore
