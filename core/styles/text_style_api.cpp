// The exported creators of text styles.
#include "api/text_style.h"

#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "styles/text_style_impl.h"
#include "styles/text_style_service_impl.h"

using namespace KestrinCore;

namespace {

// Both creators end here and differ only in the origin they pass. The identifier is derived from
// the name this one time, so "Heading 1" gives "heading-1" and a later rename leaves it alone. The
// definition starts empty.
TextStyle* NewStyle(Origin origin, const String& name, const String& wrapperTag,
                    const Uuid& baseStyleId) {
  return new TextStyleImpl(PocoUuid(), origin, name,
                           StringImpl(TextStyleIdentifierFor(name.c_str())), wrapperTag,
                           StringImpl(), baseStyleId);
}

}  // namespace

extern "C" {

TextStyle* CreateTextStyle(const String& name, const String& wrapperTag, const Uuid& baseStyleId) {
  return Guard("CreateTextStyle", nullptr, [&]() -> TextStyle* {
    return NewStyle(Origin::User, name, wrapperTag, baseStyleId);
  });
}

TextStyle* CreateSystemTextStyle(const String& name, const String& wrapperTag,
                                 const Uuid& baseStyleId) {
  return Guard("CreateSystemTextStyle", nullptr, [&]() -> TextStyle* {
    // The origin has no setter, so a style created as built-in stays built-in for the life of the
    // object.
    return NewStyle(Origin::BuiltIn, name, wrapperTag, baseStyleId);
  });
}

TextStyleService* CreateTextStyleService(EntityManager* entityManager) {
  return Guard("CreateTextStyleService", nullptr, [&]() -> TextStyleService* {
    // Without an entity manager the caller gets null instead of a service that has nothing to work
    // on.
    if (entityManager == nullptr) return nullptr;
    return new TextStyleServiceImpl(entityManager);
  });
}
}
