/*
 * Holds the out-of-line virtual members of the argument records and the down-casts through which a
 * command's body reaches the payload its caller supplied.
 */
#include "base/command_args.h"

namespace Kestrin {

CommandArgs::~CommandArgs() = default;
bool CommandArgs::IsEmpty() const { return true; }

// Each variant answers false whatever it carries: a StringCommandArgs around an empty string is
// still not an empty record.
bool StringCommandArgs::IsEmpty() const { return false; }
bool StringsCommandArgs::IsEmpty() const { return false; }
bool IntegerCommandArgs::IsEmpty() const { return false; }
bool ColorCommandArgs::IsEmpty() const { return false; }
bool ColorCodeCommandArgs::IsEmpty() const { return false; }
bool TagLineageChangeCommandArgs::IsEmpty() const { return false; }

StringCommandArgs* AsStringCommandArgs(CommandArgs* args) {
  // The pointer answered aims into the caller's own record, so a command must copy what it needs
  // beyond the call.
  return dynamic_cast<StringCommandArgs*>(args);
}
StringsCommandArgs* AsStringsCommandArgs(CommandArgs* args) {
  return dynamic_cast<StringsCommandArgs*>(args);
}
IntegerCommandArgs* AsIntegerCommandArgs(CommandArgs* args) {
  return dynamic_cast<IntegerCommandArgs*>(args);
}
ColorCommandArgs* AsColorCommandArgs(CommandArgs* args) {
  return dynamic_cast<ColorCommandArgs*>(args);
}
ColorCodeCommandArgs* AsColorCodeCommandArgs(CommandArgs* args) {
  return dynamic_cast<ColorCodeCommandArgs*>(args);
}
TagLineageChangeCommandArgs* AsTagLineageChangeCommandArgs(CommandArgs* args) {
  return dynamic_cast<TagLineageChangeCommandArgs*>(args);
}

}  // namespace Kestrin
