// The exported makers of resources.
#include "api/resource.h"
#include "base/boundary_guard.h"
#include "resources/resource_impl.h"

extern "C" {

KestrinCore::Resource* CreateResource(const KestrinCore::String& name,
                                      const KestrinCore::String& extension,
                                      const KestrinCore::String& sourceUrl,
                                      const KestrinCore::LargeObject& data) {
  return KestrinCore::Guard("CreateResource", nullptr, [&]() -> KestrinCore::Resource* {
    return KestrinCore::ResourceImpl::Create(name, extension, sourceUrl, data).release();
  });
}

KestrinCore::Resource* CreateLinkResource(const KestrinCore::String& name,
                                          const KestrinCore::String& extension,
                                          const KestrinCore::String& sourceUrl, uint32_t fileSize) {
  return KestrinCore::Guard("CreateLinkResource", nullptr, [&]() -> KestrinCore::Resource* {
    return KestrinCore::ResourceImpl::CreateLink(name, extension, sourceUrl, fileSize).release();
  });
}

}  // extern "C"
