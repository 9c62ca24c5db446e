// The exported test of template attributes and the category names.
#include "api/built_in_attributes.h"
#include "attributes/attribute_tables.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"

using namespace KestrinCore;

extern "C" {

// Compares category texts: "Template Name" is created under the template category and passes,
// while the built-in attribute titled "Template" is created under the common one and does not.
bool IsTemplateAttribute(const Attribute& attribute) {
  return Guard("IsTemplateAttribute", false, [&] {
    return StringImpl(attribute.GetCategory())
        .Equals(GetCategoryString(AttributeCategory::Template));
  });
}

// The qualified call picks the namespace's function over this one, and the address of its result
// is returned.
const String* GetCategoryString(int32_t category) {
  return Guard("GetCategoryString", static_cast<const String*>(nullptr), [&] {
    return &KestrinCore::GetCategoryString(static_cast<AttributeCategory>(category));
  });
}
}
