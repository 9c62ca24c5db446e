// The exported JSON object creators. No exception leaves them.
#include "api/json_object.h"
#include "value_types/json_object_impl.h"
#include "base/string_impl.h"

using namespace KestrinCore;

extern "C" {

JsonObject* CreateJsonObject() {
  try {
    return new JsonObjectImpl();
  } catch (...) {
    return nullptr;
  }
}

JsonObject* ParseJson(const String* text) {
  try {
    return new JsonObjectImpl(JsonObjectImpl::ParseOrNull(text ? AsStdString(*text) : ""));
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
