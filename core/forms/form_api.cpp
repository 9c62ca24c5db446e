// The exported creators of forms and form fields. No exception leaves them.
#include "api/form.h"
#include "base/boundary_guard.h"
#include "forms/form_impl.h"

using namespace KestrinCore;

extern "C" {

Form* CreateForm(const String& title) {
  return Guard("CreateForm", nullptr,
               [&]() -> Form* { return new FormImpl(PocoUuid(), Origin::User, title, nullptr); });
}

FormField* CreateFormField(const Uuid& attributeId, uint32_t heightMultiplier) {
  return Guard("CreateFormField", nullptr,
               [&]() -> FormField* { return new FormFieldImpl(attributeId, heightMultiplier); });
}

}  // extern "C"
