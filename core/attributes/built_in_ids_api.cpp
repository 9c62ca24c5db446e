// The exported fixed ids of the built-in forms and formatting rules.
#include "api/form.h"
#include "api/formatting_rule.h"
#include "attributes/attribute_tables.h"

extern "C" {

const KestrinCore::Uuid& GetSystemFormId(int32_t index) {
  return KestrinCore::GetSystemFormId(index);
}

const KestrinCore::Uuid& GetSystemFormattingRuleId(int32_t index) {
  return KestrinCore::GetSystemFormattingRuleId(index);
}

}  // extern "C"
