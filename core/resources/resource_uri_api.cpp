// The exported resource URI functions over library Strings.
#include "api/resource_uri.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "resources/resource_uri.h"

namespace {

// The view points into the String's own storage and holds only while that String lives. Its length
// comes from GetSize, so no terminator is searched for.
std::string_view ViewOf(const KestrinCore::String& text) {
  return std::string_view(text.c_str(), text.GetSize());
}

}  // namespace

extern "C" {

KestrinCore::String* CreateUriForResource(const KestrinCore::Resource& resource) {
  return KestrinCore::Guard("CreateUriForResource", nullptr, [&]() -> KestrinCore::String* {
    // The namespace must be spelled out: the plain name would find this exported function and,
    // through its argument's type, the namespace's one as equal candidates.
    return new KestrinCore::StringImpl(KestrinCore::CreateUriForResource(resource));
  });
}

KestrinCore::Uuid* ExtractResourceIdFromUri(const KestrinCore::String& text) {
  return KestrinCore::Guard("ExtractResourceIdFromUri", nullptr, [&]() -> KestrinCore::Uuid* {
    // Ownership passes to the caller; without release the DestroyingPtr would destroy the id on
    // return.
    return KestrinCore::ExtractResourceIdFromUri(ViewOf(text)).release();
  });
}

bool IsResourceEntityUri(const KestrinCore::String& text) {
  return KestrinCore::Guard("IsResourceEntityUri", false,
                            [&] { return KestrinCore::IsResourceEntityUri(ViewOf(text)); });
}

KestrinCore::String* ReplaceUriResourceId(const KestrinCore::String& text,
                                          const KestrinCore::Uuid& newId) {
  return KestrinCore::Guard("ReplaceUriResourceId", nullptr, [&]() -> KestrinCore::String* {
    return new KestrinCore::StringImpl(KestrinCore::ReplaceUriResourceId(ViewOf(text), newId));
  });
}

}  // extern "C"
