// The display name of every attribute kind and whether users may create attributes of it; the
// program's new-attribute dialog offers the kinds from this list.
#pragma once

#include "api/attribute_type.h"
#include "api/collections.h"
#include "api/destroyable.h"
#include "api/export.h"
#include "api/string.h"

namespace KestrinCore {

class AttributeTypeTraits : public Destroyable {
 public:
  void Destroy() override = 0;
  ~AttributeTypeTraits() override = default;
  virtual AttributeType GetType() const = 0;
  // Held by the traits object.
  virtual const String& GetName() const = 0;
  virtual bool IsUserCreatable() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// The 24 kinds in the order of their names; one shared list that stays the library's.
KESTRIN_CORE_API const KestrinCore::List<KestrinCore::AttributeTypeTraits*>*
GetAllAttributeTypeTraits();
// The traits of a kind; a code of no kind gives the "Unknown" traits (code 13, not
// user-creatable). Shared; null only if the tables could not be built.
KESTRIN_CORE_API const KestrinCore::AttributeTypeTraits* GetAttributeTypeTraitsFor(
    KestrinCore::AttributeType type);
// False in the library as delivered.
KESTRIN_CORE_API bool IsDebugVersion();
}
