// The exported functions of the system perspectives. No exception leaves them.
#include "api/system_perspectives.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "perspectives/perspective_impl.h"
#include "perspectives/system_perspectives.h"

using namespace KestrinCore;

extern "C" {

const Uuid& GetSystemPerspectiveId(SystemPerspective value) { return SystemPerspectiveIdOf(value); }

bool IsSystemPerspective(const Uuid& id) {
  return FindSystemPerspective(id) != SystemPerspective::None;
}

Perspective* CreateSystemPerspective(SystemPerspective value, PerspectiveType type,
                                     const Uuid& sectionId) {
  return Guard("CreateSystemPerspective", nullptr, [&]() -> Perspective* {
    return new PerspectiveImpl(SystemPerspectiveIdOf(value), type, sectionId, Origin::BuiltIn,
                               StringImpl());
  });
}

Perspective* CreateSystemSectionPerspective(PerspectiveType type, const Uuid& sectionId) {
  return Guard("CreateSystemSectionPerspective", nullptr, [&]() -> Perspective* {
    return new PerspectiveImpl(PocoUuid(), type, sectionId, Origin::BuiltIn, StringImpl());
  });
}

void RevertSystemPerspective(Perspective* perspective) {
  Guard("RevertSystemPerspective", [&] {
    if (perspective == nullptr || perspective->GetOrigin() != Origin::BuiltIn) return;
    const SystemPerspective value = FindSystemPerspective(perspective->GetId());
    if (value != SystemPerspective::None) SetupSystemPerspective(value, perspective);
  });
}

int32_t GetDefaultOrderDirection(const Attribute& attribute) {
  return Guard("GetDefaultOrderDirection", 0, [&] { return DefaultOrderDirectionOf(attribute); });
}

}  // extern "C"
