/*
 * The constructors demand an identifier, so these records never count as empty. The casts go by
 * the object's dynamic type.
 */
#include "interop/uuid_command_args.h"

namespace Kestrin {

bool UuidCommandArgs::IsEmpty() const { return false; }
bool AttributeIdCommandArgs::IsEmpty() const { return false; }
bool TemplateIdCommandArgs::IsEmpty() const { return false; }

// The result points to the record passed in; ownership does not change.
UuidCommandArgs* AsUuidCommandArgs(CommandArgs* args) {
  return dynamic_cast<UuidCommandArgs*>(args);
}
AttributeIdCommandArgs* AsAttributeIdCommandArgs(CommandArgs* args) {
  return dynamic_cast<AttributeIdCommandArgs*>(args);
}
TemplateIdCommandArgs* AsTemplateIdCommandArgs(CommandArgs* args) {
  return dynamic_cast<TemplateIdCommandArgs*>(args);
}

}  // namespace Kestrin
