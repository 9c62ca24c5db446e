// The exported creators of forms and form fields. No exception leaves them.
#include "api/form.h"
#include "attributes/attribute_tables.h"
#include "base/boundary_guard.h"
#include "forms/form_impl.h"

using namespace KestrinCore;

extern "C" {

Form* CreateForm(const String& title) {
  return Guard("CreateForm", nullptr, [&]() -> Form* {
    return new FormImpl(PocoUuid(), Origin::User, title, nullptr);
  });
}

FormField* CreateFormField(const Uuid& attributeId, uint32_t heightMultiplier) {
  return Guard("CreateFormField", nullptr, [&]() -> FormField* {
    return new FormFieldImpl(attributeId, heightMultiplier);
  });
}

const Uuid& GetSystemFormId(int32_t index) { return KestrinCore::GetSystemFormId(index); }

}  // extern "C"
