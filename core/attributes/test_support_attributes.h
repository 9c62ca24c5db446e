// Attributes made in memory, for the tests of this folder.
#pragma once

#include "api/attribute.h"
#include "api/object_deleter.h"
#include "attributes/attribute_impl.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore::Testing {

// An attribute of the kind with a new id, as the mapper recreates one from its row.
inline DestroyingPtr<Attribute> MakeAttribute(
    AttributeType type, const char* title = "Title", const char* category = "Common",
    AttributeEditable editable = AttributeEditable::Editable, Origin origin = Origin::User) {
  return DestroyingPtr<Attribute>(RecreateAttribute(PocoUuid(), origin, type,
                                                    AttributeVisibility::Visible, editable,
                                                    StringImpl(title), StringImpl(category)));
}

// The attribute as its class of the kind; any other class throws std::bad_cast.
template <class Typed>
Typed& As(Attribute& attribute) {
  return dynamic_cast<Typed&>(attribute);
}

}  // namespace KestrinCore::Testing
