// The exported JSON object creators. No exception leaves them.
#include "api/json_object.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "value_types/json_object_impl.h"

using namespace KestrinCore;

extern "C" {

JsonObject* CreateJsonObject() {
  return Guard("CreateJsonObject", nullptr, [&]() -> JsonObject* { return new JsonObjectImpl(); });
}

JsonObject* ParseJson(const String& text) {
  return Guard("ParseJson", nullptr, [&]() -> JsonObject* {
    return new JsonObjectImpl(JsonObjectImpl::ParseOrNull(AsStdString(text)));
  });
}

}  // extern "C"
