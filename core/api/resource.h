// A resource: bytes a notebook stores for its notes (a picture of the note text, an attachment,
// external content) or a link to a file that stays outside the notebook, with its file name
// and a few facts about it. Times are whole seconds since 1970-01-01 UTC; the SHA-1 is 40
// lower-case hexadecimal digits.
#pragma once

#include <cstdint>

#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class LargeObject;
class Resource;
class String;

// Hears a resource's changes (the resource repository): OnPropertyChanged after every change of
// a value, and OnResourceDataChanged after it when SetData replaced the bytes.
class ResourceEventListener : public PropertyChangedEventListener {
 public:
  virtual void OnResourceDataChanged(Resource* resource) = 0;

 protected:
  ~ResourceEventListener() = default;
};

// Getters hand out the resource's own objects, never to be destroyed. Setters that store an
// equal value change nothing and stay silent. Implementations also provide HashCodeProvider
// (the hash code of the id).
class Resource : public Entity {
 public:
  void Destroy() override = 0;
  ~Resource() override = default;
  virtual ResourceEventListener* GetEventListener() const = 0;
  // Not owned; null removes the listener.
  virtual void SetEventListener(ResourceEventListener* listener) = 0;
  // A new resource that the caller owns: a random id, every other value copied, the bytes
  // shared, no listener.
  virtual Resource* CloneWithNewId() const = 0;
  // A link's bytes stay outside the notebook: its data is empty, its file size is the file's.
  virtual bool IsLink() const = 0;
  // The file name without extension; setting it rebuilds the file name and the update time.
  virtual const String& GetName() const = 0;
  virtual void SetName(const String& name) = 0;
  // Without the dot.
  virtual const String& GetExtension() const = 0;
  // Name, a dot and extension; the dot stands also when the extension is empty.
  virtual const String& GetFileName() const = 0;
  virtual uint32_t GetFileSize() const = 0;
  // A file path, a web address or empty.
  virtual const String& GetSourceUrl() const = 0;
  virtual void SetSourceUrl(const String& url) = 0;
  virtual int64_t GetCreated() const = 0;
  // Also sets the update time to now.
  virtual void SetCreated(int64_t seconds) = 0;
  virtual int64_t GetUpdated() const = 0;
  virtual void SetUpdated(int64_t seconds) = 0;
  virtual uint32_t GetDataSize() const = 0;
  virtual const LargeObject& GetData() = 0;
  // Takes a share of the object's bytes (the object stays the caller's), sets the SHA-1 and
  // the file size, and tells the listener; the update time stays.
  virtual void SetData(const LargeObject& data) = 0;
  // Empties the data and sets the update time to now; nothing when the data is empty already.
  virtual void ClearData() = 0;
  virtual const String& GetSha1() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// New resources with a random id that the caller destroys; null when one could not be made.
// Created and updated are now. The data stays the caller's: the resource shares its bytes.
KESTRIN_CORE_API KestrinCore::Resource* CreateResource(const KestrinCore::String& name,
                                                       const KestrinCore::String& extension,
                                                       const KestrinCore::String& sourceUrl,
                                                       const KestrinCore::LargeObject& data);
// A link to a file outside the notebook: no bytes, the given file size.
KESTRIN_CORE_API KestrinCore::Resource* CreateLinkResource(const KestrinCore::String& name,
                                                           const KestrinCore::String& extension,
                                                           const KestrinCore::String& sourceUrl,
                                                           uint32_t fileSize);
}
