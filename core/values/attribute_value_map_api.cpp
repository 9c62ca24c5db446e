// The exported attribute value map creator.
#include "api/attribute_value_map.h"
#include "base/boundary_guard.h"
#include "values/attribute_value_map_impl.h"

using namespace KestrinCore;

extern "C" {

AttributeValueMap* CreateAttributeValueMapForTest(AttributeValueMapEventListener* listener) {
  return Guard("CreateAttributeValueMapForTest", nullptr,
               [&]() -> AttributeValueMap* { return new AttributeValueMapImpl(listener); });
}
}
